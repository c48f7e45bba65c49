// The play screen's timer and keys: pause, leaving with ESC, steering only while a trio is under
// control, the fast drop and its end, and the start of a game.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "headless/board_picture.h"
#include "headless/recorded_calls.h"
#include "headless/recording_platform.h"
#include "playfield/settling.h"
#include "scenes/game_context.h"
#include "scenes/play_scene.h"
#include "scenes/virtual_keys.h"

namespace {

constexpr int32_t OPENING_MUSIC = 21;
constexpr int32_t PLAY_MUSIC = 22;
constexpr int TICK_LIMIT = 100;  // far more than a trio needs to reach the floor

std::string TrioText(const PlayState& state) {
    std::string text;
    for (const Position& p : state.trio) {
        text += "(" + std::to_string(p.column) + "," + std::to_string(p.row) + ")";
    }
    return text;
}

// Everything a key or a tick could change, as text so that a difference prints readably.
std::string Snapshot(const PlayState& state) {
    return BoardPicture(state) + "trio " + TrioText(state) + " fastDrop " +
           std::to_string(state.fastDrop) + " paused " + std::to_string(state.paused) + " phase " +
           std::to_string(state.phase) + " controlsLive " + std::to_string(state.controlsLive) +
           " needSpawn " + std::to_string(state.needSpawn) + " interval " +
           std::to_string(state.interval) + " score " + std::to_string(state.score) + " popped " +
           std::to_string(state.popped);
}

enum class Situation {
    FreshGame,         // just entered: paused, first trio not yet spawned
    BeforeFirstSpawn,  // unpaused, no trio yet; the trio positions are those of a game left earlier
    Falling,           // a trio under control in row 3, free all round
    FallingPaused,
    Settling,  // a trio just landed in row 10, resting on a flask with its right pieces hanging
    SettlingPaused,
};

const char* SituationName(Situation situation) {
    switch (situation) {
        case Situation::FreshGame:
            return "fresh game";
        case Situation::BeforeFirstSpawn:
            return "before the first spawn";
        case Situation::Falling:
            return "falling";
        case Situation::FallingPaused:
            return "falling, paused";
        case Situation::Settling:
            return "settling";
        case Situation::SettlingPaused:
            return "settling, paused";
    }
    return "?";
}

class PlayTimerAndKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        settleFlags = SettleFlags{};
        gameContext = GameContext{};
        gameContext.mainWindow = FakeWindow();
        gameContext.openingScene = &opening;
        gameContext.playScene = &scene;
        gameContext.rankingScene = &ranking;
        openingMusic = OPENING_MUSIC;
        playMusic = PLAY_MUSIC;
        ClearRecording();
    }
    void TearDown() override {
        settleFlags = SettleFlags{};
        gameContext = GameContext{};
        openingMusic = 0;
        playMusic = 0;
    }

    void Press(int32_t key) { scene.OnKeyDown(FakeWindow(), key); }
    void Release() { scene.OnKeyUp(); }
    void Tick() { scene.OnTimer(FakeWindow()); }

    // As the opening screen starts a game: difficulty 2 gives a 2000 ms interval.
    void NewGame() {
        SetDifficulty(DIFFICULTY_EASY);
        SwitchScene(SCENE_PLAY);
    }

    void TickUntilLanded() {
        for (int i = 0; i < TICK_LIMIT && scene.phase == PHASE_FALLING; ++i) {
            Tick();
        }
        ASSERT_EQ(scene.phase, PHASE_SETTLING) << "the trio never landed";
    }
    void TickUntilSettled() {
        for (int i = 0; i < TICK_LIMIT && scene.phase == PHASE_SETTLING; ++i) {
            Tick();
        }
        ASSERT_EQ(scene.phase, PHASE_FALLING) << "the board never settled";
    }

    void Arrange(Situation situation) {
        switch (situation) {
            case Situation::FreshGame:
                NewGame();
                break;
            case Situation::BeforeFirstSpawn:
                // A game left with ESC while its trio fell in row 4 leaves the positions there.
                NewGame();
                Press(KEY_RETURN);
                for (int i = 0; i < 4; ++i) {
                    Tick();
                }
                Press(KEY_ESCAPE);
                NewGame();
                Press(KEY_RETURN);
                break;
            case Situation::Falling:
            case Situation::FallingPaused:
                NewGame();
                Press(KEY_RETURN);
                Tick();  // spawn in row 1
                Tick();
                Tick();
                break;
            case Situation::Settling:
            case Situation::SettlingPaused:
                NewGame();
                SetBoard(scene, {". . . F . . . ."});
                Press(KEY_RETURN);
                TickUntilLanded();
                break;
        }
        if (situation == Situation::FallingPaused || situation == Situation::SettlingPaused) {
            Press(KEY_RETURN);
        }
        ClearRecording();
    }

    Scene opening;
    Scene ranking;
    PlayScene scene{0};
};

TEST_F(PlayTimerAndKeys, SituationsAreWhatTheyClaim) {
    struct Case {
        Situation situation;
        int32_t paused, controlsLive, phase, needSpawn, middleRow;
    };
    const Case cases[] = {
        {Situation::FreshGame, -1, 0, PHASE_FALLING, 1, -1},
        {Situation::BeforeFirstSpawn, 0, 0, PHASE_FALLING, 1, 4},
        {Situation::Falling, 0, 1, PHASE_FALLING, 0, 3},
        {Situation::FallingPaused, -1, 1, PHASE_FALLING, 0, 3},
        {Situation::Settling, 0, 0, PHASE_SETTLING, 0, 10},
        {Situation::SettlingPaused, -1, 0, PHASE_SETTLING, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SituationName(c.situation));
        Arrange(c.situation);
        EXPECT_EQ(scene.paused, c.paused);
        EXPECT_EQ(scene.controlsLive, c.controlsLive);
        EXPECT_EQ(scene.phase, c.phase);
        EXPECT_EQ(scene.needSpawn != 0, c.needSpawn != 0);
        if (c.middleRow >= 0) {
            EXPECT_EQ(TrioText(scene), "(3," + std::to_string(c.middleRow) + ")(4," +
                                           std::to_string(c.middleRow) + ")(5," +
                                           std::to_string(c.middleRow) + ")");
        }
    }
}

TEST_F(PlayTimerAndKeys, ReturnTogglesPauseAtAnyTime) {
    const Situation situations[] = {Situation::FreshGame, Situation::BeforeFirstSpawn,
                                    Situation::Falling, Situation::Settling};
    for (Situation situation : situations) {
        SCOPED_TRACE(SituationName(situation));
        Arrange(situation);
        const int32_t before = scene.paused;
        const int32_t toggled = before == 0 ? -1 : 0;
        Press(KEY_RETURN);
        EXPECT_EQ(scene.paused, toggled);
        Press(KEY_RETURN);
        EXPECT_EQ(scene.paused, before);
        EXPECT_EQ(RecordedCallsText(), "");
    }
}

TEST_F(PlayTimerAndKeys, EscapeLeavesForTheOpeningFromAnySituation) {
    const Situation situations[] = {Situation::FreshGame, Situation::Falling,
                                    Situation::FallingPaused, Situation::Settling,
                                    Situation::SettlingPaused};
    for (Situation situation : situations) {
        SCOPED_TRACE(SituationName(situation));
        Arrange(situation);
        scene.score = 250;  // a result that must not be handed on
        scene.popped = 5;
        const std::string before = Snapshot(scene);

        Press(KEY_ESCAPE);

        EXPECT_EQ(RecordedCallsText(), "kbgm_stop kill kbgm_play(21,1)");
        EXPECT_EQ(gameContext.currentScene, &opening);
        int32_t lastScore = -1;
        int32_t lastPopped = -1;
        GetLastResult(lastScore, lastPopped);
        EXPECT_EQ(lastScore, 0);
        EXPECT_EQ(lastPopped, 0);
        EXPECT_EQ(Snapshot(scene), before) << "the game stays as it was until the next game";
    }
}

TEST_F(PlayTimerAndKeys, SteeringKeysDoNothingUnlessATrioIsUnderControl) {
    const int32_t keys[] = {KEY_SPACE, KEY_LEFT, KEY_UP, KEY_RIGHT, KEY_DOWN};
    struct Case {
        Situation situation;
        bool steers;
    };
    const Case cases[] = {
        {Situation::FreshGame, false},
        {Situation::BeforeFirstSpawn, false},
        {Situation::Settling, false},
        {Situation::FallingPaused, false},
        {Situation::SettlingPaused, false},
        // The same keys in the same places do steer a trio under control.
        {Situation::Falling, true},
    };
    for (const Case& c : cases) {
        for (int32_t key : keys) {
            SCOPED_TRACE(std::string(SituationName(c.situation)) + ", key " + std::to_string(key));
            Arrange(c.situation);
            const std::string before = Snapshot(scene);
            Press(key);
            if (c.steers) {
                EXPECT_NE(Snapshot(scene) + RecordedCallsText(), before);
            } else {
                EXPECT_EQ(Snapshot(scene), before);
                EXPECT_EQ(RecordedCallsText(), "");
            }
        }
    }
}

TEST_F(PlayTimerAndKeys, DownArmsOneMillisecondAndAReleaseArmsTheInterval) {
    // For every interval the game uses, the fast-drop period is 1 ms.
    const int32_t intervals[] = {2000, 1000, 500, 46};
    for (int32_t interval : intervals) {
        SCOPED_TRACE(interval);
        Arrange(Situation::Falling);
        scene.interval = interval;

        Press(KEY_DOWN);
        EXPECT_EQ(RecordedCallsText(), "kill arm(1)");
        EXPECT_EQ(scene.fastDrop, 1);
        ClearRecording();
        Press(KEY_DOWN);  // auto-repeat re-arms the same period
        EXPECT_EQ(RecordedCallsText(), "kill arm(1)");
        EXPECT_EQ(scene.interval, interval);

        ClearRecording();
        Release();
        EXPECT_EQ(RecordedCallsText(), "arm(" + std::to_string(interval) + ")");
        EXPECT_EQ(scene.fastDrop, 0);
    }
}

TEST_F(PlayTimerAndKeys, AReleaseWhilePausedStillEndsTheFastDrop) {
    Arrange(Situation::Falling);
    Press(KEY_DOWN);
    Press(KEY_RETURN);
    ClearRecording();
    Release();
    EXPECT_EQ(RecordedCallsText(), "arm(" + std::to_string(scene.interval) + ")");
    EXPECT_EQ(scene.fastDrop, 0);
}

TEST_F(PlayTimerAndKeys, AReleaseWhileSettlingKeepsTheFastDropUntilTheFallingPhase) {
    Arrange(Situation::Falling);
    Press(KEY_DOWN);
    TickUntilLanded();
    ClearRecording();

    Release();
    EXPECT_EQ(RecordedCallsText(), "");
    EXPECT_EQ(scene.fastDrop, 1);

    TickUntilSettled();
    ClearRecording();
    Release();
    EXPECT_EQ(RecordedCallsText(), "arm(" + std::to_string(scene.interval) + ")");
    EXPECT_EQ(scene.fastDrop, 0);
}

TEST_F(PlayTimerAndKeys, AReleaseWithoutFastDropDoesNothing) {
    const Situation situations[] = {Situation::FreshGame, Situation::BeforeFirstSpawn,
                                    Situation::Falling, Situation::FallingPaused,
                                    Situation::Settling};
    for (Situation situation : situations) {
        SCOPED_TRACE(SituationName(situation));
        Arrange(situation);
        const std::string before = Snapshot(scene);
        Release();
        EXPECT_EQ(RecordedCallsText(), "");
        EXPECT_EQ(Snapshot(scene), before);
    }
}

TEST_F(PlayTimerAndKeys, AFastDropDoesNotCarryOverToTheNextTrio) {
    Arrange(Situation::Falling);  // the first trio: the interval is down to 1988 ms
    Press(KEY_DOWN);
    TickUntilLanded();
    TickUntilSettled();
    ClearRecording();

    Tick();  // the next trio: three cuts of 4 ms, and the timer runs at the new interval
    EXPECT_EQ(scene.controlsLive, 1);
    EXPECT_EQ(RecordedCallsText(), "kill arm(1984) kill arm(1980) kill arm(1976)");
    // The flag itself stays until a key is released in the falling phase.
    EXPECT_EQ(scene.fastDrop, 1);
    ClearRecording();
    Release();
    EXPECT_EQ(RecordedCallsText(), "arm(1976)");
    EXPECT_EQ(scene.fastDrop, 0);
}

TEST_F(PlayTimerAndKeys, TicksAreDroppedWhilePaused) {
    const Situation situations[] = {Situation::FreshGame, Situation::FallingPaused,
                                    Situation::SettlingPaused};
    for (Situation situation : situations) {
        SCOPED_TRACE(SituationName(situation));
        Arrange(situation);
        const std::string before = Snapshot(scene);
        const SettleFlags flags = settleFlags;
        for (int i = 0; i < 5; ++i) {
            Tick();
        }
        EXPECT_EQ(Snapshot(scene), before);
        EXPECT_EQ(settleFlags.compacted, flags.compacted);
        EXPECT_EQ(settleFlags.reacted, flags.reacted);
        EXPECT_EQ(RecordedCallsText(), "");
    }
}

TEST_F(PlayTimerAndKeys, ATickInTheFallingPhaseSpawnsThenLetsTheTrioFall) {
    Arrange(Situation::BeforeFirstSpawn);
    const int32_t next[3] = {scene.next[0].code, scene.next[1].code, scene.next[2].code};

    Tick();
    EXPECT_EQ(TrioText(scene), "(3,1)(4,1)(5,1)");
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(scene.board[CellIndex(3 + i, 1)].code, next[i]);
    }
    EXPECT_EQ(scene.controlsLive, 1);
    EXPECT_EQ(scene.needSpawn, 0);

    Tick();
    EXPECT_EQ(TrioText(scene), "(3,2)(4,2)(5,2)");
    EXPECT_EQ(scene.phase, PHASE_FALLING);
}

// Game over at a spawn: the timer stops, then the result is handed on, then the ranking comes up
// and finds that result when it is entered.
TEST_F(PlayTimerAndKeys, AGameOverHandsTheResultToTheRanking) {
    struct RankingStandIn final : Scene {
        void Enter(WindowHandle /*window*/) override {
            ++enters;
            GetLastResult(score, popped);
        }
        int enters = 0;
        int32_t score = -1;
        int32_t popped = -1;
    } rankingStandIn;
    gameContext.rankingScene = &rankingStandIn;
    Arrange(Situation::BeforeFirstSpawn);
    // A piece in the middle spawn cell leaves no room for the next trio.
    SetCell(scene, 4, 1, "r");
    scene.needSpawn = -1;  // settling has just ended with a chain of 3
    scene.chain = 3;
    scene.score = 40;
    scene.popped = 4;
    const std::string boardBefore = BoardPicture(scene);

    Tick();

    EXPECT_EQ(gameContext.lastScore, 130);
    EXPECT_EQ(gameContext.lastPopped, 4);
    EXPECT_EQ(gameContext.currentScene, &rankingStandIn);
    EXPECT_EQ(rankingStandIn.enters, 1);
    EXPECT_EQ(rankingStandIn.score, 130);
    EXPECT_EQ(rankingStandIn.popped, 4);
    // The timer stops, and entering the ranking stops the music; nothing is armed again.
    EXPECT_EQ(RecordedCallsText(), "kill kbgm_stop");
    // The chain was scored before the test; the board stays as it was.
    EXPECT_EQ(scene.score, 130);
    EXPECT_EQ(scene.chain, 0);
    EXPECT_EQ(BoardPicture(scene), boardBefore);
}

TEST_F(PlayTimerAndKeys, ATickInTheSettlingPhaseRunsTheSettlingCycle) {
    Arrange(Situation::Settling);
    // The landed trio, with known pieces: the left one rests on the flask, the others hang.
    SetBoard(scene, {". . . b G r . .",  //
                     ". . . F . . . ."});

    Tick();  // compaction: the hanging pieces drop one row
    EXPECT_EQ(BoardPicture(scene, 2), NormalizedPicture({". . . b . . . .",  //
                                                         ". . . F G r . ."}));
    EXPECT_EQ(scene.phase, PHASE_SETTLING);
    EXPECT_EQ(RecordedCallsText(), "");

    Tick();  // nothing moves and the pass is quiet: back to the falling phase
    EXPECT_EQ(scene.phase, PHASE_FALLING);
    EXPECT_EQ(scene.needSpawn, -1);
    EXPECT_EQ(RecordedCallsText(), "kill arm(" + std::to_string(scene.interval) + ")");
}

TEST_F(PlayTimerAndKeys, EnterStartsAPausedGameAndTheSeedRunsOn) {
    // Leftovers of a game that must all be reset.
    scene.score = 990;
    scene.popped = 9;
    scene.chain = 4;
    scene.pieceCount = 17;
    scene.speedUps = 51;
    scene.fastDrop = 1;
    scene.phase = PHASE_SETTLING;
    scene.needSpawn = 0;
    scene.controlsLive = 1;
    scene.paused = 0;
    SetBoard(scene, {"r G . . . . B p",  //
                     "R b F . 6g . P *"});
    SetLastResult(990, 9);
    SetDifficulty(DIFFICULTY_NORMAL);

    scene.Enter(FakeWindow());

    int32_t lastScore = -1;
    int32_t lastPopped = -1;
    GetLastResult(lastScore, lastPopped);
    EXPECT_EQ(lastScore, 0);
    EXPECT_EQ(lastPopped, 0);
    EXPECT_EQ(scene.score, 0);
    EXPECT_EQ(scene.popped, 0);
    EXPECT_EQ(scene.chain, 0);
    EXPECT_EQ(scene.pieceCount, 0);
    EXPECT_EQ(scene.speedUps, 0);
    EXPECT_EQ(scene.fastDrop, 0);
    EXPECT_EQ(BoardPicture(scene, 2), NormalizedPicture({". . . . . . . .",  //
                                                         ". . . . . . . ."}));
    EXPECT_EQ(scene.phase, PHASE_FALLING);
    EXPECT_EQ(scene.interval, 1000);
    EXPECT_EQ(RecordedCallsText(), "arm(1000)");  // armed once
    EXPECT_EQ(scene.needSpawn, 1);
    EXPECT_EQ(scene.paused, -1);
    EXPECT_EQ(scene.controlsLive, 0);

    // Seed 0 deals -7, -2, -6, then -1, -4, -7 for the next game: the sequence runs on.
    EXPECT_EQ(scene.next[0].code, -7);
    EXPECT_EQ(scene.next[1].code, -2);
    EXPECT_EQ(scene.next[2].code, -6);
    scene.Enter(FakeWindow());
    EXPECT_EQ(scene.next[0].code, -1);
    EXPECT_EQ(scene.next[1].code, -4);
    EXPECT_EQ(scene.next[2].code, -7);
    EXPECT_EQ(scene.seed, 6u);
}

TEST_F(PlayTimerAndKeys, EnterSetsTheIntervalByDifficulty) {
    struct Case {
        int32_t difficulty;
        int32_t interval;
    };
    const Case cases[] = {
        {DIFFICULTY_HARD, 500},
        {DIFFICULTY_NORMAL, 1000},
        {DIFFICULTY_EASY, 2000},
        {3, 777},  // an unknown difficulty keeps the interval of the last game
        {-1, 777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        scene.interval = 777;
        SetDifficulty(c.difficulty);
        ClearRecording();
        scene.Enter(FakeWindow());
        EXPECT_EQ(scene.interval, c.interval);
        EXPECT_EQ(RecordedCallsText(), "arm(" + std::to_string(c.interval) + ")");
    }
}

}  // namespace
