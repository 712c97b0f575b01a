#pragma once
// The school rooms fixture: the principal's office (with the water dispenser), the music room, the
// classroom and the bathroom, each an area with its controller on child 1; only the office is
// shown at the start. One canvas unit is 0.01 world units on a 1000x1000 screen. Frames are 0.02 s.
#include <gtest/gtest.h>

#include <string>

#include "places/school_castle/RoomEntry.h"
#include "platform/Engine.h"
#include "platform/anim/LoopTween.h"
#include "platform/anim/Tween.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "support/FixtureRun.h"

namespace schooltoys {

using namespace pw;

class SchoolToysRun : public pw::testkit::FixtureRun {
protected:
    // A new data folder and the scene loaded and started; `before` runs on the fresh store first.
    template <class Before>
    void open(Before before) {
        beginRun("pw_places_school_toys");
        startPlatform("places/school_toys");
        InputSystem::get().setScreenSize(1000, 1000);
        before();
        ASSERT_TRUE(Engine::get().scenes().loadNow("school_toys").ok);
        frame();
    }
    void open() {
        open([] {});
    }

    // Shows one area and hides the others, as the room switch leaves them.
    static void show(const std::string& area) {
        for (const char* a : {"PrincipalOffice", "MusicRoom", "Classroom", "SchoolBathroom"})
            if (area != a) obj(a)->SetActive(false);
        obj(area)->SetActive(true);
        frame();
    }
    // The room-entry step the way the room switch runs it: through the interface on child 1.
    static void enterBySwitch(const std::string& area) {
        GameObject* controller = obj(area)->transform()->GetChild(1)->gameObject();
        RoomEntry* entry = nullptr;
        for (Component* c : controller->components())
            if ((entry = dynamic_cast<RoomEntry*>(c))) break;
        ASSERT_TRUE(entry) << area << " has no room-entry step on child 1";
        entry->EnterRoom();
    }

    // An object as a button's argument; an empty one for a button wired without it.
    static Value arg(const std::string& objectName) { return Value{Handle<Object>(obj(objectName))}; }
    static Value noObject() { return Value{Handle<Object>()}; }

    static bool tweenOn(const std::string& n) {
        auto* lt = part<LoopTween>(n);
        return lt && lt->enabled();
    }
    static bool playing(const std::string& n) {
        auto* ps = part<ParticleSystem>(n);
        return ps && ps->isPlaying();
    }
    static float turn(const std::string& n) {
        GameObject* g = obj(n);
        return g ? g->transform()->localRotationZ() : 0.0f;
    }
    // Whether the object turns in any of the next five frames.
    static bool turning(const std::string& n) {
        const float a = turn(n);
        bool moved = false;
        for (int i = 0; i < 5; ++i) {
            frame();
            moved |= turn(n) != a;
        }
        return moved;
    }
};

}  // namespace schooltoys
