// Changing scenes: the music of the target screen, then its Enter, then its background; unknown
// identifiers change nothing. And the values the scenes hand to one another.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "headless/recording_platform.h"
#include "scenes/game_context.h"
#include "scenes/scene.h"

namespace {

constexpr int32_t OPENING_MUSIC = 31;
constexpr int32_t PLAY_MUSIC = 32;

// The platform calls since the last ClearRecording, with the scenes' own operations in between,
// e.g. "kbgm_stop play.Enter".
std::string journal;

void Note(const std::string& entry) {
    journal += journal.empty() ? "" : " ";
    journal += entry;
}

// Catches up the journal with the platform calls recorded since it last looked.
size_t platformCallsSeen = 0;
void NotePlatformCalls() {
    for (; platformCallsSeen < RecordedCount(); ++platformCallsSeen) {
        const RecordedCall& call = RecordedAt(platformCallsSeen);
        std::string entry = PlatformCallName(call.call);
        if (call.call == PlatformCall::MusicPlay) {
            entry += "(" + std::to_string(call.a) + "," + std::to_string(call.b) + ")";
        }
        Note(entry);
    }
}

// A scene that writes its Enter and LoadBackground into the journal, with what it was given.
class RecordingScene : public Scene {
  public:
    explicit RecordingScene(const char* name) : name_(name) {}
    void Enter(WindowHandle window) override {
        NotePlatformCalls();
        Note(name_ + ".Enter" + (window == gameContext.mainWindow ? "" : "(wrong window)"));
    }
    void LoadBackground(WindowHandle window, SurfaceHandle surface) override {
        NotePlatformCalls();
        Note(name_ + ".LoadBackground" +
             (window == gameContext.mainWindow ? "" : "(wrong window)") +
             (surface == BackgroundSurface() ? "" : "(wrong surface)"));
    }

  private:
    std::string name_;
};

class SceneSwitch : public ::testing::Test {
  protected:
    void SetUp() override {
        gameContext = GameContext{};
        gameContext.mainWindow = FakeWindow();
        gameContext.openingScene = &opening;
        gameContext.playScene = &play;
        gameContext.rankingScene = &ranking;
        openingMusic = OPENING_MUSIC;
        playMusic = PLAY_MUSIC;
        ClearRecording();
        journal.clear();
        platformCallsSeen = 0;
    }
    void TearDown() override {
        gameContext = GameContext{};
        openingMusic = 0;
        playMusic = 0;
    }

    std::string Switch(int32_t sceneId) {
        SwitchScene(sceneId);
        NotePlatformCalls();
        return journal;
    }

    RecordingScene opening{"opening"};
    RecordingScene play{"play"};
    RecordingScene ranking{"ranking"};
};

TEST_F(SceneSwitch, MusicThenEnterThenBackground) {
    struct Case {
        int32_t sceneId;
        Scene* scene;
        const char* journal;
    };
    const Case cases[] = {
        // Nothing plays when the opening is entered, so nothing is stopped first.
        {SCENE_OPENING, &opening, "kbgm_play(31,1) opening.Enter opening.LoadBackground"},
        {SCENE_PLAY, &play, "kbgm_stop kbgm_play(32,1) play.Enter play.LoadBackground"},
        // No music on the ranking screen.
        {SCENE_RANKING, &ranking, "kbgm_stop ranking.Enter ranking.LoadBackground"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sceneId);
        SetUp();
        EXPECT_EQ(Switch(c.sceneId), c.journal);
        EXPECT_EQ(gameContext.currentScene, c.scene);
    }
}

TEST_F(SceneSwitch, UnknownIdentifiersChangeNothing) {
    const int32_t identifiers[] = {0, 4, -1, 99};
    for (int32_t identifier : identifiers) {
        SCOPED_TRACE(identifier);
        SetUp();
        gameContext.currentScene = &play;
        EXPECT_EQ(Switch(identifier), "");
        EXPECT_EQ(gameContext.currentScene, &play);
    }
}

TEST(GameContextValues, DifficultyIsStoredAsGiven) {
    // Plain stores and loads: no range check.
    const int32_t values[] = {DIFFICULTY_HARD, DIFFICULTY_NORMAL, DIFFICULTY_EASY, 7, -3};
    for (int32_t value : values) {
        SetDifficulty(value);
        EXPECT_EQ(GetDifficulty(), value);
        EXPECT_EQ(gameContext.difficulty, value);
    }
    gameContext = GameContext{};
}

TEST(GameContextValues, LastResultKeepsScoreAndPoppedApart) {
    struct Case {
        int32_t score;
        int32_t popped;
    };
    const Case cases[] = {{1230, 17}, {0, 0}, {2147483647, 3}};
    for (const Case& c : cases) {
        SetLastResult(c.score, c.popped);
        int32_t score = -1;
        int32_t popped = -1;
        GetLastResult(score, popped);
        EXPECT_EQ(score, c.score);
        EXPECT_EQ(popped, c.popped);
        EXPECT_EQ(gameContext.lastScore, c.score);
        EXPECT_EQ(gameContext.lastPopped, c.popped);
    }
    gameContext = GameContext{};
}

}  // namespace
