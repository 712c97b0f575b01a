/*
 * Plays one main clip and overlapping one-shots, keeping its own clock for each voice so that
 * position and end do not depend on a sound device. Play and its variants set up a voice, start it
 * on the backend if one is open, and register the source with AudioSystem; advance() then moves
 * the clocks, loops or ends voices and passes changed settings to the device. A backendId below 0
 * marks a voice without a device channel, which still runs its time. paused_ holds the main voice
 * and the one-shots together, and seek_ keeps the start position while the main voice is not
 * playing.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace pw {

PW_REGISTER(AudioSource) { AudioSource::reflect(t); }

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip_)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .state("isPlaying", [](const AudioSource& a) { return a.isPlaying(); })
        .state("time", [](const AudioSource& a) { return a.time(); })
        .method("Play", &AudioSource::Play)
        .method("PlayDelayed", &AudioSource::PlayDelayed)
        .method("Stop", &AudioSource::Stop)
        .method("Pause", &AudioSource::Pause)
        .method("UnPause", &AudioSource::UnPause);
}

namespace {
// An end this close counts as reached, so 50 frames of 0.02 s finish a 1 s clip.
constexpr double kEps = 1e-9;

float listenerGain() {
    float v = AudioListener::volume;
    return std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 1.0f);
}
bool listenerHolds(const AudioSource& s) { return AudioListener::pause && !s.ignoreListenerPause; }
}  // namespace

AudioSource::AudioSource() = default;

// Ends the device voices without noting a stop. AudioSystem was given a raw pointer by track(), so
// forget() has to run before the object is gone.
AudioSource::~AudioSource() {
    halt(false);
    AudioSystem::get().forget(this);
}

bool AudioSource::canPlay(const char* what) const {
    if (gameObject() && isActiveAndEnabled()) return true;
    Log::warning(describe() + ": cannot " + what + " a disabled audio source");
    return false;
}

// Clamped on reading because the registered field can be set without passing setPitch. At 0 the
// clock stands still, so a voice neither advances nor ends.
float AudioSource::effectivePitch() const {
    if (std::isnan(pitch)) return 1.0f;
    return std::clamp(pitch, 0.0f, 3.0f);
}

float AudioSource::effectiveVolume() const {
    if (mute || std::isnan(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

// Swapping the clip ends the main voice, which was started from the old one; one-shots hold their
// own clips and go on. The stop is noted before clip_ changes so that it names the old clip. seek_
// is left alone, and startMain clamps it to the new clip's length.
void AudioSource::setClip(const AudioClipRef& c) {
    if (c == clip_) return;
    if (playing_) {
        AudioSystem::get().note(this, "stop", clip_, effectiveVolume());
        if (auto* be = AudioSystem::get().backend(); be && main_.backendId >= 0) be->stop(main_.backendId);
        playing_ = false;
        main_ = {};
    }
    clip_ = c;
}

void AudioSource::setVolume(float v) {
    if (std::isnan(v)) {
        Log::warning(describe() + ": volume is not a number; kept " + std::to_string(volume));
        return;
    }
    volume = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::setPitch(float p) {
    if (std::isnan(p)) {
        Log::warning(describe() + ": pitch is not a number; kept " + std::to_string(pitch));
        return;
    }
    pitch = std::clamp(p, 0.0f, 3.0f);
}

// ---------------- playing ----------------

// Starts (or restarts) a voice on the sound device, when one is open.
struct AudioSourceDevice {
    // Starts at the voice's current clock position, so the same call serves a first start, a seek
    // and a change of pitch or loop mode. The values sent are remembered for advance() to compare.
    // A voice started during a pause is paused at once, or it would sound while its clock stands
    // still.
    static void start(const AudioSource& s, AudioSource::Voice& v, bool loop, float pitch, float gain) {
        audio::Backend* be = AudioSystem::get().backend();
        if (!be) return;
        if (v.backendId >= 0) be->stop(v.backendId);
        v.backendId = be->start({v.clip, v.time, loop, pitch, gain});
        v.backendPitch = pitch;
        v.sentVolume = gain;
        v.backendLoop = loop;
        if (v.backendId >= 0 && (listenerHolds(s) || s.paused_)) be->setPaused(v.backendId, true);
    }
};

void AudioSource::startMain(double at, double delay) {
    audio::Backend* be = AudioSystem::get().backend();
    if (be && main_.backendId >= 0) be->stop(main_.backendId);
    main_ = {};
    seek_ = 0;
    // Playing also ends a pause, so one-shots held by it resume unless the listener holds them.
    // paused_ must be false before the new voice starts, or that voice would start paused.
    if (paused_) {
        paused_ = false;
        for (auto& v : oneShots_)
            if (be && v.backendId >= 0 && !listenerHolds(*this)) be->setPaused(v.backendId, false);
    }
    AudioSystem::get().note(this, delay > 0 ? "playDelayed" : "play", clip_, effectiveVolume(), loop, float(delay));
    if (!clip_) {  // plays silence: nothing to wait for
        playing_ = false;
        return;
    }
    playing_ = true;
    main_.clip = clip_;
    main_.time = std::clamp(at, 0.0, clip_->lengthSeconds());
    main_.delay = delay;
    // With a delay pending the device is left alone; advance() starts the voice when the delay
    // runs out.
    if (delay <= 0)
        AudioSourceDevice::start(*this, main_, loop, effectivePitch(), effectiveVolume() * listenerGain());
    AudioSystem::get().track(this);
}

void AudioSource::Play() {
    if (!canPlay("play")) return;
    // A main voice that is already playing, even a paused one, starts over from 0; otherwise the
    // position stored by setTime is used.
    startMain(playing_ ? 0.0 : seek_, 0.0);
}

void AudioSource::PlayDelayed(float seconds) {
    if (!canPlay("play")) return;
    if (std::isnan(seconds)) {
        Log::warning(describe() + ": PlayDelayed with a delay that is not a number; playing now");
        seconds = 0;
    }
    startMain(playing_ ? 0.0 : seek_, std::max(0.0f, seconds));
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
    if (!canPlay("play")) return;
    if (!c) {
        Log::warning(describe() + ": PlayOneShot without a clip");
        return;
    }
    if (std::isnan(volumeScale)) {
        Log::warning(describe() + ": PlayOneShot volume is not a number; using 1");
        volumeScale = 1.0f;
    }
    Voice v;
    v.clip = c;
    v.volumeScale = std::clamp(volumeScale, 0.0f, 1.0f);
    AudioSystem::get().note(this, "oneShot", c, effectiveVolume() * v.volumeScale);
    // The gains multiply: source volume 0.5, scale 0.5 and listener 0.8 give 0.2.
    AudioSourceDevice::start(*this, v, false, effectivePitch(), effectiveVolume() * v.volumeScale * listenerGain());
    oneShots_.push_back(std::move(v));
    AudioSystem::get().track(this);
}

void AudioSource::halt(bool record) {
    // Noted first because it reads the voices that are cleared below; hasVoices() keeps front()
    // from being called on an empty list.
    if (record && hasVoices()) AudioSystem::get().note(this, "stop", playing_ ? main_.clip : oneShots_.front().clip,
                                                       effectiveVolume());
    if (audio::Backend* be = AudioSystem::get().backend()) {
        if (main_.backendId >= 0) be->stop(main_.backendId);
        for (auto& v : oneShots_)
            if (v.backendId >= 0) be->stop(v.backendId);
    }
    playing_ = false;
    paused_ = false;
    seek_ = 0;
    main_ = {};
    oneShots_.clear();
}

void AudioSource::Stop() { halt(true); }

void AudioSource::Pause() {
    if (!hasVoices() || paused_) return;
    paused_ = true;
    if (audio::Backend* be = AudioSystem::get().backend()) {
        if (main_.backendId >= 0) be->setPaused(main_.backendId, true);
        for (auto& v : oneShots_)
            if (v.backendId >= 0) be->setPaused(v.backendId, true);
    }
    AudioSystem::get().note(this, "pause", main_.clip, effectiveVolume());
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // While the listener pause still holds the source, its device voices stay paused although
    // paused_ is now false.
    if (audio::Backend* be = AudioSystem::get().backend(); be && !listenerHolds(*this)) {
        if (main_.backendId >= 0) be->setPaused(main_.backendId, false);
        for (auto& v : oneShots_)
            if (v.backendId >= 0) be->setPaused(v.backendId, false);
    }
    AudioSystem::get().note(this, "unpause", main_.clip, effectiveVolume());
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

float AudioSource::time() const { return float(playing_ ? main_.time : seek_); }

void AudioSource::setTime(float seconds) {
    if (std::isnan(seconds)) {
        Log::warning(describe() + ": time is not a number; ignored");
        return;
    }
    double len = clip_ ? clip_->lengthSeconds() : 0.0;
    double t = std::clamp(double(seconds), 0.0, len);
    if (!playing_) {
        seek_ = t;
        return;
    }
    main_.time = t;
    // The device voice is restarted to jump to the new position. During a delay just the clock is
    // set, and the later start in advance() picks it up.
    if (main_.delay <= 0 && AudioSystem::get().backend())
        AudioSourceDevice::start(*this, main_, loop, effectivePitch(), effectiveVolume() * listenerGain());
}

int AudioSource::timeSamples() const {
    if (!clip_) return 0;
    double t = playing_ ? main_.time : seek_;
    // kEps keeps a product just under a whole number, such as 28.999999999999996, from being cut
    // to 28; the minimum caps the result at the clip's length.
    return std::min(int(t * clip_->frequency() + kEps), clip_->samples());
}

void AudioSource::setTimeSamples(int samples) {
    if (!clip_) return;
    if (samples < 0) {
        Log::warning(describe() + ": negative timeSamples ignored");
        return;
    }
    setTime(float(double(samples) / clip_->frequency()));
}

// ---------------- clock ----------------

bool AudioSource::advance(double dt, bool listenerPaused) {
    if ((listenerPaused && !ignoreListenerPause) || paused_) return hasVoices();
    audio::Backend* be = AudioSystem::get().backend();
    const float p = effectivePitch();
    const float gain = effectiveVolume() * listenerGain();
    if (playing_) {
        bool started = true;
        if (main_.delay > 0) {
            main_.delay -= dt;
            if (main_.delay > kEps) {
                started = false;
            } else {
                // The part of dt beyond the delay already belongs to the clip. With 0.01 s of
                // delay left, dt 0.02 and pitch 2, over is 0.01 and the clock moves on by 0.02.
                // The delay itself is not scaled by pitch.
                double over = -main_.delay;
                main_.delay = 0;
                AudioSourceDevice::start(*this, main_, loop, p, gain);
                main_.time += std::max(0.0, over) * static_cast<double>(p);
            }
        } else {
            main_.time += dt * static_cast<double>(p);
        }
        if (started) {
            double len = main_.clip ? main_.clip->lengthSeconds() : 0.0;
            if (main_.time >= len - kEps) {
                if (loop && len > 0) {
                    // Keeps the overshoot: 1.01 s in a 1 s clip becomes 0.01. A time just short of
                    // the end, let in by kEps, is unchanged by fmod, so it is set to 0 or the same
                    // end would count twice.
                    main_.time = std::fmod(main_.time, len);
                    if (len - main_.time < kEps) main_.time = 0;
                } else {
                    AudioSystem::get().note(this, "end", main_.clip, effectiveVolume());
                    if (be && main_.backendId >= 0) be->stop(main_.backendId);
                    playing_ = false;
                    main_ = {};
                }
            }
            if (playing_ && be && main_.backendId >= 0) {
                // The device plays a buffer made for one pitch and one loop mode.
                if (std::abs(main_.backendPitch - p) > 1e-4f || main_.backendLoop != loop)
                    AudioSourceDevice::start(*this, main_, loop, p, gain);
                else if (main_.sentVolume != gain) {
                    be->setVolume(main_.backendId, gain);
                    main_.sentVolume = gain;
                }
            }
        }
    }
    for (size_t i = 0; i < oneShots_.size();) {
        Voice& v = oneShots_[i];
        v.time += dt * static_cast<double>(p);
        if (v.time >= v.clip->lengthSeconds() - kEps) {
            if (be && v.backendId >= 0) be->stop(v.backendId);
            // erase moves the next voice into slot i, so the index stays and v must not be used
            // again.
            oneShots_.erase(oneShots_.begin() + long(i));
            continue;
        }
        if (be && v.backendId >= 0 && v.sentVolume != gain * v.volumeScale) {
            be->setVolume(v.backendId, gain * v.volumeScale);
            v.sentVolume = gain * v.volumeScale;
        }
        ++i;
    }
    return hasVoices();
}

// ---------------- activation ----------------

void AudioSource::OnEnable() {
    // The clip check keeps a source without a clip from noting a play that makes no sound.
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { halt(true); }

}  // namespace pw
