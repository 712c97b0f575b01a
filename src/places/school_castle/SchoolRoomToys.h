#pragma once
// What the school rooms' toys share: achievements, sounds found by name, particles with the sound
// on their own object, on/off switches and the scene-data tween components of clocks and frames.
#include <string>

#include "ads/AssignAdIds_WQ.h"
#include "platform/Engine.h"
#include "platform/anim/LoopTween.h"
#include "platform/audio/AudioSource.h"
#include "platform/particles/ParticleSystem.h"
#include "shell/AchievementUpdater.h"

namespace pw::school {

inline void report(const std::string& key) {
    if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add(key, 50.0f);
}

inline void showBanner() {
    if (AssignAdIds_WQ* ads = AssignAdIds_WQ::instance.get()) ads->ShowBanner();
}

// The audio source of an object found by name; warns when the scene lacks it.
inline AudioSource* namedSound(const char* objectName, const std::string& who) {
    GameObject* g = GameObject::Find(objectName);
    AudioSource* a = g ? g->GetComponent<AudioSource>() : nullptr;
    if (!a) Debug::LogWarning(who + ": no object \"" + objectName + "\" with an audio source");
    return a;
}

inline void playNamed(const char* objectName, const std::string& who, bool on) {
    if (AudioSource* a = namedSound(objectName, who)) on ? a->Play() : a->Stop();
}

// A particle system together with the sound source on its object.
inline void playWithSound(ParticleSystem* ps, bool on) {
    on ? ps->Play() : ps->Stop();
    if (auto* audio = ps->GetComponent<AudioSource>()) on ? audio->Play() : audio->Stop();
}

// Off when it is active in the hierarchy, else on.
inline void toggleShown(GameObject* o) { o->SetActive(!o->activeInHierarchy()); }

// A prop animates while its first tween component is enabled.
inline bool tweening(GameObject* o, const std::string& who) {
    auto* lt = o->GetComponent<LoopTween>();
    if (!lt) Debug::LogWarning(who + ": '" + o->name + "' has no tween component");
    return lt && lt->enabled();
}

inline void setTweening(GameObject* o, bool on) {
    for (LoopTween* lt : o->GetComponents<LoopTween>()) lt->setEnabled(on);
}

inline GameObject* childAt(GameObject* o, int i) {
    Transform* t = o ? o->transform() : nullptr;
    return t && i < t->childCount() ? t->GetChild(i)->gameObject() : nullptr;
}

}  // namespace pw::school
