// The game's texts drawn with a font on SDL: each text composed once in its box on the text grid
// (text_layout.h), glyphs not antialiased, and kept for the frames that show it again.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

// A surface in the screen's 16-bit 5-6-5 colour, as the game composes its frames and texts.
SDL_Surface* NewScreenSurface(int width, int height);
// A colour of the game (0x00BBGGRR) as SDL takes it.
SDL_Color ColorOf(uint32_t colorRef);

// Opens the font for the texts: the data folder's copy, else the system's. Without one each text
// is its box alone, and the terminal says so.
void OpenTexts(const std::string& assetDir);
// Frees the composed texts and the font; safe to call again.
void CloseTexts();
// The code page 932 text in its box of the background colour; nullptr when it cannot be made.
// Kept until CloseTexts.
SDL_Surface* TextSurface(const char* text, uint32_t textColor, uint32_t backgroundColor);
// The game's code page 932 text in UTF-8.
std::string ReadableText(const char* text);
