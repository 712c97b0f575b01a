#pragma once
// The talking character: it keeps a one-second microphone ring open while idle, and when the
// child holds the mic button and the ring is loud enough it records the next 4 s, plays them
// back on its own audio source with the particles for 4 s, and goes back to listening.
#include <vector>

#include "platform/Engine.h"

namespace pw {

class AudioSource;
class ParticleSystem;

enum class PlayerState { Idle = 0, Listening = 1, Talking = 2 };

class GameController : public Component {
public:
    static constexpr int kWindow = 1024;         // samples whose loudness is measured
    static constexpr int kFrequency = 44100;
    static constexpr float kThreshold = 0.025f;  // mean absolute sample value
    static constexpr float kPhaseSeconds = 4.0f; // listening, then talking

    PlayerState _playerState = PlayerState::Idle;
    Handle<AudioSource> _audioSource;
    std::vector<float> _clipSampleData;
    Handle<ParticleSystem> micp;

    void Start() override;
    void Update() override;
    // The microphone is not left recording for nobody once the character goes with its scene.
    void OnDestroy() override;

    void SwitchState();
    void Idle();
    void Listen();
    void Talk();
    bool IsVolumeAboveThresold();

private:
    bool recording_ = false;  // the default microphone records into our source's clip
    bool warnedNoButton_ = false;
    bool warnedNoSource_ = false;
};

}  // namespace pw
