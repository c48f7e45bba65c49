// The clap (PlayClap of platform.h) and the six calls of the music library, on SDL's audio.
#include "sdl/audio/audio_sdl.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <fluidsynth.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kbgm32.h"
#include "music_library.h"
#include "music_output.h"
#include "platform.h"
#include "sample_feed.h"
#include "sdl/audio/logic/rate_doubler.h"

namespace {

constexpr int SAMPLE_RATE = 44100;
// The music's: half the work for the synthesizer, doubled for the device (rate_doubler.h).
constexpr int SYNTH_RATE = SAMPLE_RATE / 2;
constexpr int CHANNELS = 2;
constexpr uint64_t SYNTH_BLOCK = 64;  // FluidSynth's rendering block, in frames

SDL_AudioDeviceID audioDevice = 0;
std::vector<float> clap;  // interleaved stereo at the device's rate
size_t clapPosition = 0;  // read by the audio thread; SIZE_MAX when silent
fluid_settings_t* synthSettings = nullptr;
fluid_synth_t* synth = nullptr;
std::unique_ptr<kbgm::SampleFeed> musicFeed;  // what the synthesizer plays, null when silent
uint64_t framesRendered = 0;                  // frames synthesised so far, at SYNTH_RATE
RateDoubler doubler;
// Synthesised frames and their doubling, a chunk at a time; a doubled frame the device did not
// take waits in spareFrame for its next call.
std::array<float, CHANNELS * RATE_DOUBLER_CHUNK> synthesised;
std::array<float, 2 * CHANNELS * RATE_DOUBLER_CHUNK> doubled;
std::array<float, CHANNELS> spareFrame;
bool hasSpareFrame = false;
// The sound font is loaded after the first frame (OpenMusic): a piece asked for before then
// waits here and starts once the synthesizer is ready.
bool synthToOpen = false;
std::string soundFontFile;
const kbgm::MidiSong* waitingSong = nullptr;
bool waitingLoop = false;

void SendMessage(uint32_t message) {
    const int status = static_cast<int>(message & 0xF0);
    const int channel = static_cast<int>(message & 0x0F);
    const int first = static_cast<int>((message >> 8) & 0x7F);
    const int second = static_cast<int>((message >> 16) & 0x7F);
    switch (status) {
        case 0x80:
            fluid_synth_noteoff(synth, channel, first);
            break;
        case 0x90:
            fluid_synth_noteon(synth, channel, first, second);
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth, channel, first, second);
            break;
        case 0xB0:
            fluid_synth_cc(synth, channel, first, second);
            break;
        case 0xC0:
            fluid_synth_program_change(synth, channel, first);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth, channel, first);
            break;
        case 0xE0:
            fluid_synth_pitch_bend(synth, channel, first | (second << 7));
            break;
        default:
            break;
    }
}

// `frames` frames of music at SYNTH_RATE.
void Synthesise(float* out, int frames) {
    const uint64_t end = framesRendered + static_cast<uint64_t>(frames);
    uint64_t at = framesRendered;
    uint64_t frame = 0;
    uint32_t message = 0;
    // Each message goes to the synthesizer exactly when the audio reaches its frame.
    while (musicFeed && musicFeed->Next(end, frame, message)) {
        if (frame > at) {
            const int done = static_cast<int>(at - framesRendered);
            const int count = static_cast<int>(frame - at);
            fluid_synth_write_float(synth, count, out, done * CHANNELS, CHANNELS, out,
                                    done * CHANNELS + 1, CHANNELS);
            at = frame;
        }
        SendMessage(message);
    }
    const int done = static_cast<int>(at - framesRendered);
    fluid_synth_write_float(synth, frames - done, out, done * CHANNELS, CHANNELS, out,
                            done * CHANNELS + 1, CHANNELS);
    framesRendered = end;
}

// `frames` frames of music at the device's rate into `out`.
void RenderMusic(float* out, int frames) {
    if (synth == nullptr) {
        return;
    }
    int done = 0;
    if (hasSpareFrame && frames > 0) {
        std::copy(spareFrame.begin(), spareFrame.end(), out);
        hasSpareFrame = false;
        done = 1;
    }
    while (done < frames) {
        const int wanted = frames - done;
        const int count = std::min((wanted + 1) / 2, RATE_DOUBLER_CHUNK);
        Synthesise(synthesised.data(), count);
        DoubleRate(doubler, synthesised.data(), count, doubled.data());
        const int taken = std::min(2 * count, wanted);
        std::copy(doubled.begin(), doubled.begin() + CHANNELS * taken, out + CHANNELS * done);
        if (taken < 2 * count) {
            std::copy(doubled.begin() + CHANNELS * taken, doubled.begin() + CHANNELS * (taken + 1),
                      spareFrame.begin());
            hasSpareFrame = true;
        }
        done += taken;
    }
}

void SDLCALL FillAudio(void* /*user*/, Uint8* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    const int samples = bytes / static_cast<int>(sizeof(float));
    const int frames = samples / CHANNELS;
    for (int i = 0; i < samples; ++i) {
        out[i] = 0.0f;
    }
    RenderMusic(out, frames);
    for (int i = 0; i < samples && clapPosition < clap.size(); ++i) {
        out[i] += clap[clapPosition++];
    }
    for (int i = 0; i < samples; ++i) {
        out[i] = out[i] > 1.0f ? 1.0f : (out[i] < -1.0f ? -1.0f : out[i]);
    }
}

class AudioLock {
  public:
    AudioLock() {
        if (audioDevice != 0) {
            SDL_LockAudioDevice(audioDevice);
        }
    }
    ~AudioLock() {
        if (audioDevice != 0) {
            SDL_UnlockAudioDevice(audioDevice);
        }
    }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

// The music library's output: FluidSynth, fed from the song at sample-exact frames.
class SynthOutput : public kbgm::MusicOutput {
  public:
    bool Start(const kbgm::MidiSong& song, bool loop, int32_t /*device*/) override {
        if (audioDevice == 0) {
            return false;
        }
        if (synth == nullptr) {
            if (!synthToOpen) {
                return false;
            }
            waitingSong = &song;
            waitingLoop = loop;
            return true;
        }
        AudioLock lock;
        StartLocked(song, loop);
        return true;
    }
    // With the audio device locked.
    static void StartLocked(const kbgm::MidiSong& song, bool loop) {
        fluid_synth_system_reset(synth);
        // The synthesizer takes events at the start of its 64-frame blocks: a song that starts
        // on a block sounds the same however the stream was cut before it.
        const uint64_t start = (framesRendered + SYNTH_BLOCK - 1) / SYNTH_BLOCK * SYNTH_BLOCK;
        musicFeed = std::make_unique<kbgm::SampleFeed>(song, loop, SYNTH_RATE, start);
    }
    void Stop() override {
        AudioLock lock;
        waitingSong = nullptr;
        musicFeed.reset();
        if (synth != nullptr) {
            fluid_synth_all_sounds_off(synth, -1);
        }
    }
    void Close() override { Stop(); }
};

kbgm::MusicLibrary& Library() {
    static SynthOutput output;
    static kbgm::MusicLibrary library(output);
    return library;
}

void LoadClap(const std::string& file, const SDL_AudioSpec& deviceFormat) {
    SDL_AudioSpec clapFormat;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.c_str(), &clapFormat, &data, &length) == nullptr) {
        std::fprintf(stderr, "kerimo2: no clap: %s\n", SDL_GetError());
        return;
    }
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, clapFormat.format, clapFormat.channels, clapFormat.freq,
                          deviceFormat.format, deviceFormat.channels, deviceFormat.freq) >= 0) {
        std::vector<Uint8> buffer(static_cast<size_t>(length) *
                                  static_cast<size_t>(convert.len_mult));
        std::copy(data, data + length, buffer.begin());
        convert.buf = buffer.data();
        convert.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&convert) == 0) {
            const auto* samples = reinterpret_cast<const float*>(buffer.data());
            clap.assign(samples, samples + convert.len_cvt / static_cast<int>(sizeof(float)));
        }
    }
    SDL_FreeWAV(data);
}

// FluidSynth's own messages would be many lines; a failure is told in one line of ours.
void QuietLog(int /*level*/, const char* /*message*/, void* /*data*/) {}

// Whether `file` is a regular file, found out without waiting: a FIFO or a device named as the
// sound font would otherwise hold the game until something writes to it.
bool IsRegularFile(const std::string& file, std::string& problem) {
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    struct stat info;
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    if (!regular) {
        problem = "not a regular file";
    }
    return regular;
}

// Loads the sound font; the audio thread sees the synthesizer only once it is ready.
void OpenSynth(const std::string& soundFont) {
    const std::string file = soundFont.empty() ? DEFAULT_SOUND_FONT : soundFont;
    std::string problem;
    if (!IsRegularFile(file, problem)) {
        std::fprintf(stderr, "kerimo2: no music: cannot use the sound font %s: %s\n", file.c_str(),
                     problem.c_str());
        return;
    }
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
        fluid_set_log_function(level, QuietLog, nullptr);
    }
    fluid_settings_t* settings = new_fluid_settings();
    if (settings == nullptr) {
        return;
    }
    fluid_settings_setnum(settings, "synth.sample-rate", SYNTH_RATE);
    // The chorus's and the reverb's modulations run on from the synthesizer's creation, so a
    // piece would sound a little different at each start; without them every start is the same
    // (and the synthesis costs less).
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    // Only the samples of the instruments a piece selects are held, read when it selects them:
    // some 4 MiB less than the whole 5.7 MB sound font, the same sound to -70 dB.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_synth_t* made = new_fluid_synth(settings);
    if (made == nullptr || fluid_synth_sfload(made, file.c_str(), 1) == FLUID_FAILED) {
        std::fprintf(stderr, "kerimo2: no music: cannot load the sound font %s\n", file.c_str());
        if (made != nullptr) {
            delete_fluid_synth(made);
        }
        delete_fluid_settings(settings);
        return;
    }
    AudioLock lock;
    synthSettings = settings;
    synth = made;
}

// ALSA prints its own errors, eight lines when there is no sound card; SDL loads ALSA by itself,
// so its error printer is reached through the library SDL has loaded, if any. Nothing is loaded
// here that SDL did not load.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void QuietAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                    const char* /*format*/, ...) {}

// Silences ALSA's printing for its lifetime (null handler: ALSA's own printer again).
class QuietAlsa {
  public:
    QuietAlsa() {
        library_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
        if (library_ != nullptr) {
            setHandler_ =
                reinterpret_cast<SetAlsaErrorHandler>(dlsym(library_, "snd_lib_error_set_handler"));
        }
        if (setHandler_ != nullptr) {
            setHandler_(QuietAlsaError);
        }
    }
    ~QuietAlsa() {
        if (setHandler_ != nullptr) {
            setHandler_(nullptr);
        }
        if (library_ != nullptr) {
            dlclose(library_);
        }
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    void* library_ = nullptr;
    SetAlsaErrorHandler setHandler_ = nullptr;
};

constexpr const char* NO_SOUND_DEVICE = "kerimo2: no sound device: playing without sound\n";

}  // namespace

void OpenAudio(const AudioSettings& settings) {
    clapPosition = SIZE_MAX;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fputs(NO_SOUND_DEVICE, stderr);
        return;
    }
    SDL_AudioSpec wanted = {};
    wanted.freq = SAMPLE_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = CHANNELS;
    wanted.samples = 1024;
    wanted.callback = FillAudio;
    SDL_AudioSpec got;
    {
        const QuietAlsa quiet;
        audioDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    }
    if (audioDevice == 0) {
        std::fputs(NO_SOUND_DEVICE, stderr);
        return;
    }
    LoadClap(settings.clapFile, got);
    clapPosition = clap.size();
    synthToOpen = settings.music;
    soundFontFile = settings.soundFont;
    SDL_PauseAudioDevice(audioDevice, 0);
}

void OpenMusic() {
    if (!synthToOpen) {
        return;
    }
    synthToOpen = false;
    OpenSynth(soundFontFile);
    if (waitingSong != nullptr && synth != nullptr) {
        AudioLock lock;
        SynthOutput::StartLocked(*waitingSong, waitingLoop);
    }
    waitingSong = nullptr;
}

void CloseAudio() {
    synthToOpen = false;
    waitingSong = nullptr;
    if (audioDevice != 0) {
        SDL_CloseAudioDevice(audioDevice);
        audioDevice = 0;
    }
    musicFeed.reset();
    if (synth != nullptr) {
        delete_fluid_synth(synth);
        synth = nullptr;
    }
    if (synthSettings != nullptr) {
        delete_fluid_settings(synthSettings);
        synthSettings = nullptr;
    }
    clap.clear();
}

void PlayClap() {
    if (audioDevice == 0 || clap.empty()) {
        return;
    }
    // A clap still sounding starts anew.
    AudioLock lock;
    clapPosition = 0;
}

int32_t KBGMOpen(int32_t slots, int32_t device) {
    return Library().Open(slots, device);
}

int32_t KBGMLoadFile(int32_t* handle, const char* fileName) {
    return Library().LoadFile(handle, fileName);
}

int32_t KBGMPlay(int32_t handle, int32_t mode) {
    return Library().Play(handle, mode);
}

int32_t KBGMStop() {
    return Library().Stop();
}

int32_t KBGMFree(int32_t handle) {
    return Library().Free(handle);
}

int32_t KBGMClose() {
    return Library().Close();
}
