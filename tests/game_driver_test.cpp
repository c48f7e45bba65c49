// The way into the game, driven as a front end drives it: music, start, keys, ticks, activation,
// frames and stop, on the recording platform. A whole visit: opening, a game played to its end,
// the ranking and back to the opening.
#include <gtest/gtest.h>

#include <cstdint>

#include "display/display_failure.h"
#include "headless/recording_platform.h"
#include "scenes/game_context.h"
#include "scenes/game_driver.h"
#include "scenes/virtual_keys.h"
#include "scratch_folder.h"

namespace {

// Far enough apart that every frame's turn on the beat has come.
constexpr int64_t SECOND = 1000000;

class GameDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.Ready());
        ClearRecording();
    }
    void TearDown() override { StopGame(); }

    void Start(int32_t difficulty) {
        OpenGameMusic("");
        SetGameActive(true);
        GameStart start;
        start.window = FakeWindow();
        start.difficulty = difficulty;
        StartGame(start);
    }

    static void Press(int32_t key) {
        GameKeyDown(key);
        GameKeyUp();
    }

    static void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            GameTimerTick();
        }
    }

    // Draws a frame when one is due; whether it drew.
    bool Frame() {
        now += SECOND;
        if (!GameFrameDue(now)) {
            return false;
        }
        const size_t flips = CountRecorded(PlatformCall::Flip);
        DrawGame(now);
        EXPECT_EQ(CountRecorded(PlatformCall::Flip), flips + 1) << "a frame ends in a flip";
        return true;
    }

    ScratchFolder folder;
    int64_t now = 0;
};

TEST_F(GameDriver, OpeningPlayGameOverRankingAndBackToTheOpening) {
    Start(DIFFICULTY_HARD);
    EXPECT_EQ(ShowingScreen(), GameScreen::OPENING);
    EXPECT_EQ(CountRecorded(PlatformCall::MusicOpen), 1u);
    EXPECT_EQ(CountRecorded(PlatformCall::MusicLoad), 2u);
    EXPECT_EQ(CountRecorded(PlatformCall::MusicPlay), 1u) << "the opening's music";
    EXPECT_EQ(GetDifficulty(), DIFFICULTY_HARD) << "the opening offers the difficulty asked for";
    EXPECT_TRUE(Frame());

    Press(KEY_RETURN);  // a game of the offered difficulty, paused
    ASSERT_EQ(ShowingScreen(), GameScreen::PLAY);
    EXPECT_EQ(GetDifficulty(), DIFFICULTY_HARD);
    Press(KEY_RETURN);  // runs
    int drops = 0;
    while (ShowingScreen() == GameScreen::PLAY && drops < 200) {
        GameKeyDown(KEY_DOWN);
        Ticks(40);
        GameKeyUp();
        Ticks(2);
        Frame();
        ++drops;
    }
    ASSERT_EQ(ShowingScreen(), GameScreen::RANKING) << "the game ended after " << drops;

    Press(KEY_RETURN);
    EXPECT_EQ(ShowingScreen(), GameScreen::OPENING);
    EXPECT_EQ(CountRecorded(PlatformCall::MusicPlay), 3u) << "opening, play, opening again";

    StopGame();
    EXPECT_EQ(ShowingScreen(), GameScreen::NONE);
    EXPECT_EQ(CountRecorded(PlatformCall::MusicFree), 2u);
    EXPECT_EQ(CountRecorded(PlatformCall::MusicClose), 1u);
    EXPECT_FALSE(GameActive());
}

TEST_F(GameDriver, NothingReachesTheScenesWhileTheGameIsInTheBackground) {
    Start(DIFFICULTY_NORMAL);
    EXPECT_FALSE(SetGameActive(true)) << "already active: no change";
    EXPECT_TRUE(SetGameActive(false));
    EXPECT_FALSE(SetGameActive(false));
    Press(KEY_RETURN);
    Ticks(5);
    EXPECT_EQ(ShowingScreen(), GameScreen::OPENING) << "a key in the background starts nothing";
    EXPECT_TRUE(SetGameActive(true));
    Press(KEY_RETURN);
    EXPECT_EQ(ShowingScreen(), GameScreen::PLAY);
}

// Which events ask for a frame once the picture is current.
TEST_F(GameDriver, AFrameIsDrawnOnlyWhenThePictureMayHaveChanged) {
    Start(DIFFICULTY_NORMAL);
    ASSERT_TRUE(Frame()) << "the first picture";
    EXPECT_FALSE(Frame()) << "nothing happened since";
    EXPECT_EQ(GameMicrosBeforeFrame(now), WAIT_FOR_EVENTS);

    struct Case {
        const char* what;
        void (*event)();
        bool draws;
    };
    const Case cases[] = {
        {"a key", [] { Press(KEY_DOWN); }, true},
        {"a tick", [] { GameTimerTick(); }, true},
        {"a paint request", [] { GamePaintRequest(); }, true},
        {"going to the background", [] { SetGameActive(false); }, false},
        {"a key in the background", [] { Press(KEY_DOWN); }, false},
        {"coming back", [] { SetGameActive(true); }, true},
        // A scene that changes by itself, with no key or tick reported: a new screen is drawn.
        {"another scene showing", [] { SwitchScene(SCENE_RANKING); }, true},
    };
    for (const Case& c : cases) {
        c.event();
        EXPECT_EQ(Frame(), c.draws) << c.what;
    }
}

TEST_F(GameDriver, BeforeTheStartNothingIsShowingAndNothingIsDrawn) {
    SetGameActive(true);
    Press(KEY_RETURN);
    GameTimerTick();
    EXPECT_EQ(ShowingScreen(), GameScreen::NONE);
    EXPECT_FALSE(GameFrameDue(SECOND));
    DrawGame(SECOND);
    EXPECT_EQ(RecordedCount(), 0u) << "no scene, no platform call";
}

// A failure reaches a front end from a picture's loader and again from its caller: the player
// hears of it once. A game started again (the tests start many) is told of its own failure anew.
TEST_F(GameDriver, ADisplayFailureIsToldOnceAStart) {
    Start(DIFFICULTY_NORMAL);
    EXPECT_TRUE(FirstDisplayFailure());
    EXPECT_FALSE(FirstDisplayFailure()) << "the second report of the same failure";
    StopGame();
    Start(DIFFICULTY_NORMAL);
    EXPECT_TRUE(FirstDisplayFailure()) << "a new start's failure is told again";
}

}  // namespace
