// The ranking screen's ways out and its background: RETURN back to the opening, ESC to the end of
// the program; the timer that runs on after F1 and key releases leave it cold.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "headless/recorded_calls.h"
#include "headless/recording_platform.h"
#include "scenes/game_context.h"
#include "scenes/ranking_scene.h"
#include "scenes/virtual_keys.h"

namespace {

constexpr int32_t OPENING_MUSIC = 51;
constexpr int32_t PLAY_MUSIC = 52;

class RankingScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        gameContext = GameContext{};
        gameContext.mainWindow = FakeWindow();
        gameContext.openingScene = &opening;
        gameContext.playScene = &play;
        gameContext.rankingScene = &scene;
        gameContext.currentScene = &scene;
        openingMusic = OPENING_MUSIC;
        playMusic = PLAY_MUSIC;
        FailBitmapResource(nullptr);
        ClearRecording();
    }
    void TearDown() override {
        gameContext = GameContext{};
        openingMusic = 0;
        playMusic = 0;
        FailBitmapResource(nullptr);
    }

    Scene opening;
    Scene play;
    RankingScene scene;
};

TEST_F(RankingScreen, Keys) {
    struct Case {
        const char* name;
        int32_t key;
        const char* calls;
        bool toOpening;
    };
    const Case cases[] = {
        {"RETURN", KEY_RETURN, "kbgm_play(51,1)", true},  // the opening music starts again
        {"ESC", KEY_ESCAPE, "close", false},
        // The keys of the other screens mean nothing here.
        {"F1", KEY_F1, "", false},
        {"Up", KEY_UP, "", false},
        {"Down", KEY_DOWN, "", false},
        {"Space", KEY_SPACE, "", false},
        {"Left", KEY_LEFT, "", false},
        {"A", 'A', "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        scene.OnKeyDown(FakeWindow(), c.key);
        EXPECT_EQ(RecordedCallsText(), c.calls);
        EXPECT_EQ(gameContext.currentScene, c.toOpening ? &opening : &scene);
        EXPECT_EQ(GetDifficulty(), 0) << "the ranking never sets the difficulty";
    }
}

TEST_F(RankingScreen, TicksAndKeyReleasesDoNothing) {
    // After F1 the opening's 80 ms ticks keep arriving here.
    for (int i = 0; i < 20; ++i) {
        scene.OnTimer(FakeWindow());
        scene.OnKeyUp();
    }
    EXPECT_EQ(RecordedCallsText(), "");
    EXPECT_EQ(gameContext.currentScene, &scene);
}

TEST_F(RankingScreen, LoadBackgroundLoadsTheRankingPictureAndAbortsWithout) {
    scene.LoadBackground(FakeWindow(), BackgroundSurface());
    EXPECT_EQ(RecordedCallsText(), "load_bitmap(BRANK)");

    ClearRecording();
    FailBitmapResource("BRANK");
    scene.LoadBackground(FakeWindow(), BackgroundSurface());
    EXPECT_EQ(RecordedCallsText(), "load_bitmap(BRANK) abort_display");

    ClearRecording();
    FailBitmapResource("BOPENING");
    scene.LoadBackground(FakeWindow(), BackgroundSurface());
    EXPECT_EQ(RecordedCallsText(), "load_bitmap(BRANK)");
}

}  // namespace
