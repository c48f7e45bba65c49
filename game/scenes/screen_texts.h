// Every text the game shows, as code page 932 byte strings (screen_texts.cpp stays readable UTF-8;
// the build spells its literals as code page 932 escapes, tools/texts/cp932_literals.py).
#pragma once

// Play screen.
extern const char TEXT_NEXT[];
extern const char TEXT_SCORE[];
extern const char TEXT_POPPED[];
extern const char* const TEXT_PAUSE_HELP[5];
// Marks over the play screen while a replay is shown: its speed (×1/2 to ×8), paused, its game
// over, and the opening's demo.
extern const char* const TEXT_WATCH_SPEEDS[5];
extern const char TEXT_WATCH_PAUSED[];
extern const char TEXT_WATCH_OVER[];
extern const char TEXT_DEMO[];

// Opening screen.
extern const char TEXT_KEY_HELP[];
extern const char TEXT_CREDIT[];
extern const char TEXT_EASY[];
extern const char TEXT_NORMAL[];
extern const char TEXT_HARD[];

// Message boxes of the display.
extern const char TEXT_CAPTION[];
extern const char TEXT_DISPLAY_SETUP_FAILED[];
extern const char TEXT_RESOURCE_NOT_LOADED[];
extern const char TEXT_PICTURE_NOT_LOADED[];
extern const char TEXT_NO_DEVICE_CONTEXT[];
