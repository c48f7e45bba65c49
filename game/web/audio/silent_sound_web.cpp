// The page without sound yet: the music library's six calls and the clap answer as a machine
// without a sound device does, and the game plays on in silence. The page's own sound replaces
// this file.
#include "platform.h"

int32_t KBGMOpen(int32_t /*slots*/, int32_t /*device*/) {
    return KBGM_ERR_DEVICE;
}

int32_t KBGMLoadFile(int32_t* /*handle*/, const char* /*fileName*/) {
    return KBGM_ERR_STATE;
}

int32_t KBGMPlay(int32_t /*handle*/, int32_t /*mode*/) {
    return KBGM_ERR_STATE;
}

int32_t KBGMStop() {
    return KBGM_ERR_STATE;
}

int32_t KBGMFree(int32_t /*handle*/) {
    return KBGM_ERR_STATE;
}

int32_t KBGMClose() {
    return KBGM_ERR_STATE;
}

void PlayClap() {}
