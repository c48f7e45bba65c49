// What verifying a replay's file tells the player, in the same words wherever it is verified:
// kerimo2 --verify prints it, the page shows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "replay_format.h"

// Whether the replay reached its recorded result; the program's exit code.
constexpr int32_t VERIFY_VERIFIED = 0;
constexpr int32_t VERIFY_NOT_VERIFIED = 1;
constexpr int32_t VERIFY_NOT_A_REPLAY = 2;

struct VerifyReport {
    int32_t code = VERIFY_NOT_A_REPLAY;
    std::string lines;    // the reached and recorded results and the verdict, a line each
    std::string refusal;  // why the file is no replay ("kerimo2: NAME: reason"), when it is none
};

// Verifies a replay already read: plays it headless (VerifyReplay) and says what it reached.
VerifyReport ReportReplayVerdict(const Replay& replay);
// Verifies the bytes of a file named `fileName` (the name only goes into the refusal).
VerifyReport VerifyReplayBytes(const char* fileName, const uint8_t* bytes, size_t length);
// Verifies the file itself.
VerifyReport VerifyReplayAt(const char* fileName);
// Why the file named could not be read as a replay, as the program says it.
std::string ReplayRefusal(const char* fileName, const ReplayLoadResult& loaded);
