// The way into the game: a front end runs the game through these calls alone, as it reaches the
// outside through platform.h. Every input that may change the game comes in here, in the order it
// happens; the driver hands it to the current scene and keeps the notes of when to draw.
//
//     OpenGameMusic("");                    // where the front end sets up its sound
//     StartGame(start);                     // the window is ready to be drawn on
//     GameKeyDown(key); GameTimerTick(); SetGameActive(false); GamePaintRequest(); ...
//     if (GameFrameDue(now)) DrawGame(now); else wait at most GameMicrosBeforeFrame(now) µs
//     StopGame();                           // after the loop, or on a failed start
#pragma once

#include <cstdint>

#include "../difficulty.h"
#include "../display/frame_schedule.h"
#include "../platform.h"

// The screens a front end may need to tell apart (a controller's buttons mean different keys).
enum class GameScreen : uint8_t { NONE, OPENING, PLAY, RANKING };

struct GameStart {
    WindowHandle window = nullptr;           // the window the scenes draw into
    int32_t difficulty = DIFFICULTY_NORMAL;  // the one the opening offers first
};

// Opens the music library and loads the two pieces from `folder` (ending in a separator; "" for
// the current folder). A failed load leaves its piece silent.
void OpenGameMusic(const char* folder);

// Makes the scenes (the first time) and switches to the opening; the music is loaded before.
void StartGame(const GameStart& start);

// The player's input and the game's timer, delivered only while the game is the active
// application and a scene is showing. Key codes are Windows virtual-key codes (virtual_keys.h);
// any release counts, as the scenes do not ask which key went up.
void GameKeyDown(int32_t virtualKey);
void GameKeyUp();
void GameTimerTick();

// The game became (or stopped being) the active application; true when that changed anything.
// May come before the start: the window is shown first.
bool SetGameActive(bool active);
bool GameActive();

// The system asks for the window's picture again (it was covered, exposed or resized).
void GamePaintRequest();
// The display's own notes: surfaces restored, a picture loaded.
void NoteGameFrame(FrameEvent event);
// The display's refresh rate in hertz (0: unknown), the beat the frames keep.
void SetGameRefreshRate(int hertz);
// The display lost and restored its surfaces: the showing scene copies its background again.
void ReloadGameBackground();

// Whether to draw a frame now: a scene is showing, its picture may have changed and the frame's
// turn has come.
bool GameFrameDue(int64_t nowMicros);
// How long the loop may wait for events before the next frame (WAIT_FOR_EVENTS: however long).
int64_t GameMicrosBeforeFrame(int64_t nowMicros);
// Draws one frame of the showing scene.
void DrawGame(int64_t nowMicros);

GameScreen ShowingScreen();

// Frees the music; the game is as before the start (the scenes themselves are kept, never
// deleted). Safe when it never started.
void StopGame();
