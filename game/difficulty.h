// The three difficulties chosen on the opening screen, and everything that differs between them:
// the fall interval a game starts with, the play screen's background and the ranking file.
#pragma once

#include <cstdint>

constexpr int32_t DIFFICULTY_HARD = 0;    // 上級
constexpr int32_t DIFFICULTY_NORMAL = 1;  // 中級
constexpr int32_t DIFFICULTY_EASY = 2;    // 初級
constexpr int32_t DIFFICULTY_COUNT = 3;

struct Difficulty {
    int32_t startInterval;   // fall interval at the start of a game, in milliseconds
    const char* background;  // bitmap resource of the play screen
    const char* rankFile;    // its top ten, in the working directory
};

// Indexed by the difficulty's value. The ranking files' names can never change: players' files
// exist under them.
constexpr Difficulty DIFFICULTIES[DIFFICULTY_COUNT] = {
    {500, "BCRI", "zyou.pod"},
    {1000, "BGIYA", "tyuu.pod"},
    {2000, "BFUNE", "syo.pod"},
};

// The difficulty of a value, or nullptr for a value that is none.
inline const Difficulty* FindDifficulty(int32_t value) {
    return value >= 0 && value < DIFFICULTY_COUNT ? &DIFFICULTIES[value] : nullptr;
}
