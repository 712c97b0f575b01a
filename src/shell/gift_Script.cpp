/*
 * Hands out one gift item per opening and resets the star bar for the next round. gift_box gathers
 * candidates into MyList, draws one, reveals it through its itemchk and schedules the stars'
 * return. FixedUpdate keeps the star and bar lists current, and the reset methods walk those
 * lists. Progress lives in the preferences store: the items' own keys and "CycleComplete". Around
 * an opening, box_open shows the box and reset_box puts it away and turns the button back on.
 */
#include "shell/gift_Script.h"

#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "shell/NamedObjects.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "shell/itemchk.h"
#include "shell/star_gotopos.h"

namespace pw {

// Set in Start, so the gift box that started last is the one found here.
Handle<gift_Script> gift_Script::instance;

namespace {


void setButton(GameObject* go, bool on) {
    if (go)
        if (auto* b = go->GetComponent<Button>()) b->setEnabled(on);
}

}  // namespace

// The set keeps the keys already reported, so a fault met on each opening is logged once per
// component.
void gift_Script::warnOnce(const std::string& key, const std::string& text) {
    if (warned_.insert(key).second) Log::warning("gift_Script on '" + name() + "': " + text);
}

void gift_Script::Start() {
    instance = this;
    // With chk already true, the bar and the stars are left as they stand.
    if (chk) return;
    // The half second gives physics steps time to fill `stars`, which resetpos walks.
    Invoke("resetpos", 0.5f);
    reset_bar();
    Debug::Log(" STAR APPEAR  MORE!!");
}

// Both lists are replaced whole on each physics step, so what the scene data put there does not
// last.
void gift_Script::FixedUpdate() {
    stars = objectsWithTag("star");
    chk_pos = objectsWithTag("chk_pos");
}

// Returns null for an empty entry and for one without an itemchk, and callers skip both. The
// warning key holds the object's name, so each differently named object gets its own warning.
itemchk* gift_Script::lockOf(GameObject* go) {
    if (!go) {
        warnOnce("entry", "an entry of the gift items is empty");
        return nullptr;
    }
    auto* lock = go->GetComponent<itemchk>();
    if (!lock) warnOnce("lock:" + go->name, "'" + go->name + "' among the gift items has no itemchk; never handed out");
    return lock;
}

// Fills MyList from both lists: with the cycle complete every item that has a lock qualifies,
// before that only those still locked. With three items of which one is unlocked, that gives 3 or
// 2 candidates. Duplicates are kept, so an object in both lists has two chances in the draw.
void gift_Script::collectCandidates(bool cycleComplete) {
    for (auto* list : {&items, &locked_items}) {
        for (const auto& h : *list) {
            GameObject* go = h.get();
            itemchk* lock = lockOf(go);
            if (!lock) continue;
            if (cycleComplete) {
                MyList.emplace_back(go);
            } else if (!lock->ItemUnlocked()) {
                MyList.emplace_back(go);
                // Only `items` sets this; a locked entry in locked_items does not.
                if (list == &items) chk = true;
            }
        }
    }
}

void gift_Script::reveal(GameObject* chosen, bool cycleComplete) {
    Debug::Log("inssssssss");
    // Activated before its lock is used, since the lock's delayed calls and routine run on this
    // object.
    chosen->SetActive(true);
    setButton(chosen, true);
    if (itemchk* lock = chosen->GetComponent<itemchk>()) {
        if (cycleComplete) {
            lock->unlock();
            lock->StateCheck();
        } else {
            // The order matters: StateCheck still finds the item locked and hides the child, then
            // unlock stores the 1 and schedules the showing. The other way round, StateCheck would
            // schedule a second showing.
            lock->StateCheck();
            lock->unlock();
        }
    }
    Tween::LocalMoveY(chosen->transform(), 250.0f, 0.5f).SetEase(Ease::OutBack);
}

// Shared by both outcomes of gift_box: the bar empties at once, the stars come back 5 s later.
void gift_Script::emptyBarAndBringStarsBack() {
    Invoke("resetpos", 5.0f);
    reset_bar();
    star_gotopos::counter = -1;
}

void gift_Script::gift_box() {
    MyList.clear();
    // Stops a second opening while this one plays; reset_box turns the button on again.
    setButton(gameObject(), false);
    playSoundOf("gift_press");
    if (GameObject* l = lid.get())
        Tween::LocalRotateTo(l->transform(), 150.0f, 0.75f).SetEase(Ease::OutBounce);
    else
        warnOnce("lid", "no lid to open");

    // Read once, before anything is written, so the opening that hands out the last locked item
    // still runs as a normal one.
    const bool cycleComplete = PlayerPrefs::GetInt("CycleComplete") == 1;
    collectCandidates(cycleComplete);
    flag = false;

    const int n = static_cast<int>(MyList.size());
    if (n > 0) {
        // The upper bound is excluded: n = 3 draws 0, 1 or 2, which are valid indexes into MyList.
        randomno = Random::Range(0, n);
        Debug::Log("rand num is " + std::to_string(randomno) + "  Capacity" + std::to_string(n));
        if (GameObject* chosen = MyList[randomno].get()) reveal(chosen, cycleComplete);
        flag = true;
        emptyBarAndBringStarsBack();
    } else {
        // Every gift item was unlocked some other way (videos) before the box handed it out: the
        // cycle is over all the same, and the bar and the stars must start again or the box would
        // open empty for good.
        if (items.empty() && locked_items.empty()) warnOnce("none", "has no gift items");
        Debug::Log("no locked gift left: the cycle is complete");
        PlayerPrefs::SetInt("CycleComplete", 1);
        emptyBarAndBringStarsBack();
    }
    // A single candidate was the last locked item. With three locked at first, n goes 3, 2, 1 and
    // the third opening stores the flag, which takes effect from the next one.
    if (n == 1) PlayerPrefs::SetInt("CycleComplete", 1);
}

// Scale 0 hides the bar's marks without deactivating them.
void gift_Script::reset_bar() {
    for (const auto& h : chk_pos)
        if (GameObject* s = h.get()) s->transform()->setLocalScale({0, 0, 0});
}

// Undoes zerostar: x and y go to 1.4, z keeps its value, and the star's button is turned on.
void gift_Script::resetpos() {
    for (const auto& h : stars) {
        GameObject* s = h.get();
        if (!s) continue;
        const Vec3 was = s->transform()->localScale();
        s->transform()->setLocalScale({1.4f, 1.4f, was.z});
        setButton(s, true);
    }
}

void gift_Script::zerostar() {
    for (const auto& h : stars)
        if (GameObject* s = h.get()) s->transform()->setLocalScale({0, 0, 0});
}

// Grows the box to 0.7 from the scale 0 that reset_box leaves, with the lid turned back from the
// 150 degrees gift_box gave it.
void gift_Script::box_open() {
    if (GameObject* box = giftbox.get())
        Tween::ScaleXY(box->transform(), {0.7f, 0.7f}, 1.0f).SetEase(Ease::OutBack);
    if (GameObject* l = lid.get()) l->transform()->setLocalEulerAngles({0, 0, 0});
    if (GameObject* c = col.get()) c->SetActive(true);
    if (GameObject* box = giftbox.get()) box->SetActive(true);
    Invoke("w8_sound", 0.4f);
}

void gift_Script::w8_sound() { playSoundOf("gift_pop"); }

// Puts back what box_open and gift_box changed, so the next box_open starts from a closed,
// invisible box.
void gift_Script::reset_box() {
    if (GameObject* l = lid.get()) l->transform()->setLocalEulerAngles({0, 0, 0});
    if (GameObject* shine = GameObject::Find("shine12")) shine->transform()->setLocalScale({0, 0, 0});
    if (GameObject* box = giftbox.get()) box->transform()->setLocalScale({0, 0, 0});
    if (GameObject* c = col.get()) c->SetActive(false);
    setButton(gameObject(), true);
}

PW_REGISTER(gift_Script) { gift_Script::reflect(t); }

void gift_Script::reflect(TypeBuilder<gift_Script>& t) {
    using G = gift_Script;
    t.field("closegiftbox", &G::closegiftbox)
        .field("giftbox", &G::giftbox)
        .field("col", &G::col)
        .field("lid", &G::lid)
        .field("items", &G::items)
        .field("stars", &G::stars)
        .field("chk_pos", &G::chk_pos)
        .field("locked_items", &G::locked_items)
        .field("randomno", &G::randomno)
        .field("flag", &G::flag)
        .field("chk", &G::chk)
        .field("MyList", &G::MyList)
        .state("instance", [](const G&) { return WriteCtx{}.ref(G::instance.get()); })
        .method("gift_box", &G::gift_box)
        .method("box_open", &G::box_open)
        .method("reset_box", &G::reset_box)
        .method("zerostar", &G::zerostar)
        .method("resetpos", &G::resetpos)
        .method("reset_bar", &G::reset_bar)
        .method("w8_sound", &G::w8_sound);
}

}  // namespace pw
