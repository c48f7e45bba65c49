#include "text_font.h"

#include "../cp932_bytes.h"
#include "../display/text_grid.h"
#include "../scenes/screen_texts.h"
#include "cp932_conversion.h"

namespace {

// The shipped font: its file beside toburo.exe and its family name.
constexpr wchar_t SHIPPED_FONT_FILE[] = L"ipag.ttf";
constexpr wchar_t SHIPPED_FONT_FACE[] = L"IPAGothic";
// The name the screens were laid out for: the Japanese fixed-pitch system font.
constexpr wchar_t SYSTEM_FONT_FACE[] = L"MS Gothic";

HFONT CreateTextFont(const wchar_t* face, int height) {
    LOGFONTW font = {};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = NONANTIALIASED_QUALITY;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

// Every character of the game's own texts, one by one: the arrows and the middle dot are where
// fonts differ most (some draw them half width).
void MeasureTexts(HDC context, FontMeasurement& measurement) {
    const char* const texts[] = {TEXT_NEXT,          TEXT_SCORE,         TEXT_POPPED,
                                 TEXT_KEY_HELP,      TEXT_CREDIT,        TEXT_EASY,
                                 TEXT_NORMAL,        TEXT_HARD,          TEXT_PAUSE_HELP[0],
                                 TEXT_PAUSE_HELP[1], TEXT_PAUSE_HELP[2], TEXT_PAUSE_HELP[3],
                                 TEXT_PAUSE_HELP[4], "0123456789 :/-"};
    for (const char* text : texts) {
        for (const char* at = text; *at != '\0';) {
            const int bytes = CharacterBytesAt(at);
            wchar_t wide[2];
            const int count = WideFromCp932(at, bytes, wide, 2);
            SIZE extent = {};
            if (count > 0 && GetTextExtentPoint32W(context, wide, count, &extent)) {
                RecordCharacterWidth(measurement, bytes, extent.cx);
            }
            at += bytes;
        }
    }
}

FontMeasurement Measure(HFONT font) {
    FontMeasurement measurement;
    HDC context = CreateCompatibleDC(nullptr);
    if (context == nullptr || font == nullptr) {
        if (context != nullptr) {
            DeleteDC(context);
        }
        return measurement;
    }
    HGDIOBJ previous = SelectObject(context, font);
    TEXTMETRICW metrics = {};
    if (GetTextMetricsW(context, &metrics)) {
        measurement.cellHeight = metrics.tmHeight;
        measurement.emHeight = metrics.tmHeight - metrics.tmInternalLeading;
        MeasureTexts(context, measurement);
    }
    SelectObject(context, previous);
    DeleteDC(context);
    return measurement;
}

// Loads the shipped font file from the game's own folder (that of toburo.exe, wherever the game
// was started from) for this process only.
bool LoadShippedFont() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return false;
    }
    DWORD folderEnd = length;
    while (folderEnd > 0 && path[folderEnd - 1] != L'\\' && path[folderEnd - 1] != L'/') {
        --folderEnd;
    }
    const DWORD nameLength = static_cast<DWORD>(sizeof SHIPPED_FONT_FILE / sizeof(wchar_t));
    if (folderEnd + nameLength > MAX_PATH) {
        return false;
    }
    lstrcpyW(path + folderEnd, SHIPPED_FONT_FILE);
    return AddFontResourceExW(path, FR_PRIVATE, nullptr) > 0;
}

GameTextFont ChooseFont() {
    // The system's font is measured before the shipped one is loaded, so that the system cannot
    // hand out the shipped font under the system font's name.
    const TextFontLayout systemLayout = LayoutForTextFont(TextFontChoice::FROM_SYSTEM);
    HFONT systemFont = CreateTextFont(SYSTEM_FONT_FACE, systemLayout.requestedHeight);
    const FontMeasurement measured = Measure(systemFont);
    const bool shippedLoaded = !FitsTextGrid(measured) && LoadShippedFont();
    if (ChooseTextFont(measured, shippedLoaded) == TextFontChoice::SHIPPED) {
        const TextFontLayout layout = LayoutForTextFont(TextFontChoice::SHIPPED);
        HFONT shipped = CreateTextFont(SHIPPED_FONT_FACE, layout.requestedHeight);
        if (shipped != nullptr) {
            if (systemFont != nullptr) {
                DeleteObject(systemFont);
            }
            return {shipped, layout.glyphTop};
        }
    }
    return {systemFont, systemLayout.glyphTop};
}

}  // namespace

const GameTextFont& TextFont() {
    static const GameTextFont chosen = ChooseFont();
    return chosen;
}
