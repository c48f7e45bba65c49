// A running game never touches the heap: every tick, key and settling step works on the play
// scene's own fixed state. This program replaces the global operator new and delete with counting
// versions and plays long random games between two markers; only allocations between the markers
// count.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "display/glyph_atlas.h"
#include "headless/random_game.h"
#include "playfield/settling.h"
#include "scenes/game_context.h"

namespace {

bool counting = false;
int64_t allocations = 0;

void* Allocate(std::size_t size) {
    if (counting) {
        allocations += 1;
    }
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        std::abort();  // out of memory in a test program: nothing sensible to go on with
    }
    return memory;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (counting) {
        allocations += 1;
    }
    void* memory = nullptr;
    const std::size_t align = static_cast<std::size_t>(alignment);
    if (posix_memalign(&memory, align < sizeof(void*) ? sizeof(void*) : align,
                       size == 0 ? 1 : size) != 0) {
        std::abort();
    }
    return memory;
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}

namespace {

// The counter itself must see an allocation, or a zero below would prove nothing.
TEST(NoAllocation, CounterSeesAnAllocation) {
    counting = true;
    allocations = 0;
    int* probe = new int(7);
    counting = false;
    const int64_t seen = allocations;
    delete probe;
    EXPECT_EQ(seen, 1);
}

TEST(NoAllocation, WhileGamesRun) {
    constexpr int64_t MIN_TICKS = 20000;
    constexpr int64_t MIN_GAMES_OVER = 5;
    constexpr int64_t STEP_LIMIT = 1000000;  // only reached if a game never ends
    settleFlags = SettleFlags{};
    gameContext = GameContext{};
    PlayScene scene(12345u);
    RandomGame game(scene, 2024u);

    allocations = 0;
    counting = true;  // start marker
    while ((game.Tally().ticks < MIN_TICKS || game.Tally().gameOvers < MIN_GAMES_OVER) &&
           game.Tally().steps < STEP_LIMIT) {
        game.Step();
    }
    counting = false;  // end marker
    const int64_t seen = allocations;

    EXPECT_EQ(seen, 0);
    // The games were really played: many ticks and trios, games over and new ones begun.
    EXPECT_GE(game.Tally().ticks, MIN_TICKS);
    EXPECT_GE(game.Tally().gameOvers, MIN_GAMES_OVER);
    EXPECT_GT(game.Tally().trios, 200);
    EXPECT_GT(game.Tally().games, MIN_GAMES_OVER);
}

// The browser draws every text of every frame from the glyph atlas: no allocation for it either.
TEST(NoAllocation, WhileTextsAreDrawnFromTheGlyphAtlas) {
    std::vector<GlyphMask> glyphs(2);
    glyphs[0] = {0x41, 1, -1, 3, 2, {1, 1, 1, 0, 1, 0}};
    glyphs[1] = {0x82A0, 0, 2, 2, 2, {1, 0, 0, 1}};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeGlyphAtlas(glyphs, bytes));
    GlyphAtlas atlas;
    ASSERT_TRUE(ReadGlyphAtlas(bytes.data(), bytes.size(), atlas));
    std::vector<uint16_t> frame(640 * 480, 0);

    allocations = 0;
    counting = true;
    for (int32_t i = 0; i < 1000; ++i) {
        DrawAtlasText(atlas, frame.data(), 640, 480, i % 700 - 30, i % 500 - 10,
                      "A\x82\xA0 Score 12345", 0x0000FF, 0xFFFFFF);
    }
    counting = false;
    const int64_t seen = allocations;

    EXPECT_EQ(seen, 0);
    EXPECT_EQ(frame[static_cast<size_t>(640 * 20 + 100)], 0xFFFF) << "texts were drawn";
}

}  // namespace
