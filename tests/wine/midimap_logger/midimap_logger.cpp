// A stand-in for Wine's MIDI mapper driver, for the tests only (never shipped). Placed beside a
// program as midimap.dll and loaded with WINEDLLOVERRIDES="midimap=n,b", it is the one MIDI
// output the program can reach, and it writes every message it is sent, with the time, to the
// file named by the environment variable KERIMO_MIDI_LOG (a Windows path, or a Unix path that
// Wine reaches through drive Z:). Without the variable it logs nothing.
//
// One line per message: milliseconds of QueryPerformanceCounter with three decimals, then
//   open | close | reset | short <status> <data1> <data2> (hex bytes as sent) | long <bytes>
// e.g. "81234.567 short 90 3c 64". A program that writes the same clock can line its own steps
// up with the music.
#include <cstddef>
#include <cstdio>
#include <cwchar>

#include "windows_api.h"

// The multimedia declarations need the basic Windows types first, and the driver declarations
// the multimedia ones.
#include <mmsystem.h>

#include <mmddk.h>

// Exported by winmm, but not declared in the SDK headers.
extern "C" BOOL WINAPI DriverCallback(DWORD_PTR callback, DWORD flags, HDRVR device, DWORD message,
                                      DWORD_PTR user, DWORD_PTR param1, DWORD_PTR param2);

namespace {

CRITICAL_SECTION logLock;
HANDLE logFile = INVALID_HANDLE_VALUE;
bool logOpened = false;

// Opens the log on first use; messages come from the program's threads and the stream's.
HANDLE LogFile() {
    if (logOpened) {
        return logFile;
    }
    logOpened = true;
    wchar_t name[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"KERIMO_MIDI_LOG", name + 2, MAX_PATH - 2);
    if (length == 0 || length >= MAX_PATH - 2) {
        return logFile;
    }
    wchar_t* path = name + 2;
    if (path[0] == L'/') {
        // A Unix path: Wine maps the root of the Unix file system to drive Z:.
        name[0] = L'Z';
        name[1] = L':';
        path = name;
        for (wchar_t* c = path; *c != 0; ++c) {
            *c = *c == L'/' ? L'\\' : *c;
        }
    }
    logFile = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return logFile;
}

void Log(const char* what) {
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    const double ms =
        static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
    char line[96];
    const int length = std::snprintf(line, sizeof line, "%.3f %s\n", ms, what);
    EnterCriticalSection(&logLock);
    const HANDLE file = LogFile();
    if (file != INVALID_HANDLE_VALUE && length > 0) {
        DWORD written = 0;
        WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
    }
    LeaveCriticalSection(&logLock);
}

// What an open client gave us: where to report, and how.
struct Client {
    DWORD_PTR callback;
    DWORD_PTR instance;
    HMIDI handle;
    DWORD callbackKind;
};

void Report(const Client& client, DWORD message, DWORD_PTR param) {
    DriverCallback(client.callback, client.callbackKind, reinterpret_cast<HDRVR>(client.handle),
                   message, client.instance, param, 0);
}

DWORD Open(DWORD_PTR* user, const MIDIOPENDESC* description, DWORD flags) {
    if (user == nullptr || description == nullptr) {
        return MMSYSERR_INVALPARAM;
    }
    auto* client = new Client{description->dwCallback, description->dwInstance, description->hMidi,
                              HIWORD(flags)};
    *user = reinterpret_cast<DWORD_PTR>(client);
    Log("open");
    Report(*client, MOM_OPEN, 0);
    return MMSYSERR_NOERROR;
}

DWORD Close(DWORD_PTR user) {
    auto* client = reinterpret_cast<Client*>(user);
    Log("close");
    if (client != nullptr) {
        Report(*client, MOM_CLOSE, 0);
        delete client;
    }
    return MMSYSERR_NOERROR;
}

// Wine's winmm hands a driver's "not supported" for preparing straight back to the program (it
// does not prepare the header itself), so the mapper marks headers as a real driver does.
DWORD Prepare(MIDIHDR* header, DWORD_PTR size) {
    if (header == nullptr || size < offsetof(MIDIHDR, dwOffset)) {
        return MMSYSERR_INVALPARAM;
    }
    header->dwFlags |= MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

DWORD Unprepare(MIDIHDR* header, DWORD_PTR size) {
    if (header == nullptr || size < offsetof(MIDIHDR, dwOffset)) {
        return MMSYSERR_INVALPARAM;
    }
    if ((header->dwFlags & MHDR_INQUEUE) != 0) {
        return MIDIERR_STILLPLAYING;
    }
    header->dwFlags &= ~static_cast<DWORD>(MHDR_PREPARED);
    return MMSYSERR_NOERROR;
}

DWORD LongData(DWORD_PTR user, MIDIHDR* header) {
    if (header == nullptr) {
        return MMSYSERR_INVALPARAM;
    }
    if ((header->dwFlags & MHDR_PREPARED) == 0) {
        return MIDIERR_UNPREPARED;
    }
    char what[32];
    std::snprintf(what, sizeof what, "long %lu",
                  static_cast<unsigned long>(header->dwBufferLength));
    Log(what);
    header->dwFlags = (header->dwFlags & ~static_cast<DWORD>(MHDR_INQUEUE)) | MHDR_DONE;
    if (user != 0) {
        Report(*reinterpret_cast<Client*>(user), MOM_DONE, reinterpret_cast<DWORD_PTR>(header));
    }
    return MMSYSERR_NOERROR;
}

DWORD Capabilities(MIDIOUTCAPSW* caps, DWORD_PTR size) {
    if (caps == nullptr) {
        return MMSYSERR_INVALPARAM;
    }
    MIDIOUTCAPSW mine = {};
    mine.wMid = 0xFFFF;
    mine.wPid = 0xFFFF;
    mine.vDriverVersion = 0x0100;
    std::wcsncpy(mine.szPname, L"Kerimo MIDI logger", MAXPNAMELEN - 1);
    mine.wTechnology = MOD_MAPPER;
    mine.wChannelMask = 0xFFFF;
    CopyMemory(caps, &mine, size < sizeof mine ? size : sizeof mine);
    return MMSYSERR_NOERROR;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        InitializeCriticalSection(&logLock);
    }
    return TRUE;
}

// The installable driver's entry: the mapper needs nothing but to say yes.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    DriverProc(DWORD_PTR driverId, HDRVR driver, UINT message, LPARAM param1, LPARAM param2) {
    switch (message) {
        case DRV_LOAD:
        case DRV_FREE:
        case DRV_OPEN:
        case DRV_CLOSE:
        case DRV_ENABLE:
        case DRV_DISABLE:
            return 1;
        case DRV_QUERYCONFIGURE:
            return 0;
        case DRV_CONFIGURE:
            return DRVCNF_OK;
        case DRV_INSTALL:
        case DRV_REMOVE:
            return DRVCNF_RESTART;
        default:
            return DefDriverProc(driverId, driver, message, param1, param2);
    }
}

// The MIDI output driver's entry.
extern "C" __declspec(dllexport) DWORD WINAPI
    modMessage(UINT /*device*/, UINT message, DWORD_PTR user, DWORD_PTR param1, DWORD_PTR param2) {
    switch (message) {
        case DRVM_INIT:
        case DRVM_EXIT:
        case DRVM_ENABLE:
        case DRVM_DISABLE:
            return MMSYSERR_NOERROR;
        case MODM_GETNUMDEVS:
            return 1;
        case MODM_GETDEVCAPS:
            return Capabilities(reinterpret_cast<MIDIOUTCAPSW*>(param1), param2);
        case MODM_OPEN:
            return Open(reinterpret_cast<DWORD_PTR*>(user),
                        reinterpret_cast<const MIDIOPENDESC*>(param1), static_cast<DWORD>(param2));
        case MODM_CLOSE:
            return Close(user);
        case MODM_DATA: {
            char what[32];
            std::snprintf(what, sizeof what, "short %02lx %02lx %02lx",
                          static_cast<unsigned long>(param1 & 0xFF),
                          static_cast<unsigned long>(param1 >> 8 & 0xFF),
                          static_cast<unsigned long>(param1 >> 16 & 0xFF));
            Log(what);
            return MMSYSERR_NOERROR;
        }
        case MODM_PREPARE:
            return Prepare(reinterpret_cast<MIDIHDR*>(param1), param2);
        case MODM_UNPREPARE:
            return Unprepare(reinterpret_cast<MIDIHDR*>(param1), param2);
        case MODM_LONGDATA:
            return LongData(user, reinterpret_cast<MIDIHDR*>(param1));
        case MODM_RESET:
            Log("reset");
            return MMSYSERR_NOERROR;
        default:
            return MMSYSERR_NOTSUPPORTED;
    }
}
