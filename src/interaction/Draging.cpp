/*
 * Update takes one hold through three stages: a touch that begins on the box calls PickUp, check
 * keeps the object following the touch, and an ended touch calls Return. PickUp saves the position
 * and the sorting order that Return writes back, so Return runs only while check is set.
 */
#include "interaction/Draging.h"

#include "interaction/Utility.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteField.h"
#include "platform/render/SpriteRenderer.h"

namespace pw {

void Draging::Update() {
    if (Input::touchCount() == 0) return;
    auto* box = GetComponent<BoxCollider2D>();
    if (!box) {
        InputSystem::get().warnOnce("Draging.box." + gameObject()->name,
                                    "Draging on \"" + gameObject()->name + "\": no box collider; it cannot be picked up");
    }
    if (box && Utility::getTouched_Phase2D(0) == TouchPhase::Began && Utility::isClicked_2D(box))
        PickUp(Utility::getPositionVector2());
    if (check) {
        const Vec2 p = Utility::getPositionVector2();
        const float z = transform()->position().z;
        transform()->setPosition({p.x + offset.x, p.y + offset.y, z});
    }
    // A cancelled touch keeps the hold: only an ended one brings the object back.
    if (Utility::getTouched_Phase2D(0) == TouchPhase::Ended && check) Return();
}

void Draging::PickUp(Vec2 p) {
    const Vec3 w = transform()->position();
    // Keeps the distance between finger and object and adds the lift: object y 2, touch y 1.5 and
    // moveAway 1 give an offset of 1.5, so the object goes to y 3 in the same frame.
    offset = {w.x - p.x, w.y + moveAway - p.y};
    check = true;
    Initial_posoition = w;
    if (GameObject* off = clickOff.get()) off->SetActive(false);
    if (changeSorting) {
        if (auto* r = GetComponent<SpriteRenderer>()) {
            // Must be read before the next line overwrites it, since Return has no other source
            // for the old order.
            initlsort = r->sortingOrder;
            r->sortingOrder = sortingLayer;
        }
    }
    if (GameObject* on = clickOn.get()) on->SetActive(true);
    ShowSprite(1);
}

void Draging::Return() {
    check = false;
    transform()->setPosition(Initial_posoition);
    ShowSprite(0);
    if (GameObject* off = clickOff.get()) off->SetActive(true);
    if (changeSorting) {
        if (auto* r = GetComponent<SpriteRenderer>()) r->sortingOrder = initlsort;
    }
    if (GameObject* on = clickOn.get()) on->SetActive(false);
}

void Draging::ShowSprite(size_t index) {
    // An empty list means the object has no picture swap, so it passes without a warning.
    // Otherwise index 1 is the held picture and 0 the resting one.
    if (spriteToChange.empty()) return;
    auto* r = GetComponent<SpriteRenderer>();
    if (!r || index >= spriteToChange.size()) {
        InputSystem::get().warnOnce("Draging.sprites." + gameObject()->name,
                                    "Draging on \"" + gameObject()->name +
                                        "\": spriteToChange needs two sprites and a sprite renderer");
        return;
    }
    r->sprite = spriteToChange[index];
}

PW_REGISTER(Draging) { Draging::reflect(t); }

void Draging::reflect(TypeBuilder<Draging>& t) {
    using D = Draging;
    t.state("Initial_posoition", &D::Initial_posoition)
        .state("offset", &D::offset)
        .field("moveAway", &D::moveAway)
        .state("check", &D::check)
        .field("clickOff", &D::clickOff)
        .field("clickOn", &D::clickOn)
        .field("spriteToChange", &D::spriteToChange)
        .field("changeSorting", &D::changeSorting)
        .field("sortingLayer", &D::sortingLayer)
        .state("initlsort", &D::initlsort);
}

}  // namespace pw
