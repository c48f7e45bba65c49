// A game driven by SDL's virtual game controller: real controller events from SDL, through the
// native program's controller handling (game/sdl/input/gamepad_sdl.cpp), reach the real scenes,
// which run on the recording platform. Plugged in and out while the game runs.
#include <SDL.h>
#include <gtest/gtest.h>

#include "headless/recording_platform.h"
#include "scenes/game_context.h"
#include "scenes/opening_scene.h"
#include "scenes/play_scene.h"
#include "scenes/ranking_scene.h"
#include "scenes/scene.h"
#include "sdl/input/gamepad_sdl.h"

namespace {

class ControllerGame : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
        ClearRecording();
        gameContext = GameContext();
        gameContext.mainWindow = FakeWindow();
        gameContext.appActive = 1;
        gameContext.openingScene = &opening;
        gameContext.playScene = &play;
        gameContext.rankingScene = &ranking;
        SetDifficulty(DIFFICULTY_NORMAL);
        SwitchScene(SCENE_OPENING);
        PlugIn();
    }

    void TearDown() override {
        CloseGamepads();
        SDL_Quit();
    }

    void PlugIn() {
        SDL_VirtualJoystickDesc desc = {};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(index);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        padIndex = index;
        Pump();
    }

    void Unplug() {
        SDL_JoystickClose(pad);
        pad = nullptr;
        SDL_JoystickDetachVirtual(padIndex);
        Pump();
    }

    // Hands every waiting SDL event to the game, as the main loop does; counts the controller
    // events it took.
    int Pump() {
        SDL_JoystickUpdate();
        SDL_Event event;
        int taken = 0;
        while (SDL_PollEvent(&event) != 0) {
            taken += HandleGamepadEvent(event) ? 1 : 0;
        }
        return taken;
    }

    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(pad, button, down ? 1 : 0);
        Pump();
    }

    void Press(SDL_GameControllerButton button) {
        Button(button, true);
        Button(button, false);
    }

    void Stick(SDL_GameControllerAxis axis, int16_t value) {
        SDL_JoystickSetVirtualAxis(pad, axis, value);
        Pump();
    }

    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            gameContext.currentScene->OnTimer(gameContext.mainWindow);
        }
    }

    OpeningScene opening;
    PlayScene play{12345u};
    RankingScene ranking;
    SDL_Joystick* pad = nullptr;
    int padIndex = -1;
};

TEST_F(ControllerGame, OpeningChoiceRankingAndBack) {
    ASSERT_EQ(opening.selection, DIFFICULTY_NORMAL);
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(opening.selection, DIFFICULTY_EASY) << "d-pad up raises the difficulty number";
    // The left stick pushed up and let go: Up again, which wraps to 上級.
    Stick(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    Stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(opening.selection, DIFFICULTY_HARD);
    Stick(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    Stick(SDL_CONTROLLER_AXIS_LEFTY, 12000);  // still pushed: no release, no second press
    Stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(opening.selection, DIFFICULTY_EASY) << "down from 上級 wraps to 初級, once";

    Press(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(gameContext.currentScene, &ranking) << "Y shows the rankings from the opening";
    Press(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(gameContext.currentScene, &ranking) << "Y is nothing on the ranking screen";
    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(gameContext.currentScene, &opening) << "Start is RETURN";
    Press(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_EQ(CountRecorded(PlatformCall::RequestClose), 1u) << "Back is ESC: the game ends";
}

TEST_F(ControllerGame, AGamePlayedToItsEnd) {
    Press(SDL_CONTROLLER_BUTTON_A);  // RETURN on the opening: a game of 中級 starts paused
    ASSERT_EQ(gameContext.currentScene, &play);
    EXPECT_NE(play.paused, 0);
    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(play.paused, 0) << "Start is RETURN: the game runs";
    Ticks(1);
    ASSERT_NE(play.controlsLive, 0) << "a trio has spawned";
    const Position spawned[3] = {play.trio[0], play.trio[1], play.trio[2]};

    // A turns clockwise in play and B turns back.
    Ticks(1);  // one row down, so the trio may turn
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_NE(play.trio[0].row, play.trio[1].row) << "A turned the trio upright";
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(play.trio[0].row, play.trio[1].row) << "B turned it back";
    EXPECT_EQ(play.trio[1].column, spawned[1].column);

    // The d-pad held to the left repeats until the trio stands at the wall.
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(play.trio[1].column, spawned[1].column - 1);
    const int64_t held = static_cast<int64_t>(SDL_GetTicks64());
    for (int i = 0; i < 10; ++i) {
        RepeatHeldDirection(held + 400 + 50 * i);
    }
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(play.trio[0].column, 0) << "repeats took the trio to the left wall";
    RepeatHeldDirection(held + 10000);
    EXPECT_EQ(play.trio[0].column, 0);

    // The stick held down drops trio after trio until the stack reaches the spawn cells.
    int drops = 0;
    while (gameContext.currentScene == &play && drops < 200) {
        Stick(SDL_CONTROLLER_AXIS_LEFTY, 32767);
        Ticks(40);
        Stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
        Ticks(2);
        ++drops;
    }
    EXPECT_EQ(gameContext.currentScene, &ranking) << "the game ended after " << drops << " drops";
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(gameContext.currentScene, &opening) << "A is RETURN on the ranking screen";
}

TEST_F(ControllerGame, PluggedOutAndInAgainWhileTheGameRuns) {
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(opening.selection, DIFFICULTY_EASY);
    Unplug();
    PlugIn();
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(opening.selection, DIFFICULTY_HARD) << "the new controller drives the game";
    // Unplugged while a direction is held: no repeat from a controller that is gone.
    Press(SDL_CONTROLLER_BUTTON_A);
    Press(SDL_CONTROLLER_BUTTON_START);
    Ticks(2);
    ASSERT_NE(play.controlsLive, 0);
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    const int32_t column = play.trio[1].column;
    Unplug();
    RepeatHeldDirection(static_cast<int64_t>(SDL_GetTicks64()) + 5000);
    EXPECT_EQ(play.trio[1].column, column);
    EXPECT_EQ(MsUntilPadRepeat(static_cast<int64_t>(SDL_GetTicks64())), -1);
}

}  // namespace
