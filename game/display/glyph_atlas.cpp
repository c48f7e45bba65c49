/*
 * Packs one-bit glyph masks into a byte stream, reads such a stream back, and draws text with the
 * result into a 16-bit frame. The stream holds a header, then six columns of one byte per glyph,
 * then the masks end to end; encoder and reader must agree on that order. Reading builds a table
 * from character code to glyph, which DrawAtlasText looks up for each cell of the text after
 * filling the text's box with the background colour.
 */
#include "glyph_atlas.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "screen_colors.h"
#include "text_grid.h"

namespace {

constexpr uint8_t MAGIC[4] = {'K', 'G', 'A', '1'};
// The four magic bytes and a 16-bit glyph count.
constexpr size_t HEADER_BYTES = 6;
// Code, left, top, width and height.
constexpr size_t GLYPH_FIELD_BYTES = 6;
// One table entry for every 16-bit code, so a code joined from two bytes is always a valid index.
constexpr size_t CODE_COUNT = 65536;

// Bits run on from row to row without padding, and only the end is rounded up to a byte: a 5 x 3
// mask has 15 bits and takes 2 bytes.
size_t MaskBytes(int32_t width, int32_t height) {
    return (static_cast<size_t>(width) * static_cast<size_t>(height) + 7) / 8;
}

void PutUint16(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Low byte first, whatever the machine's own byte order, to match PutUint16.
uint32_t Uint16At(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8;
}

uint32_t CodeAt(const uint8_t* highBytes, const uint8_t* lowBytes, size_t glyph) {
    return static_cast<uint32_t>(highBytes[glyph]) << 8 | lowBytes[glyph];
}

// Undoes the encoder's `& 0xFF` on a negative offset: -2 is stored as 254 and comes back as 254 -
// 256.
int32_t Int8At(const uint8_t* at) {
    return at[0] < 0x80 ? at[0] : at[0] - 256;
}

// The ranges are what the one-byte fields can hold. The pixel count must equal width times height,
// because EncodeGlyphAtlas sizes the mask by the dimensions but writes a bit position for each
// pixel.
bool Encodable(const GlyphMask& glyph) {
    for (uint8_t pixel : glyph.pixels) {
        if (pixel > 1) {
            return false;
        }
    }
    return glyph.width >= 1 && glyph.width <= 255 && glyph.height >= 1 && glyph.height <= 255 &&
           glyph.left >= -128 && glyph.left <= 127 && glyph.top >= -128 && glyph.top <= 127 &&
           glyph.pixels.size() ==
               static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height);
}

}  // namespace

bool EncodeGlyphAtlas(const std::vector<GlyphMask>& glyphs, std::vector<uint8_t>& bytes) {
    bytes.clear();
    // The count has to fit its 16-bit field, and the reader's slot numbers, which start at 1, have
    // to fit 16 bits too.
    if (glyphs.size() > 0xFFFF) {
        return false;
    }
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // Codes must rise strictly, which also rules out duplicates; ReadGlyphAtlas refuses any
        // other order.
        if (!Encodable(glyphs[i]) || (i > 0 && glyphs[i - 1].code >= glyphs[i].code)) {
            return false;
        }
    }
    bytes.assign(MAGIC, MAGIC + sizeof MAGIC);
    PutUint16(bytes, static_cast<uint32_t>(glyphs.size()));
    for (const GlyphMask& glyph : glyphs) {
        bytes.push_back(static_cast<uint8_t>(glyph.code >> 8));
    }
    for (const GlyphMask& glyph : glyphs) {
        bytes.push_back(static_cast<uint8_t>(glyph.code & 0xFF));
    }
    for (const GlyphMask& glyph : glyphs) {
        bytes.push_back(static_cast<uint8_t>(glyph.left & 0xFF));
    }
    for (const GlyphMask& glyph : glyphs) {
        bytes.push_back(static_cast<uint8_t>(glyph.top & 0xFF));
    }
    for (const GlyphMask& glyph : glyphs) {
        bytes.push_back(static_cast<uint8_t>(glyph.width));
    }
    for (const GlyphMask& glyph : glyphs) {
        bytes.push_back(static_cast<uint8_t>(glyph.height));
    }
    for (const GlyphMask& glyph : glyphs) {
        const size_t first = bytes.size();
        bytes.resize(first + MaskBytes(glyph.width, glyph.height), 0);
        for (size_t p = 0; p < glyph.pixels.size(); ++p) {
            if (glyph.pixels[p] != 0) {
                // The leftmost pixel takes the highest bit: pixel 10 sets 0x20 in the mask's
                // second byte.
                bytes[first + p / 8] |= static_cast<uint8_t>(0x80u >> (p % 8));
            }
        }
    }
    return true;
}

bool ReadGlyphAtlas(const uint8_t* bytes, size_t size, GlyphAtlas& atlas) {
    // Emptied before any check, so refused bytes never leave an earlier atlas in place. The new
    // one is built in `read` and moved over only once everything has passed.
    atlas = GlyphAtlas();
    if (bytes == nullptr || size < HEADER_BYTES || std::memcmp(bytes, MAGIC, sizeof MAGIC) != 0) {
        return false;
    }
    const size_t count = Uint16At(bytes + 4);
    // The size check above keeps this subtraction from wrapping below zero.
    if (size - HEADER_BYTES < count * GLYPH_FIELD_BYTES) {
        return false;
    }
    const uint8_t* highBytes = bytes + HEADER_BYTES;
    const uint8_t* lowBytes = highBytes + count;
    const uint8_t* lefts = lowBytes + count;
    const uint8_t* tops = lefts + count;
    const uint8_t* widths = tops + count;
    const uint8_t* heights = widths + count;
    GlyphAtlas read;
    read.glyphOfCode.assign(CODE_COUNT, 0);
    read.glyphs.reserve(count);
    size_t at = HEADER_BYTES + count * GLYPH_FIELD_BYTES;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t code = CodeAt(highBytes, lowBytes, i);
        const AtlasGlyph glyph = {Int8At(lefts + i), Int8At(tops + i), widths[i], heights[i],
                                  at - HEADER_BYTES - count * GLYPH_FIELD_BYTES};
        const size_t maskBytes = MaskBytes(glyph.width, glyph.height);
        // `at` never passes `size`, because each mask is checked against the bytes left before
        // `at` moves over it; so `size - at` cannot wrap.
        if ((i > 0 && code <= CodeAt(highBytes, lowBytes, i - 1)) || glyph.width == 0 ||
            glyph.height == 0 || size - at < maskBytes) {
            return false;
        }
        at += maskBytes;
        read.glyphs.push_back(glyph);
        // The size after the push is the glyph's index plus one, which leaves 0 to mean that the
        // code has no glyph.
        read.glyphOfCode[code] = static_cast<uint16_t>(read.glyphs.size());
    }
    // The masks must end exactly where the bytes do; anything left over is refused.
    if (at != size) {
        return false;
    }
    read.masks.assign(bytes + HEADER_BYTES + count * GLYPH_FIELD_BYTES, bytes + size);
    atlas = std::move(read);
    return true;
}

void DrawAtlasText(const GlyphAtlas& atlas, uint16_t* frame, int32_t frameWidth,
                   int32_t frameHeight, int32_t x, int32_t y, const char* text, uint32_t textColor,
                   uint32_t backgroundColor) {
    if (frame == nullptr || text == nullptr || text[0] == '\0') {
        return;
    }
    const auto length = static_cast<int32_t>(std::strlen(text));
    const TextBox box = TextBoxAt(x, y, length);
    // What of the box the frame shows.
    const int32_t left = std::max(box.left, 0);
    const int32_t top = std::max(box.top, 0);
    const int32_t right = std::min(box.right, frameWidth);
    const int32_t bottom = std::min(box.bottom, frameHeight);
    if (left >= right || top >= bottom) {
        return;
    }
    // The whole visible box is filled before any glyph is drawn, so characters without a glyph
    // still get their background and no later fill cuts into a glyph that reaches into the next
    // cell.
    const uint16_t background = Rgb565FromColorRef(backgroundColor);
    for (int32_t row = top; row < bottom; ++row) {
        std::fill(frame + static_cast<ptrdiff_t>(row) * frameWidth + left,
                  frame + static_cast<ptrdiff_t>(row) * frameWidth + right, background);
    }
    // Without a full table, as in an atlas that was never read, the text ends up as a plain
    // background box.
    if (atlas.glyphOfCode.size() != CODE_COUNT) {
        return;
    }
    const uint16_t ink = Rgb565FromColorRef(textColor);
    for (int32_t offset = 0; offset < length;) {
        const TextCell cell = TextCellAt(text, offset);
        offset += cell.byteCount;
        const uint16_t slot = atlas.glyphOfCode[cell.code];
        if (slot == 0) {
            continue;
        }
        const AtlasGlyph& glyph = atlas.glyphs[slot - 1u];
        const uint8_t* mask = atlas.masks.data() + glyph.firstByte;
        // A glyph may reach past its cell into the next one, never past the text's box.
        const int32_t glyphLeft = box.left + cell.x + glyph.left;
        const int32_t glyphTop = box.top + glyph.top;
        // Clipped to the glyph and to the visible box at once. With the box at column 0 and a
        // glyph offset of -2, glyphLeft is -2 and drawing starts at column 0, which reads the mask
        // from its column 2.
        const int32_t fromColumn = std::max(left, glyphLeft);
        const int32_t toColumn = std::min(right, glyphLeft + glyph.width);
        const int32_t fromRow = std::max(top, glyphTop);
        const int32_t toRow = std::min(bottom, glyphTop + glyph.height);
        for (int32_t row = fromRow; row < toRow; ++row) {
            uint16_t* line = frame + static_cast<ptrdiff_t>(row) * frameWidth;
            const auto maskRow =
                static_cast<size_t>(row - glyphTop) * static_cast<size_t>(glyph.width);
            for (int32_t column = fromColumn; column < toColumn; ++column) {
                const size_t bit = maskRow + static_cast<size_t>(column - glyphLeft);
                // Clear bits write nothing, so ink from a neighbouring glyph that overlaps this
                // one stays.
                if ((mask[bit / 8] & (0x80u >> (bit % 8))) != 0) {
                    line[column] = ink;
                }
            }
        }
    }
}
