/*
 * Converts the game state to JSON and back, for scenario files and for the outcome of a replay.
 * StateToJson writes the members that ReadState demands, so a written state can be put into a file
 * and read again. The StateUse argument sets how strict reading is: a state to start from must
 * hold values the game can run on, while an expected state is mostly checked for its shape and
 * number types, since it merely gets compared. The helpers for cells, trio and counters pass this
 * choice along and stop at the first problem.
 */
#include "state_json.h"

#include <cstdlib>

namespace {

// The counters a scenario may start from lie within this bound, so that no step can overflow them.
constexpr int32_t COUNTER_LIMIT = 99999999;

// The members keep this order in the output because Json is an ordered type. ReadCell requires the
// same seven names, so a change here needs one there.
Json CellToJson(const Cell& cell) {
    return Json{{"code", cell.code},
                {"flown", cell.flown},
                {"moved", cell.moved},
                {"triggered", cell.triggered},
                {"launched", cell.launched},
                {"x", cell.x},
                {"y", cell.y}};
}

// Gives null while no trio has been spawned, otherwise three [column, row] pairs in the order of
// play.trio, such as [[3, 0], [3, 1], [3, 2]].
Json TrioToJson(const PlayState& play) {
    if (HasNoTrio(play)) {
        return nullptr;
    }
    Json trio = Json::array();
    for (const Position& position : play.trio) {
        trio.push_back(Json::array({position.column, position.row}));
    }
    return trio;
}

bool Fail(Problem& problem, const std::string& place, const std::string& message) {
    problem.place = place;
    problem.message = message;
    return false;
}

// Fills the cell field by field, so a refused cell may be left partly written.
bool ReadCell(const Json& value, const std::string& place, StateUse use, Cell& cell,
              Problem& problem) {
    if (!CheckObjectKeys(value, place,
                         {"code", "flown", "moved", "triggered", "launched", "x", "y"}, problem)) {
        return false;
    }
    const std::string codePlace = ChildPlace(place, "code");
    if (!ReadInt32(value["code"], codePlace, cell.code, problem)) {
        return false;
    }
    // An expected cell may hold any integer as its code, since no step will act on it.
    if (use == StateUse::Start && !IsValidCode(cell.code)) {
        return Fail(problem, codePlace, std::to_string(cell.code) + " is not a piece code");
    }
    const bool flownRead =
        use == StateUse::Start
            ? ReadInt32In(value["flown"], ChildPlace(place, "flown"), 0, 3, "within 0 to 3",
                          cell.flown, problem)
            : ReadInt32(value["flown"], ChildPlace(place, "flown"), cell.flown, problem);
    // The result for flown comes first, so when it has failed nothing further is read and its
    // problem is not overwritten.
    return flownRead &&
           ReadInt32(value["moved"], ChildPlace(place, "moved"), cell.moved, problem) &&
           ReadInt32(value["triggered"], ChildPlace(place, "triggered"), cell.triggered, problem) &&
           ReadInt32(value["launched"], ChildPlace(place, "launched"), cell.launched, problem) &&
           ReadInt32(value["x"], ChildPlace(place, "x"), cell.x, problem) &&
           ReadInt32(value["y"], ChildPlace(place, "y"), cell.y, problem);
}

// The cells pointer must have room for count entries. The length check ensures that the file
// supplies exactly that many, so neither side is overrun.
bool ReadCells(const Json& value, const std::string& place, StateUse use, Cell* cells, size_t count,
               Problem& problem) {
    if (!CheckArrayLength(value, place, count, "cells", problem)) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!ReadCell(value[i], ChildPlace(place, i), use, cells[i], problem)) {
            return false;
        }
    }
    return true;
}

// Three adjacent cells in one row or one column, trio[1] in the middle; trio[0] at either end.
bool InLine(const Position (&trio)[3]) {
    const Position& middle = trio[1];
    // The last condition puts trio[2] opposite trio[0]: with trio[0] in column 4 and the middle in
    // column 3, it must be in column 2 * 3 - 4 = 2. The distance of exactly 1 rules out coinciding
    // cells and gaps. Start positions are already within the board, so the arithmetic cannot
    // overflow.
    const bool horizontal = trio[0].row == middle.row && trio[2].row == middle.row &&
                            std::abs(trio[0].column - middle.column) == 1 &&
                            trio[2].column == 2 * middle.column - trio[0].column;
    const bool vertical = trio[0].column == middle.column && trio[2].column == middle.column &&
                          std::abs(trio[0].row - middle.row) == 1 &&
                          trio[2].row == 2 * middle.row - trio[0].row;
    return horizontal || vertical;
}

// Null is accepted for both uses. A scenario may start without a trio, and the runner then refuses
// steps that would move it until one has been spawned.
bool ReadTrio(const Json& value, const std::string& place, StateUse use, PlayState& play,
              Problem& problem) {
    if (value.is_null()) {
        // All three positions get the marker, although HasNoTrio looks only at the first, so no
        // old position remains in the others.
        for (Position& position : play.trio) {
            position = NO_TRIO;
        }
        return true;
    }
    if (!CheckArrayLength(value, place, 3, "positions", problem)) {
        return false;
    }
    for (size_t i = 0; i < 3; ++i) {
        const std::string positionPlace = ChildPlace(place, i);
        const Json& position = value[i];
        if (!CheckArrayLength(position, positionPlace, 2, "numbers", problem)) {
            return false;
        }
        Position& out = play.trio[i];
        // An expected position needs only to be two integers; the range and line checks apply to a
        // trio that the game will move.
        if (use == StateUse::Expected) {
            if (!ReadInt32(position[0], ChildPlace(positionPlace, 0), out.column, problem) ||
                !ReadInt32(position[1], ChildPlace(positionPlace, 1), out.row, problem)) {
                return false;
            }
            continue;
        }
        if (!ReadInt32In(position[0], ChildPlace(positionPlace, 0), 0, LAST_COLUMN,
                         "a column (0 to 7)", out.column, problem) ||
            !ReadInt32In(position[1], ChildPlace(positionPlace, 1), 0, FLOOR_ROW, "a row (0 to 11)",
                         out.row, problem)) {
            return false;
        }
    }
    if (use == StateUse::Start) {
        if (!InLine(play.trio)) {
            return Fail(problem, place,
                        "not three adjacent cells in a line with trio[1] in the middle");
        }
        // A vertical trio in rows 0 to 2 passes, as its middle is in row 1. A horizontal trio
        // lying in row 0 is refused.
        if (play.trio[1].row < 1) {
            return Fail(problem, place, "the middle piece lies in the hidden row 0");
        }
    }
    return true;
}

// The bound applies to starting values only, because a replay may carry a counter past it: a score
// starting at 99999999 that gains 10 ends at 100000009, which must still be readable as an
// expected value.
bool ReadCounter(const Json& object, const char* key, const std::string& place, StateUse use,
                 int32_t& out, Problem& problem) {
    const std::string at = ChildPlace(place, key);
    if (use == StateUse::Expected) {
        return ReadInt32(object[key], at, out, problem);
    }
    return ReadInt32In(object[key], at, -COUNTER_LIMIT, COUNTER_LIMIT,
                       "within -99999999 to 99999999", out, problem);
}

}  // namespace

// Its member names must stay the same as those listed in ReadState, or a regenerated file would be
// refused. The order here is the order in the file, so changing it would reorder golden files when
// they are regenerated.
Json StateToJson(const ScenarioState& state) {
    const PlayState& play = state.play;
    Json board = Json::array();
    // Cells are written in index order, column after column, so an element's place in the list is
    // also its cell index.
    for (const Cell& cell : play.board) {
        board.push_back(CellToJson(cell));
    }
    Json next = Json::array();
    for (const Cell& cell : play.next) {
        next.push_back(CellToJson(cell));
    }
    Json out;
    out["phase"] = play.phase;
    out["interval"] = play.interval;
    out["seed"] = play.seed;
    out["board"] = board;
    out["next"] = next;
    out["trio"] = TrioToJson(play);
    out["needSpawn"] = play.needSpawn;
    out["paused"] = play.paused;
    out["controlsLive"] = play.controlsLive;
    out["score"] = play.score;
    out["popped"] = play.popped;
    out["chain"] = play.chain;
    out["pieceCount"] = play.pieceCount;
    out["speedUps"] = play.speedUps;
    out["fastDrop"] = play.fastDrop;
    out["settle"] = Json{{"compacted", state.settle.compacted}, {"reacted", state.settle.reacted}};
    out["context"] = Json{{"difficulty", state.difficulty},
                          {"lastScore", state.lastScore},
                          {"lastPopped", state.lastPopped},
                          {"currentScene", state.currentScene}};
    return out;
}

// Writes into out while it reads, so after a failure out holds a mixture of read and earlier
// values and must not be used.
bool ReadState(const Json& value, const std::string& place, StateUse use, ScenarioState& out,
               Problem& problem) {
    // This has to come before any lookup: the members of a constant JSON object are fetched below
    // without testing that they exist.
    if (!CheckObjectKeys(value, place,
                         {"phase", "interval", "seed", "board", "next", "trio", "needSpawn",
                          "paused", "controlsLive", "score", "popped", "chain", "pieceCount",
                          "speedUps", "fastDrop", "settle", "context"},
                         problem)) {
        return false;
    }
    PlayState& play = out.play;
    int32_t fastDrop = 0;
    // Read into a wider integer first, because the field is a single byte. An expected value may
    // be any byte, while a start must be 0 or 1.
    const bool fastDropRead = use == StateUse::Start
                                  ? ReadInt32In(value["fastDrop"], ChildPlace(place, "fastDrop"), 0,
                                                1, "0 or 1", fastDrop, problem)
                                  : ReadInt32In(value["fastDrop"], ChildPlace(place, "fastDrop"), 0,
                                                255, "a byte", fastDrop, problem);
    // The reads stop at the first failure. The outcome for fastDrop is tested last, so if another
    // field is bad as well, that field's problem replaces the one noted for fastDrop.
    if (!ReadInt32(value["phase"], ChildPlace(place, "phase"), play.phase, problem) ||
        !ReadCounter(value, "interval", place, use, play.interval, problem) ||
        !ReadUInt32(value["seed"], ChildPlace(place, "seed"), play.seed, problem) ||
        !ReadCells(value["board"], ChildPlace(place, "board"), use, play.board, BOARD_CELLS,
                   problem) ||
        !ReadCells(value["next"], ChildPlace(place, "next"), use, play.next, 3, problem) ||
        !ReadTrio(value["trio"], ChildPlace(place, "trio"), use, play, problem) ||
        !ReadInt32(value["needSpawn"], ChildPlace(place, "needSpawn"), play.needSpawn, problem) ||
        !ReadInt32(value["paused"], ChildPlace(place, "paused"), play.paused, problem) ||
        !ReadInt32(value["controlsLive"], ChildPlace(place, "controlsLive"), play.controlsLive,
                   problem) ||
        !ReadCounter(value, "score", place, use, play.score, problem) ||
        !ReadCounter(value, "popped", place, use, play.popped, problem) ||
        !ReadCounter(value, "chain", place, use, play.chain, problem) ||
        !ReadCounter(value, "pieceCount", place, use, play.pieceCount, problem) ||
        !ReadCounter(value, "speedUps", place, use, play.speedUps, problem) || !fastDropRead) {
        return false;
    }
    // The range check above keeps the value within 0 to 255 for both uses, so the cast loses
    // nothing.
    play.fastDrop = static_cast<uint8_t>(fastDrop);

    const std::string settlePlace = ChildPlace(place, "settle");
    const Json& settle = value["settle"];
    // The nested objects get their own key check for the same reason as the outer one, and it must
    // stay ahead of the lookups in this chain.
    if (!CheckObjectKeys(settle, settlePlace, {"compacted", "reacted"}, problem) ||
        !ReadInt32(settle["compacted"], ChildPlace(settlePlace, "compacted"), out.settle.compacted,
                   problem) ||
        !ReadInt32(settle["reacted"], ChildPlace(settlePlace, "reacted"), out.settle.reacted,
                   problem)) {
        return false;
    }

    const std::string contextPlace = ChildPlace(place, "context");
    const Json& context = value["context"];
    if (!CheckObjectKeys(context, contextPlace,
                         {"difficulty", "lastScore", "lastPopped", "currentScene"}, problem) ||
        !ReadInt32(context["difficulty"], ChildPlace(contextPlace, "difficulty"), out.difficulty,
                   problem) ||
        !ReadInt32(context["lastScore"], ChildPlace(contextPlace, "lastScore"), out.lastScore,
                   problem) ||
        !ReadInt32(context["lastPopped"], ChildPlace(contextPlace, "lastPopped"), out.lastPopped,
                   problem)) {
        return false;
    }
    const std::string scenePlace = ChildPlace(contextPlace, "currentScene");
    // A start can name only the scenes that the runner's SceneOfNumber can supply, or none. An
    // expected state may hold other numbers, since NumberOfScene gives -1 for a scene it does not
    // recognise.
    if (use == StateUse::Start) {
        return ReadInt32In(context["currentScene"], scenePlace, 0, 3, "0 (none), 1, 2 or 3",
                           out.currentScene, problem);
    }
    return ReadInt32(context["currentScene"], scenePlace, out.currentScene, problem);
}
