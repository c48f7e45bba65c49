/*
 * Turns a replay into the bytes of a file and back. Encoding builds the input stream first,
 * because the header that precedes it holds its length and input count, and ends with a checksum
 * over everything before. Decoding goes from the outside in: magic, version, lengths, checksum,
 * header fields, then the stream, so that each step reads only bytes the earlier ones have shown
 * to be there. The tag constants and the order of KNOWN_KEYS are shared by both directions and are
 * part of the format.
 */
#include "replay_format.h"

#include <cstdio>
#include <cstring>

#include "../files/game_files.h"
#include "../scenes/virtual_keys.h"

namespace {

// Header offsets (docs/replay-format.md).
constexpr size_t AT_VERSION = 4;
constexpr size_t AT_DIFFICULTY = 6;
constexpr size_t AT_SETTLE_FLAGS = 7;
constexpr size_t AT_SEED = 8;
constexpr size_t AT_NAME = 12;
// From here each offset follows from the one before: the date is at 28, the score at 68, the skip
// marks at 88. A field that changes size moves all later ones, and the assertion below stops the
// build if they no longer fill the header.
constexpr size_t AT_DATE = AT_NAME + REPLAY_NAME_SIZE;
constexpr size_t AT_GAME_VERSION = AT_DATE + REPLAY_DATE_SIZE;
constexpr size_t AT_SCORE = AT_GAME_VERSION + REPLAY_VERSION_SIZE;
constexpr size_t AT_POPPED = AT_SCORE + 4;
constexpr size_t AT_PIECES = AT_POPPED + 4;
constexpr size_t AT_DURATION = AT_PIECES + 4;
constexpr size_t AT_INPUT_COUNT = AT_DURATION + 4;
constexpr size_t AT_SKIP_MARKS = AT_INPUT_COUNT + 4;
constexpr size_t AT_STREAM_LENGTH = AT_SKIP_MARKS + REPLAY_SKIP_MARKS_SIZE;
static_assert(AT_STREAM_LENGTH + 4 == REPLAY_HEADER_SIZE, "the header's fields fill it");

// The stream's first byte of each record: 0x00-0x7F a run of 1 to 128 ticks; then the other kinds.
constexpr uint8_t TAG_RUN_LAST = 0x7F;
// A run's tag is its length less one, so a run of zero ticks cannot be written.
constexpr int32_t RUN_MOST = TAG_RUN_LAST + 1;
constexpr uint8_t TAG_KEY_DOWN = 0x80;  // + the key's place in KNOWN_KEYS
// The seven keys of play, a byte each; any other key takes TAG_OTHER_KEY and its code after.
constexpr int32_t KNOWN_KEYS[] = {KEY_RETURN, KEY_ESCAPE, KEY_SPACE, KEY_LEFT,
                                  KEY_UP,     KEY_RIGHT,  KEY_DOWN};
constexpr uint8_t KNOWN_KEY_COUNT = sizeof KNOWN_KEYS / sizeof KNOWN_KEYS[0];
// The seven known keys take 0x80 to 0x86, so this is 0x87 and the tags after it run up to 0x8B for
// TAG_TICK. Adding a key to KNOWN_KEYS shifts all of these and changes the meaning of existing
// files.
constexpr uint8_t TAG_OTHER_KEY = TAG_KEY_DOWN + KNOWN_KEY_COUNT;
constexpr uint8_t TAG_KEY_UP = TAG_OTHER_KEY + 1;
constexpr uint8_t TAG_ACTIVATE = TAG_KEY_UP + 1;
constexpr uint8_t TAG_DEACTIVATE = TAG_ACTIVATE + 1;
constexpr uint8_t TAG_TICK = TAG_DEACTIVATE + 1;

// Low byte first, whatever the machine's own byte order; bits above the sixteenth are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFFu);
    Put16(out, value >> 16);
}

void PutBytes(std::vector<uint8_t>& out, const char* text, size_t size) {
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(text),
               reinterpret_cast<const uint8_t*>(text) + size);
}

// Unsigned LEB128: seven bits a byte, lowest first, the top bit set on all but the last.
void PutVarint(std::vector<uint8_t>& out, uint32_t value) {
    // 300 is written as 0xAC 0x02: the low seven bits with the top bit set, then the remaining 2.
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

uint32_t Get16(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8;
}

uint32_t Get32(const uint8_t* at) {
    return Get16(at) | Get16(at + 2) << 16;
}

// False on a value that runs past the end, beyond 32 bits, or in more bytes than it needs.
bool GetVarint(const uint8_t*& at, const uint8_t* end, uint32_t& value) {
    value = 0;
    // Five bytes at most, at shifts 0, 7, 14, 21 and 28. The caller's position moves on with each
    // byte read, even when the result is false.
    for (int shift = 0; shift < 35; shift += 7) {
        if (at == end) {
            return false;
        }
        const uint8_t byte = *at++;
        // The fifth byte has room for bits 28 to 31 only. This also refuses a top bit that would
        // announce a sixth byte.
        if (shift == 28 && byte > 0x0F) {
            return false;
        }
        value |= static_cast<uint32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            // Written in the fewest bytes, so that a file's bytes are the only ones for its inputs.
            return byte != 0 || shift == 0;
        }
    }
    return false;
}

// Keeps small negative numbers short as varints by putting the sign in the lowest bit: 0, -1, 1,
// -2 become 0, 1, 2, 3. The right shift by 31 gives all ones for a negative value, which flips the
// other bits.
uint32_t ZigZag(int32_t value) {
    return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
}

// Undoes ZigZag: 3 splits into 1 and a set sign bit, and 1 with all its bits flipped is -2.
int32_t UnZigZag(uint32_t value) {
    return static_cast<int32_t>(value >> 1) ^ -static_cast<int32_t>(value & 1);
}

ReplayLoadResult Fail(ReplayLoad status, const char* message) {
    ReplayLoadResult result;
    result.status = status;
    std::snprintf(result.message, sizeof result.message, "%s", message);
    return result;
}

// Appends the stream's records to inputs and returns nullptr, or returns the text of the first
// problem found. Records read before the problem stay in inputs, so the caller has to discard
// them. The count takes every tick of a run singly, as EncodeReplay does, to be held against the
// header's.
const char* DecodeStream(const uint8_t* at, const uint8_t* end, std::vector<ReplayInput>& inputs,
                         uint64_t& count) {
    count = 0;
    while (at != end) {
        const uint8_t tag = *at++;
        ReplayInput input;
        if (tag <= TAG_RUN_LAST) {
            input.kind = ReplayInputKind::TICKS;
            input.value = tag + 1;
            count += static_cast<uint64_t>(input.value);
            inputs.push_back(input);
            // A run carries no time, so it skips the varint read that ends every other record.
            continue;
        }
        if (tag < TAG_OTHER_KEY) {
            input.kind = ReplayInputKind::KEY_DOWN;
            input.value = KNOWN_KEYS[tag - TAG_KEY_DOWN];
        } else if (tag == TAG_OTHER_KEY) {
            input.kind = ReplayInputKind::KEY_DOWN;
            uint32_t code = 0;
            if (!GetVarint(at, end, code)) {
                return "an input's key code is cut off or overlong";
            }
            input.value = UnZigZag(code);
            // EncodeReplay gives these keys their one-byte tag, so the long form is refused to
            // leave one spelling for each key.
            for (const int32_t known : KNOWN_KEYS) {
                if (input.value == known) {
                    return "a key of play written the long way";
                }
            }
        } else if (tag == TAG_KEY_UP) {
            input.kind = ReplayInputKind::KEY_UP;
        } else if (tag == TAG_ACTIVATE) {
            input.kind = ReplayInputKind::ACTIVATE;
        } else if (tag == TAG_DEACTIVATE) {
            input.kind = ReplayInputKind::DEACTIVATE;
        } else if (tag == TAG_TICK) {
            input.kind = ReplayInputKind::TICK;
        } else {
            return "an input of an unknown kind";
        }
        if (!GetVarint(at, end, input.afterMs)) {
            return "an input's time is cut off or overlong";
        }
        count += 1;
        inputs.push_back(input);
    }
    return nullptr;
}

}  // namespace

// Each table entry holds the effect of eight single-bit steps for one byte value, so the main loop
// needs one lookup a byte. The table is made on the first call and kept. An empty input gives 0.
uint32_t ReplayCrc32(const uint8_t* bytes, size_t length) {
    static uint32_t table[256];
    static bool tableMade = false;
    if (!tableMade) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit) {
                value = (value & 1) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
            }
            table[i] = value;
        }
        tableMade = true;
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// Fills the last run up to 128 before opening another: 20 ticks after a run of 120 make it 128 and
// start a new run of 12. Any other record in between also starts a new run. A count of zero or
// less adds nothing.
void AppendReplayTicks(std::vector<ReplayInput>& inputs, int32_t count) {
    while (count > 0) {
        if (inputs.empty() || inputs.back().kind != ReplayInputKind::TICKS ||
            inputs.back().value == RUN_MOST) {
            ReplayInput run;
            run.kind = ReplayInputKind::TICKS;
            inputs.push_back(run);
        }
        // Taken only after the push_back above, which may move the vector's storage and would
        // leave an earlier reference dangling.
        ReplayInput& run = inputs.back();
        const int32_t room = RUN_MOST - run.value;
        const int32_t taken = count < room ? count : room;
        run.value += taken;
        count -= taken;
    }
}

std::vector<uint8_t> EncodeReplay(const Replay& replay) {
    std::vector<uint8_t> stream;
    uint32_t inputCount = 0;
    for (const ReplayInput& input : replay.inputs) {
        switch (input.kind) {
            case ReplayInputKind::TICKS: {
                // Runs longer than one tag holds are split.
                int32_t left = input.value;
                // 300 ticks become 0x7F, 0x7F and 0x2B, for 128, 128 and 44, while inputCount
                // grows by 300. A run of zero writes nothing.
                while (left > 0) {
                    const int32_t run = left < RUN_MOST ? left : RUN_MOST;
                    stream.push_back(static_cast<uint8_t>(run - 1));
                    left -= run;
                    inputCount += static_cast<uint32_t>(run);
                }
                // Goes on to the next input, not just out of the switch, so that no time is
                // written and the run is not counted once more.
                continue;
            }
            case ReplayInputKind::KEY_DOWN: {
                uint8_t known = 0;
                while (known < KNOWN_KEY_COUNT && KNOWN_KEYS[known] != input.value) {
                    ++known;
                }
                if (known < KNOWN_KEY_COUNT) {
                    stream.push_back(static_cast<uint8_t>(TAG_KEY_DOWN + known));
                } else {
                    stream.push_back(TAG_OTHER_KEY);
                    PutVarint(stream, ZigZag(input.value));
                }
                break;
            }
            case ReplayInputKind::KEY_UP:
                stream.push_back(TAG_KEY_UP);
                break;
            case ReplayInputKind::ACTIVATE:
                stream.push_back(TAG_ACTIVATE);
                break;
            case ReplayInputKind::DEACTIVATE:
                stream.push_back(TAG_DEACTIVATE);
                break;
            case ReplayInputKind::TICK:
                stream.push_back(TAG_TICK);
                break;
        }
        PutVarint(stream, input.afterMs);
        inputCount += 1;
    }

    const ReplayHeader& header = replay.header;
    std::vector<uint8_t> out;
    out.reserve(REPLAY_HEADER_SIZE + stream.size() + REPLAY_CHECKSUM_SIZE);
    out.insert(out.end(), REPLAY_MAGIC, REPLAY_MAGIC + sizeof REPLAY_MAGIC);
    Put16(out, REPLAY_VERSION);
    out.push_back(static_cast<uint8_t>(header.difficulty));
    out.push_back(header.settleFlags);
    Put32(out, header.seed);
    // The text fields go out at their full fixed size, with no terminator needed, which keeps the
    // later offsets constant.
    PutBytes(out, header.name, REPLAY_NAME_SIZE);
    PutBytes(out, header.date, REPLAY_DATE_SIZE);
    PutBytes(out, header.version, REPLAY_VERSION_SIZE);
    Put32(out, static_cast<uint32_t>(header.score));
    Put32(out, static_cast<uint32_t>(header.popped));
    Put32(out, static_cast<uint32_t>(header.pieces));
    Put32(out, header.durationMs);
    Put32(out, inputCount);
    out.insert(out.end(), header.skipMarks, header.skipMarks + REPLAY_SKIP_MARKS_SIZE);
    Put32(out, static_cast<uint32_t>(stream.size()));
    out.insert(out.end(), stream.begin(), stream.end());
    // The checksum is worked out before Put32 appends it, so it covers the header and the stream
    // but not itself.
    Put32(out, ReplayCrc32(out.data(), out.size()));
    return out;
}

// On any failure replay is left as a fresh Replay, never half filled; the later steps reset it
// again for that reason.
ReplayLoadResult DecodeReplay(const uint8_t* bytes, size_t length, Replay& replay) {
    replay = Replay();
    // Compares only as many bytes as there are, so a file holding just "KR" counts as truncated
    // and not as something else. The test for zero length comes before memcmp, so bytes is not
    // read then.
    const size_t magicSeen = length < sizeof REPLAY_MAGIC ? length : sizeof REPLAY_MAGIC;
    if (length == 0 || std::memcmp(bytes, REPLAY_MAGIC, magicSeen) != 0) {
        return Fail(ReplayLoad::NOT_A_REPLAY, "not a replay (it does not begin with KRPL)");
    }
    if (length < AT_VERSION + 2) {
        return Fail(ReplayLoad::TRUNCATED, "truncated: it ends inside its header");
    }
    // Tested before the sizes and the checksum, since their places are known for this version
    // only.
    const uint32_t version = Get16(bytes + AT_VERSION);
    if (version != REPLAY_VERSION) {
        ReplayLoadResult result;
        result.status = ReplayLoad::UNKNOWN_VERSION;
        std::snprintf(result.message, sizeof result.message,
                      "unknown replay format version %u (this game reads version %u)",
                      static_cast<unsigned>(version), static_cast<unsigned>(REPLAY_VERSION));
        return result;
    }
    if (length > REPLAY_FILE_MAX) {
        return Fail(ReplayLoad::TOO_LARGE, "too large to be a replay (over 1 MiB)");
    }
    if (length < REPLAY_HEADER_SIZE) {
        return Fail(ReplayLoad::TRUNCATED, "truncated: it ends inside its header");
    }
    const size_t streamLength = Get32(bytes + AT_STREAM_LENGTH);
    const size_t whole = REPLAY_HEADER_SIZE + REPLAY_CHECKSUM_SIZE;
    // Subtracting from length, once it is known to be at least whole, cannot wrap around; adding
    // whole to a huge stream length could where size_t has 32 bits.
    if (length < whole || length - whole < streamLength) {
        return Fail(ReplayLoad::TRUNCATED, "truncated: its inputs or checksum are cut off");
    }
    if (length - whole > streamLength) {
        return Fail(ReplayLoad::DAMAGED, "damaged: bytes follow its checksum");
    }
    const size_t checked = REPLAY_HEADER_SIZE + streamLength;
    if (Get32(bytes + checked) != ReplayCrc32(bytes, checked)) {
        return Fail(ReplayLoad::BAD_CHECKSUM, "damaged: its checksum does not match its bytes");
    }

    ReplayHeader& header = replay.header;
    header.difficulty = bytes[AT_DIFFICULTY];
    header.seed = Get32(bytes + AT_SEED);
    std::memcpy(header.name, bytes + AT_NAME, REPLAY_NAME_SIZE);
    std::memcpy(header.date, bytes + AT_DATE, REPLAY_DATE_SIZE);
    std::memcpy(header.version, bytes + AT_GAME_VERSION, REPLAY_VERSION_SIZE);
    header.score = static_cast<int32_t>(Get32(bytes + AT_SCORE));
    header.popped = static_cast<int32_t>(Get32(bytes + AT_POPPED));
    header.pieces = static_cast<int32_t>(Get32(bytes + AT_PIECES));
    header.durationMs = Get32(bytes + AT_DURATION);
    header.inputCount = Get32(bytes + AT_INPUT_COUNT);
    std::memcpy(header.skipMarks, bytes + AT_SKIP_MARKS, REPLAY_SKIP_MARKS_SIZE);
    if (header.difficulty > 2) {
        replay = Replay();
        return Fail(ReplayLoad::DAMAGED, "damaged: no such difficulty");
    }
    header.settleFlags = bytes[AT_SETTLE_FLAGS];
    // Any bit other than the two known flags is refused, so 0 to 3 are the values that pass.
    if ((header.settleFlags & ~(REPLAY_SETTLE_COMPACTED | REPLAY_SETTLE_REACTED)) != 0) {
        replay = Replay();
        return Fail(ReplayLoad::DAMAGED, "damaged: no such state of the settling");
    }
    uint64_t count = 0;
    const uint8_t* stream = bytes + REPLAY_HEADER_SIZE;
    if (const char* problem = DecodeStream(stream, stream + streamLength, replay.inputs, count)) {
        replay = Replay();
        ReplayLoadResult result;
        result.status = ReplayLoad::DAMAGED;
        std::snprintf(result.message, sizeof result.message, "damaged: %s", problem);
        return result;
    }
    if (count != header.inputCount) {
        replay = Replay();
        return Fail(ReplayLoad::DAMAGED, "damaged: its inputs do not add up to their count");
    }
    return ReplayLoadResult();
}

ReplayLoadResult LoadReplayFile(const char* fileName, Replay& replay) {
    replay = Replay();
    // The one byte beyond the limit lets DecodeReplay tell a file that is too large from one of
    // exactly REPLAY_FILE_MAX bytes.
    std::vector<uint8_t> bytes(REPLAY_FILE_MAX + 1);
    size_t length = 0;
    if (!ReadExistingFile(fileName, bytes.data(), bytes.size(), length)) {
        ReplayLoadResult result;
        result.status = ReplayLoad::UNREADABLE;
        std::snprintf(result.message, sizeof result.message, "cannot be read: %s",
                      LastFileProblem());
        return result;
    }
    return DecodeReplay(bytes.data(), length, replay);
}
