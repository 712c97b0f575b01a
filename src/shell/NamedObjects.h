#pragma once
// Lookups the shell's props share: objects by tag as handles, and the sound of a named object.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"

namespace pw {

inline std::vector<Handle<GameObject>> objectsWithTag(const std::string& tag) {
    std::vector<Handle<GameObject>> out;
    for (GameObject* g : GameObject::FindGameObjectsWithTag(tag)) out.emplace_back(g);
    return out;
}

// Plays the audio source of the object with that name, if there is one.
inline void playSoundOf(const char* objectName) {
    if (GameObject* go = GameObject::Find(objectName))
        if (auto* a = go->GetComponent<AudioSource>()) a->Play();
}

}  // namespace pw
