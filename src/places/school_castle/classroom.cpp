/*
 * Sets up the item bar and runs the room's props from button taps. The clock and the door read
 * their state back from the scene, whereas the computer keeps a tap count: screen11 shows the
 * start-up screen, disables the button and schedules w8, which swaps in the running screen and
 * enables the button again.
 */
#include "places/school_castle/classroom.h"

#include "places/school_castle/SchoolRoomToys.h"
#include "platform/core/Registry.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"

namespace pw {

using namespace school;

namespace {

void setButton(GameObject* screen, bool on) {
    if (auto* b = screen->GetComponent<Button>()) b->setEnabled(on);
    else Debug::LogWarning("classroom: the computer '" + screen->name + "' has no button");
}

}  // namespace

void classroom::OnEnable() { EnterRoom(); }

void classroom::EnterRoom() {
    // The bar starts past the items already unlocked.
    float x = (PlayerPrefs::GetInt("pc_save") == 1 || PlayerPrefs::GetInt("balls_save") == 1) ? 500.0f : 0.0f;
    // EnterRoom may run twice for one showing; because the offset is assigned, not added, the
    // second run leaves the bar at 500 instead of moving it to 1000.
    if (GameObject* bar = content.get()) bar->transform()->setLocalPosition({x, 0, 0});
    else Debug::LogWarning("classroom on '" + name() + "' has no item bar content");
    showBanner();
}

void classroom::Start() {
    showBanner();
    // The clock stands still until tapped.
    for (GameObject* n : {needl1.get(), needl2.get()})
        if (n) setTweening(n, false);
}

void classroom::clock_action() {
    GameObject* a = needl1.get();
    GameObject* b = needl2.get();
    if (!a || !b) {
        Debug::LogWarning("classroom on '" + name() + "' needs both clock needles");
        return;
    }
    // The first needle decides for both, so they end up in the same state even if they differed
    // before: with the first running and the second still, a tap stops both.
    const bool on = !tweening(a, "classroom");
    setTweening(a, on);
    setTweening(b, on);
    playNamed("clock_s", "classroom", on);
}

void classroom::screen11() {
    GameObject* screen = screen1.get();
    GameObject* boot = childAt(screen, 0);
    GameObject* running = childAt(screen, 1);
    if (!boot || !running) {
        Debug::LogWarning("classroom on '" + name() + "': the computer needs its start-up and running screens");
        return;
    }
    // The first tap finds 0 and leaves 1; the second leaves 2 and reaches the switch-off below,
    // which resets to 0 so that a third tap starts again.
    if (counter1++ == 0) {
        report("Animate PC");
        if (!boot->activeSelf()) {
            boot->SetActive(true);
            // With the button off, no second tap on it can switch the computer off while w8 is
            // pending, which would then show the running screen on a computer already turned off.
            setButton(screen, false);
            Invoke("w8", 1.5f);
        }
    }
    // The second tap turns it off whichever screen shows: with the start-up screen already up at
    // the first tap no start runs, and waiting for the running screen would leave it dead.
    if (counter1 >= 2) {
        running->SetActive(false);
        boot->SetActive(false);
        counter1 = 0;
    }
}

void classroom::w8() {
    GameObject* screen = screen1.get();
    GameObject* boot = childAt(screen, 0);
    GameObject* running = childAt(screen, 1);
    if (!boot || !running) return;
    boot->SetActive(false);
    running->SetActive(true);
    setButton(screen, true);
}

void classroom::door(GameObject* doors) {
    GameObject* c = col.get();
    if (!doors || !c) {
        Debug::LogWarning("classroom on '" + name() + "': door needs the door and col");
        return;
    }
    // Read before either change, since the first SetActive alters what activeInHierarchy returns.
    const bool open = doors->activeInHierarchy();
    doors->SetActive(!open);
    c->SetActive(open);
}

void classroom::ac_action(ParticleSystem* ac_p) {
    if (!ac_p) {
        Debug::LogWarning("classroom: ac_action was given no particle system");
        return;
    }
    if (ac_p->isPlaying()) {
        playWithSound(ac_p, false);
        return;
    }
    playWithSound(ac_p, true);
    report("Animate AC");
}

PW_REGISTER(classroom) {
    t.field("content", &classroom::content)
        .field("needl1", &classroom::needl1)
        .field("needl2", &classroom::needl2)
        .field("counter1", &classroom::counter1)
        .field("screen1", &classroom::screen1)
        .field("col", &classroom::col)
        .method("clock_action", &classroom::clock_action)
        .method("screen11", &classroom::screen11)
        .method("door", &classroom::door)
        .method("ac_action", &classroom::ac_action)
        .method("w8", &classroom::w8);
}

}  // namespace pw
