#pragma once
// Sound clips. A clip is a buffer of float samples (interleaved by channel) with its
// rate, or a sound file from assets/sounds/ whose length is known from its header.
//
// Game code holds clips through AudioClipRef, a shared reference: clips loaded by name
// stay in the library for the whole run, clips made at run time (recordings, copies)
// are freed when the last reference goes. Using an empty reference throws the engine's
// null-reference fault instead of crashing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Errors.h"

namespace pw {

class AudioClipRef;

class AudioClip {
public:
    // A clip of `lengthSamples` frames, silent until SetData. Null (with a warning) for a
    // non-positive length, 0 or more than 8 channels, or a rate outside 1..384000.
    static AudioClipRef Create(const std::string& name, int lengthSamples, int channels, int frequency);

    const std::string& name() const { return name_; }
    void setName(const std::string& n) { name_ = n; }
    int samples() const { return samples_; }  // frames per channel
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    float length() const { return float(lengthSeconds()); }
    double lengthSeconds() const { return frequency_ > 0 ? double(samples_) / frequency_ : 0.0; }
    // Stands in for a sound file that is missing or unreadable.
    bool isPlaceholder() const { return placeholder_; }
    // The file it came from, empty for clips made at run time.
    const std::string& file() const { return file_; }

    // Interleaved values from frame `offsetSamples` on; a read past the end wraps to the start.
    // False (with a warning) for a negative offset.
    bool GetData(std::vector<float>& data, int offsetSamples) const;
    bool GetData(float* data, size_t count, int offsetSamples) const;
    // Writes interleaved values from frame `offsetSamples` on, wrapping past the end. Values that
    // are not finite are written as 0; more values than the clip holds are cut, with a warning.
    bool SetData(const std::vector<float>& data, int offsetSamples);
    bool SetData(const float* data, size_t count, int offsetSamples);

    // ----- engine side -----
    // Changes whenever the samples change (playback caches key on it).
    uint64_t version() const { return version_; }
    // The samples, empty while the clip is silent or only its header was read.
    const std::vector<float>& rawData() const { return data_; }
    // Whether the samples are still in the file (a compressed sound whose header alone was read).
    bool samplesInFile() const { return compressed_; }
    // Writes one value at a flat index (the microphone fills its clip this way).
    void writeValue(size_t index, float v);

    AudioClip(std::string name, int samples, int channels, int frequency);

private:
    friend class AudioLibrary;
    void ensureData();
    std::string name_;
    int samples_ = 0, channels_ = 1, frequency_ = 44100;
    bool placeholder_ = false;
    bool compressed_ = false;
    std::string file_;
    std::vector<float> data_;
    uint64_t version_ = 1;
};

// A shared, checked reference to a clip.
class AudioClipRef {
public:
    AudioClipRef() = default;
    AudioClipRef(std::nullptr_t) {}
    explicit AudioClipRef(std::shared_ptr<AudioClip> p) : p_(std::move(p)) {}

    AudioClip* get() const { return p_.get(); }
    AudioClip* operator->() const { return checked(); }
    AudioClip& operator*() const { return *checked(); }
    AudioClip* checked() const {
        if (!p_) throw NullRef("null reference: the audio clip is not set");
        return p_.get();
    }
    explicit operator bool() const { return bool(p_); }
    bool operator==(std::nullptr_t) const { return !p_; }
    bool operator==(const AudioClipRef& o) const { return p_ == o.p_; }
    const std::shared_ptr<AudioClip>& shared() const { return p_; }

private:
    std::shared_ptr<AudioClip> p_;
};

// Clips by name from the sounds folder.
class AudioLibrary {
public:
    // Loads assets/sounds/NAME.wav, .ogg or .mp3 (the first that exists) once. A missing or
    // unreadable file gives a silent placeholder of 1 s and one warning. Null for "".
    static AudioClipRef get(const std::string& name);
    // The folder sounds are read from; forgets what was loaded.
    static void setRoot(const std::string& soundsDir);
    static std::string root();
    static constexpr double kPlaceholderSeconds = 1.0;

private:
    static AudioClipRef placeholder(const std::string& name);
};

}  // namespace pw
