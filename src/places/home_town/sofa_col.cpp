/*
 * Swaps the sofa's picture to the squished one and plays a bounce sound when a collision starts,
 * then puts the normal picture back half a second after a collision ends. Both ends of a contact
 * use the same test, so an object that does not press the sofa does not release it either.
 */
#include "places/home_town/sofa_col.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"

namespace pw {

namespace {
// A contact without a game object counts as no press, which also keeps the tag from being read
// through null.
bool squashes(const Collision2D& c) { return c.gameObject && c.gameObject->tag != "Male"; }
}  // namespace

void sofa_col::show(const Sprite* s) {
    if (Image* img = sofa.get()) img->sprite = s;
    else Debug::LogWarning("sofa_col on '" + name() + "' has no sofa image");
}

void sofa_col::OnCollisionEnter2D(const Collision2D& c) {
    if (!squashes(c)) return;
    show(squished);
    GameObject* bounce = GameObject::Find("bounce_s");
    if (auto* audio = bounce ? bounce->GetComponent<AudioSource>() : nullptr) audio->Play();
    else Debug::LogWarning("sofa_col: no bounce_s sound in the scene");
}

void sofa_col::OnCollisionExit2D(const Collision2D& c) {
    if (squashes(c)) Invoke("delay", 0.5f);
}

void sofa_col::delay() { show(normal); }

PW_REGISTER(sofa_col) {
    t.field("squished", &sofa_col::squished)
        .field("normal", &sofa_col::normal)
        .field("sofa", &sofa_col::sofa)
        .method("delay", &sofa_col::delay);
}

}  // namespace pw
