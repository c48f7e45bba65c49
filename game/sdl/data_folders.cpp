#include "data_folders.h"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "initial_rank_files.h"

namespace {

bool HasPictures(const std::string& folder) {
    return access((folder + "fhsprite.bmp").c_str(), R_OK) == 0;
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
        char* pref = SDL_GetPrefPath("", "kerimo2");
        if (pref == nullptr) {
            std::fprintf(stderr, "kerimo2: no data folder: %s\n", SDL_GetError());
            return false;
        }
        folder = pref;
        SDL_free(pref);
    }
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "kerimo2: cannot use the data folder %s: %s\n", folder.c_str(),
                     std::strerror(errno));
        return false;
    }
    // A failure to make one is told on stderr; the ranking screen then plays its clap as for any
    // file it cannot write.
    PutMissingRankFiles(".", "kerimo2");
    return true;
}
