#include "smf_reader.h"

#include <algorithm>

namespace kbgm {
namespace {

// Far more than any background music holds; a file beyond these limits is refused, not played.
constexpr size_t MAX_EVENTS = size_t{1} << 20;
constexpr uint64_t MAX_TICK = 0xFFFFFFFFu;
constexpr uint64_t MAX_LENGTH_US = uint64_t{3600} * 1000000u;

// Until the file sets a tempo, a quarter note lasts half a second.
constexpr uint32_t DEFAULT_TEMPO_US = 500000;

constexpr uint32_t ChunkId(const char (&name)[5]) {
    return uint32_t{static_cast<uint8_t>(name[0])} << 24 |
           uint32_t{static_cast<uint8_t>(name[1])} << 16 |
           uint32_t{static_cast<uint8_t>(name[2])} << 8 | uint32_t{static_cast<uint8_t>(name[3])};
}

// A cursor over a span of bytes that refuses to read past its end.
class ByteReader {
  public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t Left() const { return size_ - pos_; }
    const uint8_t* Here() const { return data_ + pos_; }

    bool Byte(uint8_t& out) {
        if (pos_ >= size_) {
            return false;
        }
        out = data_[pos_++];
        return true;
    }
    bool Skip(size_t count) {
        if (count > Left()) {
            return false;
        }
        pos_ += count;
        return true;
    }
    // Big-endian, as every number in the file.
    bool BigEndian(size_t bytes, uint32_t& out) {
        if (bytes > Left()) {
            return false;
        }
        out = 0;
        for (size_t i = 0; i < bytes; ++i) {
            out = out << 8 | data_[pos_++];
        }
        return true;
    }
    // A variable-length quantity: seven bits a byte, at most four bytes.
    bool Quantity(uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t byte = 0;
            if (!Byte(byte)) {
                return false;
            }
            out = out << 7 | (byte & 0x7Fu);
            if ((byte & 0x80u) == 0) {
                return true;
            }
        }
        return false;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// An event of one track, before the tracks are merged.
struct TrackEvent {
    uint64_t tick;
    uint32_t value;  // the message, or for a tempo the microseconds per quarter note
    bool isTempo;
};

// Reads one track chunk, appending its events to `events`; `endTick` is where it ends.
SmfStatus ReadTrack(ByteReader track, std::vector<TrackEvent>& events, uint64_t& endTick) {
    uint64_t tick = 0;
    uint8_t runningStatus = 0;  // 0: none in effect
    for (;;) {
        uint32_t delta = 0;
        uint8_t lead = 0;
        if (!track.Quantity(delta) || !track.Byte(lead)) {
            return SmfStatus::Damaged;  // the track stops before its end-of-track event
        }
        tick += delta;
        if (tick > MAX_TICK) {
            return SmfStatus::TooLarge;
        }
        // Running status: a message may leave out its status when it repeats the last one, and
        // then `lead` is already its first data byte.
        const bool running = (lead & 0x80u) == 0;
        if (running && runningStatus == 0) {
            return SmfStatus::Damaged;
        }
        const uint8_t status = running ? runningStatus : lead;

        if (status < 0xF0) {
            runningStatus = status;
            uint8_t first = lead;
            if (!running && !track.Byte(first)) {
                return SmfStatus::Damaged;
            }
            uint8_t second = 0;
            const uint8_t kind = status & 0xF0u;
            const bool twoDataBytes = kind != 0xC0 && kind != 0xD0;
            if ((twoDataBytes && !track.Byte(second)) || ((first | second) & 0x80u) != 0) {
                return SmfStatus::Damaged;
            }
            if (events.size() >= MAX_EVENTS) {
                return SmfStatus::TooLarge;
            }
            events.push_back(
                {tick, uint32_t{status} | uint32_t{first} << 8 | uint32_t{second} << 16, false});
        } else if (status == 0xF0 || status == 0xF7) {
            // System exclusive: not sent, only stepped over. It ends any running status.
            runningStatus = 0;
            uint32_t length = 0;
            if (!track.Quantity(length) || !track.Skip(length)) {
                return SmfStatus::Damaged;
            }
        } else if (status == 0xFF) {
            runningStatus = 0;
            uint8_t type = 0;
            uint32_t length = 0;
            if (!track.Byte(type) || !track.Quantity(length) || length > track.Left()) {
                return SmfStatus::Damaged;
            }
            if (type == 0x2F) {  // end of track; whatever follows in the chunk is not part of it
                endTick = tick;
                return SmfStatus::Ok;
            }
            if (type == 0x51) {
                uint32_t tempo = 0;
                if (length != 3 || !track.BigEndian(3, tempo) || tempo == 0) {
                    return SmfStatus::Damaged;
                }
                if (events.size() >= MAX_EVENTS) {
                    return SmfStatus::TooLarge;
                }
                events.push_back({tick, tempo, true});
            } else {
                track.Skip(length);  // texts, key, time signature...: nothing to play
            }
        } else {
            return SmfStatus::Damaged;  // real-time and system common bytes have no place here
        }
    }
}

// Turns ticks into microseconds: by the tempo map for a division in quarter notes, or by the
// fixed frame rate for a division in SMPTE frames.
class Clock {
  public:
    bool SetDivision(uint32_t division) {
        if ((division & 0x8000u) == 0) {
            ticksPerQuarter_ = division;
            return division != 0;
        }
        const auto framesCode = static_cast<int8_t>(division >> 8);
        const uint32_t ticksPerFrame = division & 0xFFu;
        if (ticksPerFrame == 0) {
            return false;
        }
        switch (framesCode) {
            case -24:
            case -25:
            case -30:
                framesUsNumerator_ = 1000000;
                framesUsDenominator_ = static_cast<uint64_t>(-framesCode) * ticksPerFrame;
                return true;
            case -29:  // 29.97 frames a second
                framesUsNumerator_ = uint64_t{1000000} * 1001;
                framesUsDenominator_ = uint64_t{30000} * ticksPerFrame;
                return true;
            default:
                return false;
        }
    }

    uint64_t TimeAt(uint64_t tick) const {
        if (ticksPerQuarter_ == 0) {
            return tick * framesUsNumerator_ / framesUsDenominator_;
        }
        return baseUs_ + (tick - baseTick_) * tempoUs_ / ticksPerQuarter_;
    }

    // A new tempo from `tick` on; frame-based files keep their fixed rate.
    void ChangeTempo(uint64_t tick, uint32_t tempoUs) {
        if (ticksPerQuarter_ == 0) {
            return;
        }
        baseUs_ = TimeAt(tick);
        baseTick_ = tick;
        tempoUs_ = tempoUs;
    }

  private:
    uint32_t ticksPerQuarter_ = 0;  // 0: the division counts SMPTE frames
    uint64_t framesUsNumerator_ = 0;
    uint64_t framesUsDenominator_ = 1;
    uint64_t baseTick_ = 0;
    uint64_t baseUs_ = 0;
    uint32_t tempoUs_ = DEFAULT_TEMPO_US;
};

SmfStatus ReadInto(const uint8_t* data, size_t size, MidiSong& song) {
    ByteReader file(data, data == nullptr ? 0 : size);
    uint32_t id = 0;
    if (!file.BigEndian(4, id) || id != ChunkId("MThd")) {
        return SmfStatus::NotMidiFile;
    }
    uint32_t headerLength = 0;
    uint32_t format = 0;
    uint32_t trackCount = 0;
    uint32_t division = 0;
    if (!file.BigEndian(4, headerLength) || headerLength < 6 || headerLength > file.Left() ||
        !file.BigEndian(2, format) || !file.BigEndian(2, trackCount) ||
        !file.BigEndian(2, division) || !file.Skip(headerLength - 6)) {
        return SmfStatus::Damaged;
    }
    if (format > 1) {
        return SmfStatus::UnsupportedFormat;
    }
    Clock clock;
    if (trackCount == 0 || (format == 0 && trackCount != 1) || !clock.SetDivision(division)) {
        return SmfStatus::Damaged;
    }

    std::vector<TrackEvent> events;
    uint64_t endTick = 0;
    for (uint32_t tracksRead = 0; tracksRead < trackCount;) {
        uint32_t chunkId = 0;
        uint32_t chunkLength = 0;
        if (!file.BigEndian(4, chunkId) || !file.BigEndian(4, chunkLength) ||
            chunkLength > file.Left()) {
            return SmfStatus::Damaged;
        }
        const ByteReader chunk(file.Here(), chunkLength);
        file.Skip(chunkLength);
        if (chunkId != ChunkId("MTrk")) {
            continue;  // chunks of unknown kinds are stepped over
        }
        uint64_t trackEnd = 0;
        const SmfStatus status = ReadTrack(chunk, events, trackEnd);
        if (status != SmfStatus::Ok) {
            return status;
        }
        endTick = std::max(endTick, trackEnd);
        ++tracksRead;
    }

    // One timeline: by tick, and at the same tick in the order of the tracks and of the file.
    std::stable_sort(events.begin(), events.end(),
                     [](const TrackEvent& a, const TrackEvent& b) { return a.tick < b.tick; });
    song.events.reserve(events.size());
    for (const TrackEvent& event : events) {
        if (event.isTempo) {
            clock.ChangeTempo(event.tick, event.value);
        } else {
            song.events.push_back({clock.TimeAt(event.tick), event.value});
        }
    }
    song.lengthUs = clock.TimeAt(endTick);
    return song.lengthUs > MAX_LENGTH_US ? SmfStatus::TooLarge : SmfStatus::Ok;
}

}  // namespace

SmfStatus ReadStandardMidiFile(const uint8_t* data, size_t size, MidiSong& song) {
    song = MidiSong{};
    const SmfStatus status = ReadInto(data, size, song);
    if (status != SmfStatus::Ok) {
        song = MidiSong{};
    }
    return status;
}

}  // namespace kbgm
