/*
 * Turns scenario text into a Scenario, refusing it at the first problem found. ReadScenario parses
 * the JSON, checks the outer members and then goes through the start, the steps and the expected
 * part in that order, because the step check needs to know how the game starts and the expected
 * part is measured against the number of steps. Names of steps and events are looked up in two
 * tables that also give how many values follow them. Each reader returns false once the Problem is
 * filled in, and its caller passes that straight up.
 */
#include "scenario_reader.h"

#include "state_json.h"

namespace {

enum class Argument {
    AnyInteger,
    Column,
    Row,
    Sense,
};

// Describes one step as it is written in the file. Only the first argumentCount entries of
// arguments are looked at, so the empty lists in the table below have no effect.
struct StepRule {
    const char* name;
    StepKind kind;
    size_t argumentCount;
    Argument arguments[2];
};

// A new kind of step needs a row here, a StepKind and a case in the runner's Perform. If it moves
// the trio, MovesTrio must know it as well.
constexpr StepRule STEP_RULES[] = {
    {"timer", StepKind::Timer, 0, {}},
    {"key_down", StepKind::KeyDown, 1, {Argument::AnyInteger}},
    {"key_up", StepKind::KeyUp, 0, {}},
    {"enter", StepKind::Enter, 1, {Argument::AnyInteger}},
    {"settle_tick", StepKind::SettleTick, 0, {}},
    {"compact_step", StepKind::CompactStep, 0, {}},
    {"reaction_pass", StepKind::ReactionPass, 0, {}},
    {"flask_blast", StepKind::FlaskBlast, 2, {Argument::Column, Argument::Row}},
    {"spawn_trio", StepKind::SpawnTrio, 0, {}},
    {"fall_step", StepKind::FallStep, 0, {}},
    {"shift_left", StepKind::ShiftLeft, 0, {}},
    {"shift_right", StepKind::ShiftRight, 0, {}},
    {"rotate", StepKind::Rotate, 1, {Argument::Sense}},
};

// The events a log may hold, with the number of integers after the name.
struct EventRule {
    const char* name;
    size_t valueCount;
};

// The counts match what the runner's EventOf writes for each call. An event missing from this
// table would make a regenerated file that logs it unreadable.
constexpr EventRule EVENT_RULES[] = {
    {"arm", 1}, {"kill", 0}, {"clap", 0}, {"last_result", 2}, {"switch", 1}, {"kbgm_stop", 0},
};

// Returns false in every case, so that a reader can record the problem and leave in one statement.
bool Fail(Problem& problem, const std::string& place, const std::string& message) {
    problem.place = place;
    problem.message = message;
    return false;
}

std::string Plural(size_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

bool ReadArgument(const Json& value, const std::string& place, Argument kind, int32_t& out,
                  Problem& problem) {
    // The bounds come from the board constants, but the messages spell them out as text, so the
    // two must be changed together.
    switch (kind) {
        case Argument::Column:
            return ReadInt32In(value, place, 0, LAST_COLUMN, "a column of the board (0 to 7)", out,
                               problem);
        case Argument::Row:
            return ReadInt32In(value, place, 0, FLOOR_ROW, "a row of the board (0 to 11)", out,
                               problem);
        case Argument::Sense:
            return ReadInt32In(value, place, 0, 1, "a sense of turn (0 or 1)", out, problem);
        case Argument::AnyInteger:
            // Keys and difficulties have no narrower range here; they go on to the plain 32-bit
            // read below.
            break;
    }
    return ReadInt32(value, place, out, problem);
}

// Reads a step written as its name followed by its arguments. For example ["flask_blast", 3, 5]
// has size 3, which is the rule's 2 arguments plus the name, and it gives first = 3 (the column)
// and second = 5 (the row).
bool ReadStep(const Json& value, const std::string& place, Step& step, Problem& problem) {
    if (!value.is_array() || value.empty()) {
        return Fail(problem, place, "wanted a step such as [\"timer\"], got " + Excerpt(value));
    }
    if (!value[0].is_string()) {
        return Fail(problem, ChildPlace(place, 0), "wanted a step name, got " + Excerpt(value[0]));
    }
    const std::string name = value[0].get<std::string>();
    for (const StepRule& rule : STEP_RULES) {
        if (name != rule.name) {
            continue;
        }
        if (value.size() != rule.argumentCount + 1) {
            return Fail(problem, place,
                        "\"" + name + "\" takes " + Plural(rule.argumentCount, "argument") +
                            ", got " + std::to_string(value.size() - 1));
        }
        step.kind = rule.kind;
        // Arguments are stored by position, so the order in a rule decides which one becomes first
        // and which second. A step without arguments leaves both at 0.
        int32_t* targets[2] = {&step.first, &step.second};
        for (size_t i = 0; i < rule.argumentCount; ++i) {
            if (!ReadArgument(value[i + 1], ChildPlace(place, i + 1), rule.arguments[i],
                              *targets[i], problem)) {
                return false;
            }
        }
        return true;
    }
    return Fail(problem, place, "unknown step \"" + name + "\"");
}

// ReadInit must have run before this, since the check on the opening step depends on fromSeedTime.
// An empty list of steps is accepted for either kind of start.
bool ReadSteps(const Json& value, const std::string& place, Scenario& out, Problem& problem) {
    if (!CheckArray(value, place, problem)) {
        return false;
    }
    for (size_t i = 0; i < value.size(); ++i) {
        Step step;
        if (!ReadStep(value[i], ChildPlace(place, i), step, problem)) {
            return false;
        }
        out.steps.push_back(step);
    }
    // A scene constructed as at start-up has no game yet: entering the play scene starts one.
    if (out.fromSeedTime && !out.steps.empty() && out.steps[0].kind != StepKind::Enter) {
        return Fail(problem, ChildPlace(place, 0),
                    "a scenario starting from \"seed_time\" begins with [\"enter\", d]");
    }
    return true;
}

bool ReadInit(const Json& value, const std::string& place, Scenario& out, Problem& problem) {
    if (!CheckObjectKeys(value, place, {}, {"seed_time", "state"}, problem)) {
        return false;
    }
    // Both keys are optional in the check above, so the count is what demands exactly one of them:
    // {} has size 0 and a start giving both has size 2. Past this point, a missing "seed_time"
    // means that "state" is there.
    if (value.size() != 1) {
        return Fail(problem, place, "wanted either \"seed_time\" or \"state\"");
    }
    if (value.contains("seed_time")) {
        out.fromSeedTime = true;
        return ReadUInt32(value["seed_time"], ChildPlace(place, "seed_time"), out.seedTime,
                          problem);
    }
    return ReadState(value["state"], ChildPlace(place, "state"), StateUse::Start, out.initial,
                     problem);
}

// Checks the shape of an event without keeping it. The comparison later works on the raw JSON, so
// the integers are read only to be sure that they fit in 32 bits.
bool ReadEvent(const Json& value, const std::string& place, Problem& problem) {
    if (!value.is_array() || value.empty() || !value[0].is_string()) {
        return Fail(problem, place,
                    "wanted an event such as [\"arm\", 100], got " + Excerpt(value));
    }
    const std::string name = value[0].get<std::string>();
    for (const EventRule& rule : EVENT_RULES) {
        if (name != rule.name) {
            continue;
        }
        if (value.size() != rule.valueCount + 1) {
            return Fail(problem, place,
                        "\"" + name + "\" takes " + Plural(rule.valueCount, "value") + ", got " +
                            std::to_string(value.size() - 1));
        }
        for (size_t i = 1; i < value.size(); ++i) {
            int32_t ignored = 0;
            if (!ReadInt32(value[i], ChildPlace(place, i), ignored, problem)) {
                return false;
            }
        }
        return true;
    }
    return Fail(problem, ChildPlace(place, 0), "unknown event \"" + name + "\"");
}

// The runner adds one log entry and one result for each step it completes, so an expected list of
// another length could not match.
bool CheckOnePerStep(const Json& value, const std::string& place, size_t stepCount,
                     Problem& problem) {
    if (!CheckArray(value, place, problem)) {
        return false;
    }
    if (value.size() != stepCount) {
        return Fail(problem, place,
                    Plural(value.size(), "entry") + " for " + Plural(stepCount, "step") +
                        "; wanted one per step");
    }
    return true;
}

// Must run after ReadSteps, because the log and the results are measured against out.steps.
bool ReadExpected(const Json& value, const std::string& place, Scenario& out, Problem& problem) {
    if (!CheckObjectKeys(value, place, {}, {"state", "log", "results"}, problem)) {
        return false;
    }
    // An empty object is not null, so it would pass for an expected part and agree with any
    // outcome, as no part would be compared.
    if (value.empty()) {
        return Fail(problem, place, "gives none of \"state\", \"log\" and \"results\"");
    }
    if (value.contains("state")) {
        // The state is read only for its checks. What gets compared is the JSON stored at the end.
        ScenarioState ignored;
        if (!ReadState(value["state"], ChildPlace(place, "state"), StateUse::Expected, ignored,
                       problem)) {
            return false;
        }
    }
    if (value.contains("log")) {
        const std::string logPlace = ChildPlace(place, "log");
        const Json& log = value["log"];
        if (!CheckOnePerStep(log, logPlace, out.steps.size(), problem)) {
            return false;
        }
        for (size_t i = 0; i < log.size(); ++i) {
            const std::string stepPlace = ChildPlace(logPlace, i);
            if (!CheckArray(log[i], stepPlace, problem)) {
                return false;
            }
            // Each step's entry is itself a list of events, and it is empty for a step that made
            // no recorded call.
            for (size_t e = 0; e < log[i].size(); ++e) {
                if (!ReadEvent(log[i][e], ChildPlace(stepPlace, e), problem)) {
                    return false;
                }
            }
        }
    }
    if (value.contains("results")) {
        const std::string resultsPlace = ChildPlace(place, "results");
        const Json& results = value["results"];
        if (!CheckOnePerStep(results, resultsPlace, out.steps.size(), problem)) {
            return false;
        }
        for (size_t i = 0; i < results.size(); ++i) {
            int32_t ignored = 0;
            // Null is what the runner gives for a step other than a compaction step or a reaction
            // pass.
            if (!results[i].is_null() &&
                !ReadInt32(results[i], ChildPlace(resultsPlace, i), ignored, problem)) {
                return false;
            }
        }
    }
    // Stored as it stands in the file, so absent parts stay absent and a null trio stays null;
    // CheckOutcome treats both specially.
    out.expected = value;
    return true;
}

}  // namespace

// Expects a newly constructed Scenario: steps are appended to the list and fromSeedTime is set but
// not cleared here. After a failure, out may be partly filled and should not be run.
bool ReadScenario(const std::string& text, Scenario& out, Problem& problem) {
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& error) {
        // The library's message starts with its own error identifier in brackets.
        std::string message = error.what();
        // For a message such as "[json.exception.parse_error.101] parse error at ...", this finds
        // the closing bracket, and the text kept starts at "parse error".
        const size_t identifierEnd = message.find("] ");
        if (message.rfind("[json.exception.", 0) == 0 && identifierEnd != std::string::npos) {
            message.erase(0, identifierEnd + 2);
        }
        return Fail(problem, "", "not JSON: " + message);
    }
    if (!CheckObjectKeys(document, "", {"format", "name", "input"}, {"expected"}, problem)) {
        return false;
    }
    // The comparison is between JSON values, so a format that is not a string counts as different
    // and is refused here too.
    if (document["format"] != SCENARIO_FORMAT) {
        return Fail(
            problem, "format",
            "wanted \"" + std::string(SCENARIO_FORMAT) + "\", got " + Excerpt(document["format"]));
    }
    // The name must be a string, but it is not carried into the Scenario.
    if (!document["name"].is_string()) {
        return Fail(problem, "name", "wanted a text, got " + Excerpt(document["name"]));
    }
    const Json& input = document["input"];
    // The chain stops at the first failure, so the steps are read only once the start is known to
    // be good.
    if (!CheckObjectKeys(input, "input", {"init", "steps"}, problem) ||
        !ReadInit(input["init"], "input/init", out, problem) ||
        !ReadSteps(input["steps"], "input/steps", out, problem)) {
        return false;
    }
    // Null marks a file without an expected part. The --check mode tests for it before it compares
    // anything.
    out.expected = nullptr;
    if (document.contains("expected")) {
        return ReadExpected(document["expected"], "expected", out, problem);
    }
    return true;
}
