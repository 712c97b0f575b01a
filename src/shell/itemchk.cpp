/*
 * Decides from two stored flags what a holder shows. check sends a locked item to hiding, an
 * unlocked one with an unopened box to opengift, and an opened one straight to w8s. unlock writes
 * the first flag and then takes the same two showing paths with shorter delays. start_anim plays
 * the box and writes the second flag, so later checks skip it.
 */
#include "shell/itemchk.h"

#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

void itemchk::warnOnce(const std::string& key, const std::string& text) {
    if (warned_.insert(key).second) Log::warning("itemchk on '" + name() + "': " + text);
}

// Looked up on each call, so a child added later is found; callers must handle null.
GameObject* itemchk::item() {
    if (transform()->childCount() > 0) return transform()->GetChild(0)->gameObject();
    warnOnce("item", "the holder has no child 0 to lock");
    return nullptr;
}

void itemchk::hideBox() {
    if (GameObject* box = gb.get()) box->SetActive(false);
    else warnOnce("gb", "no gift box (gb) to open");
}

void itemchk::OnEnable() { StateCheck(); }
void itemchk::StateCheck() { check(0.75f); }
void itemchk::custom_start() { check(0.5f); }

void itemchk::check(float showDelay) {
    if (savestring.empty()) warnOnce("key", "savestring is empty; the item counts as locked");
    if (giftopens.empty()) warnOnce("giftkey", "giftopens is empty; the gift box opens every time");
    // Anything but 1 counts as locked. Only the child is hidden; the holder stays active and can
    // still run its delayed calls.
    if (PlayerPrefs::GetInt(savestring) != 1) {
        if (GameObject* it = item()) it->SetActive(false);
        return;
    }
    // Unlocked but not yet opened: the item is left alone here, and the gift animation shows it at
    // its end.
    if (PlayerPrefs::GetInt(giftopens) != 1) {
        Invoke("opengift", 1.0f);
        return;
    }
    hideBox();
    Invoke("w8s", showDelay);
}

// Reads the store each time and caches nothing, so an unlock counts at once.
bool itemchk::ItemUnlocked() const { return PlayerPrefs::GetInt(savestring) == 1; }

void itemchk::unlock() {
    // Stored before any animation, so the item stays unlocked even if its reveal is cut short.
    PlayerPrefs::SetInt(savestring, 1);
    Debug::Log("insavestring");
    if (PlayerPrefs::GetInt(giftopens) == 1) {
        Debug::Log("ingiftopens");
        hideBox();
        Invoke("w8s", 0.5f);
    } else {
        Debug::Log("inselse");
        Invoke("opengift", 0.2f);
    }
}

void itemchk::opengift() {
    Debug::Log("instartcortine");
    StartCoroutine(start_anim(), "start_anim");
}

// Counted from its start, the box shakes, goes away at 0.9 s, counts as opened at 1.0 s, and the
// item appears at about 1.4 s.
Routine itemchk::start_anim() {
    Debug::Log("infirst");
    GameObject* box = gb.get();
    if (box) Tween::ShakeRotation(box->transform(), 1.0f, 25.0f).SetEase(Ease::InOutBounce);
    else warnOnce("gb", "no gift box (gb) to open");
    Debug::Log("insecond");
    // The sparkle is child 1, so at least two children are needed. Its sound plays only when it
    // also has particles.
    if (box && box->transform()->childCount() > 1) {
        GameObject* sparkle = box->transform()->GetChild(1)->gameObject();
        if (auto* ps = sparkle->GetComponent<ParticleSystem>()) {
            Debug::Log("in gift");
            ps->Play();
            if (auto* a = sparkle->GetComponent<AudioSource>()) a->Play();
        }
    }
    co_await WaitForSeconds(0.9f);
    // Looked up again, because the box may have gone during the wait.
    if (GameObject* b = gb.get()) b->SetActive(false);
    Invoke("w8s", 0.5f);
    co_await WaitForSeconds(0.1f);
    // Written last: a routine stopped before this point leaves the box unopened, and the next
    // check plays it again.
    PlayerPrefs::SetInt(giftopens, 1);
}

// Does not test the lock itself; that is up to whoever schedules it.
void itemchk::w8s() {
    if (GameObject* it = item()) it->SetActive(true);
}

// Shows the item half a second later without reading or writing either flag.
void itemchk::w8() {
    hideBox();
    Invoke("w8s", 0.5f);
}

PW_REGISTER(itemchk) { itemchk::reflect(t); }

// As a static member it can register the private start_anim.
void itemchk::reflect(TypeBuilder<itemchk>& t) {
    t.field("savestring", &itemchk::savestring)
        .field("giftopens", &itemchk::giftopens)
        .field("gb", &itemchk::gb)
        .state("unlocked", [](const itemchk& c) { return c.ItemUnlocked(); })
        .method("custom_start", &itemchk::custom_start)
        .method("unlock", &itemchk::unlock)
        .method("opengift", &itemchk::opengift)
        .method("w8s", &itemchk::w8s)
        .method("w8", &itemchk::w8)
        .routine("start_anim", &itemchk::start_anim);
}

}  // namespace pw
