/*
 * Defines the game's on-screen wording as constant data. The include is needed for linking:
 * without the header's extern declarations these const objects would be local to this file.
 */
#include "screen_texts.h"

const char TEXT_NEXT[] = "next";
const char TEXT_SCORE[] = "得点";
const char TEXT_POPPED[] = "消した数";
// Dropping an entry still compiles but leaves a null pointer last.
const char* const TEXT_PAUSE_HELP[5] = {
    "RETURN : Start and Stop", "ESC : Opening", "↑,Space : 回転", "←,→ : 移動", "↓ : 加速",
};
// Each entry doubles the speed before it: index 0 is ×1/2, index 4 is ×8.
const char* const TEXT_WATCH_SPEEDS[5] = {
    "リプレイ ×1/2", "リプレイ ×1", "リプレイ ×2", "リプレイ ×4", "リプレイ ×8",
};
const char TEXT_WATCH_PAUSED[] = "リプレイ 一時停止";
const char TEXT_WATCH_OVER[] = "リプレイ 終わり";
const char TEXT_DEMO[] = "DEMO  何かキーで戻ります";

const char TEXT_KEY_HELP[] = "F1 to HI Score  ↑↓選択  RETURN to start  ESC to end";
const char TEXT_CREDIT[] = "(C) Kerimo2 team";
const char TEXT_EASY[] = "・初級(おばあちゃんのためのモード)";
const char TEXT_NORMAL[] = "・中級(こんなもんでしょう)";
const char TEXT_HARD[] = "・上級(速すぎます)";

const char TEXT_CAPTION[] = "Kerimo2";
const char TEXT_DISPLAY_SETUP_FAILED[] = "DirectDrawのセットアップに失敗";
const char TEXT_RESOURCE_NOT_LOADED[] = "リソースをロードできません";
const char TEXT_PICTURE_NOT_LOADED[] = "画像のローディングに失敗";
const char TEXT_NO_DEVICE_CONTEXT[] = "デバイスコンテキストの取得に失敗";
