// make_cp932_table: kerimo2's own conversion between UTF-8 and code page 932 (the C library's
// iconv) written out as tables, for the browser build, whose C library has no code page 932. Every
// Unicode character is converted alone, since code page 932 keeps no state between characters, and
// every code page 932 character back. The name entry's texts and messages go to the page as well,
// in UTF-8, so the browser's form says what kerimo2's name entry says.
//
//   make_cp932_table <tables.cpp> <name_entry_texts.json>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cp932_bytes.h"
#include "sdl/display/logic/text_layout.h"
#include "sdl/name_entry/logic/name_entry.h"
#include "web/files/cp932_convert.h"

namespace {

struct Pair {
    uint32_t from;
    uint32_t to;
};

std::string Utf8Of(uint32_t codePoint) {
    std::string out;
    AppendUtf8(out, codePoint);
    return out;
}

// The code point of a UTF-8 text holding exactly one character; false for anything else.
bool SingleCodePoint(const std::string& utf8, uint32_t& codePoint) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t length = 0;
    if (utf8.empty()) {
        return false;
    }
    if (bytes[0] < 0x80) {
        codePoint = bytes[0];
        length = 1;
    } else if (bytes[0] >= 0xC0 && bytes[0] < 0xE0) {
        codePoint = bytes[0] & 0x1Fu;
        length = 2;
    } else if (bytes[0] >= 0xE0 && bytes[0] < 0xF0) {
        codePoint = bytes[0] & 0x0Fu;
        length = 3;
    } else {
        codePoint = bytes[0] & 0x07u;
        length = 4;
    }
    if (utf8.size() != length) {
        return false;
    }
    for (size_t i = 1; i < length; ++i) {
        codePoint = (codePoint << 6) | (bytes[i] & 0x3Fu);
    }
    return true;
}

void WritePairs(FILE* out, const char* name, const std::vector<Pair>& pairs) {
    std::fprintf(out, "const Cp932Pair %s[] = {\n", name);
    for (const Pair& pair : pairs) {
        std::fprintf(out, "    {0x%X, 0x%X},\n", pair.from, pair.to);
    }
    std::fprintf(out, "};\nconst size_t %s_COUNT = %zu;\n", name, pairs.size());
}

std::string JsonString(const std::string& utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// A code page 932 text of the game in UTF-8, character by character.
std::string ToUtf8(const std::string& cp932) {
    std::string utf8;
    size_t at = 0;
    while (at < cp932.size()) {
        const auto length = static_cast<size_t>(CharacterBytesAt(cp932.c_str() + at));
        utf8 += Cp932CharacterToUtf8(cp932.c_str() + at, length);
        at += length;
    }
    return utf8;
}

std::string JsonLines(const std::vector<std::string>& lines) {
    std::string out = "[";
    for (size_t i = 0; i < lines.size(); ++i) {
        out += (i == 0 ? "" : ", ") + JsonString(ToUtf8(lines[i]));
    }
    return out + "]";
}

bool WriteTables(const char* path) {
    std::vector<Pair> fromUnicode;
    for (uint32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            continue;
        }
        std::string cp932;
        if (!Utf8ToCp932(Utf8Of(codePoint), cp932) || cp932.size() > 2) {
            continue;
        }
        // A few characters (the tags, U+E0000 on) are taken and dropped: they write nothing.
        if (cp932.empty()) {
            fromUnicode.push_back({codePoint, CP932_NOTHING});
            continue;
        }
        const auto first = static_cast<unsigned char>(cp932[0]);
        const uint32_t code =
            cp932.size() == 1 ? first : (first << 8) | static_cast<unsigned char>(cp932[1]);
        fromUnicode.push_back({codePoint, code});
    }
    std::vector<Pair> toUnicode;
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        const bool single = code < 0x100;
        if (single ? IsCp932LeadByte(static_cast<unsigned char>(code))
                   : !IsCp932LeadByte(static_cast<unsigned char>(bytes[0]))) {
            continue;
        }
        uint32_t codePoint = 0;
        const std::string utf8 =
            single ? Cp932CharacterToUtf8(bytes + 1, 1) : Cp932CharacterToUtf8(bytes, 2);
        if (SingleCodePoint(utf8, codePoint)) {
            toUnicode.push_back({code, codePoint});
        }
    }
    FILE* out = std::fopen(path, "w");
    if (out == nullptr) {
        return false;
    }
    std::fprintf(out,
                 "// Made by make_cp932_table from the C library's code page 932 conversion.\n"
                 "#include \"web/files/cp932_convert.h\"\n\n");
    WritePairs(out, "CP932_FROM_UNICODE", fromUnicode);
    WritePairs(out, "CP932_TO_UNICODE", toUnicode);
    return std::fclose(out) == 0;
}

bool WriteTexts(const char* path) {
    const EntryTexts texts = NameEntryTexts();
    std::string json = "{\n";
    json += "  \"prompt\": " + JsonString(ToUtf8(texts.prompt)) + ",\n";
    json += "  \"start\": " + JsonString(ToUtf8(texts.start)) + ",\n";
    json += "  \"help\": " + JsonString(ToUtf8(texts.help)) + ",\n";
    json += "  \"version\": " + JsonString(ToUtf8(texts.version)) + ",\n";
    json += "  \"credit\": " + JsonString(ToUtf8(texts.credit)) + ",\n";
    json += "  \"bytes\": " + JsonString(ToUtf8(ByteCountText(NameEntry()).substr(4))) + ",\n";
    json += "  \"messages\": {\n";
    json += "    \"notInCodePage\": " + JsonLines(MessageLines(EntryMessage::NOT_IN_CODE_PAGE));
    json += ",\n    \"tooLong\": " + JsonLines(MessageLines(EntryMessage::TOO_LONG));
    json +=
        ",\n    \"notNameCharacter\": " + JsonLines(MessageLines(EntryMessage::NOT_NAME_CHARACTER));
    json += ",\n    \"notStored\": " + JsonLines(MessageLines(EntryMessage::NOT_STORED));
    json += "\n  }\n}\n";
    FILE* out = std::fopen(path, "w");
    if (out == nullptr) {
        return false;
    }
    std::fputs(json.c_str(), out);
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_cp932_table <tables.cpp> <name_entry_texts.json>\n");
        return 2;
    }
    if (!WriteTables(argv[1]) || !WriteTexts(argv[2])) {
        std::fprintf(stderr, "make_cp932_table: cannot write its files\n");
        return 1;
    }
    return 0;
}
