/*
 * Swaps the trampoline's picture as bodies land and leave, and switches its collider off for 0.3
 * seconds after a bounce. Start looks up the image and the collider once; the collision callbacks
 * then work on those handles and skip whichever is null.
 */
#include "places/home_town/TrampolineCollider.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"

namespace pw {

void TrampolineCollider::Start() {
    myImage = GetComponent<Image>();
    myCollider = GetComponent<BoxCollider2D>();
}

void TrampolineCollider::OnCollisionEnter2D(const Collision2D&) {
    if (Image* i = myImage.get()) i->sprite = jumping;
    if (auto* s = GetComponent<AudioSource>()) s->Play();
}

void TrampolineCollider::OnCollisionExit2D(const Collision2D&) {
    if (Image* i = myImage.get()) i->sprite = normal;
    if (BoxCollider2D* box = myCollider.get()) box->setEnabled(false);
    // Drops a timer still waiting from an earlier exit, so the 0.3 seconds count from the latest
    // bounce and one call is due.
    CancelInvoke("EnableCollider");
    Invoke("EnableCollider", 0.3f);
}

void TrampolineCollider::EnableCollider() {
    CancelInvoke("EnableCollider");
    if (BoxCollider2D* box = myCollider.get()) box->setEnabled(true);
}

PW_REGISTER(TrampolineCollider) { TrampolineCollider::reflect(t); }

void TrampolineCollider::reflect(TypeBuilder<TrampolineCollider>& t) {
    using C = TrampolineCollider;
    t.field("normal", &C::normal)
        .field("jumping", &C::jumping)
        .field("myImage", &C::myImage)
        .field("myCollider", &C::myCollider)
        .method("EnableCollider", &C::EnableCollider);
}

}  // namespace pw
