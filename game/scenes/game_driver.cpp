#include "game_driver.h"

#include <string>

#include "../display/display_failure.h"
#include "../files/game_files.h"
#include "../files/rank_date.h"
#include "../playfield/settling.h"
#include "../replay/carry_over.h"
#include "../replay/replay_keeping.h"
#include "../replay/replay_recorder.h"
#include "game_context.h"
#include "game_timer.h"
#include "opening_scene.h"
#include "play_scene.h"
#include "ranking_scene.h"
#include "scene.h"
#include "virtual_keys.h"

namespace {

FrameSchedule frames;
// The three scenes are made once and live until the process ends; a later start (the tests make
// many in one process) takes the same ones again.
OpeningScene* openingScene = nullptr;
PlayScene* playScene = nullptr;
RankingScene* rankingScene = nullptr;
// The scene of the last frame drawn: another one showing means a new picture.
const Scene* drawnScene = nullptr;

bool Delivering() {
    return gameContext.appActive != 0 && gameContext.currentScene != nullptr;
}

void NoteSceneChange() {
    if (gameContext.currentScene != drawnScene) {
        NoteFrameEvent(frames, FrameEvent::SceneSwitched);
    }
}

// The input's time on the way in's clock, which never runs backwards.
int64_t Advance(int64_t nowMs) {
    const int64_t at = nowMs < DeadlineClock() ? DeadlineClock() : nowMs;
    SetDeadlineClock(at);
    return at;
}

bool Playing() {
    return playScene != nullptr && gameContext.currentScene == playScene;
}

// A game left by ESC is kept as the last game, with the score it had.
void KeepEscapedGame() {
    Replay& replay = RecordedReplay();
    char date[RANK_DATE_LENGTH + 1];
    CurrentRankDate(date);
    CompleteReplayHeader(replay.header, playScene->score, playScene->popped, date,
                         gameContext.version);
    BeginFileUpdate();
    KeepReplay(replay, false, nullptr);
    EndFileUpdate();
}

// Hands one input to the showing scene, recording it when it is the play scene's: from the play
// scene's Enter to its switch to the ranking or the opening.
template <typename Deliver>
void Through(ReplayInputKind kind, int32_t value, int64_t at, bool onSchedule, Deliver deliver) {
    const bool wasPlaying = Playing();
    // The play field a game begins from: the one before the input that begins it.
    const bool mayBegin = !wasPlaying && gameContext.recordReplays && playScene != nullptr;
    PlayState before;
    SettleFlags settleBefore;
    if (mayBegin) {
        before = *playScene;
        settleBefore = settleFlags;
    }
    const int32_t piecesBefore = playScene != nullptr ? playScene->pieceCount : 0;
    if (wasPlaying) {
        RecordReplayInput(kind, value, at, onSchedule);
    }
    deliver();
    const bool playing = Playing();
    if (wasPlaying && playScene->pieceCount != piecesBefore) {
        NoteReplaySpawn();  // only a spawn changes the count during a game
    }
    if (mayBegin && playing) {
        BeginReplay(GetDifficulty(), before, settleBefore, at);
    } else if (wasPlaying && !playing && ReplayUnderway()) {
        // Over: the ranking has kept it on its way in; ESC leaves it to be kept here.
        if (gameContext.currentScene != gameContext.rankingScene && gameContext.writeFiles) {
            KeepEscapedGame();
        }
        RecordedReplay().header.score = playScene->score;
        RecordedReplay().header.popped = playScene->popped;
        EndReplay();
    }
}

}  // namespace

void OpenGameMusic(const char* folder) {
    const std::string prefix = folder;
    KBGMOpen(10, -1);
    KBGMLoadFile(&openingMusic, (prefix + "music2.mid").c_str());
    KBGMLoadFile(&playMusic, (prefix + "music1.mid").c_str());
}

void StartGame(const GameStart& start) {
    gameContext.mainWindow = start.window;
    if (openingScene == nullptr) {
        openingScene = new OpeningScene();
        playScene = new PlayScene();
        rankingScene = new RankingScene();
    }
    gameContext.openingScene = openingScene;
    gameContext.playScene = playScene;
    gameContext.rankingScene = rankingScene;
    gameContext.recordReplays = start.recordReplays;
    gameContext.writeFiles = start.writeFiles;
    gameContext.drawing = start.drawing;
    gameContext.version = start.version != nullptr ? start.version : "";
    EndReplay();
    Advance(start.nowMs);
    SetDifficulty(start.difficulty);
    SwitchScene(SCENE_OPENING);
}

void GameKeyDown(int32_t virtualKey, int64_t nowMs) {
    if (Delivering()) {
        const int64_t at = Advance(nowMs);
        Through(ReplayInputKind::KEY_DOWN, virtualKey, at, false, [virtualKey] {
            gameContext.currentScene->OnKeyDown(gameContext.mainWindow, virtualKey);
        });
        NoteFrameEvent(frames, FrameEvent::KeyDown);
    }
}

void GameKeyUp(int64_t nowMs) {
    if (Delivering()) {
        const int64_t at = Advance(nowMs);
        Through(ReplayInputKind::KEY_UP, 0, at, false, [] { gameContext.currentScene->OnKeyUp(); });
        NoteFrameEvent(frames, FrameEvent::KeyUp);
    }
}

void GameTimerTick(int64_t nowMs) {
    if (Delivering()) {
        GameTimer& timer = DeadlineTimer();
        const int64_t lastMs = DeadlineClock();
        const int64_t at = Advance(nowMs);
        // A player finds this tick again from the period armed: due at its deadline, which came
        // no sooner than the input before it.
        const bool onSchedule = timer.armed && at == timer.deadlineMs && at >= lastMs;
        TakeTimerTick(timer, at);
        Through(ReplayInputKind::TICK, 0, at, onSchedule,
                [] { gameContext.currentScene->OnTimer(gameContext.mainWindow); });
        NoteFrameEvent(frames, FrameEvent::TimerTick);
    }
}

bool SetGameActive(bool active, int64_t nowMs) {
    const bool was = gameContext.appActive != 0;
    if (active == was) {
        return false;
    }
    const int64_t at = Advance(nowMs);
    if (Playing()) {
        RecordReplayInput(active ? ReplayInputKind::ACTIVATE : ReplayInputKind::DEACTIVATE, 0, at,
                          false);
    }
    gameContext.appActive = active ? 1 : 0;
    if (active) {
        ResumeTimer(DeadlineTimer(), at);
    }
    NoteFrameEvent(frames, active ? FrameEvent::Activated : FrameEvent::Deactivated);
    return true;
}

int64_t MsUntilGameTick(int64_t nowMs) {
    return MsUntilTick(DeadlineTimer(), nowMs);
}

bool TakeGameTick(int64_t nowMs) {
    const GameTimer& timer = DeadlineTimer();
    if (!Delivering() || !timer.armed || nowMs < timer.deadlineMs) {
        return false;
    }
    int64_t at = timer.deadlineMs;
    if (nowMs >= timer.deadlineMs + timer.periodMs) {
        at = nowMs;  // a whole period missed: the next comes a period from now
    }
    GameTimerTick(at);
    return true;
}

void SeedNextGame(uint32_t seed) {
    if (playScene != nullptr) {
        playScene->seed = seed;
    }
}

void CarryOverIntoNextGame(const ReplayHeader& header) {
    if (playScene != nullptr) {
        GiveCarryOver(header, *playScene, settleFlags);
    }
}

void StartReplayGame(int32_t difficulty, uint32_t seed, int64_t nowMs) {
    if (playScene == nullptr) {
        return;
    }
    const int64_t at = Advance(nowMs);
    SeedNextGame(seed);
    Through(ReplayInputKind::KEY_DOWN, KEY_RETURN, at, false, [difficulty] {
        KillGameTimer(gameContext.mainWindow);
        SetDifficulty(difficulty);
        SwitchScene(SCENE_PLAY);
    });
    NoteFrameEvent(frames, FrameEvent::KeyDown);
}

const PlayState& GamePlayState() {
    static const PlayState none{};
    return playScene != nullptr ? *playScene : none;
}

bool GameActive() {
    return gameContext.appActive != 0;
}

void GamePaintRequest() {
    NoteFrameEvent(frames, FrameEvent::PaintRequest);
}

void NoteGameFrame(FrameEvent event) {
    NoteFrameEvent(frames, event);
}

void SetGameRefreshRate(int hertz) {
    SetRefreshRate(frames.pacer, hertz);
}

void ReloadGameBackground() {
    if (gameContext.currentScene != nullptr) {
        gameContext.currentScene->LoadBackground(gameContext.mainWindow, BackgroundSurface());
    }
}

bool GameFrameDue(int64_t nowMicros) {
    NoteSceneChange();
    return gameContext.currentScene != nullptr && FrameDue(frames, nowMicros);
}

int64_t GameMicrosBeforeFrame(int64_t nowMicros) {
    NoteSceneChange();
    return MicrosBeforeFrame(frames, nowMicros);
}

void DrawGame(int64_t nowMicros) {
    if (gameContext.currentScene == nullptr) {
        return;
    }
    BeginFrame(frames, nowMicros);
    drawnScene = gameContext.currentScene;
    gameContext.currentScene->Render(gameContext.mainWindow);
}

GameScreen ShowingScreen() {
    const Scene* scene = gameContext.currentScene;
    if (scene == nullptr) {
        return GameScreen::NONE;
    }
    if (scene == gameContext.openingScene) {
        return GameScreen::OPENING;
    }
    if (scene == gameContext.playScene) {
        return GameScreen::PLAY;
    }
    return scene == gameContext.rankingScene ? GameScreen::RANKING : GameScreen::NONE;
}

void StopGame() {
    KBGMFree(openingMusic);
    KBGMFree(playMusic);
    KBGMClose();
    gameContext = GameContext{};
    openingMusic = 0;
    playMusic = 0;
    frames = FrameSchedule{};
    drawnScene = nullptr;
    ForgetDisplayFailure();
    EndReplay();
    KillDeadlineTimer();
    SetDeadlineClock(0);
}
