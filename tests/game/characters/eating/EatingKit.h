#pragma once
// Builders for the eating tests: a character whose face eats, the sound objects the face
// looks up, foods, drinks and accessories; all in world units on the GameKit screen.
#include "../../GameKit.h"
#include "characters/DestroyEatable.h"
#include "characters/QuillbyEating.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ShaderEffect.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "shell/GameManager.h"

namespace eatkit {

using namespace pw;
using namespace gamekit;

inline AudioSource* soundObject(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    auto* a = go->AddComponent<AudioSource>();
    a->setClip(AudioClip::Create(name, 44100 * 10, 1, 44100));
    return a;
}

inline Image* stand(const std::string& name, Transform* parent, bool worn, const std::string& sprite = "") {
    GameObject* go = GameObject::Create(name, parent);
    auto* img = go->AddComponent<Image>();
    img->color = {1, 1, 1, worn ? 1.0f : 0.0f};
    img->sprite = sprite.empty() ? nullptr : SpriteLibrary::get(sprite);
    return img;
}

struct Diner {
    QuillbyCharacters* character = nullptr;
    QuillbyEating* face = nullptr;
    Image *lips = nullptr, *glasses = nullptr, *hat = nullptr, *mask = nullptr;
    GameObject* root() const { return character->gameObject(); }
    Vec2 mouth() const { return face->transform()->position().xy(); }
};

// A character at `pos` whose face sits above its body box, tagged "Face" like the scene's faces
// so that the finger never picks it up.
inline Diner diner(const std::string& name, Vec2 pos, bool triggerFace = true) {
    Diner d;
    d.character = character(name, "Boy", pos);
    GameObject* faceGo = d.character->face.get();
    faceGo->tag = "Face";
    faceGo->transform()->setLocalPosition({0, 1.1f, 0});
    auto* box = faceGo->AddComponent<BoxCollider2D>();
    box->setSize({0.4f, 0.4f});
    box->setIsTrigger(triggerFace);
    d.lips = stand("Lips", faceGo->transform(), true, "lips_rest");
    d.glasses = stand("GlassesStand", faceGo->transform(), false);
    d.hat = stand("HatStand", faceGo->transform(), false);
    d.mask = stand("MaskStand", faceGo->transform(), false);
    d.face = faceGo->AddComponent<QuillbyEating>();
    d.face->Normal = SpriteLibrary::get("lips_rest");
    d.face->Eating = SpriteLibrary::get("lips_open");
    d.face->StandLips = d.lips;
    d.face->GlassesStand = d.glasses;
    d.face->hatStand = d.hat;
    d.face->maskStand = d.mask;
    return d;
}

// A food with the clipping effect and its bite component (on or off in the template).
inline GameObject* clippedFood(const std::string& name, Vec2 pos, bool biteOn = true, const std::string& tag = "CanEat") {
    GameObject* go = item(name, pos, {0.3f, 0.3f});
    go->tag = tag;
    go->AddComponent<Image>();
    go->AddComponent<ShaderEffect>();
    go->AddComponent<DestroyEatable>()->setEnabled(biteOn);
    return go;
}

inline GameObject* accessory(const std::string& name, const std::string& tag, Vec2 pos, const std::string& sprite,
                             Vec3 scale = {1, 1, 1}, Vec2 size = {0.3f, 0.3f}) {
    GameObject* go = item(name, pos, size);
    go->tag = tag;
    go->transform()->setLocalScale(scale);
    go->AddComponent<Image>()->sprite = SpriteLibrary::get(sprite);
    return go;
}

inline float clipOf(GameObject* food) { return food->GetComponent<ShaderEffect>()->clipFromRight; }
inline bool biteFlag() { return GameManager::Instance()->b_gift_p_1; }
inline double now() { return Engine::get().time(); }
// Runs frames of 0.02 s until `t` seconds have passed on the game clock.
inline void runFor(double seconds) { frame(static_cast<int>(seconds / 0.02 + 0.5)); }

}  // namespace eatkit
