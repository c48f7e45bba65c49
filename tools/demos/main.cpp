// make_demo_replays: the demo replays that kerimo2's opening plays when no replay of the player's
// own is kept, one per difficulty, made at build time. For each difficulty the demo player plays a
// few seeds; of the games that verify, the one with the highest score is written as
// FOLDER/demo-<difficulty>.krp (a game from the same seeds is the same game on every build).
//
// Usage: make_demo_replays FOLDER VERSION
#include <cstdio>
#include <string>
#include <vector>

#include "demo_player.h"
#include "difficulty.h"
#include "files/game_files.h"
#include "replay/replay_player.h"
#include "replay/replay_show.h"

namespace {

constexpr uint32_t SEEDS = 8;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_demo_replays FOLDER VERSION\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    for (int32_t difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty) {
        Replay best;
        for (uint32_t seed = 1; seed <= SEEDS; ++seed) {
            const Replay game = PlayDemoGame(difficulty, seed, argv[2]);
            if (game.inputs.empty() || !VerifyReplay(game).equal) {
                continue;
            }
            if (best.inputs.empty() || game.header.score > best.header.score) {
                best = game;
            }
        }
        if (best.inputs.empty()) {
            std::fprintf(stderr, "make_demo_replays: no game of difficulty %d verified\n",
                         static_cast<int>(difficulty));
            return 1;
        }
        const std::string path = folder + DemoReplayName(difficulty);
        const std::vector<uint8_t> bytes = EncodeReplay(best);
        if (!WriteNewFile(path.c_str(), bytes.data(), bytes.size())) {
            std::fprintf(stderr, "make_demo_replays: cannot write %s: %s\n", path.c_str(),
                         LastFileProblem());
            return 1;
        }
        std::printf("%s: seed %u, score %d, balloons %d, trios %d, %u s\n", path.c_str(),
                    static_cast<unsigned>(best.header.seed), static_cast<int>(best.header.score),
                    static_cast<int>(best.header.popped), static_cast<int>(best.header.pieces),
                    static_cast<unsigned>(best.header.durationMs / 1000));
    }
    return 0;
}
