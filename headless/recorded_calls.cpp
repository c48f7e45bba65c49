/*
 * Turns the calls held by the recording platform into strings. Both texts walk the buffer from
 * index 0 in recorded order, take names from PlatformCallName and add arguments for chosen kinds.
 * The long form builds its drawing lines with the same functions a test can use for expected
 * frames, so both sides share one format.
 */
#include "recorded_calls.h"

#include <cstdio>

#include "recording_platform.h"

namespace {

// Pads to at least six digits, so 0xFF becomes 0000FF; a value above 0xFFFFFF shows all its
// digits.
std::string Hex6(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(value));
    return text;
}

// Printable ASCII as it is; every other byte (the double-byte characters among them) as \xNN.
std::string EscapedBytes(const char* bytes) {
    std::string text = "\"";
    for (const char* p = bytes; *p != '\0'; ++p) {
        // Without the unsigned step a byte such as 0x82 could be negative and widen to ffffff82
        // when formatted.
        const auto byte = static_cast<unsigned char>(*p);
        // Quote and backslash are escaped too, as \x22 and \x5c, so that the closing quote and the
        // escapes stay unmistakable.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
            text += static_cast<char>(byte);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(byte));
            text += escape;
        }
    }
    return text + "\"";
}

}  // namespace

std::string RecordedCallsText() {
    std::string text;
    for (size_t i = 0; i < RecordedCount(); ++i) {
        const RecordedCall& call = RecordedAt(i);
        // No call name is empty, so text is empty just before the first call and no space leads
        // the result.
        text += text.empty() ? "" : " ";
        text += PlatformCallName(call.call);
        if (call.call == PlatformCall::ArmTimer) {
            text += "(" + std::to_string(call.a) + ")";
        } else if (call.call == PlatformCall::MusicPlay) {
            text += "(" + std::to_string(call.a) + "," + std::to_string(call.b) + ")";
        } else if (call.call == PlatformCall::LoadBitmap) {
            text += "(" + std::string(call.text) + ")";
        }
    }
    return text;
}

std::string DrawTextLine(int32_t x, int32_t y, uint32_t textColor, uint32_t backgroundColor,
                         const char* bytes) {
    return "draw_text(" + std::to_string(x) + "," + std::to_string(y) + "," + Hex6(textColor) +
           "," + Hex6(backgroundColor) + ") " + EscapedBytes(bytes);
}

std::string DrawCellLine(int32_t code, int32_t x, int32_t y) {
    return "draw_cell(" + std::to_string(code) + "," + std::to_string(x) + "," + std::to_string(y) +
           ")";
}

std::string RecordedCallLines() {
    std::string lines;
    for (size_t i = 0; i < RecordedCount(); ++i) {
        const RecordedCall& call = RecordedAt(i);
        switch (call.call) {
            case PlatformCall::DrawText:
                // Casting back restores the colour bits that DrawText stored as signed values.
                lines += DrawTextLine(call.a, call.b, static_cast<uint32_t>(call.c),
                                      static_cast<uint32_t>(call.d), call.text);
                break;
            case PlatformCall::DrawCell:
                lines += DrawCellLine(call.a, call.b, call.c);
                break;
            case PlatformCall::ArmTimer:
                lines += "arm(" + std::to_string(call.a) + ")";
                break;
            case PlatformCall::MusicPlay:
                lines += "kbgm_play(" + std::to_string(call.a) + "," + std::to_string(call.b) + ")";
                break;
            case PlatformCall::LoadBitmap:
                lines += "load_bitmap(" + std::string(call.text) + ")";
                break;
            default:
                // MusicOpen, MusicLoad and MusicFree also end here, so their recorded values stay
                // out of the line.
                lines += PlatformCallName(call.call);
                break;
        }
        lines += "\n";
    }
    return lines;
}
