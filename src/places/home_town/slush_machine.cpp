/*
 * Runs one spot of the slush machine from contact to filled cup. Contacts set the spot's colour
 * flag, enable its nozzle button and turn its collider into a trigger; Update then makes a dragged
 * cup that touches the spot its child. A press on the nozzle starts the stream and schedules fill,
 * which looks at the colour flags again and fills the spot's first child. Leaving the spot clears
 * the flag and disables the button, so what counts is the state when fill runs, not when the
 * button was pressed.
 */
#include "places/home_town/slush_machine.h"

#include <algorithm>
#include <string>

#include "interaction/ChangeSpritesOnClick.h"
#include "interaction/DragAndDropTarvo.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace pw {

namespace {

bool isCupName(const std::string& n) { return n == "cup1" || n == "cup2" || n == "cup3"; }

// The object a contact is about: the other body's object when it has one.
GameObject* party(Collider2D* other) {
    // A collider may sit on a child of the object that owns the body. Taking the body's object
    // lets touching_ be compared with the dragged object in Update.
    if (Rigidbody2D* body = other->attachedRigidbody()) return body->gameObject();
    return other->gameObject();
}

// Does nothing for an unset stream, and stopping twice is expected: fill stops every stream after
// fillColour has stopped its own.
void stopStream(const Handle<ParticleSystem>& h) {
    ParticleSystem* p = h.get();
    if (!p) return;
    p->Stop();
    if (AudioSource* a = p->GetComponent<AudioSource>()) a->Stop();
}

}  // namespace

// The colour comes from the object's name alone, so renaming the object in the scene leaves the
// spot without a nozzle.
slush_machine::Colour slush_machine::own() const {
    const std::string& n = name();
    if (n == "col8") return Colour::Yellow;
    if (n == "col87") return Colour::Red;
    if (n == "col5") return Colour::Green;
    return Colour::None;
}

// Contacts and Update repeat while something stays in the spot, so each key is reported a single
// time per component. Messages that share a key silence one another: "rest" is used for all three
// nozzles.
void slush_machine::warnOnce(const char* key, const std::string& text) {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::warning(text);
}

// Shared by trigger enter, trigger stay and collision stay, so it runs again and again for one
// contact and has to give the same result each time.
void slush_machine::touched(Collider2D* other) {
    // Without gravity a drink does not fall out of the spot once the collider is a trigger and no
    // longer holds it up.
    if (other->gameObject()->CompareTag("Drink"))
        if (Rigidbody2D* body = other->attachedRigidbody()) body->setGravityScale(0.0f);

    GameObject* o = party(other);
    // Stay contacts repeat, so an object already listed is not added a second time.
    if (std::none_of(touching_.begin(), touching_.end(), [o](const Handle<GameObject>& h) { return h.get() == o; }))
        touching_.push_back(o);

    Button* nozzle = nullptr;
    switch (own()) {
        case Colour::Yellow: yellow = true, nozzle = yb.get(); break;
        case Colour::Red: red = true, nozzle = rb.get(); break;
        case Colour::Green: green = true, nozzle = gb.get(); break;
        case Colour::None:
            warnOnce("name", "slush_machine on '" + name() + "': not a spot name (col8, col87, col5); no nozzle");
            break;
    }
    if (nozzle) nozzle->setEnabled(true);
    // The spot starts solid or as a trigger, and either kind of contact leads here. Update holds
    // cups only while the trigger setting is on.
    if (auto* box = GetComponent<Collider2D>()) box->setIsTrigger(true);
}

void slush_machine::OnTriggerEnter2D(Collider2D* other) { touched(other); }
void slush_machine::OnTriggerStay2D(Collider2D* other) { touched(other); }
void slush_machine::OnCollisionStay2D(const Collision2D& c) { touched(c.collider); }

void slush_machine::OnTriggerExit2D(Collider2D* other) {
    GameObject* o = party(other);
    // Handles whose object is gone are dropped along with the one leaving, as no exit contact may
    // come for them.
    std::erase_if(touching_, [o](const Handle<GameObject>& h) { return !h || h.get() == o; });

    Button* nozzle = nullptr;
    switch (own()) {
        case Colour::Yellow: yellow = false, nozzle = yb.get(); break;
        case Colour::Red: red = false, nozzle = rb.get(); break;
        case Colour::Green: green = false, nozzle = gb.get(); break;
        case Colour::None: break;
    }
    if (nozzle) nozzle->setEnabled(false);
    if (auto* box = GetComponent<Collider2D>()) box->setIsTrigger(false);
}

// Parents the cup being dragged to this spot, which is how fillColour later finds it as child 0.
// It needs all of these: the collider is a trigger, the dragged object has a cup name, and it is
// in touching_. A cup that is already this spot's child is left alone.
void slush_machine::Update() {
    auto* box = GetComponent<Collider2D>();
    if (!box || !box->isTrigger()) return;
    DragAndDropTarvo* d = drag.get();
    if (!d) {
        warnOnce("drag", "slush_machine on '" + name() + "': no drag controller wired; cups are not held");
        return;
    }
    GameObject* held = d->draggedObject.get();
    if (!held || !isCupName(held->name)) return;
    // A cup carried anywhere else is none of this spot's business.
    const bool here =
        std::any_of(touching_.begin(), touching_.end(), [held](const Handle<GameObject>& h) { return h.get() == held; });
    if (!here || held->transform()->parent() == transform()) return;
    held->transform()->SetParent(transform(), true);
}

void slush_machine::pour(const Handle<ParticleSystem>& stream, const char* which) {
    if (ParticleSystem* p = stream.get()) {
        p->Play();
        if (AudioSource* a = p->GetComponent<AudioSource>()) a->Play();
    } else {
        warnOnce(which, "slush_machine on '" + name() + "': no " + which + " stream wired");
    }
    // Scheduled even when no stream is wired, so the cup still fills. The string has to match the
    // method name registered in reflect.
    Invoke("fill", 1.5f);
}

void slush_machine::yellowclick() { pour(yp, "yp"); }
void slush_machine::redclick() { pour(rp, "rp"); }
void slush_machine::greenclick() { pour(gp, "gp"); }

// Puts the nozzle's picture back, stops the stream, then fills the cup. The first two happen even
// with no cup present, so the machine comes to rest after an empty pour.
void slush_machine::fillColour(const Handle<Button>& nozzle, const Handle<ParticleSystem>& stream, int layer) {
    if (Button* b = nozzle.get()) {
        auto* look = b->GetComponent<ChangeSpritesOnClick>();
        Image* img = look ? look->MyImage.get() : nullptr;
        // Index 1 is the resting picture, so the list needs at least two sprites.
        if (img && look->ChangeSprites.size() > 1) img->sprite = look->ChangeSprites[1];
        else warnOnce("rest", "slush_machine on '" + name() + "': the nozzle has no resting sprite to show");
    }
    stopStream(stream);

    // Something that is not a cup may have switched the nozzle on: then there is nothing to fill.
    if (transform()->childCount() == 0) return;
    Transform* cup = transform()->GetChild(0);
    // Children 0 to 2 are the colour layers and child 4 is the fill level, so five children are
    // the minimum.
    if (cup->childCount() < 5) {
        Log::warning("slush_machine on '" + name() + "': '" + cup->gameObject()->name +
                     "' has no slush layers and fill level; nothing filled");
        return;
    }
    // Exactly one layer stays on: for red, layer 1, child 1 is shown and children 0 and 2 are
    // hidden. A refill with another colour therefore replaces the old one.
    for (int i = 0; i < 3; ++i) cup->GetChild(i)->gameObject()->SetActive(i == layer);
    cup->GetChild(4)->setLocalScale({1.0f, 1.0f, 0.0f});
}

void slush_machine::fill() {
    if (yellow) fillColour(yb, yp, 0);
    if (red) fillColour(rb, rp, 1);
    if (green) fillColour(gb, gp, 2);
    // If the cup left during the pour, its flag is already false and fillColour was skipped;
    // stopping all three streams here keeps that one from running on.
    for (const Handle<ParticleSystem>* s : {&yp, &rp, &gp}) stopStream(*s);
}

PW_REGISTER(slush_machine) { slush_machine::reflect(t); }

void slush_machine::reflect(TypeBuilder<slush_machine>& t) {
    using S = slush_machine;
    t.state("yellow", &S::yellow)
        .state("red", &S::red)
        .state("green", &S::green)
        .field("yb", &S::yb)
        .field("rb", &S::rb)
        .field("gb", &S::gb)
        .field("yp", &S::yp)
        .field("rp", &S::rp)
        .field("gp", &S::gp)
        .field("drag", &S::drag)
        .state("touching", &S::touching_)
        .method("yellowclick", &S::yellowclick)
        .method("redclick", &S::redclick)
        .method("greenclick", &S::greenclick)
        .method("fill", &S::fill);
}

}  // namespace pw
