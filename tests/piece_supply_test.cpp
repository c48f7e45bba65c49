#include <gtest/gtest.h>

#include "board_picture.h"
#include "playfield/piece_supply.h"

TEST(Generator, SeedZeroSequence) {
    PlayState state;
    ConstructPlayState(state, 0);
    const int expected[] = {-7, -2, -6, -1, -4, -7, -3, -6, -1, -5, -8, -3};
    for (int code : expected) {
        EXPECT_EQ(NewPieceCode(state), code);
    }
    EXPECT_EQ(state.seed, 12u);
}
