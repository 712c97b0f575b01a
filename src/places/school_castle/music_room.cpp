/*
 * Handles entry to the music room and its buttons. Entry puts the item bar at its start and asks
 * for the banner, and Start asks for the banner too. The instruments take their on or off state
 * from the particle system itself, while the three discs share one tap count. Buttons given no
 * object warn and do nothing.
 */
#include "places/school_castle/music_room.h"

#include "places/school_castle/SchoolRoomToys.h"
#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"
#include "platform/services/Handheld.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

using namespace school;

void music_room::OnEnable() { EnterRoom(); }

void music_room::EnterRoom() {
    // The piano's lock is read but the bar stays at its start whatever it holds.
    (void)PlayerPrefs::GetInt("piano_save");
    if (GameObject* bar = content.get()) bar->transform()->setLocalPosition({0, 0, 0});
    else Debug::LogWarning("music_room on '" + name() + "' has no item bar content");
    showBanner();
}

void music_room::Start() { showBanner(); }

void music_room::light1(GameObject* light) {
    if (!light) {
        Debug::LogWarning("music_room: light1 was given no light");
        return;
    }
    toggleShown(light);
}

// The tap reverses what the effect is doing now, so an effect that has ended by itself starts
// again at the next tap. The phone vibrates only on starting.
void music_room::tools(ParticleSystem* prtcl) {
    if (!prtcl) {
        Debug::LogWarning("music_room: tools was given no particle system");
        return;
    }
    if (prtcl->isPlaying()) {
        playWithSound(prtcl, false);
        return;
    }
    Handheld::Vibrate(50);
    playWithSound(prtcl, true);
}

void music_room::disc() {
    // All three discs are checked before the tap is counted, so an incomplete set never moves some
    // discs or upsets the count.
    GameObject* discs[3] = {d1.get(), d2.get(), d3.get()};
    for (GameObject* d : discs)
        if (!d) {
            Debug::LogWarning("music_room on '" + name() + "' needs the three discs d1, d2, d3");
            return;
        }
    ++count;
    // First tap: count is 1 and the discs swing. Second tap: count reaches 2, goes back to 0 and
    // they pause.
    if (count >= 2) {
        count = 0;
        for (GameObject* d : discs) Tweens::Pause(d);
        return;
    }
    struct Swing {
        float time;
        Ease ease;
    };
    // The unequal times, 0.2, 0.3 and 0.25 s, keep the discs from swinging in step.
    const Swing swings[3] = {{0.2f, Ease::InOutBounce}, {0.3f, Ease::InOutBack}, {0.25f, Ease::InOutSine}};
    // Pausing leaves the earlier endless swing on the disc, so the new one has to replace it
    // instead of running beside it.
    for (int i = 0; i < 3; ++i)
        Tween::LocalRotateTo(discs[i]->transform(), 10.0f, swings[i].time)
            .SetEase(swings[i].ease)
            .SetLoops(-1, LoopType::Yoyo)
            .ReplaceSameKind();
    for (GameObject* d : discs) Tweens::Play(d);
}

void music_room::ach1() { report("Animate Piano"); }
void music_room::ach2() { report("Animate Guitar"); }

PW_REGISTER(music_room) {
    t.field("content", &music_room::content)
        .field("d1", &music_room::d1)
        .field("d2", &music_room::d2)
        .field("d3", &music_room::d3)
        .field("count", &music_room::count)
        .method("light1", &music_room::light1)
        .method("tools", &music_room::tools)
        .method("disc", &music_room::disc)
        .method("ach1", &music_room::ach1)
        .method("ach2", &music_room::ach2);
}

}  // namespace pw
