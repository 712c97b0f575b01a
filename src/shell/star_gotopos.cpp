/*
 * A tap hides the star, sends a copy from pos to the star bar and, by delayed calls made by name,
 * lets stop_p raise the count shared by all instances and pop up the slot at that index. Both
 * press methods meet in stop_p, where chk tells them apart: flyingstar_press sets it, and the
 * flying star is then reset and sent off again four seconds later. At the sixth star the count
 * goes back to its start and the gift box is scaled up. The scene lookups have to run before a
 * press, which works on the handles they fill.
 */
#include "shell/star_gotopos.h"

#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "shell/NamedObjects.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "shell/flying_star.h"

namespace pw {

// Starts at -1 because stop_p increments before it uses the count, so the first star gives index
// 0, the first slot.
RunStatic<int> star_gotopos::counter{-1};

namespace {

// One warning a run for a bar with too few slots, however many stars meet it.
RunStatic<bool> g_slotWarned{false};


// The drag controller sits in a layer above this one: it is found by its registered type, first
// active one in creation order, and its ItemParent is read through the registry.
GameObject* dragItemParent() {
    const auto& all = detail::allLiveComponents();
    for (Component* c : all) {
        if (!c || !c->typeInfo().isA("DragAndDropTarvo") || !c->gameObject()->activeInHierarchy()) continue;
        // The first active controller decides: if its type has no ItemParent field, the search
        // ends with null and later ones are not tried.
        const auto* field = c->typeInfo().field("ItemParent");
        if (!field) return nullptr;
        // The field is written out as JSON, where a set reference is an object holding an instance
        // id under "ref"; anything else counts as no parent.
        const json ref = field->write(*c, WriteCtx{});
        if (!ref.is_object() || !ref.contains("ref")) return nullptr;
        const auto id = ref["ref"].get<uint64_t>();
        // The id is turned back into an object through the owners of the live components, since
        // the reference carries no pointer.
        for (Component* k : all)
            if (k && k->gameObject()->instanceId() == id) return k->gameObject();
        return nullptr;
    }
    return nullptr;
}

}  // namespace

void star_gotopos::warnOnce(const std::string& key, const std::string& text) {
    // The insert succeeds only for a new key, so each key warns once per component, even if repeat
    // meets the same lack every 0.1 s.
    if (warned_.insert(key).second) Log::warning("star_gotopos on '" + name() + "': " + text);
}

void star_gotopos::findSceneObjects() {
    gift_box = GameObject::FindWithTag("gift_box");
    stars = objectsWithTag("chk_pos");
    star = objectsWithTag("star");
    // Unlike the handles above, posx keeps its earlier value when the lookup finds nothing.
    if (GameObject* bar = GameObject::Find("star_bar")) posx = bar->transform();
    else warnOnce("bar", "no object named \"star_bar\" to send the stars to");
}

void star_gotopos::Start() {
    findSceneObjects();
    // The copy is created under pos, so pos is brought to this star first; this happens once, at
    // Start.
    if (Transform* p = pos.get()) p->setPosition(transform()->position());
    else warnOnce("pos", "no pos to make the star's copy at");
}

Routine star_gotopos::repeat() {
    while (true) {
        // Looks before it waits, so the handles are fresh as soon as the routine starts; the loop
        // has no end of its own.
        findSceneObjects();
        co_await WaitForSeconds(0.1f);
    }
}

void star_gotopos::setStarButtons(bool on) {
    for (const auto& s : star)
        if (GameObject* go = s.get())
            if (auto* b = go->GetComponent<Button>()) b->setEnabled(on);
}

// Makes the copy under pos, keeps it in tempObject for stop, and starts its flight and particles.
// Null means no copy was made; both press methods carry on regardless, so the star still counts.
GameObject* star_gotopos::launchCopy(float scale) {
    GameObject* tpl = starTemplate.get();
    Transform* at = pos.get();
    if (!tpl || !at) {
        warnOnce("copy", "needs starTemplate and pos to make the flying copy");
        return nullptr;
    }
    GameObject* copy = Instantiate(tpl, at);
    if (!copy) return nullptr;
    tempObject = copy;
    copy->transform()->setLocalScale({scale, scale, scale});
    // The bar's position is read once, here. Without a bar the copy is still made but stays where
    // it is.
    if (Transform* to = posx.get()) Tween::MoveTo(copy->transform(), to->position(), 0.5f);
    if (auto* ps = copy->GetComponentInChildren<ParticleSystem>()) ps->Play();
    return copy;
}

void star_gotopos::parkUnderItemParent(GameObject* copy) {
    if (!copy) return;
    // The true argument keeps the world position, so the copy does not jump when it changes parent
    // in mid-flight.
    if (GameObject* parent = dragItemParent()) copy->transform()->SetParent(parent->transform(), true);
    else warnOnce("itemparent", "no drag controller with an ItemParent; the copy stays under pos");
}

void star_gotopos::star_press() {
    // The buttons go off before anything else, so no other listed star can be tapped until enable
    // runs 0.5 s later.
    setStarButtons(false);
    playSoundOf("star_press");
    if (auto* b = GetComponent<Button>()) b->setEnabled(false);
    transform()->setLocalScale({0, 0, 0});
    GameObject* copy = launchCopy(1.4f);
    // Equal delays fire in the order they were asked for: the bar step comes before the buttons.
    Invoke("stop_p", 0.5f);
    // A tenth of a second after the 0.5 s flight, so the particles last until the copy has landed.
    Invoke("stop", 0.6f);
    Invoke("enable", 0.5f);
    parkUnderItemParent(copy);
}

void star_gotopos::flyingstar_press() {
    Debug::Log("come in");
    playSoundOf("star_press");
    // A tween already running on this object is paused first, so it does not pull against the move
    // below.
    if (Tweens::IsTweening(gameObject())) Tweens::Pause(gameObject());
    Tween::LocalMoveX(transform(), -1624.0f, 0.01f);
    transform()->setLocalScale({0, 0, 0});
    GameObject* copy = launchCopy(1.0f);
    // Has to be set by the time stop_p runs, one second from now; stop_p clears it again.
    chk = true;
    Invoke("stop_p", 1.0f);
    Invoke("stop", 1.0f);
    parkUnderItemParent(copy);
    Debug::Log(std::to_string(counter.get()));
}

// Takes an index from 0 and returns null for one out of range or for an object that is gone. The
// warning counts from 1, so slot(5) is reported as slot 6.
GameObject* star_gotopos::slot(int index) {
    if (index >= 0 && index < static_cast<int>(stars.size()))
        if (GameObject* s = stars[index].get()) return s;
    if (!g_slotWarned) {
        g_slotWarned = true;
        Log::warning("star_gotopos on '" + name() + "': the star bar has no slot " + std::to_string(index + 1) +
                     " (objects tagged \"chk_pos\"); six are needed");
    }
    return nullptr;
}

void star_gotopos::stop_p() {
    // The slots are looked up again here, not only when the star started: slots hidden at that
    // moment, or a bar with fewer than six, must not stop the count short of the sixth star.
    stars = objectsWithTag("chk_pos");
    // From -1, the first star gives k = 0 and the sixth gives k = 5, which enters the last branch.
    // A missing slot does not hold the count back.
    const int k = ++counter.get();
    Debug::Log(std::to_string(k));
    if (GameObject* s = slot(k)) Tween::ScaleXY(s->transform(), {1.0f, 1.0f}, 0.3f).SetEase(Ease::OutBounce);

    if (GameObject* heart = GameObject::Find("collect_heart")) {
        if (auto* ps = heart->GetComponent<ParticleSystem>()) ps->Play();
        if (auto* a = heart->GetComponent<AudioSource>()) a->Play();
    }

    if (chk) {
        // Cleared at once, so that the next ordinary star does not restart the flying one.
        chk = false;
        if (auto* fly = GetComponent<flying_star>()) fly->setEnabled(true);
        else warnOnce("fly", "collected as the flying star but has no flying_star");
        if (GameObject* f = GameObject::FindWithTag("flying_star")) {
            Tween::LocalMoveX(f->transform(), -1624.0f, 0.01f);
            f->transform()->setLocalScale({1, 1, 1});
        }
        Invoke("w8fornewstar", 4.0f);
    }

    if (k >= 5) {
        setStarButtons(false);
        // The shared count is back at -1 from here on, which is why the last slot is asked for
        // below by its fixed index.
        counter = -1;
        if (GameObject* bar = GameObject::Find("star_bar"))
            if (auto* b = bar->GetComponent<Button>()) b->setEnabled(false);
        playSoundOf("star_submit");
        if (GameObject* last = slot(5)) last->transform()->setLocalScale({1, 1, 1});
        if (GameObject* shine = GameObject::Find("shine12"))
            Tween::ScaleXY(shine->transform(), {2.5f, 2.5f}, 0.2f).SetEase(Ease::OutBack);
        if (GameObject* box = gift_box.get())
            Tween::ScaleXY(box->transform(), {0.8f, 0.8f}, 0.5f).SetDelay(0.1f).SetEase(Ease::OutBack);
        else warnOnce("gift", "no object tagged \"gift_box\" to bring out");
    }
}

void star_gotopos::stop() {
    if (GameObject* copy = tempObject.get())
        if (auto* ps = copy->GetComponentInChildren<ParticleSystem>()) ps->Stop();
}

void star_gotopos::enable() { setStarButtons(true); }

void star_gotopos::w8fornewstar() {
    GameObject* f = GameObject::FindWithTag("flying_star");
    auto* fly = f ? f->GetComponent<flying_star>() : nullptr;
    // Covers both a missing tagged object and one without the component.
    if (!fly) {
        warnOnce("w8", "no active flying star to send off again");
        return;
    }
    fly->StartFlight();
}

void star_gotopos::counterzero() { counter = -1; }

PW_REGISTER(star_gotopos) { star_gotopos::reflect(t); }

void star_gotopos::reflect(TypeBuilder<star_gotopos>& t) {
    using S = star_gotopos;
    // The Invoke calls above pass "stop_p", "stop", "enable" and "w8fornewstar" as strings, so a
    // method renamed here has to be renamed there too.
    t.field("posx", &S::posx)
        .field("pos", &S::pos)
        .field("ItemParent", &S::ItemParent)
        .field("gift_box", &S::gift_box)
        .field("stars", &S::stars)
        .field("star", &S::star)
        .field("col", &S::col)
        .field("starTemplate", &S::starTemplate)
        .field("chk", &S::chk)
        .field("tempObject", &S::tempObject)
        .state("counter", [](const S&) { return S::counter.get(); })
        .method("star_press", &S::star_press)
        .method("flyingstar_press", &S::flyingstar_press)
        .method("stop_p", &S::stop_p)
        .method("stop", &S::stop)
        .method("enable", &S::enable)
        .method("w8fornewstar", &S::w8fornewstar)
        .method("counterzero", &S::counterzero)
        .routine("repeat", &S::repeat);
}

}  // namespace pw
