// Drives KBGM32.dll through a run under Wine for tests/wine/music_test.sh (tests only, never
// shipped): files that cannot be played, a song looped, stopped, played again, played once, the
// game's music, and calls out of order. It writes each step with the same clock as the logging
// MIDI mapper, so that the check can line the music up with the calls:
//   "<ms before> <ms after> <step> <result>"
// and ends with exit code 1 when a call gave another result than it should.
//
// Usage: kbgm_probe.exe <looping song> <broken file> [<music file>]
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kbgm32.h"
#include "windows_api.h"

namespace {

double NowMs() {
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

int failures = 0;

// Makes the call, writes its line and counts a result that is not the one wanted.
template <typename Call>
int32_t Step(const char* name, int32_t wanted, Call call) {
    const double before = NowMs();
    const int32_t result = call();
    const double after = NowMs();
    std::printf("%.3f %.3f %s %d\n", before, after, name, static_cast<int>(result));
    if (result != wanted) {
        std::printf("FAIL %s: result %d, wanted %d\n", name, static_cast<int>(result),
                    static_cast<int>(wanted));
        ++failures;
    }
    std::fflush(stdout);
    return result;
}

void Wait(const char* name, DWORD ms) {
    const double before = NowMs();
    Sleep(ms);
    std::printf("%.3f %.3f %s 0\n", before, NowMs(), name);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("usage: kbgm_probe <looping song> <broken file> [<music file>]\n");
        return 2;
    }
    const char* song = argv[1];
    const char* broken = argv[2];
    int32_t handle = 0;
    int32_t none = 0;

    Step("stop-before-open", KBGM_ERR_STATE, [] { return KBGMStop(); });
    Step("open", KBGM_OK, [] { return KBGMOpen(10, -1); });
    Step("load-missing", KBGM_ERR_FILE, [&] { return KBGMLoadFile(&none, "no_such_music.mid"); });
    Step("load-broken", KBGM_ERR_FORMAT, [&] { return KBGMLoadFile(&none, broken); });
    Step("play-no-file", KBGM_ERR_HANDLE, [&] { return KBGMPlay(none, 1); });
    Step("stop-silent", KBGM_OK, [] { return KBGMStop(); });
    Wait("wait-silent", 300);

    Step("load-song", KBGM_OK, [&] { return KBGMLoadFile(&handle, song); });
    Step("play-loop", KBGM_OK, [&] { return KBGMPlay(handle, 1); });
    Wait("wait-loop", 3100);
    Step("stop-loop", KBGM_OK, [] { return KBGMStop(); });
    Wait("wait-after-stop", 600);
    Step("stop-again", KBGM_OK, [] { return KBGMStop(); });

    Step("play-again", KBGM_OK, [&] { return KBGMPlay(handle, 1); });
    Wait("wait-again", 1500);
    Step("stop-again-playing", KBGM_OK, [] { return KBGMStop(); });

    Step("play-once", KBGM_OK, [&] { return KBGMPlay(handle, 0); });
    Wait("wait-once", 2000);
    Step("stop-once", KBGM_OK, [] { return KBGMStop(); });

    if (argc > 3) {
        int32_t music = 0;
        Step("load-music", KBGM_OK, [&] { return KBGMLoadFile(&music, argv[3]); });
        Step("play-music", KBGM_OK, [&] { return KBGMPlay(music, 1); });
        Wait("wait-music", 3000);
        // Freeing the file that plays stops it first.
        Step("free-music", KBGM_OK, [&] { return KBGMFree(music); });
        Wait("wait-after-music", 300);
    }

    Step("play-then-close", KBGM_OK, [&] { return KBGMPlay(handle, 1); });
    Wait("wait-before-close", 500);
    Step("free", KBGM_OK, [&] { return KBGMFree(handle); });
    Step("free-again", KBGM_ERR_HANDLE, [&] { return KBGMFree(handle); });
    Step("play-freed", KBGM_ERR_HANDLE, [&] { return KBGMPlay(handle, 1); });
    Step("close", KBGM_OK, [] { return KBGMClose(); });
    Step("close-again", KBGM_ERR_STATE, [] { return KBGMClose(); });
    Step("play-closed", KBGM_ERR_STATE, [&] { return KBGMPlay(handle, 1); });
    Wait("wait-end", 300);
    std::printf("%s\n", failures == 0 ? "DONE" : "FAILED");
    return failures == 0 ? 0 : 1;
}
