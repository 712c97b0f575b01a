#pragma once
// Engine-internal: the sound device behind the audio system.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace pw::audio {

struct VoiceStart {
    AudioClipRef clip;
    double offset = 0;  // seconds into the clip
    bool loop = false;
    float pitch = 1.0f;
    float volume = 1.0f;  // final gain 0..1
};

class Backend {
public:
    virtual ~Backend() = default;
    // A voice id, or -1 when nothing audible plays (a silent clip, no free channel).
    virtual int start(const VoiceStart& v) = 0;
    virtual void stop(int id) = 0;
    virtual void setPaused(int id, bool paused) = 0;
    virtual void setVolume(int id, float volume) = 0;
    virtual int activeVoices() const = 0;
    virtual int frequency() const = 0;
    virtual int channels() const = 0;
};

// SDL2_mixer on the default device; null with the reason when it cannot be opened.
std::unique_ptr<Backend> openMixer(int frequency, int channels, std::string& error);

// Resamples interleaved floats to another rate and channel count, `pitch` times faster.
std::shared_ptr<std::vector<float>> convertSamples(const float* src, size_t frames, int srcChannels, int srcRate,
                                                   int dstChannels, int dstRate, float pitch);

}  // namespace pw::audio
