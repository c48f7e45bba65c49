/*
 * Reads BMP files into 5-6-5 pictures, and copies or fills rectangles of such pictures. ReadBmp565
 * checks headers and sizes before it calls SizePicture, so a refused file leaves the caller's
 * picture untouched. BlitPicture and FillPicture clip first and then write row by row with the
 * picture's width as stride, so `pixels` must hold width times height values, as SizePicture
 * leaves it.
 */
#include "web/display/logic/screen_picture.h"

#include <algorithm>

#include "display/screen_colors.h"

namespace {

uint32_t Little16(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8;
}

uint32_t Little32(const uint8_t* at) {
    // Put together byte by byte, so the address needs no alignment: 78 56 34 12 gives 0x12345678.
    return Little16(at) | Little16(at + 2) << 16;
}

// A colour of the file (blue, green, red) as the 5-6-5 surface stores it.
uint16_t StoredColor(uint8_t blue, uint8_t green, uint8_t red) {
    return Rgb565FromColorRef(static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 |
                              static_cast<uint32_t>(blue) << 16);
}

constexpr size_t FILE_HEADER_SIZE = 14;
constexpr size_t INFO_HEADER_MIN = 40;
constexpr uint32_t NO_COMPRESSION = 0;

}  // namespace

void SizePicture(ScreenPicture& picture, int32_t width, int32_t height) {
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

BmpRead ReadBmp565(const uint8_t* bytes, size_t size, ScreenPicture& picture) {
    // The two sizes add up to 54 bytes, which covers the fixed header fields read below; the last
    // of them ends at byte 50.
    if (size < FILE_HEADER_SIZE + INFO_HEADER_MIN || bytes[0] != 'B' || bytes[1] != 'M') {
        return BmpRead::NOT_BMP;
    }
    const uint32_t pixelOffset = Little32(bytes + 10);
    const uint8_t* info = bytes + FILE_HEADER_SIZE;
    const uint32_t infoSize = Little32(info);
    if (infoSize < INFO_HEADER_MIN) {
        return BmpRead::UNSUPPORTED;
    }
    const auto width = static_cast<int32_t>(Little32(info + 4));
    const auto rawHeight = static_cast<int32_t>(Little32(info + 8));
    const uint32_t depth = Little16(info + 14);
    const uint32_t compression = Little32(info + 16);
    uint32_t paletteSize = Little32(info + 32);
    // A positive height means the file's bottom row comes first; -480 means 480 rows with the top
    // one first.
    const bool bottomUp = rawHeight > 0;
    const int32_t height = bottomUp ? rawHeight : -rawHeight;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
        compression != NO_COMPRESSION || (depth != 8 && depth != 24)) {
        return BmpRead::UNSUPPORTED;
    }
    // Zeroed, so a pixel whose index lies past a shorter palette comes out black.
    uint16_t palette[256] = {};
    if (depth == 8) {
        // A count of 0 stands for the full 256 colours; a larger count is cut to what `palette`
        // holds.
        if (paletteSize == 0 || paletteSize > 256) {
            paletteSize = 256;
        }
        // The info header's own length says where the palette starts, so headers longer than 40
        // bytes work too.
        const size_t paletteAt = FILE_HEADER_SIZE + infoSize;
        if (paletteAt + paletteSize * 4 > size) {
            return BmpRead::TRUNCATED;
        }
        for (uint32_t i = 0; i < paletteSize; ++i) {
            // Each entry takes four bytes: blue, green, red and one that is not used.
            const uint8_t* entry = bytes + paletteAt + i * 4;
            palette[i] = StoredColor(entry[0], entry[1], entry[2]);
        }
    }
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes and are
    // stored as 16.
    const size_t rowBytes = (static_cast<size_t>(width) * (depth / 8) + 3) / 4 * 4;
    // The offset is checked first so that the subtraction cannot wrap; dividing the bytes left
    // avoids a product of height and row size that could overflow.
    if (pixelOffset > size || (size - pixelOffset) / rowBytes < static_cast<size_t>(height)) {
        return BmpRead::TRUNCATED;
    }
    SizePicture(picture, width, height);
    for (int32_t row = 0; row < height; ++row) {
        // In a bottom-up file of 480 rows, picture row 0 comes from file row 479.
        const int32_t fileRow = bottomUp ? height - 1 - row : row;
        const uint8_t* from = bytes + pixelOffset + static_cast<size_t>(fileRow) * rowBytes;
        uint16_t* to =
            picture.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(width);
        for (int32_t x = 0; x < width; ++x) {
            to[x] = depth == 8 ? palette[from[x]]
                               : StoredColor(from[x * 3], from[x * 3 + 1], from[x * 3 + 2]);
        }
    }
    return BmpRead::OK;
}

void BlitPicture(const ScreenPicture& from, int32_t sourceX, int32_t sourceY, int32_t width,
                 int32_t height, ScreenPicture& to, int32_t x, int32_t y, bool blackTransparent) {
    // The source rectangle clipped to its picture moves the destination with it, as SDL does.
    if (sourceX < 0) {
        // With sourceX -3 and width 10, the copy starts at source column 0, is 7 wide and lands 3
        // pixels further right.
        width += sourceX;
        x -= sourceX;
        sourceX = 0;
    }
    if (sourceY < 0) {
        height += sourceY;
        y -= sourceY;
        sourceY = 0;
    }
    width = std::min(width, from.width - sourceX);
    height = std::min(height, from.height - sourceY);
    // Then the destination clipped to its picture moves the source.
    if (x < 0) {
        // With x -5 and width 32, 27 columns remain, taken from 5 columns further into the source.
        width += x;
        sourceX -= x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        sourceY -= y;
        y = 0;
    }
    width = std::min(width, to.width - x);
    height = std::min(height, to.height - y);
    // A rectangle wholly outside either picture has come down to zero or less by now; returning
    // here keeps row pointers from being formed outside the pixels.
    if (width <= 0 || height <= 0) {
        return;
    }
    for (int32_t row = 0; row < height; ++row) {
        const uint16_t* source =
            from.pixels.data() +
            static_cast<size_t>(sourceY + row) * static_cast<size_t>(from.width) +
            static_cast<size_t>(sourceX);
        uint16_t* target = to.pixels.data() +
                           static_cast<size_t>(y + row) * static_cast<size_t>(to.width) +
                           static_cast<size_t>(x);
        for (int32_t column = 0; column < width; ++column) {
            // The test is on the stored 5-6-5 value, so a file colour that was reduced to 0 is
            // left out like pure black.
            if (!blackTransparent || source[column] != 0) {
                target[column] = source[column];
            }
        }
    }
}

void FillPicture(ScreenPicture& picture, int32_t x, int32_t y, int32_t width, int32_t height,
                 uint16_t value) {
    const int32_t left = std::max(x, 0);
    const int32_t top = std::max(y, 0);
    const int32_t right = std::min(x + width, picture.width);
    const int32_t bottom = std::min(y + height, picture.height);
    for (int32_t row = top; row < bottom; ++row) {
        uint16_t* line =
            picture.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(picture.width);
        // When the rectangle lies wholly beside the picture, `right` can be less than `left`; the
        // maximum then makes the range empty instead of reversed.
        std::fill(line + left, line + std::max(left, right), value);
    }
}
