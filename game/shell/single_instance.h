// One game at a time. A second start while a game runs would fight the first for the exclusive
// display and the files; instead it brings the running game to the front and ends.
#pragma once

// Called first thing in WinMain, before the music, the window or any file is touched. Returns
// true when another game already runs in this session: its window has then been restored if it
// was minimised and brought to the front (if it appears within a short wait), and this start must
// end at once. The first game keeps its claim until its process ends.
bool HandOverToRunningGame();
