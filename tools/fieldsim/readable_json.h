// JSON text for people: a golden file should read well in a diff. Small nested values (a cell, a
// position, an event) stay on one line; larger ones get one member or element per line.
#pragma once

#include <string>

#include "scenario.h"

// One line, with a space after every colon and comma.
std::string CompactJson(const Json& value);

// The whole value over several lines, indented by two spaces per level, ending with a newline.
std::string ReadableJson(const Json& value);
