#pragma once
// The audio side of the engine: advances every playing source once a frame on the real
// clock, sends what plays to the sound device when one is open (window mode, SDL2_mixer,
// one mixer channel per voice), and records every play, stop and one-shot for the state
// dump. Without a device (headless runs, tests) only the record and the clocks exist.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Object.h"

namespace pw {

class AudioSource;
namespace audio {
class Backend;
}

struct AudioEvent {
    int frame = 0;
    double time = 0;      // game time
    double realtime = 0;  // the clock sounds play on
    std::string kind;     // play, playDelayed, oneShot, stop, pause, unpause, end
    std::string object;
    uint64_t objectId = 0;
    std::string clip;     // empty for none
    float volume = 0;
    bool loop = false;
    float delay = 0;
};

class AudioSystem {
public:
    static AudioSystem& get();

    // Window mode: opens the default sound device. False, with a warning, when there is none
    // or SDL2_mixer cannot be loaded; sounds are then only recorded.
    bool openDevice(int frequency = 44100, int channels = 2);
    void closeDevice();
    bool deviceOpen() const { return backend_ != nullptr; }
    // Voices the device is playing right now (0 without a device).
    int deviceVoices() const;

    // What was played, in order, as JSON for the state dump.
    nlohmann::json record() const;
    const std::vector<AudioEvent>& events() const { return events_; }
    void clearRecord() { events_.clear(); dropped_ = 0; }

    // ----- engine side -----
    void tick();   // once a frame, before anything else runs
    void reset();  // engine reset: nothing plays, nothing recorded
    void note(const AudioSource* s, const char* kind, const AudioClipRef& clip, float volume, bool loop = false,
              float delay = 0);
    void track(AudioSource* s);
    void forget(AudioSource* s);
    audio::Backend* backend() const { return backend_.get(); }

private:
    AudioSystem();
    ~AudioSystem();
    std::unique_ptr<audio::Backend> backend_;
    std::vector<Handle<AudioSource>> active_;
    std::vector<AudioEvent> events_;
    size_t dropped_ = 0;
    double lastRealtime_ = 0;
    bool lastListenerPause_ = false;
    bool sdlAudioInit_ = false;
};

}  // namespace pw
