/*
 * Holds sound samples in memory and loads named sounds from disk once, handing out the same shared
 * clip afterwards. AudioLibrary::get turns a name into a file, lets probeSound judge its bytes and
 * caches the result, a silent placeholder included, so a failed lookup is not retried until
 * setRoot empties the cache. WAV samples land in the clip at once; for Ogg and MP3 just the format
 * and length are kept. An empty sample buffer reads as silence and is allocated at the first
 * write.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "platform/audio/AudioDecode.h"
#include "platform/core/AssetPath.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#ifndef PW_ASSETS_DIR
#define PW_ASSETS_DIR "assets"
#endif

namespace pw {

namespace fs = std::filesystem;

namespace {
// 256 MB of floats: far more than any sound the game ships or records.
constexpr size_t kMaxValues = size_t(64) << 20;
}

AudioClip::AudioClip(std::string name, int samples, int channels, int frequency)
    : name_(std::move(name)), samples_(samples), channels_(channels), frequency_(frequency) {}

AudioClipRef AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency) {
    if (lengthSamples <= 0 || channels < 1 || channels > 8 || frequency < 1 || frequency > 384000) {
        Log::warning("AudioClip.Create('" + name + "'): invalid length " + std::to_string(lengthSamples) + ", " +
                     std::to_string(channels) + " channels or rate " + std::to_string(frequency));
        return nullptr;
    }
    // Multiplied as size_t because an int could overflow: 400,000,000 frames of 8 channels are 3.2
    // billion values.
    if (size_t(lengthSamples) * size_t(channels) > kMaxValues) {
        Log::warning("AudioClip.Create('" + name + "'): " + std::to_string(lengthSamples) + " samples is too long");
        return nullptr;
    }
    return AudioClipRef(std::make_shared<AudioClip>(name, lengthSamples, channels, frequency));
}

// Gives the clip a full-size silent buffer before a write. For a clip whose samples were left in
// the file this ends that state: samplesInFile turns false, and whatever the write does not cover
// is silence.
void AudioClip::ensureData() {
    if (data_.empty()) data_.assign(size_t(samples_) * size_t(channels_), 0.0f);
    compressed_ = false;
}

bool AudioClip::GetData(std::vector<float>& data, int offsetSamples) const {
    return GetData(data.data(), data.size(), offsetSamples);
}

bool AudioClip::GetData(float* out, size_t count, int offsetSamples) const {
    if (offsetSamples < 0) {
        Log::warning("AudioClip.GetData('" + name_ + "'): negative offset " + std::to_string(offsetSamples));
        return false;
    }
    size_t total = size_t(samples_) * size_t(channels_);
    // Besides giving silence, this keeps the modulo below from dividing by zero.
    if (data_.empty() || total == 0) {
        std::fill(out, out + count, 0.0f);
        return true;
    }
    // Offsets count frames while the buffer counts values. With 4 frames of 2 channels, offset 5
    // wraps to frame 1 and starts at index 2; a read of 8 values then takes 2 to 7, 0 and 1.
    size_t at = (size_t(offsetSamples) % size_t(samples_)) * size_t(channels_);
    for (size_t i = 0; i < count; ++i) {
        out[i] = data_[at];
        if (++at == total) at = 0;
    }
    return true;
}

bool AudioClip::SetData(const std::vector<float>& data, int offsetSamples) {
    return SetData(data.data(), data.size(), offsetSamples);
}

bool AudioClip::SetData(const float* in, size_t count, int offsetSamples) {
    if (offsetSamples < 0) {
        Log::warning("AudioClip.SetData('" + name_ + "'): negative offset " + std::to_string(offsetSamples));
        return false;
    }
    size_t total = size_t(samples_) * size_t(channels_);
    if (count > total) {
        Log::warning("AudioClip.SetData('" + name_ + "'): " + std::to_string(count) + " values for a clip of " +
                     std::to_string(total) + "; the rest is dropped");
        count = total;
    }
    // An empty write leaves the version unchanged, and a clip without frames, whose count was cut
    // to 0, does not reach the modulo.
    if (count == 0) return true;
    ensureData();
    size_t at = (size_t(offsetSamples) % size_t(samples_)) * size_t(channels_);
    int bad = 0;
    for (size_t i = 0; i < count; ++i) {
        float v = in[i];
        if (!std::isfinite(v)) {
            v = 0.0f;
            ++bad;
        }
        data_[at] = v;
        if (++at == total) at = 0;
    }
    if (bad) Log::warning("AudioClip.SetData('" + name_ + "'): " + std::to_string(bad) + " values were not numbers");
    ++version_;
    return true;
}

// The index wraps, so a writer may keep counting past the end: with 4 values in the clip, index 5
// lands on 1.
void AudioClip::writeValue(size_t index, float v) {
    size_t total = size_t(samples_) * size_t(channels_);
    if (total == 0) return;
    ensureData();
    data_[index % total] = std::isfinite(v) ? v : 0.0f;
    ++version_;
}

// ---------------- library ----------------

namespace {

struct Library {
    std::string root;
    std::unordered_map<std::string, AudioClipRef> clips;  // by folder + name
};

Library& lib() {
    static Library* l = new Library();  // clips may be held by statics that outlive main
    return *l;
}

bool hasSoundExtension(const fs::path& p) {
    auto e = p.extension().string();
    for (auto& ch : e) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return e == ".wav" || e == ".ogg" || e == ".mp3";
}

}  // namespace

AudioClipRef AudioLibrary::placeholder(const std::string& name) {
    auto c = std::make_shared<AudioClip>(name, int(44100 * kPlaceholderSeconds), 1, 44100);
    c->placeholder_ = true;
    return AudioClipRef(std::move(c));
}

// A root that was set wins; otherwise the path is worked out anew on each call, so a change of the
// engine's assets root is picked up.
std::string AudioLibrary::root() {
    if (!lib().root.empty()) return lib().root;
    const std::string& assets = Engine::get().scenes().assetsRoot();
    return ((assets.empty() ? fs::path(PW_ASSETS_DIR) : fs::path(assets)) / "sounds").string();
}

void AudioLibrary::setRoot(const std::string& soundsDir) {
    lib().root = soundsDir;
    lib().clips.clear();
}

AudioClipRef AudioLibrary::get(const std::string& name) {
    if (name.empty()) return nullptr;
    const std::string dir = root();
    // The folder is part of the key because root() can change without setRoot, and a clip from the
    // old folder must not answer for the new one.
    const std::string key = dir + "\n" + name;
    auto& clips = lib().clips;
    if (auto it = clips.find(key); it != clips.end()) return it->second;

    auto remember = [&](AudioClipRef c) { return clips[key] = std::move(c); };
    fs::path rel(name);
    if (!isAssetName(name)) {
        Log::warning("sound '" + name + "': not a name inside the sounds folder; using silence");
        return remember(placeholder(name));
    }
    std::error_code ec;
    fs::path file;
    // A name that already ends in a sound extension is tried as it stands. If there is no such
    // file the extensions are still appended, so a.wav may find a.wav.ogg.
    if (hasSoundExtension(rel) && fs::is_regular_file(fs::path(dir) / rel, ec)) {
        file = fs::path(dir) / rel;
    } else {
        for (const char* ext : {".wav", ".ogg", ".mp3"}) {
            fs::path p = fs::path(dir) / (name + ext);
            if (fs::is_regular_file(p, ec)) {
                file = p;
                break;
            }
        }
    }
    if (file.empty()) {
        Log::warning("sound '" + name + "' not found in " + dir + "; using " + std::to_string(int(kPlaceholderSeconds)) +
                     " s of silence");
        return remember(placeholder(name));
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes;
    if (in) {
        in.seekg(0, std::ios::end);
        auto size = in.tellg();
        in.seekg(0);
        // A file that is empty, 512 MiB or larger, or cut short while reading leaves bytes empty,
        // and the probe then reports it as unusable.
        if (size > 0 && size_t(size) < (size_t(512) << 20)) {
            bytes.resize(size_t(size));
            in.read(reinterpret_cast<char*>(bytes.data()), size);
            if (!in) bytes.clear();
        }
    }
    audio::SoundFileInfo info = audio::probeSound(bytes.data(), bytes.size());
    if (!info.ok) {
        Log::warning("sound file " + file.string() + " is unusable (" + info.error + "); using silence");
        return remember(placeholder(name));
    }
    // The cast to int fits, because an ok probe has between 1 and INT32_MAX frames.
    auto c = std::make_shared<AudioClip>(name, int(info.frames), info.channels, info.frequency);
    c->file_ = file.string();
    if (info.decoded) c->data_ = std::move(info.pcm);
    else c->compressed_ = true;
    return remember(AudioClipRef(std::move(c)));
}

}  // namespace pw
