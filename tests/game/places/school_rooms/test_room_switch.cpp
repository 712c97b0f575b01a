// The school's item buttons and football button over the room registry: which room each item
// leads to, the order the other areas are hidden in, the registry's lag and the way into the court.
#include <algorithm>
#include <string>
#include <vector>

#include "SchoolRun.h"
#include "places/school_castle/get_disable_objects.h"
#include "places/school_castle/main_corridor.h"
#include "places/school_castle/soccer_match.h"
#include "platform/core/Registry.h"

using namespace school;

namespace pw {
// Notes the order areas are hidden in.
class SchoolHideProbe : public Component {
public:
    // One list is shared by all probes and outlives scene loads, so a test has to clear it before
    // the action it wants to observe.
    static std::vector<std::string>& order() {
        static std::vector<std::string> o;
        return o;
    }
    // Runs at the moment an area is turned off, so the names are listed in the order of the hides.
    void OnDisable() override { order().push_back(name()); }
};
PW_REGISTER(SchoolHideProbe) { (void)t; }
}  // namespace pw

namespace {

// Starts each test in a freshly opened school with only the main area shown. Rooms are named by
// their index in kAreas, which is also the registry's order: 0 is the main area, 6 the court and 7
// the classroom.
class RoomSwitch : public SchoolRun {
protected:
    void SetUp() override { open(); }
};

}  // namespace

TEST_F(RoomSwitch, EachItemLeadsToItsRoomAndTheOthersHideClassroomFirst) {
    struct Case {
        const char* item;
        const char* log;
        int room;
    };
    // The logged text is not always the item's name: pc1 logs PC1, dispenser logs dispencer and
    // piano_ logs piano_btn. Several items may share a room, as racket1 and ball do.
    const Case cases[] = {
        {"pc1", "PC1", 7},           {"violan", "violan", 5},     {"racket1", "racket1", 4},
        {"ball", "ball", 4},         {"ball2", "ball2", 7},       {"plant", "plant", 0},
        {"fish_bowl", "fish_bowl", 3}, {"mountain", "mountain", 2}, {"plant2", "plant2", 1},
        {"dispenser", "dispencer", 3}, {"cycle", "cycle", 0},       {"skeleton", "skeleton", 2},
        {"piano_", "piano_btn", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        open();
        // Every area shown, so each hide is seen.
        for (int i = 0; i < 9; ++i) {
            areaAt(i)->SetActive(true);
            areaAt(i)->AddComponent<SchoolHideProbe>();
        }
        frame();
        // Cleared after the setup frame, so that hides from loading or from the previous case do
        // not count.
        SchoolHideProbe::order().clear();
        const int before = logged(c.log);
        switchTo(c.item);
        EXPECT_EQ(logged(c.log), before + 1);
        EXPECT_EQ(shownAreas(), std::vector<int>{c.room});
        std::vector<std::string> expected;
        // The classroom goes first, then the rest in registry order. For plant, which leads to 0,
        // that is 7, 1, 2, 3, 4, 5, 6, 8; for pc1, which leads to 7, it is 0 to 6 and then 8.
        if (c.room != 7) expected.push_back(kAreas[7]);
        for (int i = 0; i < 9; ++i)
            if (i != c.room && i != 7) expected.push_back(kAreas[i]);
        EXPECT_EQ(SchoolHideProbe::order(), expected);
        EXPECT_EQ(errors(), 0);
    }
}

TEST_F(RoomSwitch, AnUnknownOrHiddenItemChangesNoRoomButTheItemChecksStillRun) {
    struct Case {
        const char* what;
        const char* item;
        bool hideItem;
    };
    const Case cases[] = {{"a name not in the table", "eraser", false}, {"a hidden item", "plant2", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        EXPECT_FALSE(shown("LockedToy")) << "a locked toy starts hidden";
        // Forced on against its lock, so that finding it hidden after the tap proves that the lock
        // checks ran again.
        obj("LockedToy")->SetActive(true);
        // plant2 is a known name, so in this case it is the hidden item that keeps the room from
        // changing.
        if (c.hideItem) obj(c.item)->SetActive(false);
        switchTo(c.item);
        EXPECT_EQ(shownAreas(), std::vector<int>{0});
        EXPECT_FALSE(shown("LockedToy")) << "the shown room's hub ran the lock checks again";
    }
    // With no area shown there is no hub to ask.
    areaAt(0)->SetActive(false);
    obj("LockedToy")->SetActive(true);
    const int warned = warnings();
    switchTo("eraser");
    EXPECT_TRUE(shown("LockedToy"));
    // Having no hub to ask is accepted silently: the toy keeps its state and no warning is added.
    EXPECT_EQ(warnings(), warned);
}

TEST_F(RoomSwitch, TheRegistryNamesTheShownRoomAtMostOneCheckLate) {
    runFor(0.5);
    ASSERT_EQ(registry()->currentactive.get(), areaAt(0));
    struct Case {
        const char* item;
        int room;
    };
    const Case cases[] = {{"plant2", 1}, {"pc1", 7}, {"plant", 0}, {"mountain", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        GameObject* was = registry()->currentactive.get();
        switchTo(c.item);
        const double at = now();
        EXPECT_EQ(registry()->currentactive.get(), was) << "not yet looked again";
        while (registry()->currentactive.get() != areaAt(c.room) && now() < at + 1) frame();
        EXPECT_EQ(registry()->currentactive.get(), areaAt(c.room));
        // The check may come up to 0.3 s after the switch; the small remainder allows for time
        // advancing in whole frames.
        EXPECT_LE(now() - at, 0.3 + 0.021);
        runFor(0.4);
    }
    // Two areas shown: the higher index is named.
    areaAt(5)->SetActive(true);
    runFor(0.35);
    EXPECT_EQ(registry()->currentactive.get(), areaAt(5));
}

TEST_F(RoomSwitch, TheFootballButtonHidesAndSavesTheRoomActuallyShown) {
    struct Case {
        const char* what;
        double wait;  // after the item-button switch
    };
    // The first is the registry's lag: a tap right after the switch.
    const Case cases[] = {{"right after a switch", 0.0}, {"within the check's lag", 0.2}, {"after the check", 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        runFor(0.5);
        switchTo("plant2");
        // With waits of 0 and 0.2 s the registry may still name the main area, so the button
        // cannot rely on that name to find the room it must hide and save.
        runFor(c.wait);
        football();
        soccer_match* button = soccer_match::instance.get();
        ASSERT_TRUE(button);
        EXPECT_EQ(shownAreas(), std::vector<int>{6}) << "only the court";
        EXPECT_EQ(button->savescene.get(), areaAt(1));
        EXPECT_FALSE(shown("Scroll"));
        EXPECT_TRUE(shown("CourtExtras"));
        EXPECT_FALSE(shown("CharBtn"));
        runFor(1.0);
        EXPECT_EQ(registry()->currentactive.get(), areaAt(6));
        // The registry has named the court by now, and the saved room must not follow it, or the
        // way back would lead to the court itself.
        EXPECT_EQ(button->savescene.get(), areaAt(1)) << "kept while the court shows";
    }
}

TEST_F(RoomSwitch, OnTheCourtTheFootballButtonOnlyShowsTheInvitationAgain) {
    runFor(0.5);
    football();
    runFor(0.5);
    soccer_match* button = soccer_match::instance.get();
    ASSERT_TRUE(button);
    EXPECT_EQ(obj("Popup")->transform()->localScale(), (Vec3{0, 0, 1}));
    // Opening the court hides this button, so turning it on by hand reveals whether the second tap
    // runs the opening steps again.
    obj("CharBtn")->SetActive(true);
    football();
    EXPECT_EQ(obj("Popup")->transform()->localScale(), (Vec3{0.7f, 0.7f, 0}));
    // Saving again here would replace the main area with the court, which is the area shown at
    // this tap.
    EXPECT_EQ(button->savescene.get(), areaAt(0));
    EXPECT_EQ(shownAreas(), std::vector<int>{6});
    EXPECT_TRUE(shown("CharBtn"));
}

TEST_F(RoomSwitch, AnItemButtonResetGoesBackToItsSlotAndStopsReacting) {
    GameObject* b = obj("Btn_pc1");
    // All three coordinates are moved off the slot, which is the zero position relative to the
    // button's parent.
    b->transform()->setLocalPosition({30, 40, 5});
    call("Btn_pc1", "taptochangescene", "reset_item");
    EXPECT_FALSE(buttonOn("Btn_pc1"));
    EXPECT_EQ(b->transform()->localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(RoomSwitch, TheObjectListsHoldOnlyWhatWasShownAtTheStart) {
    get_disable_objects* lists = get_disable_objects::instance.get();
    ASSERT_TRUE(lists);
    auto names = [](const std::vector<Handle<Transform>>& v) {
        std::vector<std::string> out;
        // Handles that no longer point to a living object are skipped, so only existing objects
        // are compared by name.
        for (const auto& t : v)
            if (t) out.push_back(t->gameObject()->name);
        return out;
    };
    const std::vector<std::string> main = names(lists->child0);
    // The list holds the area itself as well as objects inside it, such as the bicycle.
    for (const char* n : {"MainArea", "MainRoom", "MainBg1", "Bicycle", "Balloon"})
        EXPECT_NE(std::find(main.begin(), main.end(), n), main.end()) << n;
    for (const char* n : {"MainBg0", "Torch1"})
        EXPECT_EQ(std::find(main.begin(), main.end(), n), main.end()) << n << " was hidden";
    for (const auto* list : {&lists->child1, &lists->child2, &lists->child3, &lists->child4, &lists->child5,
                             &lists->child6, &lists->child7, &lists->child8})
        EXPECT_TRUE(list->empty()) << "a hidden area lists nothing";
}

TEST_F(RoomSwitch, MissingSceneDataWarnsAndTheGameGoesOn) {
    // Leaves the main area first, so that the later switch has to show it again without its
    // controller.
    switchTo("plant2");
    Destroy(part<main_corridor>("MainRoom"));
    // The frame between lets the removal take effect before the room is asked for.
    frame();
    int warned = warnings();
    switchTo("cycle");
    EXPECT_EQ(shownAreas(), std::vector<int>{0}) << "the room still shows";
    EXPECT_GT(warnings(), warned);
    EXPECT_TRUE(Log::contains("has no room controller on child 1"));

    // The football button with no registry to ask: the court still opens.
    warned = warnings();
    Destroy(obj("Rooms"));
    frame();
    football();
    EXPECT_TRUE(shown("CourtArea"));
    EXPECT_GT(warnings(), warned);
    // Both gaps must be reported as warnings only, with no error logged in either half.
    EXPECT_EQ(errors(), 0);
}
