// The replays' budgets: the size of ten minutes of 上級 with busy keys, and how fast --verify
// plays ten minutes back. Games are played through the way in by the random player with busy keys
// (a key every 0 to 80 ms, pauses, focus changes, late ticks) until ten minutes of play are
// recorded; the figures are for those ten minutes. Take them from the optimised preset:
//   build/host-release/bench/replay_budget
// With --write FILE SEED DIFFICULTY it writes the first game the random player of that seed
// plays, as a replay file (the tests' golden replay was made so).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/game_files.h"
#include "headless/recording_platform.h"
#include "headless/way_in_player.h"
#include "replay/replay_format.h"
#include "replay/replay_player.h"
#include "replay/replay_recorder.h"
#include "scenes/game_driver.h"

namespace {

constexpr int64_t TEN_MINUTES_MS = 10 * 60 * 1000;

// Games of the random player, each as its replay, until `totalMs` of play are recorded.
std::vector<Replay> Record(uint32_t seed, const WayInPlayerStyle& style, int32_t difficulty,
                           int64_t totalMs, size_t most) {
    std::vector<Replay> games;
    GameStart start;
    start.window = FakeWindow();
    start.difficulty = difficulty;
    start.recordReplays = true;
    start.writeFiles = false;
    SetGameActive(true, 0);
    StartGame(start);
    WayInPlayer player(seed, style);
    GameScreen before = ShowingScreen();
    int64_t recorded = 0;
    while (recorded < totalMs && games.size() < most) {
        ClearRecording();
        const GameScreen after = player.Step();
        if (before == GameScreen::PLAY && after != GameScreen::PLAY) {
            games.push_back(RecordedReplay());
            recorded += games.back().header.durationMs;
        }
        // Stay on the chosen difficulty: the player's opening keys would change it.
        if (after == GameScreen::OPENING) {
            StartReplayGame(difficulty, GamePlayState().seed, player.NowMs());
            ClearRecording();
        }
        before = ShowingScreen();
    }
    StopGame();
    return games;
}

int WriteOne(const char* fileName, uint32_t seed, int32_t difficulty) {
    const std::vector<Replay> games = Record(seed, WayInPlayerStyle{}, difficulty, 1, 1);
    if (games.empty()) {
        return 1;
    }
    Replay replay = games[0];
    std::memcpy(replay.header.name, "golden", 6);
    std::memcpy(replay.header.date, "Thu Dec 17 01:00:00 2026", REPLAY_DATE_SIZE);
    std::memcpy(replay.header.version, "1.0", 3);
    const std::vector<uint8_t> bytes = EncodeReplay(replay);
    if (!WriteNewFile(fileName, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "cannot write %s: %s\n", fileName, LastFileProblem());
        return 1;
    }
    std::printf("%s: score %d, balloons %d, trios %d, %u ms, %zu bytes\n", fileName,
                static_cast<int>(replay.header.score), static_cast<int>(replay.header.popped),
                static_cast<int>(replay.header.pieces), replay.header.durationMs, bytes.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--write") == 0) {
        return WriteOne(argv[2], static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)),
                        std::atoi(argv[4]));
    }
    WayInPlayerStyle busy;
    busy.keyGapMs = 40;
    const std::vector<Replay> games = Record(21, busy, DIFFICULTY_HARD, TEN_MINUTES_MS, 100000);
    size_t bytes = 0;
    int64_t playedMs = 0;
    uint64_t inputs = 0;
    std::vector<std::vector<uint8_t>> files;
    for (const Replay& game : games) {
        files.push_back(EncodeReplay(game));
        bytes += files.back().size();
        playedMs += game.header.durationMs;
        inputs += game.header.inputCount;
    }
    const auto began = std::chrono::steady_clock::now();
    size_t equal = 0;
    for (const std::vector<uint8_t>& file : files) {
        Replay loaded;
        DecodeReplay(file.data(), file.size(), loaded);
        equal += VerifyReplay(loaded).equal ? 1 : 0;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const double tenMinutes = static_cast<double>(TEN_MINUTES_MS) / static_cast<double>(playedMs);
    std::printf("上級, busy keys: %zu games, %.1f s of play, %llu inputs (%.1f a second)\n",
                games.size(), static_cast<double>(playedMs) / 1000.0,
                static_cast<unsigned long long>(inputs),
                static_cast<double>(inputs) * 1000.0 / static_cast<double>(playedMs));
    std::printf("size:   %zu bytes, %.0f bytes for ten minutes (budget 32768)\n", bytes,
                static_cast<double>(bytes) * tenMinutes);
    std::printf(
        "verify: %.4f s, %.4f s for ten minutes (budget 0.12), %.0fx real time; %zu of "
        "%zu verified\n",
        seconds, seconds * tenMinutes, static_cast<double>(playedMs) / 1000.0 / seconds, equal,
        files.size());
    return equal == files.size() ? 0 : 1;
}
