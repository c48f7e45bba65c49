// The font kerimo2 draws its texts with and where its glyphs stand: read by kerimo2's texts and by
// the build's tool that renders the same glyphs ahead of time for the browser, so both draw alike.
#pragma once

// The font's em in pixels, and where its glyph row stands against the text box: this fills the
// 8 x 16 grid the way the Windows build's texts do.
constexpr int TEXT_FONT_EM = 15;
constexpr int GLYPH_ROW_TOP = -1;
// The font file in the data folder.
constexpr const char* TEXT_FONT_FILE = "ipag.ttf";
// Debian's fonts-ipafont-gothic, when the data folder has no copy of its own.
constexpr const char* SYSTEM_TEXT_FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
