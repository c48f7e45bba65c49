/*
 * Converts the name before measuring it, because the limit counts bytes of code page 932 and not
 * the typed UTF-8, then turns each failed check into a message for the player.
 */
#include "sdl/program/logic/name_option.h"

#include "files/name_limit.h"
#include "files/rank_table.h"
#include "sdl/display/logic/text_layout.h"

bool NameForNameFile(const std::string& typed, std::string& cp932, std::string& error) {
    if (!Utf8ToCp932(typed, cp932)) {
        error = "the name has a character that code page 932 cannot hold";
        return false;
    }
    // `cp932` is already filled here, even when the check fails, so callers may use it only after
    // true. Nine Japanese characters make 18 bytes and are refused.
    switch (CheckNameBytes(cp932.data(), cp932.size(), NAME_TEXT_MAX)) {
        case NameCheck::FITS:
            return true;
        case NameCheck::TOO_LONG:
            error = "the name is " + std::to_string(cp932.size()) +
                    " bytes in code page 932; at most 16 fit (a Japanese character takes two)";
            return false;
        case NameCheck::BROKEN_CHARACTER:
            error = "the name has a character that cannot be stored";
            return false;
        case NameCheck::CONTROL_CHARACTER:
            error = "the name has a control character";
            return false;
    }
    return false;
}
