/*
 * Handles the room's entry and its tappable props. OnEnable goes through EnterRoom, which can run
 * twice for one showing, so it sets the popup's state rather than toggling it. The props keep
 * their state in different places: the light and the water are toggled from their live state,
 * while the cabinet and the fan count taps and wrap to 0 at 2.
 */
#include "places/school_castle/bathroom.h"

#include "places/school_castle/SchoolRoomToys.h"
#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

using namespace school;

void bathroom::OnEnable() { EnterRoom(); }

void bathroom::EnterRoom() {
    if (PlayerPrefs::GetInt("RoomUnlock") == 1)
        if (GameObject* p = popup.get()) p->SetActive(false);
    showBanner();
}

void bathroom::Start() { showBanner(); }

void bathroom::light1(GameObject* torch) {
    if (!torch) {
        Debug::LogWarning("bathroom: light1 was given no light");
        return;
    }
    toggleShown(torch);
}

void bathroom::sink_door() {
    GameObject* a = door1.get();
    GameObject* b = door2.get();
    if (!a || !b) {
        Debug::LogWarning("bathroom on '" + name() + "' needs both cabinet doors");
        return;
    }
    ++count;
    // Tap 1 leaves count at 1 and shrinks both doors to 0.1; tap 2 reaches 2, wraps to 0 and
    // restores scale 1.0.
    float s = 0.1f;
    if (count >= 2) {
        count = 0;
        s = 1.0f;
    }
    a->transform()->setLocalScale({s, s, 0});
    b->transform()->setLocalScale({s, s, 0});
}

void bathroom::null1(ParticleSystem* water) {
    if (!water) {
        Debug::LogWarning("bathroom: null1 was given no water");
        return;
    }
    playWithSound(water, !water->isPlaying());
}

void bathroom::rotate_fan(GameObject* fan) {
    if (!fan) {
        Debug::LogWarning("bathroom: rotate_fan was given no fan");
        return;
    }
    ++fancounter;
    if (fancounter >= 2) {
        fancounter = 0;
        Tweens::Pause(fan);
        playNamed("fan_s", "bathroom", false);
        return;
    }
    Tweens::Play(fan);
    // The turn repeats without end until the next tap pauses it. ReplaceSameKind keeps a restarted
    // fan from stacking a second rotation on the paused one.
    Tween::LocalRotateTo(fan->transform(), -1500.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart)
        .ReplaceSameKind();
    playNamed("fan_s", "bathroom", true);
}

PW_REGISTER(bathroom) {
    t.field("popup", &bathroom::popup)
        .field("door1", &bathroom::door1)
        .field("door2", &bathroom::door2)
        .field("count", &bathroom::count)
        .field("fancounter", &bathroom::fancounter)
        .method("light1", &bathroom::light1)
        .method("sink_door", &bathroom::sink_door)
        .method("null1", &bathroom::null1)
        .method("rotate_fan", &bathroom::rotate_fan);
}

}  // namespace pw
