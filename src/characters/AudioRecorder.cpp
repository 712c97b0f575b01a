#include "characters/AudioRecorder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioField.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Microphone.h"
#include "platform/core/Registry.h"
#include "shell/AchievementUpdater.h"

namespace pw {

void AudioRecorder::Start() { audioSource = GetComponent<AudioSource>(); }

AudioSource* AudioRecorder::music() {
    GameObject* go = GameObject::Find("BgSound");
    AudioSource* s = go ? go->GetComponent<AudioSource>() : nullptr;
    if (!s) Log::warning("AudioRecorder: no \"BgSound\" audio source in the scene");
    return s;
}

void AudioRecorder::OnPointerDown(const PointerEventData&) {
    if (AudioSource* m = music()) m->Stop();
    // Null with no microphone (or no permission): the release then has nothing to play.
    recording = Microphone::Start("", false, kLengthSeconds, kFrequency);
    startRecordingTime = Time::time();
}

void AudioRecorder::OnPointerUp(const PointerEventData&) {
    // The music was stopped at the press; it comes back whatever the recording turned out to be.
    Invoke("w8", kMusicBackAfter);

    // A full clip ends the recording by itself, so what was captured is then the whole clip.
    int captured = 0;
    if (recording)
        captured = Microphone::IsRecording("") ? Microphone::GetPosition("") : recording->samples();
    Microphone::End("");

    AudioClip* rec = recording.get();
    const float held = (Time::time() - startRecordingTime) * float(rec ? rec->frequency() : kFrequency);
    // Held beyond the clip plays the whole clip; nothing captured (no microphone, a release in
    // the press frame, a frozen clock) plays and grants nothing.
    const int n = std::min(std::max(static_cast<int>(held), 0), captured);
    if (!rec || n <= 0) {
        Debug::Log("AudioRecorder: nothing was recorded");
        return;
    }

    if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add("Record Voice", kPoints);
    else Log::warning("AudioRecorder: no AchievementUpdater for \"Record Voice\"");

    // The microphone is mono: n values are n samples.
    AudioClipRef trimmed = AudioClip::Create(rec->name(), n, rec->channels(), rec->frequency());
    if (!trimmed) return;
    std::vector<float> samples(static_cast<size_t>(n));
    rec->GetData(samples, 0);
    trimmed->SetData(samples, 0);
    recording = trimmed;
    AudioSource* source = audioSource.get();
    if (!source) {
        Log::warning("AudioRecorder on '" + name() + "': no audio source to play the recording");
        return;
    }
    source->setClip(recording);
    source->Play();
}

void AudioRecorder::w8() {
    if (AudioSource* m = music()) m->Play();
}

PW_REGISTER(AudioRecorder) {
    using A = AudioRecorder;
    t.state("recording", &A::recording)
        .field("audioSource", &A::audioSource)
        .state("startRecordingTime", &A::startRecordingTime)
        .method("w8", &A::w8);
}

}  // namespace pw
