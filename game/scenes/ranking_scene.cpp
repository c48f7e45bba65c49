#include "ranking_scene.h"

#include <cstring>

#include "../difficulty.h"
#include "../files/game_files.h"
#include "../files/player_name.h"
#include "../files/rank_date.h"
#include "../files/unsaved_result.h"
#include "../replay/replay_keeping.h"
#include "../replay/replay_recorder.h"
#include "../text_colors.h"
#include "game_context.h"
#include "virtual_keys.h"

namespace {

// Each row's texts stand 20 pixels below its top line, a few pixels right of each column's line.
constexpr int32_t FIRST_ROW_Y = 90;
constexpr int32_t ROW_HEIGHT = 40;
constexpr int32_t NAME_X = 64;
constexpr int32_t DATE_X = 198;
constexpr int32_t SCORE_X = 480;
constexpr int32_t POPPED_X = 577;

}  // namespace

void RankingScene::Enter(WindowHandle /*window*/) {
    tableHeld_ = true;
    ResetRankTable(table_);
    if (!gameContext.writeFiles) {
        // A replay watched or verified writes nothing: the table as it stands.
        LoadRankTable(table_, GetDifficulty());
        return;
    }
    // One step against another game on the same folder, which would otherwise load the table
    // before this save and write it back without this result.
    BeginFileUpdate();
    const Outcome outcome = LoadEnterSave();
    if (ReplayUnderway()) {
        KeepGameReplay(outcome);
    }
    EndFileUpdate();
}

void RankingScene::KeepGameReplay(const Outcome& outcome) {
    Replay& replay = RecordedReplay();
    int32_t score = 0;
    int32_t popped = 0;
    GetLastResult(score, popped);
    CompleteReplayHeader(replay.header, score, popped, outcome.date, gameContext.version);
    KeepReplay(replay, outcome.saved && outcome.entered, outcome.saved ? &table_ : nullptr);
}

RankingScene::Outcome RankingScene::LoadEnterSave() {
    Outcome outcome;
    const int32_t difficulty = GetDifficulty();
    int32_t score = 0;
    int32_t popped = 0;
    GetLastResult(score, popped);
    // Only a game that has just ended enters its result. A visit by F1 from the opening carries
    // the opening's cleared 0 points, which would beat a row below 0 in an edited or damaged file.
    const bool gameEnded =
        gameContext.previousScene != nullptr && gameContext.previousScene == gameContext.playScene;
    const Difficulty* rules = FindDifficulty(difficulty);
    if (!LoadRankTable(table_, difficulty)) {
        // Ten empty rows; nothing is written and no sound plays.
        if (gameEnded && rules != nullptr) {
            TellUnsavedResult(rules->rankFile, LastFileProblem());
        }
        return outcome;
    }
    char date[RANK_DATE_LENGTH + 1] = {};
    if (gameEnded) {
        CurrentRankDate(date);
        std::memcpy(outcome.date, date, sizeof date);
    }
    const int32_t place = gameEnded ? FindRankPlace(table_, score) : RANK_ROWS;
    if (place < RANK_ROWS) {
        char name[NAME_FIELD_SIZE];
        if (!ReadPlayerName(name)) {
            // No name, no entry: the table stays as loaded and the file as it was.
            TellUnsavedResult(PLAYER_NAME_FILE, LastFileProblem());
            return outcome;
        }
        EnterRankResult(table_, place, name, date, score, popped);
        outcome.entered = true;
    }
    // Written back even when nothing was entered.
    if (!SaveRankTable(table_, difficulty)) {
        PlayClap();
        if (place < RANK_ROWS && rules != nullptr) {
            TellUnsavedResult(rules->rankFile, LastFileProblem());
        }
        return outcome;
    }
    outcome.saved = true;
    return outcome;
}

void RankingScene::OnKeyDown(WindowHandle window, int32_t virtualKey) {
    switch (virtualKey) {
        case KEY_RETURN:
            tableHeld_ = false;
            SwitchScene(SCENE_OPENING);
            break;
        case KEY_ESCAPE:
            tableHeld_ = false;
            RequestClose(window);
            break;
        default:
            break;
    }
}

void RankingScene::Render(WindowHandle window) {
    BlitBackground(window);
    // Once RETURN or ESC has released the table only the background is shown (after ESC the close
    // request normally comes before any frame).
    if (tableHeld_) {
        for (int32_t i = 0; i < RANK_ROWS; ++i) {
            const RankEntry& row = table_.rows[i];
            const int32_t y = FIRST_ROW_Y + ROW_HEIGHT * i;
            DrawText(NAME_X, y, row.name, row.textColor, INK_BLACK);
            DrawText(DATE_X, y, row.date, row.textColor, INK_BLACK);
            DrawText(SCORE_X, y, row.scoreText, row.textColor, INK_BLACK);
            DrawText(POPPED_X, y, row.poppedText, row.textColor, INK_BLACK);
        }
    }
    Flip(window);
}

void RankingScene::LoadBackground(WindowHandle window, SurfaceHandle surface) {
    if (LoadBitmapResource(window, surface, "BRANK") == 0) {
        AbortDisplay(window);
    }
}
