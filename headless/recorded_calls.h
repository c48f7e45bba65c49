// The platform calls recorded since the last ClearRecording, as text, so that a test compares them
// as a string and a difference prints readably.
#pragma once

#include <cstdint>
#include <string>

// One line such as "kill arm(1)". Arm shows its period, a music play its handle and mode, a picture
// load its resource name; other calls show their name only.
std::string RecordedCallsText();

// One call per line with every argument the display gets, e.g. "draw_cell(-5,150,180)" or
// "draw_text(370,20,000000,FFFFFF) \"next\"" (colours as 0xBBGGRR in hex). Text bytes outside
// printable ASCII are written as \xNN, so code page 932 texts print readably.
std::string RecordedCallLines();

// The line RecordedCallLines writes for a DrawText of these bytes, for writing expected frames.
std::string DrawTextLine(int32_t x, int32_t y, uint32_t textColor, uint32_t backgroundColor,
                         const char* bytes);
// The line RecordedCallLines writes for a DrawCell.
std::string DrawCellLine(int32_t code, int32_t x, int32_t y);
