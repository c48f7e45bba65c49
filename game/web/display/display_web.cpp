// The display calls of the game (platform.h) in the page.
#include "web/display/display_web.h"

#include <emscripten.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "display/display_failure.h"
#include "display/frame_changes.h"
#include "display/glyph_atlas.h"
#include "display/screen_colors.h"
#include "display/screen_size.h"
#include "display/tile_atlas.h"
#include "platform.h"
#include "playfield/cell.h"
#include "scenes/game_driver.h"
#include "web/display/logic/screen_picture.h"
#include "web/files/file_bytes.h"

// Puts the changed areas of the RGBA frame (`count` of them, four int32 each: left, top, right,
// bottom) on the canvas. The ImageData is made over the module's memory each time, since a
// grown memory leaves an older view empty. (The JavaScript is kept out of clang-format's hands.)
// clang-format off
EM_JS(void, kerimo_put_frame, (const uint8_t* rgba, const int32_t* areas, int32_t count), {
    const canvas = document.getElementById('screen');
    const context = canvas.getContext('2d', {alpha: false});
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4);
    const image = new ImageData(pixels, 640, 480);
    for (let i = 0; i < count; ++i) {
        const at = (areas >> 2) + i * 4;
        const left = HEAP32[at];
        const top = HEAP32[at + 1];
        context.putImageData(image, 0, 0, left, top, HEAP32[at + 2] - left, HEAP32[at + 3] - top);
    }
    kerimoPage.firstFrameShown();
});

// The player is told once that the game cannot be shown; the page shows it in place of the game.
EM_JS(void, kerimo_display_failed, (const char* message), {
    kerimoPage.displayFailed(UTF8ToString(message));
});
// clang-format on

namespace {

std::string pictureFolder;
// The texts' glyphs, rendered at build time as kerimo2 renders them. Without them each text is its
// box alone, as kerimo2's texts without a font.
constexpr const char* GLYPH_ATLAS_FILE = "glyphs.bin";
GlyphAtlas glyphAtlas;
ScreenPicture frame;
ScreenPicture background;
ScreenPicture sprites;
std::vector<uint16_t> shownFrame;
// The canvas's pixels in RGBA, as ImageData takes them.
std::vector<uint32_t> canvasPixels;
constexpr int MOST_CHANGED_AREAS = 32;
FrameArea changedAreas[MOST_CHANGED_AREAS];
bool wholeCanvasDue = true;
uint32_t wideningTable[65536];

// Each 5-6-5 value as the screen shows it, in the byte order of a canvas's RGBA pixel.
void FillWideningTable() {
    for (uint32_t value = 0; value < 65536; ++value) {
        const uint32_t rgb = Rgb888From565(static_cast<uint16_t>(value));
        const uint32_t red = (rgb >> 16) & 0xFF;
        const uint32_t green = (rgb >> 8) & 0xFF;
        const uint32_t blue = rgb & 0xFF;
        wideningTable[value] = 0xFF000000U | blue << 16 | green << 8 | red;
    }
}

void EndDisplay(const std::string& message) {
    if (!FirstDisplayFailure()) {
        return;
    }
    std::fprintf(stderr, "kerimo2: %s\n", message.c_str());
    kerimo_display_failed(message.c_str());
}

}  // namespace

bool InitDisplay(const std::string& assetDir) {
    pictureFolder = assetDir;
    FillWideningTable();
    SizePicture(frame, SCREEN_WIDTH, SCREEN_HEIGHT);
    SizePicture(background, SCREEN_WIDTH, SCREEN_HEIGHT);
    SizePicture(sprites, SPRITE_SHEET_WIDTH, SPRITE_SHEET_HEIGHT);
    shownFrame.assign(static_cast<size_t>(SCREEN_WIDTH * SCREEN_HEIGHT), 0);
    canvasPixels.assign(static_cast<size_t>(SCREEN_WIDTH * SCREEN_HEIGHT), 0xFF000000U);
    wholeCanvasDue = true;
    std::vector<uint8_t> atlasBytes;
    const std::string atlasPath = assetDir + GLYPH_ATLAS_FILE;
    if (!ReadWholeFile(atlasPath.c_str(), atlasBytes) ||
        !ReadGlyphAtlas(atlasBytes.data(), atlasBytes.size(), glyphAtlas)) {
        std::fprintf(stderr, "kerimo2: no glyphs for the texts (%s missing or damaged)\n",
                     atlasPath.c_str());
    }
    return LoadBitmapResource(nullptr, reinterpret_cast<SurfaceHandle>(&sprites), "FHSPRITE") != 0;
}

void RepaintWholeCanvas() {
    wholeCanvasDue = true;
}

const uint16_t* ComposedFrame() {
    return frame.pixels.data();
}

int32_t AbortDisplay(WindowHandle /*window*/) {
    EndDisplay("the game cannot be shown");
    return 0;
}

int32_t LoadBitmapResource(WindowHandle /*window*/, SurfaceHandle surface, const char* name) {
    auto* target = reinterpret_cast<ScreenPicture*>(surface);
    if (target == nullptr) {
        return 0;
    }
    // The pictures lie in the data as files named after their resources: "fhsprite.bmp".
    std::string path = pictureFolder;
    for (const char* c = name; *c != '\0'; ++c) {
        path.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
    }
    path += ".bmp";
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path.c_str(), bytes)) {
        EndDisplay("a picture of the game is missing: " + path);
        return 0;
    }
    ScreenPicture picture;
    if (ReadBmp565(bytes.data(), bytes.size(), picture) != BmpRead::OK) {
        EndDisplay("a picture of the game cannot be read: " + path);
        return 0;
    }
    // A plain copy at (0, 0), as SDL's blit of the loaded picture onto the surface.
    BlitPicture(picture, 0, 0, picture.width, picture.height, *target, 0, 0, false);
    NoteGameFrame(FrameEvent::SceneSwitched);
    return 1;
}

SurfaceHandle BackgroundSurface() {
    return reinterpret_cast<SurfaceHandle>(&background);
}

void BlitBackground(WindowHandle /*window*/) {
    if (!GameActive()) {
        return;
    }
    BlitPicture(background, 0, 0, background.width, background.height, frame, 0, 0, false);
}

void DrawCell(WindowHandle /*window*/, const Cell& cell) {
    TileSource tile;
    if (!GameActive() || !TileForCode(cell.code, tile)) {
        return;
    }
    // Clipped to the screen: balloons far below it draw nothing.
    BlitPicture(sprites, tile.x, tile.y, TILE_SIZE, TILE_SIZE, frame, cell.x, cell.y, true);
}

void DrawText(int32_t x, int32_t y, const char* text, uint32_t textColor,
              uint32_t backgroundColor) {
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    DrawAtlasText(glyphAtlas, frame.pixels.data(), frame.width, frame.height, x, y, text, textColor,
                  backgroundColor);
}

void FillScreenRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colorRef) {
    FillPicture(frame, x, y, width, height, Rgb565FromColorRef(colorRef));
}

void Flip(WindowHandle /*window*/) {
    if (!GameActive()) {
        return;
    }
    int count = TakeFrameChanges(frame.pixels.data(), shownFrame.data(), SCREEN_WIDTH,
                                 SCREEN_HEIGHT, changedAreas, MOST_CHANGED_AREAS);
    if (wholeCanvasDue) {
        changedAreas[0] = FrameArea{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
        count = 1;
        wholeCanvasDue = false;
    }
    if (count == 0) {
        return;  // the canvas shows this frame already
    }
    int32_t areas[MOST_CHANGED_AREAS * 4];
    for (int i = 0; i < count; ++i) {
        const FrameArea& area = changedAreas[i];
        for (int y = area.top; y < area.bottom; ++y) {
            const size_t row = static_cast<size_t>(y) * SCREEN_WIDTH;
            for (int x = area.left; x < area.right; ++x) {
                canvasPixels[row + static_cast<size_t>(x)] =
                    wideningTable[frame.pixels[row + static_cast<size_t>(x)]];
            }
        }
        areas[i * 4] = area.left;
        areas[i * 4 + 1] = area.top;
        areas[i * 4 + 2] = area.right;
        areas[i * 4 + 3] = area.bottom;
    }
    kerimo_put_frame(reinterpret_cast<const uint8_t*>(canvasPixels.data()), areas, count);
}
