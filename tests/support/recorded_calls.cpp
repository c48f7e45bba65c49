/*
 * Joins the recorded calls in the order they were made, so an empty log gives an empty string.
 */
#include "recorded_calls.h"

#include "recording_platform.h"

std::string RecordedCallsText() {
    std::string text;
    for (size_t i = 0; i < RecordedCount(); ++i) {
        const RecordedCall& call = RecordedAt(i);
        text += text.empty() ? "" : " ";
        text += PlatformCallName(call.call);
        if (call.call == PlatformCall::ArmTimer) {
            text += "(" + std::to_string(call.a) + ")";
        } else if (call.call == PlatformCall::MusicPlay) {
            // Handle 2 played with mode 1 reads kbgm_play(2,1).
            text += "(" + std::to_string(call.a) + "," + std::to_string(call.b) + ")";
        }
    }
    return text;
}
