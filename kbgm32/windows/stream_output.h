// The music on the system's MIDI stream: our own buffers of timed messages, kept queued ahead by
// a feed thread that refills each buffer as the stream hands it back, so that the music loops
// without a gap. The stream is opened by the first Start and kept until Close, so that neither
// starting nor stopping has to open a device or wait for threads to end. Stopping hands the
// buffers back and silences every channel without waiting for the music (unlike the MCI
// sequencer, which can block until the next event is due).
#pragma once

#include <memory>

#include "music_output.h"
#include "stream_feed.h"
#include "windows_api.h"

// The multimedia declarations need the basic Windows types first.
#include <mmsystem.h>

namespace kbgm {

class StreamOutput final : public MusicOutput {
  public:
    StreamOutput();
    ~StreamOutput() override;
    StreamOutput(const StreamOutput&) = delete;
    StreamOutput& operator=(const StreamOutput&) = delete;

    bool Start(const MidiSong& song, bool loop, int32_t device) override;
    void Stop() override;
    void Close() override;

  private:
    // Enough buffers that one is always queued while another is refilled; each holds a few
    // seconds of typical music.
    static constexpr size_t BUFFER_COUNT = 4;
    static constexpr size_t BUFFER_EVENTS = 256;

    bool Open(int32_t device);
    // True when the stream holds none of our buffers, so that all can be filled anew.
    bool AllBuffersBack() const;
    static DWORD WINAPI FeedThread(LPVOID self);
    // Refills and queues again every buffer the stream has handed back, unless stopping.
    void RequeueDoneBuffers();
    bool Queue(size_t index);

    HMIDISTRM stream_ = nullptr;
    int32_t device_ = 0;
    bool playing_ = false;
    // Once the system has refused to open a MIDI stream, it is not asked again in this process:
    // some systems' MIDI layers keep a stale record of the failed stream and crash at the next try.
    bool openRefused_ = false;
    HANDLE bufferDone_;  // signalled by the stream whenever it hands a buffer back
    HANDLE quit_;        // tells the feed thread to end
    HANDLE feedThread_ = nullptr;
    // Held by the feed thread while it queues buffers and by Start and Stop while they change
    // what plays, so that no buffer is queued after the stream has been stopped.
    CRITICAL_SECTION lock_;
    bool stopping_ = true;
    std::unique_ptr<StreamFeed> feed_;
    MIDIHDR headers_[BUFFER_COUNT] = {};
    bool prepared_[BUFFER_COUNT] = {};
    bool queued_[BUFFER_COUNT] = {};
    StreamEvent buffers_[BUFFER_COUNT][BUFFER_EVENTS] = {};
};

}  // namespace kbgm
