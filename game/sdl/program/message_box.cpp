#include "sdl/program/message_box.h"

#include <dlfcn.h>
#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstring>

namespace {

// SDL 2's X11 message box draws its text with an X font set made from this pattern, in the
// user's locale. Japanese needs a JIS X 0208 font in that set: without one X draws the JIS codes
// with a Latin font (mojibake), and in a locale that is not UTF-8 it draws nothing at all.
constexpr const char* SDL_BOX_FONTS = "-*-*-medium-r-normal--*-120-*-*-*-*-*-*";

// The X calls the check needs, taken from the library SDL has loaded: nothing is loaded here.
using OpenDisplay = void* (*)(const char*);
using CloseDisplay = int (*)(void*);
using CreateFontSet = void* (*)(void*, const char*, char***, int*, char**);
using FontsOfFontSet = int (*)(void*, void***, char***);
using FreeFontSet = void (*)(void*, void*);
using FreeStringList = void (*)(char**);

template <typename Call>
Call Find(void* library, const char* name) {
    return reinterpret_cast<Call>(dlsym(library, name));
}

bool HasJapaneseFont(void* x11) {
    auto openDisplay = Find<OpenDisplay>(x11, "XOpenDisplay");
    auto closeDisplay = Find<CloseDisplay>(x11, "XCloseDisplay");
    auto createFontSet = Find<CreateFontSet>(x11, "XCreateFontSet");
    auto fontsOfFontSet = Find<FontsOfFontSet>(x11, "XFontsOfFontSet");
    auto freeFontSet = Find<FreeFontSet>(x11, "XFreeFontSet");
    auto freeStringList = Find<FreeStringList>(x11, "XFreeStringList");
    if (openDisplay == nullptr || closeDisplay == nullptr || createFontSet == nullptr ||
        fontsOfFontSet == nullptr || freeFontSet == nullptr || freeStringList == nullptr) {
        return false;
    }
    void* display = openDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    char** missing = nullptr;
    int missingCount = 0;
    void* fontSet = createFontSet(display, SDL_BOX_FONTS, &missing, &missingCount, nullptr);
    if (missing != nullptr) {
        freeStringList(missing);
    }
    bool japanese = false;
    if (fontSet != nullptr) {
        void** fonts = nullptr;
        char** names = nullptr;
        const int count = fontsOfFontSet(fontSet, &fonts, &names);
        for (int i = 0; i < count && !japanese; ++i) {
            std::string name = names[i];
            for (char& c : name) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            japanese = name.find("jisx0208") != std::string::npos;
        }
        freeFontSet(display, fontSet);
    }
    closeDisplay(display);
    return japanese;
}

// Whether SDL's message box will draw Japanese readably here.
bool BoxDrawsJapanese() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") != 0) {
        return true;  // a desktop's own dialog, with the desktop's fonts
    }
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (x11 == nullptr) {
        return false;
    }
    // The box works in the user's locale, as SDL sets it.
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string saved = current != nullptr ? current : "C";
    bool japanese = false;
    if (std::setlocale(LC_ALL, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {
        japanese = HasJapaneseFont(x11);
    }
    std::setlocale(LC_ALL, saved.c_str());
    dlclose(x11);
    return japanese;
}

}  // namespace

PlayerMessage MissingPictureMessage(const std::string& path, const std::string& folder) {
    return {{{"画像ファイルがありません:", path}, {"探したフォルダ:", folder}},
            {{"A picture file is missing:", path}, {"Looked for in the folder:", folder}}};
}

PlayerMessage UnreadablePictureMessage(const std::string& path, const std::string& reason) {
    return {{{"画像ファイルを読み込めません:", path}, {"理由:", reason}},
            {{"A picture file cannot be read:", path}, {"Reason:", reason}}};
}

PlayerMessage NoDisplayMessage() {
    return {{{"ゲームの画面を用意できません。", ""}},
            {{"The game's window cannot be set up.", ""}}};
}

void TellPlayer(const PlayerMessage& message, const std::string& title, SDL_Window* parent) {
    for (const MessageLine& line : message.japanese) {
        std::fprintf(stderr, "kerimo2: %s%s%s\n", line.text.c_str(), line.detail.empty() ? "" : " ",
                     line.detail.c_str());
    }
    std::string shown;
    for (const MessageLine& line : BoxDrawsJapanese() ? message.japanese : message.english) {
        shown += (shown.empty() ? "" : "\n") + line.text;
        if (!line.detail.empty()) {
            shown += "\n" + line.detail;
        }
    }
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), shown.c_str(), parent);
}
