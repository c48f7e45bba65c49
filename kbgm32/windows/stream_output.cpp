#include "stream_output.h"

#include <cstddef>

#include "kbgm32.h"

namespace kbgm {
namespace {

// The feed writes the system's own stream events.
static_assert(STREAM_SHORT_MESSAGE == uint32_t{MEVT_SHORTMSG} << 24, "short message type");
static_assert(STREAM_TEMPO == uint32_t{MEVT_TEMPO} << 24, "tempo type");
static_assert(STREAM_NOP == uint32_t{MEVT_NOP} << 24, "no-op type");
static_assert(sizeof(StreamEvent) == offsetof(MIDIEVENT, dwParms), "stream event layout");

constexpr DWORD CONTROL_CHANGE = 0xB0;
constexpr DWORD ALL_SOUND_OFF = 120;
constexpr DWORD ALL_NOTES_OFF = 123;
constexpr DWORD CHANNELS = 16;

// Waits no longer than this for the feed thread to end; it only ever waits for an event.
constexpr DWORD FEED_THREAD_END_MS = 1000;

}  // namespace

StreamOutput::StreamOutput()
    : bufferDone_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      quit_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    InitializeCriticalSection(&lock_);
    // The system loads its MIDI drivers on first use, which can take tens of milliseconds:
    // better here, when the library opens, than in the first Start, which must return at once.
    midiOutGetNumDevs();
}

StreamOutput::~StreamOutput() {
    Close();
    CloseHandle(bufferDone_);
    CloseHandle(quit_);
    DeleteCriticalSection(&lock_);
}

bool StreamOutput::Start(const MidiSong& song, bool loop, int32_t device) {
    Stop();
    if (stream_ != nullptr && (device != device_ || !AllBuffersBack())) {
        Close();  // start afresh on a new stream
    }
    if (stream_ == nullptr && !Open(device)) {
        return false;
    }
    // The stream's clock runs from here; the first buffer follows within a millisecond.
    if (midiStreamRestart(stream_) != MMSYSERR_NOERROR) {
        return false;
    }
    playing_ = true;
    EnterCriticalSection(&lock_);
    feed_ = std::make_unique<StreamFeed>(song, loop);
    bool queued = true;
    for (size_t i = 0; i < BUFFER_COUNT; ++i) {
        queued = (Queue(i) || feed_->Finished()) && queued;
    }
    stopping_ = false;
    LeaveCriticalSection(&lock_);
    if (!queued) {
        Stop();
    }
    return queued;
}

void StreamOutput::Stop() {
    if (!playing_) {
        return;
    }
    playing_ = false;
    EnterCriticalSection(&lock_);
    stopping_ = true;
    LeaveCriticalSection(&lock_);
    // The stream hands every buffer back at once; then nothing may sound on.
    midiStreamStop(stream_);
    const auto out = reinterpret_cast<HMIDIOUT>(stream_);
    for (DWORD channel = 0; channel < CHANNELS; ++channel) {
        midiOutShortMsg(out, CONTROL_CHANGE | channel | ALL_SOUND_OFF << 8);
        midiOutShortMsg(out, CONTROL_CHANGE | channel | ALL_NOTES_OFF << 8);
    }
}

void StreamOutput::Close() {
    Stop();
    if (stream_ == nullptr) {
        return;
    }
    if (feedThread_ != nullptr) {
        SetEvent(quit_);
        WaitForSingleObject(feedThread_, FEED_THREAD_END_MS);
        CloseHandle(feedThread_);
        feedThread_ = nullptr;
    }
    for (size_t i = 0; i < BUFFER_COUNT; ++i) {
        if (prepared_[i]) {
            midiOutUnprepareHeader(reinterpret_cast<HMIDIOUT>(stream_), &headers_[i],
                                   sizeof(MIDIHDR));
        }
        prepared_[i] = false;
        queued_[i] = false;
    }
    midiStreamClose(stream_);
    stream_ = nullptr;
    feed_.reset();
}

bool StreamOutput::Open(int32_t device) {
    UINT deviceId = device == KBGM_DEVICE_MAPPER ? MIDI_MAPPER : static_cast<UINT>(device);
    if (openRefused_ || bufferDone_ == nullptr || quit_ == nullptr) {
        return false;
    }
    ResetEvent(bufferDone_);
    ResetEvent(quit_);
    if (midiStreamOpen(&stream_, &deviceId, 1, reinterpret_cast<DWORD_PTR>(bufferDone_), 0,
                       CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        stream_ = nullptr;
        openRefused_ = true;
        return false;
    }
    device_ = device;
    stopping_ = true;
    MIDIPROPTIMEDIV division = {sizeof division, STREAM_TICKS_PER_QUARTER};
    bool ok = midiStreamProperty(stream_, reinterpret_cast<LPBYTE>(&division),
                                 MIDIPROP_SET | MIDIPROP_TIMEDIV) == MMSYSERR_NOERROR;
    // Every buffer is always filled whole, so its length never changes after it is prepared.
    for (size_t i = 0; ok && i < BUFFER_COUNT; ++i) {
        headers_[i] = MIDIHDR{};
        headers_[i].lpData = reinterpret_cast<LPSTR>(buffers_[i]);
        headers_[i].dwBufferLength = sizeof buffers_[i];
        headers_[i].dwBytesRecorded = sizeof buffers_[i];
        prepared_[i] = midiOutPrepareHeader(reinterpret_cast<HMIDIOUT>(stream_), &headers_[i],
                                            sizeof(MIDIHDR)) == MMSYSERR_NOERROR;
        ok = prepared_[i];
    }
    if (ok) {
        feedThread_ = CreateThread(nullptr, 0, FeedThread, this, 0, nullptr);
        ok = feedThread_ != nullptr;
    }
    if (!ok) {
        Close();
    }
    return ok;
}

bool StreamOutput::AllBuffersBack() const {
    for (const MIDIHDR& header : headers_) {
        if ((header.dwFlags & MHDR_INQUEUE) != 0) {
            return false;
        }
    }
    return true;
}

bool StreamOutput::Queue(size_t index) {
    queued_[index] = false;
    if (feed_->Finished()) {
        return false;
    }
    feed_->Fill(buffers_[index], BUFFER_EVENTS);
    MIDIHDR& header = headers_[index];
    // The stream marks the buffer done again when it has played it.
    header.dwFlags &= ~static_cast<DWORD>(MHDR_DONE);
    queued_[index] = midiStreamOut(stream_, &header, sizeof header) == MMSYSERR_NOERROR;
    return queued_[index];
}

void StreamOutput::RequeueDoneBuffers() {
    EnterCriticalSection(&lock_);
    if (!stopping_) {
        for (size_t i = 0; i < BUFFER_COUNT; ++i) {
            if (queued_[i] && (headers_[i].dwFlags & MHDR_DONE) != 0) {
                queued_[i] = false;
                Queue(i);
            }
        }
    }
    LeaveCriticalSection(&lock_);
}

DWORD WINAPI StreamOutput::FeedThread(LPVOID self) {
    auto* output = static_cast<StreamOutput*>(self);
    const HANDLE wakes[] = {output->quit_, output->bufferDone_};
    while (WaitForMultipleObjects(2, wakes, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        output->RequeueDoneBuffers();
    }
    return 0;
}

}  // namespace kbgm
