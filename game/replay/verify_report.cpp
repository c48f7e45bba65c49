/*
 * Turns a replay into an exit code and the text to show for it. Both ways in, from bytes or from a
 * file, load the replay first: a failed load goes to Refused, and a good one is played by
 * ReportReplayVerdict. A report thus carries either result lines or a refusal, not both.
 */
#include "verify_report.h"

#include <cstdio>

#include "replay_player.h"

namespace {

// The callers' two labels are both nine characters long, so the figures begin in the same column.
// The longest line they can give, with full-width numbers, fits the buffer.
std::string ResultLine(const char* label, int32_t score, int32_t popped, int32_t pieces) {
    char line[96];
    std::snprintf(line, sizeof line, "%s score %d, balloons %d, trios %d\n", label,
                  static_cast<int>(score), static_cast<int>(popped), static_cast<int>(pieces));
    return line;
}

VerifyReport Refused(const char* fileName, const ReplayLoadResult& loaded) {
    VerifyReport report;
    report.code = VERIFY_NOT_A_REPLAY;
    report.refusal = ReplayRefusal(fileName, loaded);
    return report;
}

}  // namespace

std::string ReplayRefusal(const char* fileName, const ReplayLoadResult& loaded) {
    return std::string("kerimo2: ") + fileName + ": " + loaded.message + "\n";
}

VerifyReport ReportReplayVerdict(const Replay& replay) {
    const ReplayVerdict verdict = VerifyReplay(replay);
    const ReplayHeader& header = replay.header;
    VerifyReport report;
    report.lines = ResultLine("reached: ", verdict.score, verdict.popped, verdict.pieces) +
                   ResultLine("recorded:", header.score, header.popped, header.pieces);
    // Tested first because an impossible replay is also not equal, and the other message would
    // hide the reason.
    if (verdict.impossible) {
        report.code = VERIFY_NOT_VERIFIED;
        report.lines += std::string("NOT verified: the game could not have taken these inputs (") +
                        verdict.problem + ")\n";
    } else if (!verdict.equal) {
        report.code = VERIFY_NOT_VERIFIED;
        report.lines += "NOT verified: the replay does not reach its recorded result\n";
    } else {
        report.code = VERIFY_VERIFIED;
        report.lines += "verified: the replay reaches its recorded result\n";
    }
    return report;
}

VerifyReport VerifyReplayBytes(const char* fileName, const uint8_t* bytes, size_t length) {
    Replay replay;
    const ReplayLoadResult loaded = DecodeReplay(bytes, length, replay);
    if (loaded.status != ReplayLoad::OK) {
        return Refused(fileName, loaded);
    }
    return ReportReplayVerdict(replay);
}

VerifyReport VerifyReplayAt(const char* fileName) {
    Replay replay;
    const ReplayLoadResult loaded = LoadReplayFile(fileName, replay);
    if (loaded.status != ReplayLoad::OK) {
        return Refused(fileName, loaded);
    }
    return ReportReplayVerdict(replay);
}
