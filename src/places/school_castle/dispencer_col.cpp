/*
 * Follows a cup from tap spot to filled. Contact with a spot sets chk and enables the dispenser
 * button, and a trigger exit undoes both. tab lights the green lamp, checks that the cup is empty
 * and in place, starts the stream that belongs to its parent's name and schedules w8_fill, which
 * shows the water, stops the streams and returns to the red lamp. The enabled state of the water
 * image is what marks a cup as full.
 */
#include "places/school_castle/dispencer_col.h"

#include <string>

#include "places/school_castle/SchoolRoomToys.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Image.h"

namespace pw {

using namespace school;

namespace {

bool isTapSpot(const GameObject* o) { return o && (o->name == "dispencer_col" || o->name == "dispencer_col1"); }

}  // namespace

void dispencer_col::atSpot(bool on) {
    chk = on;
    if (Button* b = dispencer.get()) b->setEnabled(on);
    else Debug::LogWarning("dispencer_col on '" + name() + "' has no dispenser button");
}

void dispencer_col::OnCollisionEnter2D(const Collision2D& collision) {
    if (collision.collider && isTapSpot(collision.collider->gameObject())) atSpot(true);
}

void dispencer_col::OnTriggerEnter2D(Collider2D* other) {
    if (other && isTapSpot(other->gameObject())) atSpot(true);
}

void dispencer_col::OnTriggerExit2D(Collider2D* other) {
    if (other && isTapSpot(other->gameObject())) atSpot(false);
}

void dispencer_col::lamps(bool pouring) {
    GameObject* g = green.get();
    GameObject* r = red.get();
    // With either lamp missing neither is changed, so the remaining one cannot show a state alone.
    if (!g || !r) {
        Debug::LogWarning("dispencer_col on '" + name() + "' needs both lamps");
        return;
    }
    g->SetActive(pouring);
    r->SetActive(!pouring);
}

void dispencer_col::tab() {
    // The green lamp comes on even when nothing pours.
    lamps(true);
    GameObject* water = childAt(gameObject(), 0);
    Image* level = water ? water->GetComponent<Image>() : nullptr;
    if (!level) {
        Debug::LogWarning("dispencer_col on '" + name() + "': child 0 has no water image");
        return;
    }
    if (level->enabled() || !chk) {
        Debug::Log("tab is not on");
        return;
    }
    Transform* parent = transform()->parent();
    const std::string spot = parent ? parent->gameObject()->name : "";
    // stream points at a handle, not at the particle system, which keeps two cases apart: null
    // means the parent is no tap spot and ends the tap, while an empty handle only costs the
    // effect and the cup still fills.
    const Handle<ParticleSystem>* stream = spot == "dispencer_col" ? &prtcl1 : spot == "dispencer_col1" ? &prtcl2 : nullptr;
    if (!stream) return;
    if (ParticleSystem* ps = stream->get()) playWithSound(ps, true);
    else Debug::LogWarning("dispencer_col on '" + name() + "' has no stream for " + spot);
    Invoke("w8_fill", 1.0f);
}

void dispencer_col::w8_fill() {
    GameObject* water = childAt(gameObject(), 0);
    if (Image* level = water ? water->GetComponent<Image>() : nullptr) level->setEnabled(true);
    else Debug::LogWarning("dispencer_col on '" + name() + "': child 0 has no water image");
    // Both streams are stopped because the one that tab started is not remembered.
    for (ParticleSystem* ps : {prtcl1.get(), prtcl2.get()})
        if (ps) playWithSound(ps, false);
    lamps(false);
}

PW_REGISTER(dispencer_col) {
    t.field("dispencer", &dispencer_col::dispencer)
        .field("chk", &dispencer_col::chk)
        .field("red", &dispencer_col::red)
        .field("green", &dispencer_col::green)
        .field("prtcl1", &dispencer_col::prtcl1)
        .field("prtcl2", &dispencer_col::prtcl2)
        .method("tab", &dispencer_col::tab)
        .method("w8_fill", &dispencer_col::w8_fill);
}

}  // namespace pw
