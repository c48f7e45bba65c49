// Delivers the player's input to the current scene, as the Windows window procedure does: only
// while the game is active, and every delivery may change the picture.
#pragma once

#include <cstdint>

void SendKeyDown(int32_t virtualKey);
void SendKeyUp();
