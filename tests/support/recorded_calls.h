// The platform calls recorded since the last ClearRecording, as one line of text such as
// "kill arm(1)", so that a test compares them as a string and a difference prints readably.
#pragma once

#include <string>

// Arm shows its period, a music play its handle and mode; other calls show their name only.
std::string RecordedCallsText();
