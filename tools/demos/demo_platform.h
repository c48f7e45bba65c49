// The demo maker's silent platform (platform.h's calls), and its one switch.
#pragma once

// On while the player tries moves on a copy of the play field: the game timer stays as it is.
void SetLookingAhead(bool on);
