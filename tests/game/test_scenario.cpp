// One play through the house room fixture: a finger slides onto an item, carries it over the
// item bar and drops it, drags a character, and after a place switch and a restart of the
// engine on the same data folder both are found where they were left.
#include <gtest/gtest.h>

#include "support/FixtureRun.h"

#include <filesystem>

#include "GameKit.h"
#include "interaction/GeneratePrefab.h"
#include "interaction/GroundDetect.h"
#include "platform/Platform.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/ScrollRect.h"

using namespace gamekit;
namespace fs = std::filesystem;

namespace {

class HouseScenario : public pw::testkit::FixtureRun {
protected:
    void SetUp() override {
        beginRun("pw_game_scenario");
        start();
    }
    // Starts the app on the fixture assets and the test's data folder and loads the room.
    void start() {
        startPlatform("game");
        InputSystem::get().setScreenSize(1000, 1000);
        ASSERT_TRUE(Engine::get().scenes().loadNow("home").ok);
        frame(10);  // everything settles on the floor
    }
    static DragAndDropTarvo* drag() { return DragAndDropTarvo::Instance().get(); }
};

}  // namespace

TEST_F(HouseScenario, CarryDropDragAndFindEverythingAgainAfterARestart) {
    ASSERT_TRUE(drag());
    auto* bar = drag()->CurrentScroll.get();
    ASSERT_TRUE(bar);
    GameObject* apple = find("Apple");
    GameObject* items = find("Items");
    Vec3 appleAt = apple->transform()->position();
    EXPECT_NEAR(appleAt.x, 2.5f, 0.01f);
    EXPECT_NEAR(appleAt.y, -3.7f, 0.02f) << "resting on the floor";

    // The chair over the cushion refuses the finger.
    press({0, -3.6f});
    EXPECT_FALSE(drag()->draggedObject);
    release();

    // A finger on empty space slides onto the apple.
    press({1.8f, -2.6f});
    EXPECT_FALSE(drag()->draggedObject);
    moveTo({2.0f, -3.0f});
    ASSERT_EQ(drag()->draggedObject.get(), apple);
    EXPECT_TRUE(apple->GetComponent<BoxCollider2D>()->isTrigger());

    // Carried over the item bar, which does not scroll meanwhile.
    for (float x : {1.5f, 1.0f, 0.5f}) {
        moveTo({x, 4.2f});
        EXPECT_FALSE(bar->horizontal);
    }
    moveTo({2.1f, -1.0f});  // over the free floor between the boy and the girl
    release();
    EXPECT_TRUE(bar->horizontal);
    EXPECT_FALSE(drag()->draggedObject);
    EXPECT_EQ(drag()->recenetDropObject.get(), apple);
    EXPECT_EQ(apple->layer(), 8);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("savebool7"), 1.0f);
    EXPECT_EQ(apple->transform()->localScale(), (Vec3{1, 1, 0}));
    EXPECT_FALSE(apple->GetComponent<BoxCollider2D>()->isTrigger());
    EXPECT_EQ(apple->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_EQ(apple->transform()->parent(), items->transform());
    frame(60);
    EXPECT_NEAR(apple->transform()->position().y, -3.7f, 0.05f) << "it fell onto the floor";

    // A character is dragged like an item, keeping its own scale.
    GameObject* girl = find("Girl1");
    auto* character = girl->GetComponent<QuillbyCharacters>();
    Vec3 own = character->myLocalScale;
    EXPECT_EQ(own, (Vec3{0.8f, 0.8f, 1}));
    Vec3 girlAt = girl->transform()->position();
    press(girlAt.xy());
    ASSERT_EQ(drag()->draggedObject.get(), girl);
    auto boxes = girl->GetComponentsInChildren<BoxCollider2D>();
    ASSERT_EQ(boxes.size(), 2u);
    for (float x : {3.8f, 3.6f, 3.4f}) {
        moveTo({x, -1.5f});
        EXPECT_EQ(girl->transform()->localScale(), own);
        for (auto* b : boxes) EXPECT_TRUE(b->isTrigger());
    }
    release();
    EXPECT_EQ(girl->transform()->localScale(), own);
    for (auto* b : boxes) EXPECT_FALSE(b->isTrigger());
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("savebool12"), 1.0f);
    frame(60);

    // The place is switched away and back: positions are stored, nothing moves.
    Vec3 appleLocal = apple->transform()->localPosition();
    Vec3 girlLocal = girl->transform()->localPosition();
    GameObject* place = find("Place");
    place->SetActive(false);
    EXPECT_EQ(PlayerPrefs::GetString("parent7"), "Items");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("p_x7"), appleLocal.x);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("p_x12"), girlLocal.x);
    place->SetActive(true);
    frame();
    EXPECT_NEAR(apple->transform()->localPosition().x, appleLocal.x, 0.5f);

    // The coconut tree drops a coconut into the item parent.
    find("CoconutTree")->GetComponent<GeneratePrefab>()->CoconutGenerate();
    EXPECT_TRUE(find("Coconut(Clone)"));
    frame(5);
    appleLocal = apple->transform()->localPosition();
    girlLocal = girl->transform()->localPosition();

    // A restart on the same data folder: both come back where they were left.
    Engine::get().reset();
    PrefsStore::global().close();
    start();
    apple = find("Apple");
    girl = find("Girl1");
    ASSERT_TRUE(apple && girl);
    EXPECT_EQ(apple->transform()->parent()->gameObject()->name, "Items");
    EXPECT_NEAR(apple->transform()->localPosition().x, appleLocal.x, 1.0f);
    EXPECT_NEAR(apple->transform()->localPosition().y, appleLocal.y, 1.0f);
    EXPECT_EQ(apple->transform()->localScale(), (Vec3{1, 1, 0}));
    EXPECT_NEAR(girl->transform()->localPosition().x, girlLocal.x, 1.0f);
    // The stored scale is the fixed 1 of an object with the item record, so she stands taller on the floor.
    EXPECT_EQ(girl->transform()->localScale(), (Vec3{1, 1, 0}));
    EXPECT_NEAR(girl->transform()->localPosition().y, -400.0f + 80.0f, 2.5f) << "feet on the floor, within contact skin";
    EXPECT_LT(girlLocal.y, -330.0f);
    // The ball was never dropped, so it is back at its scene place.
    EXPECT_NEAR(find("Ball")->transform()->localPosition().x, -300.0f, 0.5f);
    EXPECT_EQ(Engine::get().faultCount(), 0);
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}

// Reloading the room replaces its drag controller: the new items' records hold the new one, not the
// one that went with the old room.
TEST_F(HouseScenario, ItemsOfAReloadedRoomFindItsNewController) {
    Handle<DragAndDropTarvo> before = drag();
    ASSERT_TRUE(before);
    ASSERT_TRUE(Engine::get().scenes().loadNow("home").ok);
    frame();
    EXPECT_FALSE(before) << "went with the old room";
    DragAndDropTarvo* now = FindObjectOfType<DragAndDropTarvo>();
    ASSERT_TRUE(now);
    for (const char* name : {"Apple", "Girl1"})
        EXPECT_EQ(find(name)->GetComponent<GroundDetect>()->dragController().get(), now) << name;
}
