// The clap (PlayClap of platform.h) and the music library's six calls in the browser: the calls
// keep the library's rules (logic/music_loops.h) and hand the page's sound module (sound.js) the
// piece to loop, to stop, or a clap. Without the module (a page without sound) they do nothing.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

#include "kbgm32.h"
#include "platform.h"
#include "web/audio/logic/music_loops.h"

namespace {

// clang-format off
EM_JS(void, SoundPlay, (const char* piece, int repeat), {
    if (globalThis.kerimoSound) {
        globalThis.kerimoSound.play(UTF8ToString(piece), repeat !== 0);
    }
});
EM_JS(void, SoundStop, (), {
    if (globalThis.kerimoSound) {
        globalThis.kerimoSound.stop();
    }
});
EM_JS(void, SoundClap, (), {
    if (globalThis.kerimoSound) {
        globalThis.kerimoSound.clap();
    }
});
// clang-format on

class PageLoops : public web::LoopOutput {
  public:
    void Play(const std::string& piece, bool repeat) override {
        SoundPlay(piece.c_str(), repeat ? 1 : 0);
    }
    void Stop() override { SoundStop(); }
};

web::MusicLoops& Music() {
    static PageLoops output;
    static web::MusicLoops music(output);
    return music;
}

}  // namespace

void PlayClap() {
    SoundClap();
}

int32_t KBGMOpen(int32_t slots, int32_t device) {
    return Music().Open(slots, device);
}

int32_t KBGMLoadFile(int32_t* handle, const char* fileName) {
    return Music().LoadFile(handle, fileName);
}

int32_t KBGMPlay(int32_t handle, int32_t mode) {
    return Music().Play(handle, mode);
}

int32_t KBGMStop() {
    return Music().Stop();
}

int32_t KBGMFree(int32_t handle) {
    return Music().Free(handle);
}

int32_t KBGMClose() {
    return Music().Close();
}
