// The game's sound calls as the sound test page makes them: the music opened as the game opens it,
// the pieces played and stopped as the scenes do, and the clap; called from the page's script.
#include <emscripten/emscripten.h>

#include <cstdint>

#include "kbgm32.h"
#include "platform.h"

namespace {

int32_t openingMusic = 0;
int32_t playMusic = 0;

}  // namespace

extern "C" {

// As the game starts: the library opened, the opening's piece and the play's loaded from the
// asset folder. Returns how many pieces were loaded.
EMSCRIPTEN_KEEPALIVE int32_t SoundTestOpen() {
    KBGMOpen(10, -1);
    KBGMLoadFile(&openingMusic, "assets/music2.mid");
    KBGMLoadFile(&playMusic, "assets/music1.mid");
    return (openingMusic != 0 ? 1 : 0) + (playMusic != 0 ? 1 : 0);
}

// 0: the opening's piece, 1: the play's; as the scenes start them, stopping what plays first.
EMSCRIPTEN_KEEPALIVE int32_t SoundTestPlay(int32_t piece) {
    KBGMStop();
    return KBGMPlay(piece == 0 ? openingMusic : playMusic, 1);
}

EMSCRIPTEN_KEEPALIVE int32_t SoundTestStop() {
    return KBGMStop();
}

EMSCRIPTEN_KEEPALIVE void SoundTestClap() {
    PlayClap();
}

}  // extern "C"

int main() {
    return 0;
}
