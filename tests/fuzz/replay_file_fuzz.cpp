// Fuzz target: a replay file of any content and any length, as LoadReplayFile reads it. Besides
// crashes and out-of-bounds accesses (the sanitizers), it stops on an answer without a message, a
// refused file that left inputs behind, or an accepted one that does not store back to its bytes.
// Each input is tried as it is and with its checksum made right, so that the fuzzing reaches past
// the checksum into the inputs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "replay/replay_format.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void Check(const uint8_t* data, size_t size) {
    Replay replay;
    const ReplayLoadResult result = DecodeReplay(data, size, replay);
    if (result.status != ReplayLoad::OK) {
        Require(result.message[0] != '\0');
        Require(replay.inputs.empty());
        return;
    }
    Require(result.message[0] == '\0');
    Require(replay.header.difficulty >= 0 && replay.header.difficulty <= 2);
    const std::vector<uint8_t> again = EncodeReplay(replay);
    Require(again.size() == size);
    for (size_t i = 0; i < size; ++i) {
        Require(again[i] == data[i]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Check(data, size);
    if (size >= REPLAY_CHECKSUM_SIZE) {
        std::vector<uint8_t> sealed(data, data + size);
        const size_t body = size - REPLAY_CHECKSUM_SIZE;
        const uint32_t crc = ReplayCrc32(sealed.data(), body);
        for (size_t i = 0; i < 4; ++i) {
            sealed[body + i] = static_cast<uint8_t>(crc >> (8 * i));
        }
        Check(sealed.data(), sealed.size());
    }
    return 0;
}
