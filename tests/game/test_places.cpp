// What the item and character parts use of the place controllers: published instances and
// sprites, cups and glasses, the school's room registry, object lists and item bars, and the
// castle garden's flower pots.
#include <gtest/gtest.h>

#include <functional>

#include "GameKit.h"
#include "interaction/WaterCannon.h"
#include "places/home_town/CoffeeCups_WaterGlass.h"
#include "places/home_town/bathroom1.h"
#include "places/home_town/bathroom2.h"
#include "places/home_town/hallway.h"
#include "places/home_town/kitchens.h"
#include "places/home_town/playroom.h"
#include "places/school_castle/GrowPlant.h"
#include "places/school_castle/classroom.h"
#include "places/school_castle/get_disable_objects.h"
#include "places/school_castle/main_corridor.h"
#include "places/school_castle/music_room.h"
#include "places/school_castle/playground.h"
#include "places/school_castle/principal_ofc.h"
#include "places/school_castle/scene_load_order.h"
#include "places/school_castle/science_lab.h"
#include "places/school_castle/second_corridor.h"
#include "places/school_castle/soccer_match.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace gamekit;

namespace {

// Builds small scenes in code, runs frames over them and checks what the place components publish
// or change. The table tests call resetWorld() before a case, since objects, published instances
// and saved preferences would otherwise carry over from one row into the next. Where a component
// reads its fields on being activated, it is added to an inactive object, given its fields and
// then switched on, and that order is what makes the assignments count. Timed behaviour is checked
// by moving the engine clock on and sampling the state around the expected moment.
class Places : public GameTest {};

// Takes a getter rather than a value because the published instance has to be read afresh after
// each step. The getter also evens out the two styles in use, an Instance() function and a static
// member.
template <class T, class Get>
void checkLastStartedWins(const char* what, Get instance) {
    SCOPED_TRACE(what);
    resetWorld();
    EXPECT_FALSE(instance()) << "null before any has started";
    T* a = GameObject::Create("A")->AddComponent<T>();
    // The new controller gets a frame to start in before the instance is read.
    frame();
    EXPECT_EQ(instance().get(), a);
    T* b = GameObject::Create("B")->AddComponent<T>();
    frame();
    EXPECT_EQ(instance().get(), b);
    // The first controller is still alive here, yet the getter has to give null: losing the latest
    // one does not bring back an earlier one.
    Destroy(b->gameObject());
    frame();
    EXPECT_FALSE(instance()) << "a destroyed controller reads as none";
}

}  // namespace

TEST_F(Places, HouseControllersPublishTheLastOneStarted) {
    checkLastStartedWins<hallway>("hallway", [] { return hallway::Instance(); });
    checkLastStartedWins<playroom>("playroom", [] { return playroom::Instance(); });
    checkLastStartedWins<bathroom1>("bathroom1", [] { return bathroom1::Instance(); });
    checkLastStartedWins<bathroom2>("bathroom2", [] { return bathroom2::Instance(); });
    checkLastStartedWins<kitchens>("kitchens", [] { return kitchens::Instance(); });
    // These two publish a static member. The lambda returns by value, so a call copies whatever
    // the member holds at that moment.
    checkLastStartedWins<main_corridor>("main_corridor", [] { return main_corridor::instance; });
    checkLastStartedWins<soccer_match>("soccer_match", [] { return soccer_match::instance; });
}

// Index 1 fills and index 2 empties. In the rows with all three layers the cup keeps its own
// sprite and its layers carry the change; in the rows with a layer missing the sprite becomes full
// or empty. Emptying leaves the layers on when their x scale is 0.5, and also when the first layer
// is missing: that row ends with the empty sprite and layers 2 and 3 still on.
TEST_F(Places, ACupShowsItselfFullOrDrunk) {
    struct Case {
        const char* what;
        // Which layers exist. The expected state of an absent layer is ignored, because the final
        // loop skips null layers.
        bool l1, l2, l3;
        float wideX;  // local x scale of every layer
        int index;
        const char* sprite;
        bool on1, on2, on3;  // expected layer states (layers start as given below)
    };
    // Layers start on for the drunk cases and off for the others.
    const Case cases[] = {
        {"glass filled", false, false, false, 1, 1, "full", false, false, false},
        {"glass drunk", false, false, false, 1, 2, "empty", false, false, false},
        {"cup filled", true, true, true, 1, 1, "cup", true, true, true},
        {"cup with two layers filled", true, true, false, 1, 1, "full", true, true, false},
        {"cup drunk", true, true, true, 1, 2, "cup", false, false, false},
        {"cup with thin layers drunk", true, true, true, 0.5f, 2, "cup", true, true, true},
        {"cup without a first layer drunk", false, true, true, 1, 2, "empty", false, true, true},
        {"any other index", true, true, true, 1, 3, "cup", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetWorld();
        GameObject* go = CreateUIObject("Cup");
        auto* image = go->AddComponent<Image>();
        // The three sprites differ in size, so the size check below can tell them apart: a drunk
        // glass has to end at 70 by 80, while a cup that keeps its sprite has to measure 30 by 40.
        image->sprite = SpriteLibrary::add("cup", {30, 40}, -1);
        auto* cup = go->AddComponent<CoffeeCups_WaterGlass>();
        cup->full = SpriteLibrary::add("full", {50, 60}, -1);
        cup->empty = SpriteLibrary::add("empty", {70, 80}, -1);
        // Layers start in the opposite state to the one the index should bring, so a call that did
        // nothing would fail. Index 3 starts them off as well, which shows that an unknown index
        // does not switch them on.
        bool startOn = c.index == 2;
        // An absent layer comes back as null and is assigned like that, so the component meets an
        // unset field.
        auto layer = [&](bool present, const char* n) -> Image* {
            if (!present) return nullptr;
            GameObject* l = CreateUIObject(n, go->transform());
            l->transform()->setLocalScale({c.wideX, 1, 1});
            auto* img = l->AddComponent<Image>();
            img->setEnabled(startOn);
            return img;
        };
        Image* l1 = layer(c.l1, "Layer1");
        Image* l2 = layer(c.l2, "Layer2");
        Image* l3 = layer(c.l3, "Layer3");
        cup->coffeeLayer1 = l1;
        cup->coffeeLayer2 = l2;
        cup->coffeeLayer3 = l3;
        frame();
        cup->ChangeSprite(c.index);
        EXPECT_EQ(image->sprite->name, c.sprite);
        // The cast relies on CreateUIObject giving its objects a RectTransform.
        EXPECT_EQ(static_cast<RectTransform*>(go->transform())->sizeDelta(), image->sprite->size) << "native size";
        const Image* layers[] = {l1, l2, l3};
        const bool expected[] = {c.on1, c.on2, c.on3};
        for (int i = 0; i < 3; ++i) {
            if (layers[i]) {
                EXPECT_EQ(layers[i]->enabled(), expected[i]) << "layer " << i + 1;
            }
        }
    }
}

// Showing a room must put its item bar at a start position that depends on which unlock keys are
// stored. A key that belongs to another room has no effect: pc_save moves the classroom's bar to
// 500 but leaves the playground's at 0. The main corridor and the music room start at 0 even with
// the keys tried here.
TEST_F(Places, SchoolRoomsStartTheirItemBarPastTheUnlockedItems) {
    struct Case {
        const char* room;
        const char* key;  // null: no key set
        float x;
    };
    const Case cases[] = {
        {"classroom", nullptr, 0},          {"classroom", "pc_save", 500},       {"classroom", "balls_save", 500},
        {"playground", "ball_save", -707},  {"playground", "pc_save", 0},        {"principal_ofc", "dispencer_save", -260},
        {"second_corridor", "plant2_save", -469}, {"science_lab", "volcano_save", -654}, {"science_lab", "skeleton_save", -654},
        {"science_lab", nullptr, 0},        {"main_corridor", "scootysave", 0},  {"main_corridor", "plantsave", 0},
        {"music_room", "piano_save", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.room << " with " << (c.key ? c.key : "nothing"));
        resetWorld();
        if (c.key) PlayerPrefs::SetInt(c.key, 1);
        GameObject* bar = CreateUIObject("Content");
        // An offset start makes the rows that expect 0 meaningful: the room has to write 0 itself,
        // and y must go from 45 to 0 as well.
        bar->transform()->setLocalPosition({123, 45, 0});
        GameObject* room = GameObject::Create(c.room);
        // The room stays inactive until content is assigned, because the bar is moved on
        // activation.
        room->SetActive(false);
        // A new room name in the table needs its own branch below. Without one the room gets no
        // component, the bar stays at (123, 45) and the row fails.
        std::string r = c.room;
        if (r == "classroom") room->AddComponent<classroom>()->content = bar;
        if (r == "playground") room->AddComponent<playground>()->content = bar;
        if (r == "principal_ofc") room->AddComponent<principal_ofc>()->content = bar;
        if (r == "second_corridor") room->AddComponent<second_corridor>()->content = bar;
        if (r == "science_lab") room->AddComponent<science_lab>()->content = bar;
        if (r == "main_corridor") room->AddComponent<main_corridor>()->content = bar;
        if (r == "music_room") room->AddComponent<music_room>()->content = bar;
        room->SetActive(true);  // the room is shown
        // No frame is run in between, so the bar has to be in place by the time SetActive returns.
        EXPECT_EQ(bar->transform()->localPosition(), (Vec3{c.x, 0, 0}));
        if (r == "playground") {
            EXPECT_EQ(playground::instance.get(), room->GetComponent<playground>());
        }
    }
}

TEST_F(Places, TheRoomRegistryShowsTheFirstRoomAndTracksTheShownOneWithALag) {
    // Neither component is handed this object, yet its scale has to be (0.8, 0.8, 0) after the
    // first frame.
    GameObject* ab = GameObject::Create("AB");
    std::vector<GameObject*> rooms;
    GameObject* school = GameObject::Create("School");
    for (int i = 0; i < 9; ++i) {
        GameObject* r = GameObject::Create("Room" + std::to_string(i), school->transform());
        // Room 4 alone starts shown, so start-up has to do both things: hide it and show room 0.
        r->SetActive(i == 4);
        rooms.push_back(r);
    }
    GameObject* registryObject = GameObject::Create("Registry");
    registryObject->SetActive(false);
    auto* registry = registryObject->AddComponent<scene_load_order>();
    // The position in this list is the room's index, which decides between two shown rooms further
    // down.
    for (GameObject* r : rooms) registry->scenes.push_back(r);
    GameObject* button = GameObject::Create("Football");
    auto* football = button->AddComponent<soccer_match>();
    registryObject->SetActive(true);  // the registry is created
    frame();
    EXPECT_EQ(scene_load_order::instance.get(), registry);
    EXPECT_TRUE(rooms[0]->activeSelf());
    EXPECT_FALSE(rooms[4]->activeSelf());
    EXPECT_EQ(ab->transform()->localScale(), (Vec3{0.8f, 0.8f, 0}));
    // runUntil takes an absolute engine time, which is why later calls add to time(). The steps
    // leave a little more than the 0.3 s between two checks, so at least one check falls inside.
    Engine::get().runUntil(0.32);
    EXPECT_EQ(registry->currentactive.get(), rooms[0]);
    EXPECT_EQ(football->savescene.get(), rooms[0]);

    Engine::get().runUntil(0.35);
    rooms[0]->SetActive(false);
    rooms[7]->SetActive(true);
    // The loop gives up after one second, so a registry that stops checking fails the test instead
    // of hanging it.
    double switchedAt = Engine::get().time();
    while (registry->currentactive.get() != rooms[7] && Engine::get().time() < switchedAt + 1) frame();
    EXPECT_LE(Engine::get().time() - switchedAt, 0.3 + 0.021) << "at most one check behind";
    // The button copies the registry's room, so it gets one more frame to catch up.
    frame();
    EXPECT_EQ(football->savescene.get(), rooms[7]);

    rooms[2]->SetActive(true);  // two rooms shown: the higher index wins
    Engine::get().runUntil(Engine::get().time() + 0.35);
    EXPECT_EQ(registry->currentactive.get(), rooms[7]);

    // While the button is inactive its savescene has to stay at room 7, although the registry
    // moves on to room 6. Room 2 is still on from the step above, and 6 wins over it by the same
    // higher index rule.
    button->SetActive(false);  // entering the court hides the button
    rooms[7]->SetActive(false);
    rooms[6]->SetActive(true);
    Engine::get().runUntil(Engine::get().time() + 0.35);
    EXPECT_EQ(registry->currentactive.get(), rooms[6]);
    EXPECT_EQ(football->savescene.get(), rooms[7]) << "the room the court was entered from";
}

TEST_F(Places, SchoolObjectListsHoldWhatWasShownWhenTheSceneWasBuilt) {
    GameObject* shown = GameObject::Create("Main_Corridor");
    GameObject::Create("Plant", shown->transform());
    GameObject* hiddenChild = GameObject::Create("Scooter", shown->transform());
    hiddenChild->SetActive(false);
    // The piano itself is active; it is the hidden area above it that keeps it out of the list.
    GameObject* hidden = GameObject::Create("Music");
    GameObject::Create("Piano", hidden->transform());
    hidden->SetActive(false);
    GameObject* holder = GameObject::Create("Lists");
    holder->SetActive(false);
    auto* lists = holder->AddComponent<get_disable_objects>();
    // The lists are filled on activation, so the areas must be assigned while the holder is still
    // inactive.
    lists->Main_Corridor = shown;
    lists->Musical_room = hidden;
    holder->SetActive(true);
    EXPECT_EQ(get_disable_objects::instance.get(), lists);
    // Two entries, the area itself first and then its shown child; the hidden scooter is left out.
    // A wrong size has to end the test here, because the next lines index into the list.
    ASSERT_EQ(lists->child0.size(), 2u);
    EXPECT_EQ(lists->child0[0].get(), shown->transform());
    EXPECT_EQ(lists->child0[1]->gameObject()->name, "Plant");
    EXPECT_TRUE(lists->child4.empty()) << "an area hidden at that moment gives an empty list";
    EXPECT_TRUE(lists->child1.empty()) << "an area left unset too";
}

// Growth needs a pot that is seeded and not yet grown, touched by an object with a WaterCannon.
// Each of the other rows breaks one of these conditions.
TEST_F(Places, APlantedPotGrowsItsFlowerWhenTheWaterToyReachesIt) {
    struct Case {
        const char* what;
        bool seeded, grown, cannon;
        bool grows;
    };
    const Case cases[] = {
        {"planted pot, water toy", true, false, true, true},
        {"empty pot", false, false, true, false},
        {"flower already grown", true, true, true, false},
        {"something else", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetWorld();
        GameObject* pot = fixedBox("Pot", "Untagged", {0, 0}, {1, 1});
        pot->GetComponent<BoxCollider2D>()->setIsTrigger(true);
        auto* grow = pot->AddComponent<GrowPlant>();
        grow->isSeeding = c.seeded;
        grow->isGrow = c.grown;
        GameObject* flower = CreateUIObject("Flower", pot->transform());
        flower->transform()->setLocalScale({0, 0, 0});
        grow->flowers = flower->AddComponent<Image>();
        // The toy starts three units away, so the contact comes from the move below and not from
        // the way the scene was built.
        GameObject* toy = item("Shower", {3, 0});
        if (c.cannon) toy->AddComponent<WaterCannon>();
        frame();
        toy->transform()->setPosition({0, 0, 0});
        frame(2);
        // The flag is set on contact, long before the flower has its full size. In the same step
        // the pot's collider goes off, while a pot that was already grown keeps its collider on.
        EXPECT_EQ(grow->isGrow, c.grown || c.grows);
        EXPECT_EQ(pot->GetComponent<BoxCollider2D>()->enabled(), !c.grows);
        // Sampled about halfway, then again after 3.1 s in total, just past the end of the growth.
        // A flower that jumped straight to full size would fail the middle check.
        Engine::get().runUntil(Engine::get().time() + 1.5);
        float mid = flower->transform()->localScale().x;
        Engine::get().runUntil(Engine::get().time() + 1.6);
        if (c.grows) {
            EXPECT_GT(mid, 0.0f);
            EXPECT_LT(mid, 1.0f);
            EXPECT_EQ(flower->transform()->localScale(), Vec3::one()) << "grown in 3 s";
        } else {
            // This covers the already grown pot too: its flower was set to zero by hand and has to
            // stay there, which shows that growth was not started again.
            EXPECT_EQ(flower->transform()->localScale(), Vec3::zero());
        }
    }
}
