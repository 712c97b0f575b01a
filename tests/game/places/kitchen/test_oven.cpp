// The house oven's door and hint key, the bake of an oven item, and the baking tray.
#include <cmath>
#include <optional>
#include <vector>

#include "KitchenRoom.h"
#include "places/home_town/OvenDoor.h"
#include "places/home_town/OvenItemController.h"
#include "shell/MVQ_GameData.h"

namespace kitchenroom {
namespace {

// A door of images made in code, for the ovens whose kitchens are not in the fixture.
struct Door {
    Image* light;
    Image* open;
    Image* close;
    Image* hint;
    OvenDoor::Hint rule;
    static Image* part(const std::string& n, bool on) {
        GameObject* g = GameObject::Create(n);
        Image* i = g->AddComponent<Image>();
        i->setEnabled(on);
        return i;
    }
    static Door make(const std::string& n, OvenDoor::Hint rule) {
        Door d{part(n + "Light", true), part(n + "Open", false), part(n + "Close", true), part(n + "Hint", true), rule};
        d.hint->gameObject()->SetActive(false);
        return d;
    }
    void press() const { OvenDoor::Press("test", light, open, close, hint, rule); }
};

class Oven : public KitchenRoom {
protected:
    // Through the door button, as the scene wires it.
    void openHouseOven() {
        tap("oven_door_open");
        ASSERT_TRUE(imageOn("OvenDooropen"));
    }
};

// Openings of the three ovens on one device: which show the food hint and what is stored.
TEST_F(Oven, TheFoodHintShowsOnceForTheHouseAndCastleOvensAndWhileTheCountIsZeroInTheCafe) {
    struct Step {
        char oven;  // 'H' house kitchen (fixture), 'K' castle kitchen, 'C' café
        bool hintShown;
        std::optional<int> stored;  // none: the key is still missing
    };
    struct Case {
        const char* name;
        std::optional<int> before;
        std::vector<Step> openings;
    };
    const std::vector<Case> cases = {
        {"house then house", {}, {{'H', true, 1}, {'H', false, 1}}},
        {"house then castle", {}, {{'H', true, 1}, {'K', false, 1}}},
        {"castle then house", {}, {{'K', true, 1}, {'H', false, 1}}},
        {"cafe three times, then house, then cafe",
         {},
         {{'C', true, {}}, {'C', true, {}}, {'C', true, {}}, {'H', true, 1}, {'C', false, 1}}},
        {"a stored 0 is a fresh device", 0, {{'C', true, 0}, {'H', true, 1}}},
        {"any other count hides the hint and is kept", 3, {{'H', false, 3}, {'C', false, 3}, {'K', false, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (c.before) PlayerPrefs::SetInt(OvenDoor::kKey, *c.before);
        const Door castle = Door::make("Castle", OvenDoor::Hint::CountFirst);
        const Door cafe = Door::make("Cafe", OvenDoor::Hint::ShowWhileZero);
        for (const Step& s : c.openings) {
            bool hint = false;
            if (s.oven == 'H') {
                tap("oven_door_open");
                EXPECT_TRUE(imageOn("OvenDooropen"));
                EXPECT_FALSE(imageOn("OvenDoorClose"));
                hint = shown("OvenitemIndicator");
                tap("oven_door_close");  // closes and hides the hint again
                EXPECT_FALSE(shown("OvenitemIndicator"));
                EXPECT_TRUE(imageOn("OvenDoorClose"));
            } else {
                const Door& d = s.oven == 'C' ? cafe : castle;
                d.press();
                EXPECT_TRUE(d.open->enabled());
                EXPECT_FALSE(d.light->enabled());
                hint = d.hint->gameObject()->activeSelf();
                d.press();
                EXPECT_FALSE(d.hint->gameObject()->activeSelf());
                EXPECT_FALSE(d.light->enabled()) << "closing leaves the light as it was";
            }
            EXPECT_EQ(hint, s.hintShown) << s.oven;
            EXPECT_EQ(PlayerPrefs::HasKey(OvenDoor::kKey), s.stored.has_value()) << s.oven;
            if (s.stored) {
                EXPECT_EQ(PlayerPrefs::GetInt(OvenDoor::kKey), *s.stored) << s.oven;
            }
        }
    }
}

TEST_F(Oven, TheCafeAndCastleStartStoreZeroOnlyWhenTheKeyIsMissing) {
    OvenDoor::InitKey();
    EXPECT_TRUE(PlayerPrefs::HasKey(OvenDoor::kKey));
    EXPECT_EQ(PlayerPrefs::GetInt(OvenDoor::kKey, -1), 0);
    PlayerPrefs::SetInt(OvenDoor::kKey, 1);
    OvenDoor::InitKey();
    EXPECT_EQ(PlayerPrefs::GetInt(OvenDoor::kKey), 1);
}

TEST_F(Oven, ADoorWithoutItsImagesWarnsAndTheGameGoesOn) {
    const int before = warnings();
    OvenDoor::Press("test", nullptr, nullptr, nullptr, nullptr, OvenDoor::Hint::CountFirst);
    EXPECT_GT(warnings(), before);
    EXPECT_FALSE(PlayerPrefs::HasKey(OvenDoor::kKey));
}

// The whole bake, driven by the finger: in through the open door, 5 s inside, out as food.
TEST_F(Oven, AnOvenItemCarriedIntoTheOpenOvenBakesForFiveSecondsAndComesOutAsFood) {
    openHouseOven();
    EXPECT_TRUE(shown("OvenitemIndicator"));

    // Carrying an oven item points at the oven; letting it go anywhere takes the pointer away.
    const Vec2 chicken = at("Chicken");
    press(chicken);
    moveTo({chicken.x + 0.1f, chicken.y});
    EXPECT_TRUE(shown("OvenIndicator"));
    EXPECT_FALSE(shown("OvenitemIndicator"));
    release();
    EXPECT_FALSE(shown("OvenIndicator"));

    const double tookIn = carry("Chicken", "Oven");
    ASSERT_FALSE(std::isnan(tookIn)) << "the open oven did not take the chicken";

    // Inside: out of the hand, under the oven at (12, 32), door shut, light on, buttons off.
    EXPECT_EQ(inHand(), nullptr);
    EXPECT_EQ(parentOf("Chicken"), "Oven");
    EXPECT_EQ(localPos("Chicken"), (Vec3{12, 32, 0}));
    EXPECT_FALSE(part<Rigidbody2D>("Chicken")->simulated());
    EXPECT_FALSE(part<BoxCollider2D>("Chicken")->enabled());
    EXPECT_TRUE(imageOn("OvenDoorClose"));
    EXPECT_FALSE(imageOn("OvenDooropen"));
    EXPECT_TRUE(imageOn("OvenLight"));
    EXPECT_FALSE(shown("OvenIndicator"));
    EXPECT_FALSE(shown("OvenitemIndicator"));
    EXPECT_FALSE(buttonOn("oven_door_close"));
    EXPECT_FALSE(buttonOn("oven_door_open"));
    EXPECT_EQ(plays("oven_s"), 1);
    release();

    // The door cannot be opened while the light burns, and a second oven item stays in the hand.
    tap("oven_door_open");
    EXPECT_TRUE(imageOn("OvenDoorClose"));
    const Vec2 turkeyHome = at("Turkey");
    EXPECT_TRUE(std::isnan(carry("Turkey", "Oven"))) << "taken in through a closed door";
    EXPECT_EQ(inHand(), obj("Turkey"));
    moveTo(turkeyHome);
    release();
    EXPECT_EQ(parentOf("Turkey"), "Items");
    EXPECT_TRUE(obj("Turkey")->CompareTag("OvenItem"));

    runUntil(tookIn + 4.9);
    EXPECT_EQ(parentOf("Chicken"), "Oven");
    EXPECT_EQ(plays("ovendone_s"), 0);
    runUntil(tookIn + 5.05);

    EXPECT_EQ(plays("ovendone_s"), 1);
    EXPECT_FALSE(imageOn("OvenLight"));
    EXPECT_TRUE(imageOn("OvenDooropen"));
    EXPECT_FALSE(shown("OvenitemIndicator")) << "the hint was shown at the device's first opening";
    EXPECT_EQ(parentOf("Chicken"), "Items");
    EXPECT_TRUE(obj("Chicken")->CompareTag("CanEat"));
    EXPECT_EQ(spriteOf("Chicken"), "chicken_baked");
    const Vec3 out = localPos("Chicken");
    EXPECT_NEAR(out.x, 437, 0.01);
    EXPECT_LT(out.y, 22.0f) << "falling";
    EXPECT_GT(out.y, 0.0f);
    auto* body = part<Rigidbody2D>("Chicken");
    EXPECT_TRUE(body->simulated());
    EXPECT_EQ(body->gravityScale(), 1.0f);
    auto* box = part<BoxCollider2D>("Chicken");
    EXPECT_TRUE(box->enabled());
    EXPECT_FALSE(box->isTrigger());
    EXPECT_FALSE(part<BoxCollider2D>("Oven")->isTrigger());
    EXPECT_EQ(MVQ_GameData::GetAchievementProgressData("Chicken"), 50.0f);
    EXPECT_TRUE(buttonOn("oven_door_close"));
    EXPECT_TRUE(buttonOn("oven_door_open"));

    // The cooked food lands on the counter and can be picked up like any item.
    runFor(1.5);
    EXPECT_NEAR(at("Chicken").y, at("Counter").y + 0.8f, 0.05f) << "resting on the counter";
    press(at("Chicken"));
    EXPECT_EQ(inHand(), obj("Chicken"));
    EXPECT_FALSE(shown("OvenIndicator")) << "no longer an oven item";
    release();

    // The oven is solid now; a carried item is a trigger, so the next bake still starts.
    EXPECT_FALSE(std::isnan(carry("Turkey", "Oven")));
    EXPECT_EQ(parentOf("Turkey"), "Oven");
    release();
    runFor(5.1);
    EXPECT_TRUE(obj("Turkey")->CompareTag("CanEat"));
    EXPECT_EQ(MVQ_GameData::GetAchievementProgressData("Chicken"), 100.0f);
    EXPECT_EQ(plays("ovendone_s"), 2);
}

TEST_F(Oven, OnlyOvenItemsThroughAnOpenDoorAreTakenIn) {
    struct Case {
        const char* item;
        bool doorOpen;
    };
    for (const Case& c : {Case{"Bread", true}, Case{"Chicken", false}}) {
        SCOPED_TRACE(c.item);
        fresh();
        if (c.doorOpen) openHouseOven();
        EXPECT_TRUE(std::isnan(carry(c.item, "Oven")));
        EXPECT_EQ(inHand(), obj(c.item)) << "still in the hand";
        release();
        runFor(1);  // it falls through the oven onto the counter
        EXPECT_EQ(parentOf(c.item), "Items");
        EXPECT_EQ(plays("oven_s"), 0);
        EXPECT_TRUE(buttonOn("oven_door_open"));
        EXPECT_FALSE(imageOn("OvenLight"));
        EXPECT_EQ(imageOn("OvenDooropen"), c.doorOpen);
    }
}

// Hiding the kitchen during the 5 s must not leave the oven dead; switching only the oven's
// component off and on must not bake twice.
TEST_F(Oven, ABakeInAKitchenHiddenMeanwhileEndsOnTimeOrWhenTheKitchenIsShownAgain) {
    struct Case {
        double hideAt, showAt, doneAt;  // seconds after the item went in
        bool componentOnly = false;
    };
    for (const Case& c : {Case{1, 3, 5}, Case{1, 7, 7}, Case{4.9, 5.5, 5.5}, Case{1, 3, 5, true}}) {
        SCOPED_TRACE(testing::Message() << (c.componentOnly ? "switched off " : "hidden ") << c.hideAt << " to "
                                        << c.showAt);
        fresh();
        openHouseOven();
        const double t0 = carry("Chicken", "Oven");
        ASSERT_FALSE(std::isnan(t0));
        release();

        runUntil(t0 + c.hideAt);
        EXPECT_EQ(parentOf("Chicken"), "Oven");
        GameObject* kitchen = obj("Kitchen");
        auto* oven = part<OvenItemController>("Oven");
        if (c.componentOnly) oven->setEnabled(false);
        else kitchen->SetActive(false);
        runUntil(t0 + c.showAt);
        EXPECT_EQ(parentOf("Chicken"), "Oven") << "nothing comes out of a hidden oven";
        if (c.componentOnly) oven->setEnabled(true);
        else kitchen->SetActive(true);
        if (c.doneAt > c.showAt) {
            runUntil(t0 + c.doneAt - 0.1);
            EXPECT_EQ(parentOf("Chicken"), "Oven") << "not before its time";
        }
        runUntil(t0 + c.doneAt + 0.1);
        EXPECT_EQ(parentOf("Chicken"), "Items");
        EXPECT_TRUE(obj("Chicken")->CompareTag("CanEat"));
        EXPECT_TRUE(buttonOn("oven_door_close"));
        EXPECT_TRUE(buttonOn("oven_door_open"));
        EXPECT_FALSE(imageOn("OvenLight"));
        EXPECT_TRUE(imageOn("OvenDooropen"));
        EXPECT_EQ(plays("ovendone_s"), 1);
        EXPECT_EQ(MVQ_GameData::GetAchievementProgressData("Chicken"), 50.0f);
    }
}

TEST_F(Oven, ATappedTrayCellBakesOnceAndBecomesAnItem) {
    // A raw cell is only a button: the finger does not pick it up.
    press(at("Cell0"));
    EXPECT_EQ(inHand(), nullptr);
    release();
    EXPECT_EQ(spriteOf("Cell0"), "bun_baked");
    EXPECT_FALSE(buttonOn("Cell0"));
    EXPECT_TRUE(part<BoxCollider2D>("Cell0")->enabled());
    EXPECT_FALSE(image("Cell0")->raycastTarget);

    // The second touch takes it like any item and bakes nothing more.
    press(at("Cell0"));
    EXPECT_EQ(inHand(), obj("Cell0"));
    release();
    EXPECT_EQ(parentOf("Cell0"), "Items");
    EXPECT_EQ(spriteOf("Cell0"), "bun_baked");
    EXPECT_EQ(spriteOf("Cell1"), "pie_raw") << "only the tapped cell bakes";
    EXPECT_TRUE(buttonOn("Cell1"));
    EXPECT_FALSE(part<BoxCollider2D>("Cell1")->enabled());
}

TEST_F(Oven, ACellIndexOutsideTheTrayWarnsAndChangesNothing) {
    for (int index : {-1, 2, 99}) {
        SCOPED_TRACE(index);
        const int before = warnings();
        call("Kitchen", "kitchens", "GridItemClicked", index);
        EXPECT_GT(warnings(), before);
        EXPECT_EQ(spriteOf("Cell0"), "bun_raw");
        EXPECT_EQ(spriteOf("Cell1"), "pie_raw");
        EXPECT_TRUE(buttonOn("Cell0"));
        EXPECT_TRUE(buttonOn("Cell1"));
    }
}

}  // namespace
}  // namespace kitchenroom
