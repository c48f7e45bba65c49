/*
 * Draws the game's texts into 16-bit surfaces and caches them by text and colours. TextSurface
 * answers from the cache or has ComposeText lay the text out and render it glyph by glyph.
 * OpenTexts has to run first, since a box composed without a font is cached without glyphs. The
 * cache owns every surface in it, and CloseTexts frees them along with the font.
 */
#include "sdl/display/text_sdl.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>

#include "sdl/display/logic/text_font.h"
#include "sdl/display/logic/text_layout.h"

namespace {

// A run shows few distinct texts (the numbers change); more than this and the cache starts anew.
constexpr size_t TEXT_CACHE_LIMIT = 512;

TTF_Font* textFont = nullptr;
std::unordered_map<std::string, SDL_Surface*> textCache;

void ClearTextCache() {
    // The map holds bare pointers, so the surfaces must be freed before the entries go.
    for (auto& entry : textCache) {
        SDL_FreeSurface(entry.second);
    }
    textCache.clear();
}

TTF_Font* OpenTextFont(const std::string& assetDir) {
    const std::string shipped = assetDir + TEXT_FONT_FILE;
    for (const char* path : {shipped.c_str(), SYSTEM_TEXT_FONT}) {
        TTF_Font* font = TTF_OpenFont(path, TEXT_FONT_EM);
        if (font != nullptr) {
            return font;
        }
    }
    return nullptr;
}

// The text in its box: the box filled with the background colour, each character on its cell of
// the grid, glyphs not antialiased.
SDL_Surface* ComposeText(const char* text, uint32_t textColor, uint32_t backgroundColor) {
    const TextLayout layout = LayOutGameText(text);
    SDL_Surface* box = NewScreenSurface(layout.width, layout.height);
    if (box == nullptr) {
        return nullptr;
    }
    const SDL_Color background = ColorOf(backgroundColor);
    SDL_FillRect(box, nullptr, SDL_MapRGB(box->format, background.r, background.g, background.b));
    if (textFont == nullptr) {
        return box;
    }
    const SDL_Color ink = ColorOf(textColor);
    for (const LaidOutGlyph& glyph : layout.glyphs) {
        // The box is already filled with the background, so a blank or unconvertible character
        // needs no drawing.
        if (glyph.utf8.empty() || glyph.utf8 == " ") {
            continue;
        }
        SDL_Surface* drawn = TTF_RenderUTF8_Solid(textFont, glyph.utf8.c_str(), ink);
        if (drawn == nullptr) {
            continue;
        }
        // Each glyph is placed by its cell rather than by the font's advance, which keeps the
        // grid. The top of -1 puts the first row of the rendered glyph outside the box, where the
        // blit clips it.
        SDL_Rect at = {glyph.x, GLYPH_ROW_TOP, drawn->w, drawn->h};
        SDL_BlitSurface(drawn, nullptr, box, &at);
        SDL_FreeSurface(drawn);
    }
    return box;
}

}  // namespace

SDL_Surface* NewScreenSurface(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565);
}

SDL_Color ColorOf(uint32_t colorRef) {
    // Red is in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return {static_cast<Uint8>(colorRef & 0xFF), static_cast<Uint8>((colorRef >> 8) & 0xFF),
            static_cast<Uint8>((colorRef >> 16) & 0xFF), 255};
}

void OpenTexts(const std::string& assetDir) {
    if (TTF_Init() == 0) {
        textFont = OpenTextFont(assetDir);
    }
    // Also reached with no font when TTF_Init fails.
    if (textFont == nullptr) {
        std::fprintf(stderr, "kerimo2: no font for the texts (%s nor %s)\n", TEXT_FONT_FILE,
                     SYSTEM_TEXT_FONT);
    } else {
        TTF_SetFontHinting(textFont, TTF_HINTING_MONO);
    }
}

void CloseTexts() {
    ClearTextCache();
    // The font pointer doubles as the mark that there is something to close, so a second call
    // skips TTF_Quit.
    if (textFont != nullptr) {
        TTF_CloseFont(textFont);
        textFont = nullptr;
        TTF_Quit();
    }
}

SDL_Surface* TextSurface(const char* text, uint32_t textColor, uint32_t backgroundColor) {
    std::string key(text);
    // The zero byte cannot occur inside the text, so it parts the text from the 8 colour bytes
    // after it, and different texts or colours never share a key.
    key.push_back('\0');
    key.append(reinterpret_cast<const char*>(&textColor), sizeof textColor);
    key.append(reinterpret_cast<const char*>(&backgroundColor), sizeof backgroundColor);
    auto found = textCache.find(key);
    if (found != textCache.end()) {
        return found->second;
    }
    if (textCache.size() >= TEXT_CACHE_LIMIT) {
        // This frees every surface handed out so far. Callers must therefore blit a returned
        // surface before asking for another text, and must not free it themselves.
        ClearTextCache();
    }
    SDL_Surface* box = ComposeText(text, textColor, backgroundColor);
    // A failed box is not cached, so the next call for the same text tries again.
    if (box != nullptr) {
        textCache.emplace(std::move(key), box);
    }
    return box;
}

// The game's code page 932 text in UTF-8.
std::string ReadableText(const char* text) {
    std::string utf8;
    // Characters without a UTF-8 form are empty here and drop out of the result.
    for (const LaidOutGlyph& glyph : LayOutGameText(text).glyphs) {
        utf8 += glyph.utf8;
    }
    return utf8;
}
