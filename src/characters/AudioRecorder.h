#pragma once
// The voice recorder: a press-and-hold UI button. While it is held the microphone records (the
// music is stopped); on release the part that was held is played back and the music comes back
// 2 s later.
#include "platform/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/EventSystem.h"

namespace pw {

class AudioSource;

class AudioRecorder : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr int kLengthSeconds = 300;
    static constexpr int kFrequency = 44100;
    static constexpr float kMusicBackAfter = 2.0f;
    static constexpr float kPoints = 50.0f;

    AudioClipRef recording;
    Handle<AudioSource> audioSource;
    float startRecordingTime = 0.0f;

    void Start() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void w8();

private:
    static AudioSource* music();
};

}  // namespace pw
