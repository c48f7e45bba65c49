// What the native program tells the player when it must end: on the terminal and in a message
// box, in UTF-8. The Windows build's own texts (screen_texts.h) speak of DirectDraw and resources,
// which a Linux player does not have; these name what is missing and where it was looked for.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

// One statement: what is told, and the name or reason it is about (may be empty).
struct MessageLine {
    std::string text;
    std::string detail;
};

struct PlayerMessage {
    std::vector<MessageLine> japanese;
    std::vector<MessageLine> english;  // for a message box that cannot draw Japanese
};

// A picture the game cannot go on without is missing from the data folder.
PlayerMessage MissingPictureMessage(const std::string& path, const std::string& folder);
// The picture is there but cannot be read (`reason`: SDL's account of it).
PlayerMessage UnreadablePictureMessage(const std::string& path, const std::string& reason);
// The window or its drawing surfaces could not be made.
PlayerMessage NoDisplayMessage();

// Prints the Japanese text on stderr, a line a statement after "kerimo2: ", and shows it in an
// error box titled `title` over `parent` (may be null) until the player closes it; there each
// detail stands on a line of its own (SDL's X11 box measures a line mixing Japanese and Latin
// text too short and cuts its end). Where the box cannot draw Japanese (it draws with X core
// fonts, which often have none) it shows the English.
void TellPlayer(const PlayerMessage& message, const std::string& title, SDL_Window* parent);
