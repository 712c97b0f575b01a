/*
 * Stamps bite marks by copying the "DepthMask" object to a given world point. StampBiteMark does
 * so anywhere, while AddMask first demands a point inside a fixed rectangle and an object to play
 * the eating sound.
 */
#include "characters/FinalScene.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"

namespace pw {

std::string FinalScene::describe() const {
    // An EatScript creates its own instance directly, without a game object to describe.
    return gameObject() ? Component::describe() : std::string("FinalScene (kept by an EatScript)");
}

GameObject* StampBiteMark(float x, float y, const char* who) {
    GameObject* mark = GameObject::Find("DepthMask");
    if (!mark) {
        Debug::LogWarning(std::string(who) + ": no active object \"DepthMask\" to stamp as a bite mark");
        return nullptr;
    }
    GameObject* copy = Instantiate(mark, Vec3{x, y, 0.0f});
    if (copy) {
        // At the scene root, unturned, whatever the template's parent and turn.
        copy->transform()->SetParent(nullptr, true);
        copy->transform()->setPosition({x, y, 0.0f});
        copy->transform()->setRotationZ(0.0f);
    }
    return copy;
}

bool FinalScene::AddMask(float x, float y) {
    Debug::Log("AddMask start");
    // The comparisons are strict, so a point exactly on an edge is outside.
    bool inside = x > kMinX && x < kMaxX && y > kMinY && y < kMaxY;
    if (inside) {
        Debug::Log("AddMask hit");
        GameObject* sound = GameObject::Find("eatingsound");
        AudioSource* audio = sound ? sound->GetComponent<AudioSource>() : nullptr;
        if (audio) {
            audio->Play();
            StampBiteMark(x, y, "FinalScene");
        } else {
            Debug::LogWarning("FinalScene: no object \"eatingsound\" with an audio source; no bite");
        }
    }
    Debug::Log("AddMask end");
    // Tells whether the point was in the area, not whether a mark was made: a missing sound still
    // gives true.
    return inside;
}

PW_REGISTER(FinalScene) {}

}  // namespace pw
