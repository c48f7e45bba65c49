// A replay: everything that passed through the way in during one game, in order, with what the game
// began with (difficulty, seed) and what it reached (score, balloons, trios). The file's bytes are
// described field by field in docs/replay-format.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "../playfield/board.h"

// The file's first bytes and the version this code reads and writes.
constexpr uint8_t REPLAY_MAGIC[4] = {'K', 'R', 'P', 'L'};
constexpr uint16_t REPLAY_VERSION = 1;
// Fixed parts of the file: the header before the inputs, the checksum after them.
constexpr size_t REPLAY_HEADER_SIZE = 104;
constexpr size_t REPLAY_CHECKSUM_SIZE = 4;
// Far beyond any game (ten minutes of busy play take some 20 KiB): a longer file is refused before
// it is read whole.
constexpr size_t REPLAY_FILE_MAX = 1u << 20;

constexpr size_t REPLAY_NAME_SIZE = 16;     // the ranking row's name bytes
constexpr size_t REPLAY_DATE_SIZE = 24;     // the row's date text, "Www Mmm dd hh:mm:ss yyyy"
constexpr size_t REPLAY_VERSION_SIZE = 16;  // the game's version text
// A bit for each cell of the board: its skip mark as the game began.
constexpr size_t REPLAY_SKIP_MARKS_SIZE = (BOARD_CELLS + 7) / 8;
// The settling's flags as the game began, a bit each.
constexpr uint8_t REPLAY_SETTLE_COMPACTED = 1;
constexpr uint8_t REPLAY_SETTLE_REACTED = 2;

enum class ReplayInputKind : uint8_t {
    TICKS,       // `count` ticks of the game timer, each at the deadline the game armed
    TICK,        // one tick at its own time (late, or after a later input)
    KEY_DOWN,    // `key`: its virtual-key code
    KEY_UP,      //
    ACTIVATE,    // the game became the active application
    DEACTIVATE,  // and stopped being it
};

// One record of the input stream. Every record but TICKS carries its time as the milliseconds
// since the input before it (the last of a TICKS run's ticks included).
struct ReplayInput {
    ReplayInputKind kind = ReplayInputKind::TICK;
    int32_t value = 0;     // TICKS: how many (1 to 128); KEY_DOWN: the virtual key
    uint32_t afterMs = 0;  // not for TICKS
};

struct ReplayHeader {
    int32_t difficulty = 0;
    uint32_t seed = 0;  // the play field's seed as the game began
    // What the game took over from the one before it (carry_over.h): the settling's two flags
    // (REPLAY_SETTLE_*) and the cells' skip marks as the game began.
    uint8_t settleFlags = 0;
    uint8_t skipMarks[REPLAY_SKIP_MARKS_SIZE] = {};
    char name[REPLAY_NAME_SIZE] = {};
    char date[REPLAY_DATE_SIZE] = {};
    char version[REPLAY_VERSION_SIZE] = {};
    int32_t score = 0;
    int32_t popped = 0;       // balloons burst
    int32_t pieces = 0;       // trios spawned
    uint32_t durationMs = 0;  // time of the last input
    uint32_t inputCount = 0;  // inputs delivered, every tick of a run counted
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayInput> inputs;
};

enum class ReplayLoad : uint8_t {
    OK,
    NOT_A_REPLAY,     // no magic
    UNKNOWN_VERSION,  // written by a later game
    TRUNCATED,        // ends before its own length
    TOO_LARGE,        // beyond REPLAY_FILE_MAX
    BAD_CHECKSUM,     // bytes changed since it was written
    DAMAGED,          // checksum right, content impossible
    UNREADABLE,       // the file could not be opened
};

struct ReplayLoadResult {
    ReplayLoad status = ReplayLoad::OK;
    char message[120] = {};  // what is wrong, for the player; empty when OK
};

// The file's bytes of a replay; the header's inputCount is counted from the inputs.
std::vector<uint8_t> EncodeReplay(const Replay& replay);
// Reads a replay from the bytes of a file. Any bytes at all give a clear answer, never a crash.
ReplayLoadResult DecodeReplay(const uint8_t* bytes, size_t length, Replay& replay);
// Reads the file (never more than REPLAY_FILE_MAX + 1 bytes of it) and decodes it.
ReplayLoadResult LoadReplayFile(const char* fileName, Replay& replay);

// CRC-32 (the one of zip and PNG: reflected, polynomial 0xEDB88320) of the bytes.
uint32_t ReplayCrc32(const uint8_t* bytes, size_t length);

// Appends inputs to a replay as they come, joining on-schedule ticks into runs.
void AppendReplayTicks(std::vector<ReplayInput>& inputs, int32_t count);
