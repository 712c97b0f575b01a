// The sound device through SDL2_mixer. The library is loaded at run time, so a build
// (or a machine) without it still runs, silently. Every voice gets its own mixer channel
// and plays a buffer we prepared in the device's format, so clips made at run time and
// pitch work the same as sound files.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"

namespace pw::audio {

// Resamples by linear interpolation, with the pitch folded into the step, so a higher pitch reads
// the source faster and gives fewer frames. From 22050 to 44100 Hz at pitch 1 the step is 0.5 and
// 100 frames become 200; output frame 3 reads position 1.5, halfway between source frames 1 and 2.
// Unusable input gives an empty buffer, not null.
std::shared_ptr<std::vector<float>> convertSamples(const float* src, size_t frames, int srcCh, int srcRate, int dstCh,
                                                   int dstRate, float pitch) {
    auto out = std::make_shared<std::vector<float>>();
    // The test !(pitch > 0) turns down NaN as well, which pitch <= 0 would let through.
    if (!src || frames == 0 || srcCh < 1 || dstCh < 1 || srcRate < 1 || dstRate < 1 || !(pitch > 0)) return out;
    const double step = double(srcRate) * static_cast<double>(pitch) / dstRate;  // source frames per output frame
    const size_t n = size_t(double(frames) / step);
    out->resize(n * size_t(dstCh));
    float* o = out->data();
    for (size_t i = 0; i < n; ++i) {
        double pos = double(i) * step;
        size_t a = std::min(size_t(pos), frames - 1);
        // At the end b stays on the last frame, so the tail holds its value rather than reading
        // past the source.
        size_t b = std::min(a + 1, frames - 1);
        float f = float(pos - double(a));
        for (int c = 0; c < dstCh; ++c) {
            float va, vb;
            if (dstCh == 1 && srcCh > 1) {  // down-mix the first two channels
                va = 0.5f * (src[a * srcCh] + src[a * srcCh + 1]);
                vb = 0.5f * (src[b * srcCh] + src[b * srcCh + 1]);
            } else {
                // Output channels beyond the source's repeat its last one, so mono reaches both
                // sides of a stereo device.
                int sc = std::min(c, srcCh - 1);
                va = src[a * srcCh + sc];
                vb = src[b * srcCh + sc];
            }
            *o++ = va + (vb - va) * f;
        }
    }
    return out;
}

namespace {

struct MixApi {
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;

    // Linked at build time; the table keeps the backend's calls in one place.
    bool load(std::string&) {
        if (Init) return true;
        Init = &Mix_Init;
        Quit = &Mix_Quit;
        OpenAudioDevice = &Mix_OpenAudioDevice;
        CloseAudio = &Mix_CloseAudio;
        QuerySpec = &Mix_QuerySpec;
        AllocateChannels = &Mix_AllocateChannels;
        QuickLoad_RAW = &Mix_QuickLoad_RAW;
        LoadWAV_RW = &Mix_LoadWAV_RW;
        FreeChunk = &Mix_FreeChunk;
        PlayChannelTimed = &Mix_PlayChannelTimed;
        HaltChannel = &Mix_HaltChannel;
        Pause = &Mix_Pause;
        Resume = &Mix_Resume;
        Volume = &Mix_Volume;
        Playing = &Mix_Playing;
        return true;
    }
};

MixApi& api() {
    static MixApi a;
    return a;
}

using Buffer = std::shared_ptr<std::vector<float>>;

class MixerBackend final : public Backend {
public:
    // The slot count must match the 32 channels that openMixer allocates, since a slot's index is
    // its mixer channel.
    MixerBackend(int freq, int channels) : freq_(freq), ch_(channels) {
        slots_.resize(size_t(kInitialChannels));
    }
    ~MixerBackend() override {
        MixApi& m = api();
        // Channel -1 halts them all. The chunks go next and the mixer last, so nothing reads a
        // buffer while it is freed.
        m.HaltChannel(-1);
        for (auto& s : slots_) release(s);
        m.CloseAudio();
        m.Quit();
    }

    int frequency() const override { return freq_; }
    int channels() const override { return ch_; }

    int start(const VoiceStart& v) override {
        AudioClip* clip = v.clip.get();
        if (!clip || clip->isPlaceholder()) return -1;
        // Keeps the division below and convertSamples away from 0. At 0.01 the buffer is already
        // 100 times as long as at 1.
        float pitch = std::clamp(v.pitch, 0.01f, 3.0f);
        Buffer buf = deviceBuffer(v.clip, pitch);
        if (!buf || buf->empty()) return -1;
        size_t frames = buf->size() / size_t(ch_);
        // The offset is in clip seconds, but the buffer is already resampled for the pitch: 2 s at
        // pitch 2 on a 44100 Hz device is frame 44100.
        size_t off = size_t(std::max(0.0, v.offset) * freq_ / static_cast<double>(pitch));
        if (off >= frames) off = v.loop ? off % frames : frames;
        if (off >= frames) return -1;
        if (v.loop && off > 0) {  // loop from the start of the clip after the first pass
            // The mixer repeats a chunk from the chunk's own start, so the clip is rotated in a
            // copy: with 10 frames and offset 3 it holds 3 to 9, then 0 to 2. The cached buffer
            // stays untouched for other voices.
            auto rotated = std::make_shared<std::vector<float>>(buf->begin() + long(off * ch_), buf->end());
            rotated->insert(rotated->end(), buf->begin(), buf->begin() + long(off * ch_));
            buf = rotated;
            off = 0;
        }
        int c = freeChannel();
        if (c < 0) return -1;
        MixApi& m = api();
        // Taken after freeChannel, which may grow slots_ and move its elements.
        Slot& s = slots_[size_t(c)];
        // 23 bits of generation times 256, plus a channel of at most 255, just fit a positive int,
        // so an id cannot be mistaken for the -1 of a failed start.
        s.generation = (s.generation + 1) & 0x7FFFFF;
        // The chunk only points into the samples, so the slot holds the buffer even if the cache
        // drops it.
        s.buf = buf;
        Uint32 bytes = Uint32((frames - off) * size_t(ch_) * sizeof(float));
        s.chunk = m.QuickLoad_RAW(reinterpret_cast<Uint8*>(buf->data() + off * size_t(ch_)), bytes);
        if (!s.chunk) {
            release(s);
            return -1;
        }
        m.Volume(c, volumeOf(v.volume));
        if (m.PlayChannelTimed(c, s.chunk, v.loop ? -1 : 0, -1) < 0) {
            release(s);
            return -1;
        }
        return s.generation * kMaxChannels + c;
    }

    void stop(int id) override {
        int c = channelOf(id);
        if (c < 0) return;
        api().HaltChannel(c);  // returns once the mixer no longer reads the buffer
        release(slots_[size_t(c)]);
    }
    void setPaused(int id, bool paused) override {
        int c = channelOf(id);
        if (c < 0) return;
        if (paused) api().Pause(c);
        else api().Resume(c);
    }
    void setVolume(int id, float volume) override {
        if (int c = channelOf(id); c >= 0) api().Volume(c, volumeOf(volume));
    }
    int activeVoices() const override {
        int n = 0;
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].chunk && api().Playing(int(i))) ++n;
        return n;
    }

private:
    static constexpr int kInitialChannels = 32;
    static constexpr int kMaxChannels = 256;
    struct Slot {
        Buffer buf;
        Mix_Chunk* chunk = nullptr;
        int generation = 0;  // a voice id names its channel and the play on it
    };
    struct Cached {
        std::weak_ptr<AudioClip> clip;
        uint64_t version = 0;
        Buffer buf;
    };

    // The channel of a voice that still owns it; -1 once the channel went to another voice.
    int channelOf(int id) const {
        // Id 773 is channel 5 at generation 3, as 3 * 256 + 5. Once another play takes the channel
        // its generation is 4 and the old id is turned down, so a late stop or volume change
        // cannot hit the new voice.
        if (id < 0) return -1;
        size_t c = size_t(id % kMaxChannels);
        if (c >= slots_.size() || !slots_[c].chunk || slots_[c].generation != id / kMaxChannels) return -1;
        return int(c);
    }
    static int volumeOf(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

    void release(Slot& s) {
        // Freed before the buffer it points into.
        if (s.chunk) api().FreeChunk(s.chunk);  // a quick-loaded chunk does not own its samples
        s.chunk = nullptr;
        s.buf.reset();
    }

    int freeChannel() {
        MixApi& m = api();
        for (size_t i = 0; i < slots_.size(); ++i) {
            Slot& s = slots_[i];
            if (!s.chunk) return int(i);
            // A finished voice keeps its slot until a new one needs it. Mix_Playing counts a
            // paused channel as playing, so a held voice does not lose its channel here.
            if (!m.Playing(int(i))) {  // finished on its own
                m.HaltChannel(int(i));
                release(s);
                return int(i);
            }
        }
        // Channels double from 32 up to 256, the most the id arithmetic can tell apart. The old
        // count is the index of the first new channel.
        if (slots_.size() >= size_t(kMaxChannels)) return -1;
        size_t old = slots_.size();
        int n = m.AllocateChannels(int(old * 2));
        if (n <= int(old)) return -1;
        slots_.resize(size_t(n));
        return int(old);
    }

    // The clip's samples in the device's format at this pitch, prepared once per clip version.
    Buffer deviceBuffer(const AudioClipRef& ref, float pitch) {
        AudioClip* clip = ref.get();
        // Entries of dead clips go first: the key is an address, which a new clip may get again.
        for (auto it = cache_.begin(); it != cache_.end();)
            it = it->second.clip.expired() ? cache_.erase(it) : std::next(it);
        // Pitch is keyed in thousandths, so 1.2501 and 1.25 share a buffer.
        auto key = std::make_pair(static_cast<const void*>(clip), int(std::lround(pitch * 1000)));
        auto it = cache_.find(key);
        // A clip whose version has moved on is converted anew and replaces its entry.
        if (it != cache_.end() && it->second.version == clip->version() && !it->second.clip.expired())
            return it->second.buf;
        Buffer out;
        if (clip->samplesInFile()) {
            Buffer decoded = decodeFile(clip->file());
            if (!decoded) return nullptr;
            // Files are decoded at the device's rate and channel count already, so only the pitch
            // is left to apply, and at 1 the decoded buffer itself is shared.
            out = pitch == 1.0f ? decoded
                                : convertSamples(decoded->data(), decoded->size() / size_t(ch_), ch_, freq_, ch_, freq_, pitch);
        } else {
            const auto& d = clip->rawData();
            if (d.empty()) return nullptr;  // silent
            out = convertSamples(d.data(), d.size() / size_t(clip->channels()), clip->channels(), clip->frequency(), ch_,
                                 freq_, pitch);
        }
        cache_[key] = {ref.shared(), clip->version(), out};
        return out;
    }

    Buffer decodeFile(const std::string& path) {
        // Failures are stored too, as null, so a file that cannot be decoded is tried and warned
        // about once.
        if (auto it = files_.find(path); it != files_.end()) return it->second;
        MixApi& m = api();
        Buffer out;
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        Mix_Chunk* c = rw ? m.LoadWAV_RW(rw, 1) : nullptr;
        if (!c) {
            Log::warning("cannot decode " + path + " for playback: " + SDL_GetError());
        } else {
            // The mixer decodes to the format of the open device, which openMixer checked to be
            // float, so the bytes copy straight over.
            out = std::make_shared<std::vector<float>>(c->alen / sizeof(float));
            std::memcpy(out->data(), c->abuf, out->size() * sizeof(float));
            m.FreeChunk(c);
        }
        files_[path] = out;
        return out;
    }

    int freq_, ch_;
    std::vector<Slot> slots_;
    std::map<std::pair<const void*, int>, Cached> cache_;
    std::map<std::string, Buffer> files_;
};

}  // namespace

std::unique_ptr<Backend> openMixer(int frequency, int channels, std::string& error) {
    MixApi& m = api();
    if (!m.load(error)) return nullptr;
    m.Init(MIX_INIT_OGG | MIX_INIT_MP3);  // codecs that fail to load only matter for those files
    // No format changes allowed: SDL converts for the device, our buffers stay float.
    if (m.OpenAudioDevice(frequency, AUDIO_F32SYS, channels, 1024, nullptr, 0) != 0) {
        error = std::string("cannot open the sound device: ") + SDL_GetError();
        m.Quit();
        return nullptr;
    }
    int f = 0, ch = 0;
    Uint16 fmt = 0;
    if (!m.QuerySpec(&f, &fmt, &ch) || fmt != AUDIO_F32SYS || ch < 1) {
        error = "the sound device did not take float samples";
        m.CloseAudio();
        m.Quit();
        return nullptr;
    }
    m.AllocateChannels(32);
    // Takes the rate and channel count the mixer reports, not those asked for, since buffers are
    // built to match them.
    return std::make_unique<MixerBackend>(f, ch);
}

}  // namespace pw::audio
