#pragma once
// The school rooms fixture (tests/fixtures/places/school_rooms): the nine areas in the registry,
// the item bar with one item button per item name and the football button, the main corridor's
// toys and the second corridor's curtains and torches. A banner view exists from the start, so
// the rooms' banner calls reach it. One canvas unit is 0.01 world units on a 1000x1000 screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AdBanner.h"
#include "places/school_castle/scene_load_order.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/services/ServiceLog.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/FixtureRun.h"

namespace school {

using namespace pw;

// Registry order.
inline const char* const kAreas[9] = {"MainArea", "SecondArea", "LabArea", "OfficeArea", "PlaygroundArea",
                                      "MusicArea", "CourtArea", "ClassroomArea", "BathroomArea"};

class SchoolRun : public pw::testkit::FixtureRun {
protected:
    // `before` runs on the fresh store before the scene loads.
    void open(const std::function<void()>& before = [] {}) {
        beginRun("pw_school_rooms");
        startPlatform("places/school_rooms");
        InputSystem::get().setScreenSize(1000, 1000);
        before();
        ASSERT_TRUE(Engine::get().scenes().loadNow("school").ok);
        AdBanner::Create();
        frame();
    }

    static scene_load_order* registry() { return scene_load_order::instance.get(); }
    static GameObject* areaAt(int i) { return obj(kAreas[i]); }
    // The areas whose own flag is on, by registry index.
    static std::vector<int> shownAreas() {
        std::vector<int> out;
        for (int i = 0; i < 9; ++i)
            if (shown(kAreas[i])) out.push_back(i);
        return out;
    }
    // The item button of `item` as its tap calls it.
    static void switchTo(const std::string& item) {
        call("Btn_" + item, "taptochangescene", "Ontaptochangescene", Value{Handle<Object>(obj(item))});
    }
    static void football() { call("FootballBtn", "soccer_match", "loadscene"); }
    static int hides() { return ServiceLog::count("AdNetwork1", "banner.Hide"); }
    static int shows() { return ServiceLog::count("AdNetwork1", "banner.Show"); }
    static int logged(const std::string& line) {
        int n = 0;
        for (const auto& e : Log::entries()) n += e.text == line;
        return n;
    }
    static Value arg(const std::string& objectName) { return Value{Handle<Object>(obj(objectName))}; }
};

}  // namespace school
