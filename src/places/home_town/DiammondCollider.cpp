/*
 * Each contact with the object named HammerTip raises the image's alpha a little: once on entry,
 * then on every stay call. When a stay call finds the alpha already at 1, it sets the tag to
 * Untagged.
 */
#include "places/home_town/DiammondCollider.h"

#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Image.h"

namespace pw {

namespace {
bool isTip(const Collider2D* c) { return c && c->gameObject()->name == "HammerTip"; }
}  // namespace

bool DiammondCollider::reveal(float step) {
    Image* img = GetComponent<Image>();
    if (!img) {
        Debug::LogWarning("DiammondCollider on '" + name() + "' has no image");
        return true;  // nothing to uncover: leave the tag alone
    }
    if (img->color.a >= 1.0f) return false;
    // The last step may pass 1, which the >= test above allows for. From 0, entry gives 0.01 and
    // about 198 stay calls at 0.005 finish it; the next one changes the tag.
    img->color = Color{1, 1, 1, img->color.a + step};
    return true;
}

void DiammondCollider::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    Debug::Log("Collide with : " + other->gameObject()->name);
    if (!isTip(other)) return;
    Debug::Log("Hammer Tip");
    reveal(0.01f);
}

void DiammondCollider::OnTriggerStay2D(Collider2D* other) {
    if (!isTip(other)) return;
    if (!reveal(0.005f)) gameObject()->tag = "Untagged";
}

PW_REGISTER(DiammondCollider) { (void)t; }

}  // namespace pw
