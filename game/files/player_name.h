// The launcher's side of the name file "krm.ini": the name shown when the launcher starts, and the
// name stored when the player presses Start. The game itself reads the file with ReadPlayerName.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rank_table.h"

// The file bytes that one text line of at most 16 bytes can take: only a line's last byte can come
// from a carriage return and line feed pair, since the line feed ends the line, so 16 bytes and the
// one after them tell all.
constexpr size_t NAME_LINE_RAW_MAX = NAME_TEXT_MAX + 1;

// The name in "krm.ini", read as one line of a text file of at most 16 bytes: a carriage return
// and line feed pair reads as a line feed, and a line feed ends the line and stays in it. The name
// is that text up to its first NUL. Empty when the file is missing, unreadable or empty.
void LoadPlayerName(char (&name)[NAME_FIELD_SIZE]);

// Creates or empties "krm.ini" and writes exactly 17 bytes: the name up to its NUL (at most 16
// bytes), then zero bytes. No line end. False when the file cannot be created or written.
bool StorePlayerName(const char* name);

// LoadPlayerName's reading of the file's first bytes, for any bytes at all.
void NameFromTextLine(const uint8_t* bytes, size_t length, char (&name)[NAME_FIELD_SIZE]);
