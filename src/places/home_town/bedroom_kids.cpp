/*
 * Runs the children's bedroom: blind, particle effects with sound, swinging objects and a wardrobe
 * whose garments can be touched only while its door is open. The room gathers its handles into a
 * Parts value and hands it to WardrobeDoor, which holds the door logic and works on the room's tap
 * count. On opening, the door enables the garment on the list's current page; on closing, it
 * disables those still hanging inside. The helpers outside the unnamed namespace take the room or
 * object as an argument, so they don't depend on this class.
 */
#include "places/home_town/bedroom_kids.h"

#include <string>

#include "places/home_town/ScrollSnapRect.h"
#include "platform/anim/LoopTween.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "shell/AchievementUpdater.h"
#include "shell/SoundManager.h"

namespace pw {

namespace {

void report(const std::string& key) {
    // Adds 50 per call; without an updater the report is dropped.
    if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add(key, 50.0f);
}

void doorSound() {
    if (SoundManager* sm = SoundManager::Instance.get()) sm->PlayObjectsSounds(10);
}

void show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void buttonOn(Button* b, bool on) {
    if (b) b->setEnabled(on);
}

}  // namespace

bool toggleWithSound(ParticleSystem* ps, const std::string& what, const Component& room) {
    if (!ps) {
        Log::warning(room.typeName() + " on \"" + room.name() + "\": " + what + " is not set");
        return false;
    }
    // Read before Play or Stop changes it, so the effect, its sound and the returned value agree.
    // True means it has just been started; a missing effect gives false, as a stop does.
    const bool start = !ps->isPlaying();
    start ? ps->Play() : ps->Stop();
    // The sound sits on the effect's own object and is optional.
    if (auto* audio = ps->GetComponent<AudioSource>()) start ? audio->Play() : audio->Stop();
    return start;
}

bool loopTweenRuns(GameObject* o) {
    // Only the first LoopTween is asked, and a null object counts as not running.
    LoopTween* l = o ? o->GetComponent<LoopTween>() : nullptr;
    return l && l->enabled();
}

void setLoopTweens(GameObject* o, bool run) {
    // A null object is passed over silently; an object without tweens gets a warning.
    if (!o) return;
    const auto tweens = o->GetComponents<LoopTween>();
    if (tweens.empty()) Log::warning("\"" + o->name + "\" has no LoopTween to " + (run ? "run" : "pause"));
    for (LoopTween* l : tweens) l->setEnabled(run);
}

// ---- the wardrobe door ----

ScrollSnapRect* WardrobeDoor::list(const Parts& p) {
    return p.scroll ? p.scroll->GetComponent<ScrollSnapRect>() : nullptr;
}

// A garment still hangs in the wardrobe while its parent is a page of the list. Without a list
// to ask, every garment counts as inside.
bool WardrobeDoor::inWardrobe(const Parts& p, const BoxCollider2D* garment) {
    auto* view = p.scroll ? p.scroll->GetComponent<ScrollRect>() : nullptr;
    RectTransform* content = view ? view->content.get() : nullptr;
    if (!content) return true;
    // The expected nesting is content, page, garment, so the garment's grandparent must be the
    // content. A garment moved to another parent fails this test and is left alone by the door.
    Transform* page = garment->transform()->parent();
    return page && page->parent() == content->transform();
}

void WardrobeDoor::closeGarments(const Parts& p, bool stopFalling) {
    for (BoxCollider2D* g : p.dress) {
        // Garments taken out of the wardrobe are skipped, so closing the door does not make them
        // untouchable.
        if (!g || !inWardrobe(p, g)) continue;
        g->setEnabled(false);
        if (!stopFalling) continue;
        // Gravity goes to zero so that a garment still inside does not keep falling behind the
        // closed door.
        if (auto* body = g->GetComponent<Rigidbody2D>()) body->setGravityScale(0.0f);
    }
}

void WardrobeDoor::start(const Parts& p) {
    closeGarments(p, false);
    ScrollSnapRect* s = list(p);
    // An empty page list means the list has not set up its pages yet, so the closing is done once
    // more when it has. Without a list nothing is left pending.
    closePending_ = s && s->pagePositions().empty();
}

void WardrobeDoor::update(const Parts& p, int count) {
    if (!closePending_) return;
    ScrollSnapRect* s = list(p);
    // Waits on while the pages are empty; if the list itself is gone, the wait ends too.
    if (s && s->pagePositions().empty()) return;
    closePending_ = false;
    // Count 0 means the door is still shut. If it was opened in the meantime, closing now would
    // disable the garment that tap has just enabled.
    if (count == 0) closeGarments(p, false);
}

void WardrobeDoor::tap(const Parts& p, int& count) {
    ++count;
    // Count is 0 while shut and 1 while open: the first tap raises it to 1 and opens, the next
    // raises it to 2, closes and resets it to 0.
    if (count == 1) {
        show(p.dleft, false);
        show(p.dright, true);
        doorSound();
        buttonOn(p.next, true);
        buttonOn(p.back, true);
        ScrollSnapRect* s = list(p);
        // The door is already open and the buttons on at this point; the early returns leave only
        // the garments unchanged, and the next tap still closes.
        if (!s) {
            Log::warning(p.room->typeName() + " on \"" + p.room->name() +
                         "\": scroll has no ScrollSnapRect; the garments stay as they are");
            return;
        }
        const int page = s->_currentPage;
        // The page number is used as an index into dress, so with six garments 0 to 5 are
        // accepted.
        if (page < 0 || page >= static_cast<int>(p.dress.size())) {
            Log::warning(p.room->typeName() + " on \"" + p.room->name() + "\": page " + std::to_string(page) +
                         " has no garment (dress1 to dress" + std::to_string(p.dress.size()) +
                         "); the garments stay as they are");
            return;
        }
        for (int i = 0; i < static_cast<int>(p.dress.size()); ++i) {
            BoxCollider2D* g = p.dress[i];
            // Only the garment on the visible page can be touched: page 2 enables dress[2], which
            // is dress3, and disables the others still inside.
            if (g && inWardrobe(p, g)) g->setEnabled(i == page);
        }
    } else {
        show(p.dleft, true);
        show(p.dright, false);
        doorSound();
        closeGarments(p, true);
        buttonOn(p.next, false);
        buttonOn(p.back, false);
        count = 0;
    }
}

// ---- the children's bedroom ----

WardrobeDoor::Parts bedroom_kids::parts() const {
    // Built afresh for each call, so a handle that has become null since the last one is seen. The
    // values follow the order of the members in Parts, and the garments the order of the pages.
    return {this,       dleft.get(), dright.get(), scroll.get(), next.get(),  back.get(),
            {dress1.get(), dress2.get(), dress3.get(), dress4.get(), dress5.get(), dress6.get()}};
}

void bedroom_kids::Start() { door_.start(parts()); }
void bedroom_kids::Update() {
    // Asking first saves gathering all the handles on each frame once the list is ready.
    if (door_.pending()) door_.update(parts(), count);
}

void bedroom_kids::curtain() {
    GameObject* blind = wall.get();
    if (!blind) {
        Log::warning("bedroom_kids on \"" + name() + "\": wall is not set");
        return;
    }
    Transform* t = blind->transform();
    // Below 0.98 the blind goes to full height in 0.75 seconds, otherwise to 0.31 in 0.2 seconds.
    // The limit just under 1 allows for a scale that ends slightly short; a tap halfway, say at
    // 0.6, sends it to 1.
    if (t->localScale().y < 0.98f)
        Tween::ScaleY(t, 1.0f, 0.75f).SetEase(Ease::OutBounce);
    else
        Tween::ScaleY(t, 0.31f, 0.2f).SetEase(Ease::OutBounce);
}

void bedroom_kids::music() { toggleWithSound(prtcl.get(), "prtcl", *this); }

void bedroom_kids::gitar() {
    // Reported only when the tap starts the guitar, not when it stops it or when prtcl1 is
    // missing.
    if (toggleWithSound(prtcl1.get(), "prtcl1", *this)) report("Guitar");
}

void bedroom_kids::jinks_action() {
    if (!jink1 || !jink2) Log::warning("bedroom_kids on \"" + name() + "\": jink1 or jink2 is not set");
    // The first object decides for both, so they run or pause together even if they had differed.
    const bool run = !loopTweenRuns(jink1.get());
    setLoopTweens(jink1.get(), run);
    setLoopTweens(jink2.get(), run);
}

void bedroom_kids::ac_action() { toggleWithSound(ac_p.get(), "ac_p", *this); }

void bedroom_kids::bankmoney() { report("Piggy Bank"); }

void bedroom_kids::wardrobedoor() { door_.tap(parts(), count); }

PW_REGISTER(bedroom_kids) { bedroom_kids::reflect(t); }

void bedroom_kids::reflect(TypeBuilder<bedroom_kids>& t) {
    using C = bedroom_kids;
    // The tap count is registered as state and the handles as fields; door_ is not registered, and
    // Start sets its pending flag anew.
    t.field("wall", &C::wall)
        .field("jink1", &C::jink1)
        .field("jink2", &C::jink2)
        .field("dleft", &C::dleft)
        .field("dright", &C::dright)
        .field("scroll", &C::scroll)
        .state("count", &C::count)
        .field("prtcl", &C::prtcl)
        .field("prtcl1", &C::prtcl1)
        .field("ac_p", &C::ac_p)
        .field("dress1", &C::dress1)
        .field("dress2", &C::dress2)
        .field("dress3", &C::dress3)
        .field("dress4", &C::dress4)
        .field("dress5", &C::dress5)
        .field("dress6", &C::dress6)
        .field("next", &C::next)
        .field("back", &C::back)
        .method("curtain", &C::curtain)
        .method("music", &C::music)
        .method("gitar", &C::gitar)
        .method("jinks_action", &C::jinks_action)
        .method("ac_action", &C::ac_action)
        .method("bankmoney", &C::bankmoney)
        .method("wardrobedoor", &C::wardrobedoor);
}

}  // namespace pw
