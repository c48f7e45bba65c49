// The game binds these calls by name with its own declarations (game/platform.h): both
// declarations meet here, so that any difference between them stops the build.
#include <cstdint>
#include <type_traits>

#include "kbgm32.h"
#include "platform.h"

static_assert(std::is_same_v<decltype(&KBGMOpen), int32_t (*)(int32_t, int32_t)>, "KBGMOpen");
static_assert(std::is_same_v<decltype(&KBGMLoadFile), int32_t (*)(int32_t*, const char*)>,
              "KBGMLoadFile");
static_assert(std::is_same_v<decltype(&KBGMPlay), int32_t (*)(int32_t, int32_t)>, "KBGMPlay");
static_assert(std::is_same_v<decltype(&KBGMStop), int32_t (*)()>, "KBGMStop");
static_assert(std::is_same_v<decltype(&KBGMFree), int32_t (*)(int32_t)>, "KBGMFree");
static_assert(std::is_same_v<decltype(&KBGMClose), int32_t (*)()>, "KBGMClose");
