// The name file "krm.ini", which carries the player's name from the launcher to the game: exactly
// 17 bytes, the name in code page 932 (at most 16 bytes), a NUL, zero bytes up to 17, no line end.
// Only the launcher writes it. The two programs read it in two ways of their own: the game takes
// the first 16 bytes as they stand, the launcher reads one line of text.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr char PLAYER_NAME_FILE[] = "krm.ini";
constexpr size_t NAME_FIELD_SIZE = 17;
constexpr size_t NAME_TEXT_MAX = NAME_FIELD_SIZE - 1;

// The game's read, when a result enters a ranking: the first 16 bytes of "krm.ini", as they
// stand, into name; offset 16 and whatever the file does not deliver become zero. False, with
// name left as it was, when the file cannot be opened.
bool ReadPlayerName(char (&name)[NAME_FIELD_SIZE]);

// ReadPlayerName's reading of the file's first bytes, for any bytes at all.
void NameFromFileBytes(const uint8_t* bytes, size_t length, char (&name)[NAME_FIELD_SIZE]);

// The file bytes that one text line of at most 16 bytes can take: only a line's last byte can come
// from a carriage return and line feed pair, since the line feed ends the line, so 16 bytes and the
// one after them tell all.
constexpr size_t NAME_LINE_RAW_MAX = NAME_TEXT_MAX + 1;

// The launcher's read, when it starts: "krm.ini" read as one line of a text file of at most 16
// bytes: a carriage return and line feed pair reads as a line feed, and a line feed ends the line
// and stays in it. The name is that text up to its first NUL. Empty when the file is missing,
// unreadable or empty.
void LoadPlayerName(char (&name)[NAME_FIELD_SIZE]);

// LoadPlayerName's reading of the file's first bytes, for any bytes at all.
void NameFromTextLine(const uint8_t* bytes, size_t length, char (&name)[NAME_FIELD_SIZE]);

// The launcher's write, when the player presses Start: creates or empties "krm.ini" and writes
// exactly 17 bytes: the name up to its NUL (at most 16 bytes), then zero bytes. No line end. False
// when the file cannot be created or written.
bool StorePlayerName(const char* name);
