// The way into the game: a front end runs the game through these calls alone, as it reaches the
// outside through platform.h. Every input that may change the game comes in here, in the order it
// happens; the driver hands it to the current scene and keeps the notes of when to draw.
//
//     OpenGameMusic("");                    // where the front end sets up its sound
//     StartGame(start);                     // the window is ready to be drawn on
//     GameKeyDown(key, now); GameTimerTick(due); SetGameActive(false, now); GamePaintRequest(); ...
//     if (GameFrameDue(now)) DrawGame(now); else wait at most GameMicrosBeforeFrame(now) µs
//     StopGame();                           // after the loop, or on a failed start
#pragma once

#include <cstdint>

#include "../difficulty.h"
#include "../display/frame_schedule.h"
#include "../platform.h"
#include "../playfield/play_state.h"
#include "../replay/replay_format.h"

// The screens a front end may need to tell apart (a controller's buttons mean different keys).
enum class GameScreen : uint8_t { NONE, OPENING, PLAY, RANKING };

struct GameStart {
    WindowHandle window = nullptr;           // the window the scenes draw into
    int32_t difficulty = DIFFICULTY_NORMAL;  // the one the opening offers first
    int64_t nowMs = 0;                       // the time of the start, on the inputs' clock
    // Each game played is recorded and kept in replays/ (replay/replay_keeping.h).
    bool recordReplays = false;
    // The ranking saves its table; off, nothing at all is written (a replay watched or verified).
    bool writeFiles = true;
    // Off, the scenes load no pictures: the game runs with no window at all (a replay verified).
    bool drawing = true;
    const char* version = "";  // the game's version, written into its replays
};

// Opens the music library and loads the two pieces from `folder` (ending in a separator; "" for
// the current folder). A failed load leaves its piece silent.
void OpenGameMusic(const char* folder);

// Makes the scenes (the first time) and switches to the opening; the music is loaded before.
void StartGame(const GameStart& start);

// The player's input and the game's timer, delivered only while the game is the active
// application and a scene is showing. Key codes are Windows virtual-key codes (virtual_keys.h);
// any release counts, as the scenes do not ask which key went up.
//
// Each comes with its time in milliseconds on a clock of the front end's choosing; the core reads
// no clock itself. A time before the last input's counts as the last input's. Timers armed while an
// input is handled count from its time. A tick's time is the deadline it was due at (TakeGameTick
// gives it), so that ticks on schedule are foreseeable and a replay need not store them.
void GameKeyDown(int32_t virtualKey, int64_t nowMs = 0);
void GameKeyUp(int64_t nowMs = 0);
void GameTimerTick(int64_t nowMs = 0);

// The game became (or stopped being) the active application; true when that changed anything.
// May come before the start: the window is shown first. Becoming active again drops the ticks
// that fell due meanwhile.
bool SetGameActive(bool active, int64_t nowMs = 0);
bool GameActive();

// For a front end whose game timer is a deadline of its own main loop (kerimo2; the replay player):
// its ArmGameTimer and KillGameTimer hand on to ArmDeadlineTimer and KillDeadlineTimer
// (scenes/game_timer.h), and the loop asks here.
// How long until the next tick is due at nowMs: 0 when one is, -1 when none will come.
int64_t MsUntilGameTick(int64_t nowMs);
// Delivers the tick due at nowMs, if one is, at the time the timer gives it: its deadline, or the
// last input's time when that came later, or nowMs when a whole period was missed. False when no
// tick was due.
bool TakeGameTick(int64_t nowMs);

// The play field's seed for the games to come (a replay starts its game with its own).
void SeedNextGame(uint32_t seed);

// What a replay's game took over from the game before it (its skip marks and the settling's
// flags), set for the next game to begin from.
void CarryOverIntoNextGame(const ReplayHeader& header);

// Starts a game of the difficulty at nowMs with the seed, as RETURN on the opening does, from
// whatever scene shows: a replay's game begins so.
void StartReplayGame(int32_t difficulty, uint32_t seed, int64_t nowMs);

// The play field of the game being played, or of the last one.
const PlayState& GamePlayState();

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
