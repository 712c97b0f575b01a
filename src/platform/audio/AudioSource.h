#pragma once
// A sound player on an object. Its clock is logical: a clip plays for its length at the
// source's pitch, on the real clock (the time scale does not touch it), so isPlaying ends
// when the clip ends whether or not a sound device is open. Deactivating the object or
// disabling the source stops it; a source set to play on awake starts again on enable.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioField.h"
#include "platform/core/Component.h"

namespace pw {

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    // Scene data. Out-of-range values are clamped where they are used.
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed, 0..3 (0 holds the clip where it is)
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;              // plays on, silently
    bool ignoreListenerPause = false;

    const AudioClipRef& clip() const { return clip_; }
    // A different clip stops what the source was playing from the old one (one-shots go on).
    void setClip(const AudioClipRef& c);
    void setVolume(float v);
    void setPitch(float p);

    // From the start, or from `time` when that was set while stopped. A null clip plays silence.
    void Play();
    void PlayDelayed(float seconds);
    // Plays a clip over whatever the source plays, without touching `clip`; volumeScale 0..1.
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    // True while the clip (or a one-shot) plays or waits for its delay; false while paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Position in the clip, in seconds and in samples.
    float time() const;
    void setTime(float seconds);
    int timeSamples() const;
    void setTimeSamples(int samples);

    void OnEnable() override;
    void OnDisable() override;

    static void reflect(TypeBuilder<AudioSource>& t);

private:
    friend class AudioSystem;
    friend struct AudioSourceDevice;
    struct Voice {
        AudioClipRef clip;
        double time = 0;   // seconds into the clip
        double delay = 0;  // seconds before it starts
        float volumeScale = 1.0f;
        int backendId = -1;
        float backendPitch = 1.0f;
        float sentVolume = -1.0f;
        bool backendLoop = false;
    };
    bool canPlay(const char* what) const;
    void startMain(double at, double delay);
    void halt(bool record);
    float effectivePitch() const;
    float effectiveVolume() const;
    // Moves the clocks on by `dt` real seconds; false once nothing plays.
    bool advance(double dt, bool listenerPaused);
    bool hasVoices() const { return playing_ || !oneShots_.empty(); }

    AudioClipRef clip_;
    bool playing_ = false;  // the clip plays or waits for its delay
    bool paused_ = false;
    double seek_ = 0;       // where the next Play starts
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace pw
