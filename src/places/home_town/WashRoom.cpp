/*
 * Answers taps on the washroom's fittings by swapping pairs of pictures or objects, playing a
 * sound and, where something must spring back, asking Invoke for a later call. For doors, curtain
 * and taps at the basins, the enabled picture or active object itself says which state they are
 * in; flags are kept where a routine must watch them. The bath water flickers in one routine that
 * is stopped through its handle, while a basin press starts a new routine that fills or drains
 * through a shared level and flags.
 */
#include "places/home_town/WashRoom.h"

#include <exception>
#include <string>

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/SoundManager.h"

namespace pw {

Handle<WashRoom> WashRoom::_instance;

namespace {

SoundManager& sound() { return *SoundManager::Instance.checked(); }

void show(const Handle<Image>& img, bool on) { img.checked()->setEnabled(on); }
bool shown(const Handle<Image>& img) { return img.checked()->enabled(); }

// Throws when the picture has no audio source, so callers can use the reference without a null
// test.
AudioSource& audioOf(const Handle<Image>& img) {
    auto* a = img.checked()->GetComponent<AudioSource>();
    if (!a) throw NullRef("no audio source on '" + img->gameObject()->name + "'");
    return *a;
}

// Buttons write what went wrong to the log and the place goes on.
template <class F> void guarded(const WashRoom& w, const char* what, F f) {
    // What f did before a throw stays done; nothing is rolled back, so the order of steps inside a
    // button matters.
    try {
        f();
    } catch (const std::exception& e) {
        Debug::Log("WashRoom on '" + w.name() + "' " + what + ": " + e.what());
    }
}

}  // namespace

void WashRoom::Start() {
    // The first room to start keeps the slot; a later one takes it only when the handle reads
    // null.
    if (!_instance.get()) _instance = this;
}

void WashRoom::MainDoorClicked() {
    guarded(*this, "MainDoorClicked", [&] {
        sound().PlayObjectsSounds(16);
        // Read once before either object changes, so the two end up opposite even if they began
        // the same.
        const bool open = openDoor.checked()->activeSelf();
        openDoor->SetActive(!open);
        CloseDoor.checked()->SetActive(open);
    });
}

void WashRoom::VacuumClicked() {
    guarded(*this, "VacuumClicked", [&] {
        sound().PlayObjectsSounds(20);
        Vacuum.checked()->Play();
        if (auto* b = Vacuum->GetComponentInChildren<Button>(true)) b->setEnabled(false);
        // The button stays off for these 2 seconds, so the vacuum can't be started again from it
        // meanwhile; VacuumBtnEnabled then stops the sound and turns the button back on.
        Invoke("VacuumBtnEnabled", 2.0f);
    });
}

void WashRoom::VacuumBtnEnabled() {
    guarded(*this, "VacuumBtnEnabled", [&] {
        sound().StopSound();
        if (auto* b = Vacuum.checked()->GetComponentInChildren<Button>(true)) b->setEnabled(true);
    });
}

void WashRoom::TowelClicked() {
    guarded(*this, "TowelClicked", [&] {
        sound().playClick();
        show(TowelStandEmpty, true);
        show(TowelStand, false);
        Towel.checked()->SetActive(true);
    });
}

void WashRoom::LotionClicked() { sound().PlayObjectsSounds(31); }

void WashRoom::TubTapClicked() {
    guarded(*this, "TubTapClicked", [&] {
        if (!WaterFlow) {
            // Set before the routine starts, because its loop tests this flag first and would end
            // at once on false.
            WaterFlow = true;
            flow_ = StartCoroutine(WaterFlowRoutine(), "WaterFlowRoutine");
            show(TapWater, true);
            show(TapWater2, true);
            Partical.checked()->SetActive(true);
            audioOf(TapWater2).Play();
        } else {
            WaterFlow = false;
            StopCoroutine(flow_);
            // Hidden here and not left to the last lines of WaterFlowRoutine, since a stopped
            // routine goes no further.
            show(TapWater, false);
            show(TapWater2, false);
            Partical.checked()->SetActive(false);
            audioOf(TapWater2).Stop();
        }
    });
}

Routine WashRoom::WaterFlowRoutine() {
    // The two pictures take turns of 0.2 seconds, which makes the water seem to move. The flag is
    // tested once per round of 0.4 seconds, so clearing it alone would not end the flicker at
    // once.
    while (WaterFlow) {
        co_await WaitForSeconds(0.2f);
        show(TapWater, false);
        show(TapWater2, true);
        co_await WaitForSeconds(0.2f);
        show(TapWater, true);
        show(TapWater2, false);
    }
    show(TapWater, false);
    show(TapWater2, false);
}

void WashRoom::CurtainClicked() {
    guarded(*this, "CurtainClicked", [&] {
        sound().PlayObjectsSounds(13);
        // CurtainOpen alone decides the state; CurtainClose is then set to its opposite.
        if (shown(CurtainOpen)) {
            show(CurtainOpen, false);
            show(CurtainClose, true);
            Partical.checked()->SetActive(false);
        } else {
            show(CurtainOpen, true);
            show(CurtainClose, false);
            // Opening the curtain brings the object back only if the bath tap is running; with the
            // tap off it stays hidden.
            Partical.checked()->SetActive(WaterFlow);
        }
    });
}

void WashRoom::basinTap(Handle<Image>& tap, bool& on, bool& off, const char* routine) {
    // The tap's picture holds the state, and the flags are set as opposites for the routine.
    // Before the first press both flags are false, so neither loop in basin would run.
    if (shown(tap)) {
        show(tap, false);
        audioOf(tap).Stop();
        on = false;
        off = true;
    } else {
        show(tap, true);
        audioOf(tap).Play();
        on = true;
        off = false;
    }
    // Comparing with a std::string compares the text; two plain char pointers would compare
    // addresses.
    StartCoroutine(routine == std::string("BasinRoutine1") ? BasinRoutine1() : BasinRoutine2(), routine);
}

void WashRoom::BasinTapClicked(int _tempTap) {
    guarded(*this, "BasinTapClicked", [&] {
        // Numbers other than 1 and 2 do nothing. Each basin has its own picture, flags and level,
        // so the two run independently.
        if (_tempTap == 1) basinTap(BasinTapWater, waterOn, waterOff, "BasinRoutine1");
        else if (_tempTap == 2) basinTap(BasinTapWater2, water2_On, water2_Off, "BasinRoutine2");
    });
}

// Every press starts one of these and none is stopped: each follows the flags as they are now.
Routine WashRoom::basin(Handle<Image>& water, float& level, bool& on, bool& off) {
    // From empty, ten steps of 0.1 with 0.2 seconds between them fill the basin in about 2
    // seconds. The level moves before the wait and the picture after it, so the picture shows the
    // level as it stands once the wait is over.
    while (on && level < 1.0f) {
        level += 0.1f;
        co_await WaitForSeconds(0.2f);
        water.checked()->color = Color{1, 1, 1, level};
    }
    // A routine whose fill loop ends because the tap was closed falls through to here and drains
    // from the level reached: closed at 0.5, it goes on from 0.5 and not from 1.
    while (off && level > 0.0f) {
        level -= 0.1f;
        co_await WaitForSeconds(0.2f);
        water.checked()->color = Color{1, 1, 1, level};
    }
}

// The arguments are members because basin keeps references to them across its waits; a local
// passed here would be gone by the time the routine resumes.
Routine WashRoom::BasinRoutine1() { return basin(BasinWater, _waterColor, waterOn, waterOff); }
Routine WashRoom::BasinRoutine2() { return basin(BasinWater2, _waterColor2, water2_On, water2_Off); }

void WashRoom::ToysClicked(int _tempToy) {
    guarded(*this, "ToysClicked", [&] {
        Handle<Image>*rest = nullptr, *squeezed = nullptr;
        const char* back = nullptr;
        // The clip for toys 2 and 3; toy 1 replaces it with 30.
        int clip = 29;
        switch (_tempToy) {
            case 1: rest = &Frog, squeezed = &Frog1, back = "FrogEnabled", clip = 30; break;
            case 2: rest = &Duck, squeezed = &Duck1, back = "DuckEnabled"; break;
            case 3: rest = &Glimmet, squeezed = &Glimmet1, back = "GlimmetEnabled"; break;
            // Leaves before the sound and the pictures, so an unknown number has no effect and the
            // pointers below are set whenever they are used.
            default: return;
        }
        sound().PlayObjectsSounds(clip);
        show(*rest, false);
        show(*squeezed, true);
        // The string in back names the method that restores this toy after 1 second, so each toy
        // returns separately from the others.
        Invoke(back, 1.0f);
    });
}

void WashRoom::FrogEnabled() {
    // Sets fixed states instead of flipping them, so several calls left over from quick taps end
    // with the same picture.
    show(Frog, true);
    show(Frog1, false);
}
void WashRoom::DuckEnabled() {
    show(Duck, true);
    show(Duck1, false);
}
void WashRoom::GlimmetEnabled() {
    show(Glimmet, true);
    show(Glimmet1, false);
}

void WashRoom::ToiletDoorClicked() {
    guarded(*this, "ToiletDoorClicked", [&] {
        sound().PlayObjectsSounds(16);
        // DoorL stands for all four pictures. If it is shown, closed is true: both closed doors
        // are hidden and both open ones shown; the next tap reverses this.
        const bool closed = shown(DoorL);
        show(DoorL, !closed);
        show(DoorR, !closed);
        show(OpenDoorL, closed);
        show(OpenDoorR, closed);
        // The seat's object is active just while the doors stand open, so it can't be touched
        // through closed doors.
        ToiletSeatCollider.checked()->gameObject()->SetActive(closed);
    });
}

void WashRoom::Flush() {
    guarded(*this, "Flush", [&] {
        show(FlushLeverOff, false);
        show(FlushLeverOn, true);
        show(ToiletWater, true);
        sound().PlayObjectsSounds(9);
        // The string matches the name registered in reflect, odd spelling included; rename them
        // together.
        Invoke("FlushEnbaled", 1.0f);
    });
}

void WashRoom::FlushEnbaled() {
    show(FlushLeverOff, true);
    show(FlushLeverOn, false);
    show(ToiletWater, false);
}

void WashRoom::ToiletRollerClicked() {
    guarded(*this, "ToiletRollerClicked", [&] {
        sound().PlayObjectsSounds(24);
        // The sound has already played, so a tap past the limit is still heard. Count 0 to 4
        // passes, which gives five papers; the sixth tap makes none.
        if (Count > 4) return;
        GameObject* paper = Instantiate(ToiletPaperPrefabs.checked(), ToiletPaperPosition.checked());
        // Zero is relative to the parent, so the new paper starts at the origin of
        // ToiletPaperPosition.
        paper->transform()->setLocalPosition({0, 0, 0});
        _tempPaper = paper;
        // Raised last, so a throw while making the paper does not use up one of the five.
        ++Count;
    });
}

PW_REGISTER(WashRoom) { WashRoom::reflect(t); }

void WashRoom::reflect(TypeBuilder<WashRoom>& t) {
    using W = WashRoom;
    // The private flags, levels and Count go in through state, which works here because reflect is
    // a member and may take their addresses. The static _instance has no pointer to member, so a
    // small function writes it as a reference.
    t.field("Partical", &W::Partical)
        .field("TapWater", &W::TapWater)
        .field("TapWater2", &W::TapWater2)
        .state("WaterFlow", &W::WaterFlow)
        .field("CurtainOpen", &W::CurtainOpen)
        .field("CurtainClose", &W::CurtainClose)
        .field("BasinTapWater", &W::BasinTapWater)
        .field("BasinTapWater2", &W::BasinTapWater2)
        .field("BasinWater", &W::BasinWater)
        .field("BasinWater2", &W::BasinWater2)
        .field("TowelStand", &W::TowelStand)
        .field("TowelStandEmpty", &W::TowelStandEmpty)
        .field("Towel", &W::Towel)
        .field("ToiletWater", &W::ToiletWater)
        .field("FlushLeverOn", &W::FlushLeverOn)
        .field("FlushLeverOff", &W::FlushLeverOff)
        .field("DoorL", &W::DoorL)
        .field("DoorR", &W::DoorR)
        .field("OpenDoorL", &W::OpenDoorL)
        .field("OpenDoorR", &W::OpenDoorR)
        .field("ToiletPaperPrefabs", &W::ToiletPaperPrefabs)
        .field("ToiletPaperPosition", &W::ToiletPaperPosition)
        .field("ToiletSeatCollider", &W::ToiletSeatCollider)
        .field("Vacuum", &W::Vacuum)
        .field("Frog", &W::Frog)
        .field("Frog1", &W::Frog1)
        .field("Duck", &W::Duck)
        .field("Duck1", &W::Duck1)
        .field("Glimmet", &W::Glimmet)
        .field("Glimmet1", &W::Glimmet1)
        .field("openDoor", &W::openDoor)
        .field("CloseDoor", &W::CloseDoor)
        .field("NormalBursh", &W::NormalBursh)
        .field("OppsoiteBursh", &W::OppsoiteBursh)
        .state("_instance", [](const W&) { return WriteCtx{}.ref(W::_instance.get()); })
        .state("waterOn", &W::waterOn)
        .state("waterOff", &W::waterOff)
        .state("water2_On", &W::water2_On)
        .state("water2_Off", &W::water2_Off)
        .state("_waterColor", &W::_waterColor)
        .state("_waterColor2", &W::_waterColor2)
        .field("_tempPaper", &W::_tempPaper)
        .state("Count", &W::Count)
        .method("MainDoorClicked", &W::MainDoorClicked)
        .method("VacuumClicked", &W::VacuumClicked)
        .method("VacuumBtnEnabled", &W::VacuumBtnEnabled)
        .method("TowelClicked", &W::TowelClicked)
        .method("LotionClicked", &W::LotionClicked)
        .method("TubTapClicked", &W::TubTapClicked)
        .method("CurtainClicked", &W::CurtainClicked)
        .method("BasinTapClicked", &W::BasinTapClicked)
        .method("ToysClicked", &W::ToysClicked)
        .method("FrogEnabled", &W::FrogEnabled)
        .method("DuckEnabled", &W::DuckEnabled)
        .method("GlimmetEnabled", &W::GlimmetEnabled)
        .method("ToiletDoorClicked", &W::ToiletDoorClicked)
        .method("Flush", &W::Flush)
        .method("FlushEnbaled", &W::FlushEnbaled)
        .method("ToiletRollerClicked", &W::ToiletRollerClicked)
        .routine("WaterFlowRoutine", &W::WaterFlowRoutine)
        .routine("BasinRoutine1", &W::BasinRoutine1)
        .routine("BasinRoutine2", &W::BasinRoutine2);
}

}  // namespace pw
