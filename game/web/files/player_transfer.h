// The page's ways in and out for the player's files: the export of the name, the rankings and the
// kept replays as one archive, the import of such an archive or of ranking files picked from a
// Windows folder, and the name form's rule. Everything goes through the game's own file code
// (files/game_files.h) in the working folder, and every file is judged by the game's own readers
// before anything is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "web/files/player_archive.h"

// The player's files as they stand, in a fixed order: "krm.ini", the three ranking files, then
// the kept replays ("replays/…") by name. Missing ones are left out.
std::vector<ArchiveFile> GatherPlayerFiles();

// Where an imported file goes: "krm.ini", a ranking file's name, or "replays/<name>.krp";
// empty for a file that is none of the game's. The folders it came from do not matter (a Windows
// folder's "ZYOU.POD" is "zyou.pod"), only its own name.
std::string ImportTarget(const std::string& name);

// Judges one file by the reader of its kind (target as ImportTarget gives it); false, with
// `why` for the player, when the game would not take it as it stands.
bool CheckImportedFile(const std::string& target, const std::vector<uint8_t>& bytes,
                       std::string& why);

// The import, all or nothing: every file is judged first, and only when all pass are they written
// (each new then renamed into place); when a write fails, the ones written before it get their
// old content back. False, with `message` naming the bad file and why and nothing changed, when
// any file fails; true with `message` saying what was imported.
bool ImportPlayerFiles(const std::vector<ArchiveFile>& files, std::string& message);
// The same for the bytes of an export's archive.
bool ImportPlayerArchive(const uint8_t* bytes, size_t length, std::string& message);

// The name form's rule, kerimo2's name entry's: a text taken whole or refused whole. The typed
// text is judged on its own before its length, so a control character is named as such even when
// the name is full.
enum class NameJudgement { FITS, NOT_IN_CODE_PAGE, TOO_LONG, NOT_NAME_CHARACTER };
NameJudgement JudgeName(const std::string& utf8, std::string& cp932);
// The stored name as the launcher reads it, only the start that keeps the rule, in UTF-8; empty
// when there is none.
std::string StoredNameUtf8();
// Whether the name file exists at all: without it the page opens with its name form.
bool HasStoredName();
