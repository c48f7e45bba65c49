// The game's screen in pixels: every scene draws on it, and a front end shows it whole.
#pragma once

#include <cstdint>

constexpr int32_t SCREEN_WIDTH = 640;
constexpr int32_t SCREEN_HEIGHT = 480;
