/*
 * Runs a cycle of three phases on one audio source. Update leaves the idle phase when the measured
 * loudness is high enough and the button is pressed; the other two phases end through a timed call
 * back to SwitchState. SwitchState stores the new phase first and then runs the method that enters
 * it, and that method swaps the clip and sets the next timer where one is needed. recording_
 * follows whether a microphone clip is open, which OnDestroy relies on.
 */
#include "characters/GameController.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "characters/onmouse_mic_press.h"
#include "platform/audio/AudioField.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Microphone.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"

namespace pw {

namespace {
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

void GameController::Start() {
    // Fetched before Idle(), which hangs the microphone clip on this source and gives up without
    // one.
    _audioSource = GetComponent<AudioSource>();
    _clipSampleData.assign(kWindow, 0.0f);
    Idle();
}

void GameController::Update() {
    if (_playerState != PlayerState::Idle) return;
    // Measured (and logged) every idle frame, held or not.
    if (!IsVolumeAboveThresold()) return;
    onmouse_mic_press* button = onmouse_mic_press::instance.get();
    if (!button) {
        if (!warnedNoButton_) Log::warning("GameController on '" + name() + "': no mic button in the scene");
        warnedNoButton_ = true;
        return;
    }
    if (button->press) SwitchState();
}

void GameController::SwitchState() {
    switch (_playerState) {
        case PlayerState::Idle:
            _playerState = PlayerState::Listening;
            Listen();
            break;
        case PlayerState::Listening:
            _playerState = PlayerState::Talking;
            Talk();
            break;
        case PlayerState::Talking:
            _playerState = PlayerState::Idle;
            Idle();
            break;
    }
}

void GameController::Idle() {
    AudioSource* source = _audioSource.get();
    if (!source) {
        if (!warnedNoSource_) Log::warning("GameController on '" + name() + "': no audio source on the object");
        warnedNoSource_ = true;
        return;
    }
    // On the way back from Talk the recording is stopped and detached before the new ring takes
    // its place. On the first call from Start there may be no clip, and then there is nothing to
    // stop.
    if (source->clip()) {
        source->Stop();
        if (ParticleSystem* p = micp.get()) p->Stop();
        source->setClip(nullptr);
    }
    // Never played: the looping second is a ring the microphone keeps overwriting.
    source->setClip(Microphone::Start("", true, 1, kFrequency));
    recording_ = source->clip() != nullptr;
}

void GameController::OnDestroy() {
    if (recording_ && Microphone::IsRecording("")) Microphone::End("");
    recording_ = false;
}

void GameController::Listen() {
    if (AudioSource* source = _audioSource.get()) {
        // Four seconds match kPhaseSeconds: 4 x 44100 = 176400 samples, so the clip is about full
        // when the timer moves on to Talk.
        source->setClip(Microphone::Start("", false, 4, kFrequency));
        recording_ = source->clip() != nullptr;
    }
    // Set even without a source, so the phases still run on and reach Idle again after 4 + 4 = 8
    // s.
    Invoke("SwitchState", kPhaseSeconds);
}

void GameController::Talk() {
    Microphone::End("");
    recording_ = false;
    AudioSource* source = _audioSource.get();
    if (source && source->clip()) {
        source->Play();
        if (ParticleSystem* p = micp.get()) p->Play();
    }
    Invoke("SwitchState", kPhaseSeconds);
}

// The window starts at the source's play position, which stays at the ring's start while idle:
// only the first 1024 samples of each second are heard.
bool GameController::IsVolumeAboveThresold() {
    AudioSource* source = _audioSource.get();
    if (!source || !source->clip()) return false;
    if (_clipSampleData.size() != size_t(kWindow)) _clipSampleData.assign(kWindow, 0.0f);
    source->clip()->GetData(_clipSampleData, source->timeSamples());
    float sum = 0.0f;
    for (float s : _clipSampleData) sum += std::fabs(s);
    const float loudness = sum * (1.0f / float(kWindow));
    Debug::Log("Clip Loudness = " + number(loudness));
    // Strictly above: the 1024 absolute values must add up to more than 0.025 x 1024 = 25.6, over
    // a window of about 23 ms.
    return loudness > kThreshold;
}

PW_REGISTER(GameController) {
    using G = GameController;
    t.state("_playerState", &G::_playerState)
        .state("_audioSource", &G::_audioSource)
        .state("_clipSampleData", &G::_clipSampleData)
        .field("micp", &G::micp)
        .method("SwitchState", &G::SwitchState)
        .method("Idle", &G::Idle)
        .method("Listen", &G::Listen)
        .method("Talk", &G::Talk);
}

}  // namespace pw
