// The six exported calls: one library behind one lock, playing on the system's MIDI stream.
#include "kbgm32.h"

#include "music_library.h"
#include "stream_output.h"
#include "windows_api.h"

namespace {

CRITICAL_SECTION libraryLock;

// Made on first use and never destroyed: the system reclaims it when the process ends, whereas
// calling into the MIDI system while the process is being torn down can hang.
kbgm::MusicLibrary& Library() {
    static kbgm::MusicLibrary* const library = new kbgm::MusicLibrary(*new kbgm::StreamOutput());
    return *library;
}

// The library's state is shared by every thread of the caller.
class LibraryGuard {
  public:
    LibraryGuard() { EnterCriticalSection(&libraryLock); }
    ~LibraryGuard() { LeaveCriticalSection(&libraryLock); }
    LibraryGuard(const LibraryGuard&) = delete;
    LibraryGuard& operator=(const LibraryGuard&) = delete;
};

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        InitializeCriticalSection(&libraryLock);
    }
    return TRUE;
}

int32_t KBGMOpen(int32_t slots, int32_t device) {
    LibraryGuard guard;
    return Library().Open(slots, device);
}

int32_t KBGMLoadFile(int32_t* handle, const char* fileName) {
    LibraryGuard guard;
    return Library().LoadFile(handle, fileName);
}

int32_t KBGMPlay(int32_t handle, int32_t mode) {
    LibraryGuard guard;
    return Library().Play(handle, mode);
}

int32_t KBGMStop() {
    LibraryGuard guard;
    return Library().Stop();
}

int32_t KBGMFree(int32_t handle) {
    LibraryGuard guard;
    return Library().Free(handle);
}

int32_t KBGMClose() {
    LibraryGuard guard;
    return Library().Close();
}
