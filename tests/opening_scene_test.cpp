// The opening screen: the rising balloons, the choice of difficulty with its key guard, the ways
// out (play, ranking, end of the program) and what a frame shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "headless/recorded_calls.h"
#include "headless/recording_platform.h"
#include "scenes/game_context.h"
#include "scenes/opening_scene.h"
#include "scenes/ranking_scene.h"
#include "scenes/screen_texts.h"
#include "scenes/virtual_keys.h"

namespace {

constexpr int32_t OPENING_MUSIC = 41;
constexpr int32_t PLAY_MUSIC = 42;

constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t RED = 0x0000FF;
constexpr uint32_t BLUE = 0xFF0000;

// The six balloons as the screen starts: code, x, y.
struct SpriteStart {
    int32_t code, x, y;
};
constexpr SpriteStart STARTS[6] = {
    {-5, 150, 180}, {-6, 20, 280}, {-8, 200, 400}, {-7, 400, 600}, {-8, 370, 1000}, {-5, 220, 1100},
};

std::string SpritesText(const OpeningScene& scene) {
    std::string text;
    for (const Cell& sprite : scene.sprites) {
        text += "(" + std::to_string(sprite.code) + "," + std::to_string(sprite.x) + "," +
                std::to_string(sprite.y) + ")";
    }
    return text;
}

// Every field of the six sprites but x and y, which must stay 0.
bool SpritesOnlyUseCodeAndPosition(const OpeningScene& scene) {
    for (const Cell& sprite : scene.sprites) {
        if (sprite.flown != 0 || sprite.moved != 0 || sprite.triggered != 0 ||
            sprite.launched != 0) {
            return false;
        }
    }
    return true;
}

// The play scene's part in a start: it notes the difficulty it was entered with, which the
// opening must have stored before switching.
class PlayStandIn : public Scene {
  public:
    void Enter(WindowHandle /*window*/) override { enteredWith = GetDifficulty(); }
    int32_t enteredWith = -100;
};

class OpeningScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = OpeningScene();  // the table-driven tests start each case on a new screen
        gameContext = GameContext{};
        gameContext.mainWindow = FakeWindow();
        gameContext.openingScene = &scene;
        gameContext.playScene = &play;
        gameContext.rankingScene = &ranking;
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

    // As at start-up: difficulty 1, then the switch to the opening.
    void StartUp() {
        SetDifficulty(DIFFICULTY_NORMAL);
        SwitchScene(SCENE_OPENING);
        ClearRecording();
    }
    void Press(int32_t key) { scene.OnKeyDown(FakeWindow(), key); }
    void Release() { scene.OnKeyUp(); }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            scene.OnTimer(FakeWindow());
        }
    }

    OpeningScene scene;
    PlayStandIn play;
    // The ranking's own Enter reads and writes the ranking files, which are not this screen's
    // business: a stand-in takes its place, and a real ranking scene supplies its RETURN.
    Scene ranking;
    RankingScene rankingKeys;
};

TEST_F(OpeningScreen, ConstructionPlacesTheSixBalloons) {
    std::string wanted;
    for (const SpriteStart& start : STARTS) {
        wanted += "(" + std::to_string(start.code) + "," + std::to_string(start.x) + "," +
                  std::to_string(start.y) + ")";
    }
    EXPECT_EQ(SpritesText(scene), wanted);
    EXPECT_TRUE(SpritesOnlyUseCodeAndPosition(scene));
    EXPECT_EQ(scene.keyGuard, 0);
}

TEST_F(OpeningScreen, EnterReadsTheDifficultyClearsTheResultAndArmsEightyMilliseconds) {
    const int32_t difficulties[] = {DIFFICULTY_HARD, DIFFICULTY_NORMAL, DIFFICULTY_EASY};
    for (int32_t difficulty : difficulties) {
        SCOPED_TRACE(difficulty);
        SetUp();
        Ticks(30);  // balloons part-way up, and a key still held
        Press(KEY_LEFT);
        scene.selection = 7;
        const std::string sprites = SpritesText(scene);
        SetDifficulty(difficulty);
        SetLastResult(4410, 12);
        ClearRecording();

        scene.Enter(FakeWindow());

        EXPECT_EQ(scene.selection, difficulty);
        int32_t lastScore = -1;
        int32_t lastPopped = -1;
        GetLastResult(lastScore, lastPopped);
        EXPECT_EQ(lastScore, 0);
        EXPECT_EQ(lastPopped, 0);
        EXPECT_EQ(RecordedCallsText(), "arm(80)");
        EXPECT_EQ(SpritesText(scene), sprites) << "the balloons go on from where they stood";
        EXPECT_EQ(scene.keyGuard, 1) << "kept until the next key release";
        EXPECT_EQ(GetDifficulty(), difficulty) << "Enter only reads the difficulty";
    }
}

TEST_F(OpeningScreen, EachTickRaisesEveryBalloonOnePixel) {
    Ticks(1);
    EXPECT_EQ(SpritesText(scene),
              "(-5,150,179)(-6,20,279)(-8,200,399)(-7,400,599)(-8,370,999)(-5,220,1099)");
    Ticks(99);
    EXPECT_EQ(SpritesText(scene),
              "(-5,150,80)(-6,20,180)(-8,200,300)(-7,400,500)(-8,370,900)(-5,220,1000)");
    EXPECT_TRUE(SpritesOnlyUseCodeAndPosition(scene));
    EXPECT_EQ(RecordedCallsText(), "");
}

TEST_F(OpeningScreen, ABalloonAtMinusFortyComesBackJustBelowTheScreen) {
    scene.sprites[2].y = -39;
    scene.sprites[5].y = -40;
    Ticks(1);
    EXPECT_EQ(scene.sprites[2].y, -40) << "drawn once more, fully above the screen";
    EXPECT_EQ(scene.sprites[5].y, 480);
    Ticks(1);
    EXPECT_EQ(scene.sprites[2].y, 480);
    EXPECT_EQ(scene.sprites[5].y, 479) << "in view one tick after its return";
    EXPECT_EQ(scene.sprites[2].x, 200);
    EXPECT_EQ(scene.sprites[5].x, 220);
}

TEST_F(OpeningScreen, ABalloonGoesRoundIn521Ticks) {
    // The two late balloons climb unseen for 520 and 620 ticks: their top edge first comes above
    // the bottom of the screen (y 479) at the tick after.
    int firstVisible[6] = {0, 0, 0, 0, 0, 0};
    for (int tick = 1; tick <= 700; ++tick) {
        Ticks(1);
        for (int i = 0; i < 6; ++i) {
            if (firstVisible[i] == 0 && scene.sprites[i].y == 479) {
                firstVisible[i] = tick;
            }
        }
    }
    EXPECT_EQ(firstVisible[4], 521);
    EXPECT_EQ(firstVisible[5], 621);

    // From here on every balloon is in its cycle: 521 ticks later all stand where they stood,
    // and none in between leaves the range -40..480.
    const std::string before = SpritesText(scene);
    for (int tick = 1; tick <= 521; ++tick) {
        Ticks(1);
        for (const Cell& sprite : scene.sprites) {
            ASSERT_GE(sprite.y, -40) << "tick " << tick;
            ASSERT_LE(sprite.y, 480) << "tick " << tick;
        }
        if (tick < 521) {
            ASSERT_NE(SpritesText(scene), before) << "back too early, tick " << tick;
        }
    }
    EXPECT_EQ(SpritesText(scene), before);
}

TEST_F(OpeningScreen, Keys) {
    enum class Where { Opening, Play, Ranking };
    struct Case {
        const char* name;
        int32_t key;
        int32_t guard;      // keyGuard before the press
        int32_t selection;  // before the press
        const char* calls;
        int32_t selectionAfter;
        Where sceneAfter;
        int32_t difficultyAfter;  // the difficulty is 1 before every press
    };
    const Case cases[] = {
        // RETURN starts the selected difficulty, the key guard notwithstanding.
        {"RETURN hard", KEY_RETURN, 0, 0, "kill kbgm_stop kbgm_play(42,1)", 0, Where::Play, 0},
        {"RETURN easy", KEY_RETURN, 0, 2, "kill kbgm_stop kbgm_play(42,1)", 2, Where::Play, 2},
        {"RETURN held", KEY_RETURN, 1, 2, "kill kbgm_stop kbgm_play(42,1)", 2, Where::Play, 2},
        {"ESC", KEY_ESCAPE, 0, 0, "kbgm_stop kill close", 0, Where::Opening, 1},
        {"ESC held", KEY_ESCAPE, 1, 2, "kbgm_stop kill close", 2, Where::Opening, 1},
        // F1 leaves the timer running and does not store the selection.
        {"F1", KEY_F1, 0, 2, "kbgm_stop", 2, Where::Ranking, 1},
        {"F1 held", KEY_F1, 1, 0, "kbgm_stop", 0, Where::Ranking, 1},
        // Up moves the red label up the screen (初級 is at the top), wrapping to 上級.
        {"Up from hard", KEY_UP, 0, 0, "", 1, Where::Opening, 1},
        {"Up from normal", KEY_UP, 0, 1, "", 2, Where::Opening, 1},
        {"Up from easy", KEY_UP, 0, 2, "", 0, Where::Opening, 1},
        {"Down from easy", KEY_DOWN, 0, 2, "", 1, Where::Opening, 1},
        {"Down from normal", KEY_DOWN, 0, 1, "", 0, Where::Opening, 1},
        {"Down from hard", KEY_DOWN, 0, 0, "", 2, Where::Opening, 1},
        {"Up held", KEY_UP, 1, 1, "", 1, Where::Opening, 1},
        {"Down held", KEY_DOWN, 1, 1, "", 1, Where::Opening, 1},
        // Keys without a meaning here, some of which the play screen uses.
        {"Left", KEY_LEFT, 0, 1, "", 1, Where::Opening, 1},
        {"Right", KEY_RIGHT, 0, 1, "", 1, Where::Opening, 1},
        {"Space", KEY_SPACE, 0, 1, "", 1, Where::Opening, 1},
        {"F2", 113, 0, 1, "", 1, Where::Opening, 1},
        {"A", 'A', 0, 1, "", 1, Where::Opening, 1},
        {"code 0", 0, 0, 1, "", 1, Where::Opening, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        StartUp();
        scene.keyGuard = c.guard;
        scene.selection = c.selection;
        play.enteredWith = -100;
        const std::string sprites = SpritesText(scene);

        Press(c.key);

        EXPECT_EQ(RecordedCallsText(), c.calls);
        EXPECT_EQ(scene.selection, c.selectionAfter);
        EXPECT_EQ(scene.keyGuard, 1) << "every press sets the guard";
        EXPECT_EQ(GetDifficulty(), c.difficultyAfter);
        const Scene* wanted = &scene;
        if (c.sceneAfter == Where::Play) {
            wanted = &play;
        } else if (c.sceneAfter == Where::Ranking) {
            wanted = &ranking;
        }
        EXPECT_EQ(gameContext.currentScene, wanted);
        if (c.sceneAfter == Where::Play) {
            EXPECT_EQ(play.enteredWith, c.difficultyAfter) << "stored before the play Enter";
        }
        EXPECT_EQ(SpritesText(scene), sprites);
    }
}

TEST_F(OpeningScreen, HoldingAKeyMovesTheSelectionOnce) {
    StartUp();
    Press(KEY_UP);
    Press(KEY_UP);  // auto-repeat
    Press(KEY_UP);
    EXPECT_EQ(scene.selection, 2);
    Release();
    EXPECT_EQ(scene.keyGuard, 0);
    Press(KEY_UP);
    EXPECT_EQ(scene.selection, 0);

    // While another key is held, neither arrow moves it.
    Release();
    Press(KEY_LEFT);
    Press(KEY_DOWN);
    Press(KEY_UP);
    EXPECT_EQ(scene.selection, 0);
    Release();
    Press(KEY_DOWN);
    EXPECT_EQ(scene.selection, 2);
    EXPECT_EQ(RecordedCallsText(), "");
}

TEST_F(OpeningScreen, BackFromTheRankingTheSelectionIsReadAfreshAndTheBalloonsGoOn) {
    StartUp();
    EXPECT_EQ(scene.selection, 1);
    Ticks(200);
    Release();
    Press(KEY_UP);  // 初級 highlighted, but F1 does not store it
    Release();
    const std::string sprites = SpritesText(scene);

    Press(KEY_F1);
    ASSERT_EQ(gameContext.currentScene, &ranking);
    EXPECT_EQ(CountRecorded(PlatformCall::KillTimer), 0u) << "the 80 ms ticks run on";
    ClearRecording();

    rankingKeys.OnKeyDown(FakeWindow(), KEY_RETURN);

    EXPECT_EQ(gameContext.currentScene, &scene);
    EXPECT_EQ(RecordedCallsText(), "kbgm_play(41,1) arm(80) load_bitmap(BOPENING)");
    EXPECT_EQ(scene.selection, 1) << "the difficulty of the last game, not the label left red";
    EXPECT_EQ(SpritesText(scene), sprites);
    Ticks(1);
    EXPECT_EQ(scene.sprites[0].y, STARTS[0].y - 201);
}

// The frame the screen shows with each selection: background, the five texts in their order with
// the selected label in red, the six balloons in front of them, and the flip.
TEST_F(OpeningScreen, RenderDrawsTextsThenBalloonsThenFlips) {
    const char* const keyHelp =
        "F1 to HI Score  \x81\xaa\x81\xab\x91\x49\x91\xf0  RETURN to start  ESC to end";
    const char* const easy =
        "\x81\x45\x8f\x89\x8b\x89(\x82\xa8\x82\xce\x82\xa0\x82\xbf\x82\xe1\x82\xf1\x82\xcc\x82\xbd"
        "\x82\xdf\x82\xcc\x83\x82\x81\x5b\x83\x68)";
    const char* const normal =
        "\x81\x45\x92\x86\x8b\x89(\x82\xb1\x82\xf1\x82\xc8\x82\xe0\x82\xf1\x82\xc5\x82\xb5\x82\xe5"
        "\x82\xa4)";
    const char* const hard = "\x81\x45\x8f\xe3\x8b\x89(\x91\xac\x82\xb7\x82\xac\x82\xdc\x82\xb7)";

    ASSERT_NE(TEXT_CREDIT[0], '\0') << "the credit line says something";
    struct Case {
        int32_t selection;
        uint32_t easyInk, normalInk, hardInk;
    };
    const Case cases[] = {
        {DIFFICULTY_EASY, RED, BLACK, BLACK},
        {DIFFICULTY_NORMAL, BLACK, RED, BLACK},
        {DIFFICULTY_HARD, BLACK, BLACK, RED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        SetUp();
        StartUp();
        Ticks(3);
        scene.sprites[1].y = -40;  // drawn where it stands, even off the screen
        scene.selection = c.selection;
        const std::string sprites = SpritesText(scene);

        scene.Render(FakeWindow());

        const std::string wanted =
            "blit_background\n" + DrawTextLine(240, 460, BLACK, BLUE, keyHelp) + "\n" +
            DrawTextLine(460, 220, BLACK, BLUE, TEXT_CREDIT) + "\n" +
            DrawTextLine(200, 280, c.easyInk, BLUE, easy) + "\n" +
            DrawTextLine(200, 320, c.normalInk, BLUE, normal) + "\n" +
            DrawTextLine(200, 360, c.hardInk, BLUE, hard) + "\n" + DrawCellLine(-5, 150, 177) +
            "\n" + DrawCellLine(-6, 20, -40) + "\n" + DrawCellLine(-8, 200, 397) + "\n" +
            DrawCellLine(-7, 400, 597) + "\n" + DrawCellLine(-8, 370, 997) + "\n" +
            DrawCellLine(-5, 220, 1097) + "\nflip\n";
        EXPECT_EQ(RecordedCallLines(), wanted);
        EXPECT_EQ(scene.selection, c.selection);
        EXPECT_EQ(SpritesText(scene), sprites) << "drawing moves nothing";
    }
}

TEST_F(OpeningScreen, LoadBackgroundLoadsTheOpeningPictureAndAbortsWithout) {
    scene.LoadBackground(FakeWindow(), BackgroundSurface());
    EXPECT_EQ(RecordedCallsText(), "load_bitmap(BOPENING)");

    ClearRecording();
    FailBitmapResource("BOPENING");
    scene.LoadBackground(FakeWindow(), BackgroundSurface());
    EXPECT_EQ(RecordedCallsText(), "load_bitmap(BOPENING) abort_display");

    // Another picture failing is none of this scene's business.
    ClearRecording();
    FailBitmapResource("BRANK");
    scene.LoadBackground(FakeWindow(), BackgroundSurface());
    EXPECT_EQ(RecordedCallsText(), "load_bitmap(BOPENING)");
}

}  // namespace
