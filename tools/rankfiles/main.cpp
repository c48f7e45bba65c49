// make_rank_files FOLDER: puts the initial ranking files "zyou.pod", "tyuu.pod" and "syo.pod" (ten
// empty rows each) into FOLDER, each only where it does not exist yet, so that building again never
// overwrites a player's rankings. The bytes come from the game's own ranking code.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/initial_rank_files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_rank_files FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "make_rank_files: cannot make %s: %s\n", folder.c_str(),
                     std::strerror(errno));
        return 1;
    }
    return PutMissingRankFiles(folder, "make_rank_files") == 0 ? 0 : 1;
}
