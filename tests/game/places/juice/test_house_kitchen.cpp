// The house kitchen: nozzle presses and their delayed stops in sequence, a glass filled under a
// nozzle, presses outside the nozzle list, the hob and light switch, and the lock overlay.
#include "JuiceRoom.h"

#include <vector>

using namespace juiceroom;

namespace {

class HouseKitchen : public JuiceRoom {
protected:
    void SetUp() override { open("kitchen"); }
    static void press(int nozzle) { call("Kitchen", "kitchens", "JucieBtnClicked", Value(nozzle)); }
};

}  // namespace

TEST_F(HouseKitchen, NozzleSequencesStopInTheOrderOfTheirDelayedStops) {
    struct Press {
        double at;
        int nozzle;
    };
    struct Check {
        double at;
        bool pouring0, pouring1;
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
        std::vector<Check> checks;
    };
    const Case cases[] = {
        {"nozzle 1 alone pours for a second",
         {{0.0, 1}},
         {{0.1, false, true}, {0.96, false, true}, {1.06, false, false}, {2.5, false, false}}},
        {"nozzle 1, then nozzle 0 half a second later: the first stop serves nozzle 0",
         {{0.0, 1}, {0.5, 0}},
         {{0.6, true, true}, {1.06, false, true}, {1.46, false, true}, {1.56, false, false}}},
        {"a press on a pouring nozzle stops it; the stops that follow change nothing",
         {{0.0, 0}, {0.3, 0}},
         {{0.2, true, false}, {0.36, false, false}, {1.1, false, false}, {1.5, false, false}}},
        {"both at once: nozzle 0 first, then nozzle 1",
         {{0.0, 0}, {0.0, 1}},
         {{0.5, true, true}, {1.06, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open("kitchen");
        const double t0 = now();
        size_t p = 0;
        for (const Check& k : c.checks) {
            while (p < c.presses.size() && c.presses[p].at <= k.at) {
                runUntil(t0 + c.presses[p].at);
                press(c.presses[p].nozzle);
                ++p;
            }
            runUntil(t0 + k.at);
            EXPECT_EQ(pouring("Juice0"), k.pouring0) << "at " << k.at;
            EXPECT_EQ(pouring("Juice1"), k.pouring1) << "at " << k.at;
        }
        EXPECT_EQ(Log::count(LogLevel::Error), 0);
    }
}

TEST_F(HouseKitchen, AGlassUnderANozzleShowsFullAtTheButtonPressOnlyWhileItStandsThere) {
    auto* glass = find("Glass");
    glass->transform()->setPosition({at("Spot1").x, at("Spot1").y, 0});
    frame(3);
    tap("Nozzle1");
    EXPECT_EQ(sprite("Glass"), "glass_full") << "full at once";
    EXPECT_TRUE(pouring("Juice1"));
    EXPECT_FALSE(pouring("Juice0"));
    runFor(1.1);
    EXPECT_FALSE(pouring("Juice1"));

    // Under the other nozzle's spot nothing fills it.
    call("Glass", "CoffeeCups_WaterGlass", "ChangeSprite", Value(2));
    tap("Nozzle0");
    EXPECT_TRUE(pouring("Juice0"));
    EXPECT_EQ(sprite("Glass"), "glass_empty");

    // Taken away, the spot forgets it.
    glass->transform()->setPosition({0, 4, 0});
    frame(2);
    runFor(1.5);
    tap("Nozzle1");
    EXPECT_TRUE(pouring("Juice1"));
    EXPECT_EQ(sprite("Glass"), "glass_empty");
}

// By the finger: the glass let go over a spot lands on its shelf there and is filled; once it has
// been thrown away the spot fills nothing and the nozzle still pours.
TEST_F(HouseKitchen, AGlassSetDownUnderANozzleIsFilledUntilItIsThrownAway) {
    carry("Glass", "Spot0");
    runFor(0.5);
    EXPECT_EQ(parentName("Glass"), "Items");
    tap("Nozzle0");
    EXPECT_EQ(sprite("Glass"), "glass_full");
    runFor(1.1);
    EXPECT_FALSE(pouring("Juice0"));

    Destroy(find("Glass"));
    frame(2);
    tap("Nozzle0");
    EXPECT_TRUE(pouring("Juice0"));
    EXPECT_EQ(errors(), 0);
    runFor(1.1);
    EXPECT_FALSE(pouring("Juice0"));
}

TEST_F(HouseKitchen, APressOutsideTheNozzleListWarnsAndChangesNothing) {
    for (int nozzle : {2, -1, 7}) {
        SCOPED_TRACE(nozzle);
        open("kitchen");
        const int before = Log::count(LogLevel::Warning);
        press(nozzle);
        EXPECT_EQ(Log::count(LogLevel::Warning), before + 1);
        EXPECT_FALSE(pouring("Juice0"));
        EXPECT_FALSE(pouring("Juice1"));
        EXPECT_FALSE(find("Kitchen")->GetComponent("kitchens")->IsInvoking("StopParticles"));
        // A later real press is served by its own stop, not by one owed to the bad press.
        press(0);
        runFor(0.5);
        press(1);
        runFor(0.56);
        EXPECT_FALSE(pouring("Juice0"));
        EXPECT_TRUE(pouring("Juice1"));
        EXPECT_EQ(Log::count(LogLevel::Error), 0);
    }
}

TEST_F(HouseKitchen, TheHobFollowsTheFirstFlameAndTheSwitchShowsOneFace) {
    // The scene starts with the second flame out.
    call("Kitchen", "kitchens", "fire_btn");
    EXPECT_FALSE(shown("Fire1"));
    EXPECT_FALSE(shown("Fire2"));
    EXPECT_FALSE(shown("Fire3"));
    call("Kitchen", "kitchens", "fire_btn");
    EXPECT_TRUE(shown("Fire1"));
    EXPECT_TRUE(shown("Fire2"));
    EXPECT_TRUE(shown("Fire3"));

    call("Kitchen", "kitchens", "offs");
    EXPECT_TRUE(shown("Lights"));
    EXPECT_FALSE(shown("LightOn"));
    EXPECT_TRUE(shown("LightOff"));
    call("Kitchen", "kitchens", "ons");
    EXPECT_FALSE(shown("Lights"));
    EXPECT_TRUE(shown("LightOn"));
    EXPECT_FALSE(shown("LightOff"));
}

TEST_F(HouseKitchen, TheLockOverlayGoesOnlyWhenTheRoomIsStoredUnlocked) {
    struct Case {
        const char* what;
        bool stored;
        int value;
        bool overlay;
    };
    const Case cases[] = {
        {"nothing stored", false, 0, true},
        {"stored 0", true, 0, true},
        {"stored 1", true, 1, false},
        {"stored 2", true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        if (c.stored) PlayerPrefs::SetInt("RoomUnlock", c.value);
        load("kitchen");
        frame();
        EXPECT_EQ(shown("Popup"), c.overlay);
    }
}
