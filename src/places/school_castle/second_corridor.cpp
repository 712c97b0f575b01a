/*
 * Sets up the second corridor each time it is shown and switches its curtains and torches. Showing
 * the room places the item bar according to the saved unlock and schedules the banner calls; the
 * four buttons share one helper that flips the object they are given.
 */
#include "places/school_castle/second_corridor.h"

#include <string>

#include "ads/AssignAdIds_WQ.h"
#include "platform/core/Registry.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

namespace {
void toggle(GameObject* o, const char* what) {
    if (!o) {
        Debug::LogWarning(std::string("second_corridor: ") + what + " has no object to switch");
        return;
    }
    // The state read includes the parents: an object under a hidden parent counts as hidden and is
    // set active.
    o->SetActive(!o->activeInHierarchy());
}
}  // namespace

void second_corridor::OnEnable() { EnterRoom(); }

void second_corridor::EnterRoom() {
    // The bar starts past the items already unlocked.
    float x = (PlayerPrefs::GetInt("plant2_save") == 1) ? -469.0f : 0.0f;
    if (GameObject* bar = content.get()) bar->transform()->setLocalPosition({x, 0, 0});
    else Debug::LogWarning("second_corridor on '" + name() + "' has no item bar content");
    // a1 does nothing while no ads object exists, so one that appears within 0.3 s is still
    // reached by a later call.
    Invoke("a1", 0.1f);
    Invoke("a1", 0.2f);
    Invoke("a1", 0.3f);
}

void second_corridor::a1() {
    if (AssignAdIds_WQ* ads = AssignAdIds_WQ::instance.get()) ads->ShowBanner();
}

void second_corridor::curtain(GameObject* curtains) { toggle(curtains, "curtain"); }
void second_corridor::light1(GameObject* torch) { toggle(torch, "light1"); }
void second_corridor::light2(GameObject* torch) { toggle(torch, "light2"); }
void second_corridor::light3(GameObject* torch) { toggle(torch, "light3"); }

PW_REGISTER(second_corridor) {
    using S = second_corridor;
    t.field("content", &S::content)
        .method("curtain", &S::curtain)
        .method("light1", &S::light1)
        .method("light2", &S::light2)
        .method("light3", &S::light3)
        .method("a1", &S::a1);
}

}  // namespace pw
