// make_glyph_atlas: every character of code page 932 that has a UTF-8 form, rendered by SDL2_ttf
// with the font and settings kerimo2 draws its texts with, into the glyph atlas the browser build
// draws its texts from (game/display/glyph_atlas.h). Run by the web build on the build machine.
//
//   make_glyph_atlas <font file> <atlas file>
//
// The same font gives the same bytes on every run: the codes are walked in rising order and
// nothing else goes into the file.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cp932_bytes.h"
#include "display/glyph_atlas.h"
#include "sdl/display/logic/text_font.h"
#include "sdl/display/logic/text_layout.h"

namespace {

// The glyph as kerimo2 blits it into the text's box at (cell, GLYPH_ROW_TOP), cut down to the
// pixels it sets; false when it sets none (a space) or SDL2_ttf makes no surface.
bool RenderGlyph(TTF_Font* font, uint16_t code, const std::string& utf8, GlyphMask& glyph) {
    SDL_Surface* drawn = TTF_RenderUTF8_Solid(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (drawn == nullptr) {
        return false;
    }
    Uint32 transparent = 0;
    const bool keyed = SDL_GetColorKey(drawn, &transparent) == 0;
    if (drawn->format->BytesPerPixel != 1 || !keyed || SDL_LockSurface(drawn) != 0) {
        std::fprintf(stderr, "make_glyph_atlas: an unexpected surface for 0x%04X\n", code);
        SDL_FreeSurface(drawn);
        return false;
    }
    const auto* pixels = static_cast<const uint8_t*>(drawn->pixels);
    auto set = [&](int x, int y) { return pixels[y * drawn->pitch + x] != transparent; };
    int left = drawn->w;
    int right = -1;
    int top = drawn->h;
    int bottom = -1;
    for (int y = 0; y < drawn->h; ++y) {
        for (int x = 0; x < drawn->w; ++x) {
            if (set(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    const bool any = right >= 0;
    if (any) {
        glyph.code = code;
        glyph.left = left;
        glyph.top = GLYPH_ROW_TOP + top;
        glyph.width = right - left + 1;
        glyph.height = bottom - top + 1;
        glyph.pixels.clear();
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                glyph.pixels.push_back(set(x, y) ? 1 : 0);
            }
        }
    }
    SDL_UnlockSurface(drawn);
    SDL_FreeSurface(drawn);
    return any;
}

// Every code a text can hold, as the text grid reads it (display/text_grid.h): each single byte,
// and each lead byte with every byte that may follow it.
std::vector<GlyphMask> RenderAll(TTF_Font* font) {
    std::vector<GlyphMask> glyphs;
    for (uint32_t code = 1; code <= 0xFFFF; ++code) {
        const auto lead = static_cast<unsigned char>(code >> 8);
        const auto last = static_cast<unsigned char>(code & 0xFF);
        if (last == 0 || (lead != 0 && !IsCp932LeadByte(lead))) {
            continue;
        }
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(last)};
        const std::string utf8 =
            lead == 0 ? Cp932CharacterToUtf8(bytes + 1, 1) : Cp932CharacterToUtf8(bytes, 2);
        // kerimo2 draws nothing for these either.
        if (utf8.empty() || utf8 == " ") {
            continue;
        }
        GlyphMask glyph;
        if (RenderGlyph(font, static_cast<uint16_t>(code), utf8, glyph)) {
            glyphs.push_back(std::move(glyph));
        }
    }
    return glyphs;
}

bool WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string fresh = path + ".new";
    std::FILE* file = std::fopen(fresh.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed && std::rename(fresh.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_glyph_atlas <font file> <atlas file>\n");
        return 2;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "make_glyph_atlas: %s\n", TTF_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(argv[1], TEXT_FONT_EM);
    if (font == nullptr) {
        std::fprintf(stderr, "make_glyph_atlas: %s: %s\n", argv[1], TTF_GetError());
        TTF_Quit();
        return 1;
    }
    TTF_SetFontHinting(font, TTF_HINTING_MONO);
    const std::vector<GlyphMask> glyphs = RenderAll(font);
    TTF_CloseFont(font);
    TTF_Quit();
    std::vector<uint8_t> bytes;
    if (!EncodeGlyphAtlas(glyphs, bytes) || !WriteNewFile(argv[2], bytes)) {
        std::fprintf(stderr, "make_glyph_atlas: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("make_glyph_atlas: %zu glyphs, %zu bytes\n", glyphs.size(), bytes.size());
    return 0;
}
