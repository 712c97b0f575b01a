/*
 * Fills clips with samples from an SDL capture device or from a scripted function. Start creates a
 * Recording and gives the caller its clip; tick, once a frame, writes the new samples into that
 * clip and removes a recording whose non-looping clip is full. With the fake, the number of
 * samples follows from the elapsed real time; with SDL, the capture thread queues them in pending
 * and tick drains the queue. The recordings and the fake live in one State, and the mutex in a
 * Recording guards only its queue, which both threads touch.
 */
#include "platform/audio/Microphone.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace pw {

namespace {

// SDL holds a pointer to this as the callback's user data, so it must keep its address while the
// device is open; the unique_ptrs in State see to that even when the vector grows.
struct Recording {
    std::string device;  // the resolved name
    AudioClipRef clip;
    bool loop = false;
    int frequency = 44100;
    int64_t length = 0;   // samples in the clip
    int64_t written = 0;  // samples recorded since Start
    double startReal = 0;
    // SDL capture (window mode): the device thread appends, the frame drains.
    SDL_AudioDeviceID sdlDevice = 0;
    std::mutex mutex;
    std::vector<float> pending;
};

struct State {
    std::function<float(int)> fake;
    std::vector<std::unique_ptr<Recording>> recordings;
    bool warnedNoDevice = false;
};

State& state() {
    static State* s = new State();
    return *s;
}

// Runs on SDL's capture thread. Start opened the device for mono floats, so 4096 bytes make 1024
// samples.
void SDLCALL captured(void* user, Uint8* stream, int len) {
    auto* r = static_cast<Recording*>(user);
    const float* f = reinterpret_cast<const float*>(stream);
    std::lock_guard<std::mutex> lock(r->mutex);
    r->pending.insert(r->pending.end(), f, f + size_t(len) / sizeof(float));
}

bool captureAvailable() { return AudioSystem::get().deviceOpen() && SDL_WasInit(SDL_INIT_AUDIO); }

std::vector<std::string> listDevices() {
    State& s = state();
    if (s.fake) return {Microphone::kFakeDeviceName};
    std::vector<std::string> out;
    if (!captureAvailable()) return out;
    int n = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < n; ++i)
        if (const char* name = SDL_GetAudioDeviceName(i, 1)) out.emplace_back(name);
    return out;
}

Recording* find(const std::string& device) {
    State& s = state();
    for (auto& r : s.recordings)
        if (device.empty() || r->device == device) return r.get();
    return nullptr;
}

void close(Recording* r) {
    if (r->sdlDevice) SDL_CloseAudioDevice(r->sdlDevice);  // waits for the capture thread
    r->sdlDevice = 0;
}

// The device closes before the Recording is freed, or the callback would write to dead memory. The
// pointer r dangles afterwards.
void erase(Recording* r) {
    close(r);
    auto& v = state().recordings;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& p) { return p.get() == r; }), v.end());
}

}  // namespace

std::vector<std::string> Microphone::devices() {
    std::vector<std::string> d = listDevices();
    if (d.empty() && !state().warnedNoDevice) {
        state().warnedNoDevice = true;
        Log::warning("microphone: no recording device");
    }
    return d;
}

AudioClipRef Microphone::Start(const std::string& device, bool loop, int lengthSec, int frequency) {
    // The limits also keep the sample count within int: 3600 s at 192000 Hz is 691200000.
    if (lengthSec < 1 || lengthSec > 3600 || frequency < 1 || frequency > 192000) {
        Log::warning("Microphone.Start: unusable length " + std::to_string(lengthSec) + " s or rate " +
                     std::to_string(frequency) + " Hz");
        return nullptr;
    }
    std::vector<std::string> names = listDevices();
    if (names.empty()) {
        Log::warning("Microphone.Start: no recording device");
        return nullptr;
    }
    std::string resolved = device.empty() ? names.front() : device;
    if (std::find(names.begin(), names.end(), resolved) == names.end()) {
        Log::warning("Microphone.Start: no recording device named '" + device + "'");
        return nullptr;
    }
    // From here on the earlier recording is gone, even if a step below fails.
    if (Recording* old = find(resolved)) erase(old);

    auto rec = std::make_unique<Recording>();
    rec->device = resolved;
    rec->loop = loop;
    rec->frequency = frequency;
    rec->length = int64_t(lengthSec) * frequency;
    rec->clip = AudioClip::Create("Microphone", int(rec->length), 1, frequency);
    if (!rec->clip) return nullptr;
    rec->clip->writeValue(0, 0.0f);  // allocate now, not in the middle of a frame later
    rec->startReal = Engine::get().realtime();
    if (!state().fake) {
        SDL_AudioSpec want{}, have{};
        want.freq = frequency;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = captured;
        want.userdata = rec.get();
        // A null name asks SDL for its default capture device. The last argument, 0, allows no
        // change of format, so SDL converts and the callback gets the mono floats it counts on.
        rec->sdlDevice = SDL_OpenAudioDevice(device.empty() ? nullptr : device.c_str(), 1, &want, &have, 0);
        if (!rec->sdlDevice) {
            Log::warning(std::string("Microphone.Start: cannot open the recording device: ") + SDL_GetError());
            return nullptr;
        }
        SDL_PauseAudioDevice(rec->sdlDevice, 0);
    }
    AudioClipRef clip = rec->clip;
    state().recordings.push_back(std::move(rec));
    return clip;
}

void Microphone::End(const std::string& device) {
    if (Recording* r = find(device)) erase(r);
}

bool Microphone::IsRecording(const std::string& device) { return find(device) != nullptr; }

int Microphone::GetPosition(const std::string& device) {
    Recording* r = find(device);
    if (!r) return 0;
    // With 44100 samples in the clip and 50000 written, a looping recording is at 5900.
    return int(r->loop ? r->written % r->length : std::min(r->written, r->length));
}

void Microphone::setFakeSource(std::function<float(int)> source) { state().fake = std::move(source); }

void Microphone::setFakeSamples(std::vector<float> samples) {
    auto shared = std::make_shared<std::vector<float>>(std::move(samples));
    state().fake = [shared](int i) { return i >= 0 && size_t(i) < shared->size() ? (*shared)[size_t(i)] : 0.0f; };
}

void Microphone::clearFake() { state().fake = nullptr; }

void Microphone::tick() {
    State& s = state();
    if (s.recordings.empty()) return;
    const double now = Engine::get().realtime();
    std::vector<Recording*> finished;
    for (auto& up : s.recordings) {
        Recording* r = up.get();
        AudioClip* clip = r->clip.get();
        if (s.fake && !r->sdlDevice) {
            // The tiny addend guards against rounding: 0.29 s at 100 Hz comes out just below 29 in
            // double, and floor alone would give 28.
            int64_t target = int64_t(std::floor((now - r->startReal) * r->frequency + 1e-6));
            if (!r->loop) target = std::min(target, r->length);
            for (int64_t i = r->written; i < target; ++i) {
                // The source gets the running index while the clip position wraps: at length 100,
                // sample 250 lands at 50.
                float v = s.fake(int(i));
                clip->writeValue(size_t(i % r->length), v);
            }
            r->written = std::max(r->written, target);
        } else if (r->sdlDevice) {
            std::vector<float> got;
            {
                // Swapping keeps the lock short, so the capture thread does not wait for the clip
                // writes.
                std::lock_guard<std::mutex> lock(r->mutex);
                got.swap(r->pending);
            }
            for (float v : got) {
                if (!r->loop && r->written >= r->length) break;
                clip->writeValue(size_t(r->written % r->length), v);
                ++r->written;
            }
        }
        // Only noted here, because erase changes the vector this loop walks.
        if (!r->loop && r->written >= r->length) finished.push_back(r);
    }
    for (Recording* r : finished) erase(r);  // a full clip ends the recording
}

void Microphone::reset() {
    State& s = state();
    // Clearing the list frees the recordings but does not close their devices, so that comes
    // first.
    for (auto& r : s.recordings) close(r.get());
    s.recordings.clear();
    s.fake = nullptr;
    s.warnedNoDevice = false;
}

}  // namespace pw
