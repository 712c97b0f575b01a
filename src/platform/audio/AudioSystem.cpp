/*
 * Keeps a list of tracked sources, moves their clocks on once a frame and logs sound events for
 * the state dump. Sources enter the list through track and leave through forget, or when tick
 * finds that advance returned false or that a handle is dead. The device is optional: backend_
 * stays null until openDevice succeeds, and neither the clocks nor the log need it. Hooks
 * registered during static initialization drive tick and reset, for this class and for Microphone
 * alike.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Microphone.h"
#include "platform/core/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace pw {

namespace {
// Enough for any scene; a long window session keeps the latest.
constexpr size_t kMaxEvents = 20000;

const bool hooked = [] {
    Engine& e = Engine::get();
    // Sounds follow the clock of the frame that just started.
    e.addHook(Hook::InputSnapshot, [] {
        AudioSystem::get().tick();
        Microphone::tick();
    });
    e.addHook(Hook::Reset, [] {
        AudioSystem::get().reset();
        Microphone::reset();
    });
    registerDumpSection("audio", [] { return AudioSystem::get().record(); });
    return true;
}();
}  // namespace

AudioSystem& AudioSystem::get() {
    static AudioSystem* s = new AudioSystem();  // sources on statics may outlive main
    return *s;
}

// Defined here and not in the header, where audio::Backend is only declared: destroying the
// unique_ptr needs the complete type.
AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() = default;

bool AudioSystem::openDevice(int frequency, int channels) {
    // An open device is kept as it is, even when another rate or channel count is asked for.
    if (backend_) return true;
    if (frequency < 8000 || frequency > 192000 || channels < 1 || channels > 8) {
        Log::warning("audio: unusable device format " + std::to_string(frequency) + " Hz, " +
                     std::to_string(channels) + " channels; sounds are only recorded");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("audio: no sound device (") + SDL_GetError() + "); sounds are only recorded");
        return false;
    }
    std::string error;
    backend_ = audio::openMixer(frequency, channels, error);
    if (!backend_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Log::warning("audio: " + error + "; sounds are only recorded");
        return false;
    }
    sdlAudioInit_ = true;
    Log::info("audio: playing on the sound device at " + std::to_string(backend_->frequency()) + " Hz, " +
              std::to_string(backend_->channels()) + " channels");
    return true;
}

void AudioSystem::closeDevice() {
    if (!backend_) return;
    // Sources forget their device voices; their clocks go on.
    for (auto& h : active_)
        if (AudioSource* s = h.get()) {
            // A voice id belongs to the backend that gave it, so a leftover id could name a
            // different voice on a device opened later.
            s->main_.backendId = -1;
            for (auto& v : s->oneShots_) v.backendId = -1;
        }
    // The backend goes before SDL's audio subsystem does, because its destructor still halts
    // channels and closes the mixer.
    backend_.reset();
    if (sdlAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioInit_ = false;
}

int AudioSystem::deviceVoices() const { return backend_ ? backend_->activeVoices() : 0; }

void AudioSystem::note(const AudioSource* s, const char* kind, const AudioClipRef& clip, float volume, bool loop,
                       float delay) {
    // A full log loses its oldest tenth at once: at 20000 events 2000 go and dropped_ rises by
    // 2000, so the costly shift of the vector comes once in 2000 events and not on each.
    if (events_.size() >= kMaxEvents) {
        events_.erase(events_.begin(), events_.begin() + long(kMaxEvents / 10));
        dropped_ += kMaxEvents / 10;
    }
    Engine& e = Engine::get();
    AudioEvent ev;
    ev.frame = e.frameCount();
    ev.time = e.time();
    ev.realtime = e.realtime();
    ev.kind = kind;
    if (s && s->gameObject()) {
        ev.object = s->gameObject()->name;
        ev.objectId = s->gameObject()->instanceId();
    }
    ev.clip = clip ? clip.get()->name() : "";
    ev.volume = volume;
    ev.loop = loop;
    ev.delay = delay;
    events_.push_back(std::move(ev));
}

nlohmann::json AudioSystem::record() const {
    nlohmann::json list = nlohmann::json::array();
    for (const AudioEvent& ev : events_) {
        nlohmann::json j{{"frame", ev.frame},   {"time", ev.time},
                         {"realtime", ev.realtime}, {"event", ev.kind},
                         {"object", ev.object}, {"objectId", ev.objectId},
                         {"clip", ev.clip.empty() ? nlohmann::json(nullptr) : nlohmann::json(ev.clip)},
                         {"volume", ev.volume}};
        if (ev.loop) j["loop"] = true;
        if (ev.delay > 0) j["delay"] = ev.delay;
        list.push_back(std::move(j));
    }
    // What is audible right now, for a dump taken mid-scene.
    nlohmann::json playing = nlohmann::json::array();
    for (const auto& h : active_)
        if (const AudioSource* s = h.get(); s && s->isPlaying() && s->gameObject())
            playing.push_back({{"object", s->gameObject()->name},
                               {"objectId", s->gameObject()->instanceId()},
                               {"clip", s->clip() ? nlohmann::json(s->clip().get()->name()) : nlohmann::json(nullptr)},
                               {"time", s->time()},
                               {"oneShots", s->oneShots_.size()}});
    return {{"device", backend_ ? "sdl2_mixer" : "none"},
            {"playing", std::move(playing)},
            {"listener", {{"pause", AudioListener::pause}, {"volume", AudioListener::volume}}},
            {"dropped", dropped_},
            {"events", std::move(list)}};
}

void AudioSystem::track(AudioSource* s) {
    Handle<AudioSource> h(s);
    // A source listed twice would have its clock advanced twice in a frame.
    for (auto& a : active_)
        if (a == h) return;
    active_.push_back(h);
}

void AudioSystem::forget(AudioSource* s) {
    Handle<AudioSource> h(s);
    active_.erase(std::remove_if(active_.begin(), active_.end(), [&](const Handle<AudioSource>& a) { return a == h; }),
                  active_.end());
}

void AudioSystem::tick() {
    Engine& e = Engine::get();
    double now = e.realtime();
    // A clock that went back gives 0, not a negative step: with 10.0 stored and 0.02 now, dt is 0
    // and the next frame counts from 0.02.
    double dt = std::max(0.0, now - lastRealtime_);
    lastRealtime_ = now;
    bool listenerPaused = AudioListener::pause;
    bool pauseChanged = listenerPaused != lastListenerPause_;
    lastListenerPause_ = listenerPaused;
    // Sources may stop (and untrack) while we walk, so walk a copy.
    std::vector<Handle<AudioSource>> list = active_;
    for (auto& h : list) {
        // Null when the source was destroyed, perhaps by an earlier step of this walk. A source
        // tracked during the walk is not in the copy and first advances next frame.
        AudioSource* s = h.get();
        if (!s) continue;
        // The device hears of a listener pause only when it changes. A source paused on its own
        // stays held when the listener resumes, because hold also looks at paused_.
        if (pauseChanged && backend_ && !s->ignoreListenerPause) {
            bool hold = listenerPaused || s->paused_;
            if (s->main_.backendId >= 0) backend_->setPaused(s->main_.backendId, hold);
            for (auto& v : s->oneShots_)
                if (v.backendId >= 0) backend_->setPaused(v.backendId, hold);
        }
        if (!s->advance(dt, listenerPaused)) forget(s);
    }
    // Handles of destroyed sources do not reach forget above, so they are swept here.
    active_.erase(std::remove_if(active_.begin(), active_.end(), [](const Handle<AudioSource>& a) { return !a; }),
                  active_.end());
}

// Halts the sources before the log is cleared, so an event noted while halting goes too. An open
// device stays open.
void AudioSystem::reset() {
    for (auto& h : std::vector<Handle<AudioSource>>(active_))
        if (AudioSource* s = h.get()) s->halt(false);
    active_.clear();
    events_.clear();
    dropped_ = 0;
    lastRealtime_ = 0;
    AudioListener::pause = false;
    AudioListener::volume = 1.0f;
    lastListenerPause_ = false;
}

}  // namespace pw
