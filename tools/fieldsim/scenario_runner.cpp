#include "scenario_runner.h"

#include "headless/recording_platform.h"
#include "playfield/flask_blast.h"
#include "playfield/piece_supply.h"
#include "playfield/reactions.h"
#include "playfield/settling.h"
#include "playfield/trio_control.h"
#include "scenes/game_context.h"
#include "scenes/play_scene.h"
#include "scenes/virtual_keys.h"
#include "state_json.h"

namespace {

// The opening and ranking screens play no part in a scenario; plain scenes stand in for them so
// that a scene change has a target.
Scene openingStandIn;
Scene rankingStandIn;

// The hand-overs of the play scene to the scene framework go into the log with the platform calls.
void RecordLastResult(int32_t score, int32_t popped) {
    Record(PlatformCall::LastResult, score, popped);
}
void RecordSwitch(int32_t sceneId) {
    Record(PlatformCall::Switch, sceneId);
}

Scene* SceneOfNumber(int32_t number, PlayScene& play) {
    switch (number) {
        case SCENE_OPENING:
            return &openingStandIn;
        case SCENE_PLAY:
            return &play;
        case SCENE_RANKING:
            return &rankingStandIn;
        default:
            return nullptr;
    }
}

int32_t NumberOfScene(const Scene* scene) {
    if (scene == nullptr) {
        return 0;
    }
    if (scene == gameContext.openingScene) {
        return SCENE_OPENING;
    }
    if (scene == gameContext.playScene) {
        return SCENE_PLAY;
    }
    return scene == gameContext.rankingScene ? SCENE_RANKING : -1;
}

ScenarioState Snapshot(const PlayScene& play) {
    ScenarioState state;
    state.play = play;
    state.settle = settleFlags;
    state.difficulty = gameContext.difficulty;
    state.lastScore = gameContext.lastScore;
    state.lastPopped = gameContext.lastPopped;
    state.currentScene = NumberOfScene(gameContext.currentScene);
    return state;
}

Json EventOf(const RecordedCall& call) {
    switch (call.call) {
        case PlatformCall::ArmTimer:
        case PlatformCall::Switch:
            return Json::array({PlatformCallName(call.call), call.a});
        case PlatformCall::LastResult:
            return Json::array({PlatformCallName(call.call), call.a, call.b});
        case PlatformCall::KillTimer:
        case PlatformCall::Clap:
        case PlatformCall::MusicStop:
            return Json::array({PlatformCallName(call.call)});
        default:
            // Not a call the play scene makes; shown in full so that it stands out.
            return Json::array({PlatformCallName(call.call), call.a, call.b});
    }
}

bool IsSteeringKey(int32_t key) {
    return key == KEY_SPACE || key == KEY_LEFT || key == KEY_UP || key == KEY_RIGHT;
}

// Whether the step would move the falling trio, read from the state as it stands before the step.
bool MovesTrio(const PlayScene& play, const Step& step) {
    const bool falling = play.paused == 0 && play.phase == PHASE_FALLING;
    switch (step.kind) {
        case StepKind::FallStep:
        case StepKind::ShiftLeft:
        case StepKind::ShiftRight:
        case StepKind::Rotate:
            return true;
        case StepKind::Timer:
            return falling && play.needSpawn == 0;
        case StepKind::KeyDown:
            return falling && play.controlsLive != 0 && IsSteeringKey(step.first);
        default:
            return false;
    }
}

// Performs one step; gives the result of a compaction step or a reaction pass, else null.
Json Perform(PlayScene& play, const Step& step) {
    const WindowHandle window = gameContext.mainWindow;
    switch (step.kind) {
        case StepKind::Timer:
            play.OnTimer(window);
            break;
        case StepKind::KeyDown:
            play.OnKeyDown(window, step.first);
            break;
        case StepKind::KeyUp:
            play.OnKeyUp();
            break;
        case StepKind::Enter:
            SetDifficulty(step.first);
            gameContext.currentScene = &play;
            play.Enter(window);
            break;
        case StepKind::SettleTick:
            SettleTick(play, window);
            break;
        case StepKind::CompactStep:
            return CompactStep(play);
        case StepKind::ReactionPass:
            return ReactionPass(play);
        case StepKind::FlaskBlast:
            FlaskBlast(play, step.first, step.second);
            break;
        case StepKind::SpawnTrio:
            // As the play scene's tick does it: a spawn without room ends the game.
            if (SpawnTrio(play, window) == TrioOutcome::GAME_OVER) {
                play.EndGame(window);
            }
            break;
        case StepKind::FallStep:
            FallStep(play, window);
            break;
        case StepKind::ShiftLeft:
            ShiftLeft(play);
            break;
        case StepKind::ShiftRight:
            ShiftRight(play);
            break;
        case StepKind::Rotate:
            Rotate(play, step.first);
            break;
    }
    return nullptr;
}

void SetUp(const Scenario& scenario, PlayScene& play) {
    gameContext = GameContext{};
    handOverWatch = HandOverWatch{RecordLastResult, RecordSwitch};
    gameContext.mainWindow = FakeWindow();
    gameContext.openingScene = &openingStandIn;
    gameContext.playScene = &play;
    gameContext.rankingScene = &rankingStandIn;
    if (scenario.fromSeedTime) {
        settleFlags = SettleFlags{};
        for (Position& position : play.trio) {
            position = NO_TRIO;
        }
        return;
    }
    const ScenarioState& initial = scenario.initial;
    static_cast<PlayState&>(play) = initial.play;
    settleFlags = initial.settle;
    gameContext.difficulty = initial.difficulty;
    gameContext.lastScore = initial.lastScore;
    gameContext.lastPopped = initial.lastPopped;
    gameContext.currentScene = SceneOfNumber(initial.currentScene, play);
}

}  // namespace

bool RunScenario(const Scenario& scenario, Json& outcome, Problem& problem) {
    PlayScene play(scenario.fromSeedTime ? scenario.seedTime : 0u);
    SetUp(scenario, play);

    Json log = Json::array();
    Json results = Json::array();
    bool refused = false;
    for (size_t i = 0; i < scenario.steps.size() && !refused; ++i) {
        const Step& step = scenario.steps[i];
        const std::string place = ChildPlace("input/steps", i);
        if (HasNoTrio(play) && MovesTrio(play, step)) {
            problem = Problem{place,
                              "this step would move the trio, but no trio has been "
                              "spawned (trio is null)"};
            refused = true;
            break;
        }
        ClearRecording();
        results.push_back(Perform(play, step));
        if (RecordingOverflowed()) {
            problem = Problem{place, "the step made more platform calls than can be recorded"};
            refused = true;
            break;
        }
        Json events = Json::array();
        for (size_t e = 0; e < RecordedCount(); ++e) {
            events.push_back(EventOf(RecordedAt(e)));
            // The play scene's part of a step ends with a scene change; the music and the entering
            // of the next scene that follow are the scene framework's.
            if (RecordedAt(e).call == PlatformCall::Switch) {
                break;
            }
        }
        log.push_back(events);
    }
    if (!refused) {
        outcome = Json{{"state", StateToJson(Snapshot(play))}, {"log", log}, {"results", results}};
    }
    // The play scene ends here; nothing may point to it afterwards.
    gameContext = GameContext{};
    handOverWatch = HandOverWatch{};
    return !refused;
}
