/*
 * Controls the office's clock, picture frame, lamp and telephone. Entry places the item bar and
 * may close the popup; half a second after Start, w8 sets the clock and the frame going through
 * the same methods the buttons use. The clock and the frame ask their tweens whether they are
 * running, while the telephone relies on its own tap count. Missing scene objects are reported and
 * their action is skipped.
 */
#include "places/school_castle/principal_ofc.h"

#include <string>

#include "places/school_castle/SchoolRoomToys.h"
#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

using namespace school;

// An index past the end and an empty slot both give null and a warning. The index must not be
// negative, as only the upper end is checked.
GameObject* principal_ofc::item(int index) const {
    GameObject* o = index < static_cast<int>(items.size()) ? items[index].get() : nullptr;
    if (!o) Debug::LogWarning("principal_ofc on '" + name() + "' has no item " + std::to_string(index));
    return o;
}

// The scene data may leave it switched off; it runs anyway.
void principal_ofc::Awake() { setEnabled(true); }

void principal_ofc::OnEnable() { EnterRoom(); }

void principal_ofc::EnterRoom() {
    // The bar starts past the items already unlocked.
    float x = (PlayerPrefs::GetInt("dispencer_save") == 1) ? -260.0f : 0.0f;
    // With "dispencer_save" at 1 the bar starts at x = -260, otherwise at 0.
    if (GameObject* bar = content.get()) bar->transform()->setLocalPosition({x, 0, 0});
    else Debug::LogWarning("principal_ofc on '" + name() + "' has no item bar content");
    // The popup is only ever switched off here; with any other value it keeps the state it has.
    if (PlayerPrefs::GetInt("RoomUnlock") == 1)
        if (GameObject* p = popup.get()) p->SetActive(false);
}

void principal_ofc::Start() {
    setEnabled(true);
    Invoke("w8", 0.5f);
}

// Both calls are toggles, so they start the clock and the frame only if these are still at rest.
void principal_ofc::w8() {
    clock_action();
    frame();
}

void principal_ofc::clock_action() {
    GameObject* parts[3];
    // Uses items 1 to 3, not 0 to 2. If one is missing, nothing is switched, so the parts can't
    // get out of step.
    for (int k = 0; k < 3; ++k)
        if (!(parts[k] = item(k + 1))) return;
    // The first part speaks for all three: if it is moving, all stop along with the sound; if not,
    // all start.
    if (tweening(parts[0], "principal_ofc")) {
        for (GameObject* p : parts) setTweening(p, false);
        playNamed("clock_s", "principal_ofc", false);
    } else {
        report("Animate Clock");
        for (GameObject* p : parts) setTweening(p, true);
        playNamed("clock_s", "principal_ofc", true);
    }
}

void principal_ofc::frame() {
    GameObject* f = frame1.get();
    if (!f) {
        Debug::LogWarning("principal_ofc on '" + name() + "' has no frame1");
        return;
    }
    // No state is stored here; the frame is set to the opposite of what its tween is doing.
    setTweening(f, !tweening(f, "principal_ofc"));
}

void principal_ofc::light(GameObject* ray) {
    if (!ray) {
        Debug::LogWarning("principal_ofc: light was given no beam");
        return;
    }
    toggleShown(ray);
}

void principal_ofc::telephone() {
    GameObject* phone = telephones.get();
    if (!phone) {
        Debug::LogWarning("principal_ofc on '" + name() + "' has no telephones");
        return;
    }
    // Counted only once the phone is known to exist. The first tap gives 1 and starts the shaking;
    // the second gives 2, which resets the count and pauses it.
    ++counter;
    if (counter >= 2) {
        counter = 0;
        Tweens::Pause(phone);
        playNamed("telephone_s", "principal_ofc", false);
        return;
    }
    // The shake loops without end and is only paused by the second tap, so a later start replaces
    // it instead of adding another.
    Tween::ShakeRotation(phone->transform(), 2.0f, 8.0f)
        .SetEase(Ease::InOutBounce)
        .SetLoops(-1, LoopType::Yoyo)
        .ReplaceSameKind();
    Tweens::Play(phone);
    playNamed("telephone_s", "principal_ofc", true);
}

PW_REGISTER(principal_ofc) {
    t.field("items", &principal_ofc::items)
        .field("frame1", &principal_ofc::frame1)
        .field("telephones", &principal_ofc::telephones)
        .field("content", &principal_ofc::content)
        .field("popup", &principal_ofc::popup)
        .field("counter", &principal_ofc::counter)
        .method("clock_action", &principal_ofc::clock_action)
        .method("frame", &principal_ofc::frame)
        .method("light", &principal_ofc::light)
        .method("telephone", &principal_ofc::telephone)
        .method("w8", &principal_ofc::w8);
}

}  // namespace pw
