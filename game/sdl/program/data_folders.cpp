#include "sdl/program/data_folders.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/initial_rank_files.h"
#include "files/unsaved_result.h"
#include "sdl/program/logic/player_folder.h"

namespace {

std::string enteredFolder;

bool HasPictures(const std::string& folder) {
    return access((folder + "fhsprite.bmp").c_str(), R_OK) == 0;
}

void TellOnTerminal(const char* fileName, const char* reason) {
    std::fprintf(stderr, "kerimo2: this game's result is not in the ranking: %s%s: %s\n",
                 enteredFolder.c_str(), fileName, reason);
}

// $HOME when it is an absolute path, else the home folder of the user's own entry, as SDL takes it.
std::string UserHome() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

}  // namespace

std::string FindAssetFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return {};
    }
    const std::string programFolder = base;
    SDL_free(base);
    // The build's folder, then the installed layout (packaging/linux): the program in
    // <prefix>/games, its data in <prefix>/share/games/kerimo2, for /usr and /usr/local alike.
    for (const char* below : {"assets/", "../share/games/kerimo2/"}) {
        const std::string folder = programFolder + below;
        if (HasPictures(folder)) {
            return folder;
        }
    }
    return {};
}

bool EnterPlayerFolder(const std::string& dataDir) {
    std::string folder = dataDir;
    if (folder.empty()) {
        const std::string home = UserHome();
        folder = PlayerFolderPath(std::getenv("XDG_DATA_HOME"), home.c_str());
        if (folder.empty()) {
            std::fprintf(stderr,
                         "kerimo2: no data folder: neither XDG_DATA_HOME nor the home "
                         "folder is an absolute path\n");
            return false;
        }
        if (!MakeFolders(folder)) {
            std::fprintf(stderr, "kerimo2: cannot make the data folder %s: %s\n", folder.c_str(),
                         std::strerror(errno));
            return false;
        }
    }
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "kerimo2: cannot use the data folder %s: %s\n", folder.c_str(),
                     std::strerror(errno));
        return false;
    }
    enteredFolder = folder.back() == '/' ? folder : folder + "/";
    return true;
}

const std::string& EnteredFolder() {
    return enteredFolder;
}

bool ClaimEnteredFolder() {
    int holder = -1;  // held, never closed: the claim lasts as long as the process
    if (ClaimPlayerFolder(holder) == FolderClaim::IN_USE) {
        std::fprintf(stderr, "kerimo2: another kerimo2 is already running on the data folder %s\n",
                     enteredFolder.c_str());
        return false;
    }
    return true;
}

void PreparePlayerFiles() {
    // A failure to make one is told on stderr; the ranking screen then plays its clap as for any
    // file it cannot write.
    PutMissingRankFiles(".", "kerimo2");
    SetUnsavedResultTeller(TellOnTerminal);
}
