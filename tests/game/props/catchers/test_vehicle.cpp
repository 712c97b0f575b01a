// The bus in the garage fixture: who gets seated, that riders stay seated while the bus stands
// still, and that only a rider carried out of the bus is let go.
#include <gtest/gtest.h>

#include "interaction/bus_col.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "support/FixtureRun.h"

namespace {

using namespace pw;

class Garage : public pw::testkit::FixtureRun {
protected:
    void SetUp() override { open(); }
    void open() {
        beginRun("pw_catchers_garage");
        startPlatform("props/catchers");
        InputSystem::get().setScreenSize(1000, 1000);
        ASSERT_TRUE(Engine::get().scenes().loadNow("garage").ok);
    }
    static void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }
    static void runFor(double s) { Engine::get().runUntil(Engine::get().time() + s, 0.02); }
    static Vec2 screen(Vec2 w) { return {w.x * 100.0f + 500.0f, w.y * 100.0f + 500.0f}; }
    // Finger down on `from`, two drag frames to `to`, up there, and two more frames.
    static void carry(Vec2 from, Vec2 to) {
        InputSystem::get().pushMouseMove(screen(from));
        InputSystem::get().pushMouseButton(0, true);
        frame();
        InputSystem::get().pushMouseMove(screen(to));
        frame(2);
        InputSystem::get().pushMouseButton(0, false);
        frame(3);
    }
    static Vec2 at(const std::string& n) { return find(n)->transform()->position().xy(); }
    static bool busSolid() { return !find("Bus")->GetComponent<BoxCollider2D>()->isTrigger(); }
    static bool kinematic(const std::string& n) { return find(n)->GetComponent<Rigidbody2D>()->isKinematic(); }
    static std::string parentOf(const std::string& n) {
        Transform* p = find(n)->transform()->parent();
        return p ? p->gameObject()->name : "";
    }
    static Vec3 scale(const std::string& n) { return find(n)->transform()->localScale(); }
    // Seated: a child of the bus at the riding scale, kinematic, and the bus open.
    static ::testing::AssertionResult seated(const std::string& n) {
        if (parentOf(n) != "Bus") return ::testing::AssertionFailure() << n << " is under '" << parentOf(n) << "'";
        if (scale(n) != Vec3(0.2f, 0.2f, 0.0f)) return ::testing::AssertionFailure() << n << " has scale " << scale(n).x;
        if (!kinematic(n)) return ::testing::AssertionFailure() << n << " is not kinematic";
        if (busSolid()) return ::testing::AssertionFailure() << "the bus is solid";
        return ::testing::AssertionSuccess();
    }
    // Both riders taken out by hand and stood on the floor, far from the bus.
    static void emptyBus() {
        const char* riders[] = {"Tim", "Ann"};
        float x = 3.0f;
        for (const char* r : riders) {
            Transform* t = find(r)->transform();
            t->SetParent(find("Items")->transform(), true);
            t->setPosition({x += 1.0f, -3.7f, 0});
        }
        frame(2);
    }
};

}  // namespace

TEST_F(Garage, BoyAndWomanOnTheRoofRideSteadilyWhateverBodyTheBusHas) {
    enum class Body { None, Kinematic, Dynamic };
    const struct {
        const char* what;
        Body body;
    } cases[] = {{"bus without a body", Body::None}, {"kinematic bus", Body::Kinematic}, {"dynamic bus held still", Body::Dynamic}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::get().reset();
        open();
        if (c.body != Body::None) {
            auto* b = find("Bus")->AddComponent<Rigidbody2D>();
            b->setGravityScale(0);
            b->setBodyType(c.body == Body::Kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
            if (c.body == Body::Dynamic) b->setConstraints(FreezeAll);
        }
        frame(2);
        ASSERT_TRUE(seated("Tim"));
        ASSERT_TRUE(seated("Ann"));
        const Vec2 tim = at("Tim"), ann = at("Ann");
        // Every frame of a second: no step lets a rider go and seats it again.
        int unsteady = 0;
        for (int f = 0; f < 50; ++f) {
            frame();
            unsteady += !seated("Tim") || !seated("Ann");
        }
        EXPECT_EQ(unsteady, 0);
        EXPECT_NEAR((at("Tim") - tim).magnitude(), 0.0f, 1e-4f);
        EXPECT_NEAR((at("Ann") - ann).magnitude(), 0.0f, 1e-4f);
        EXPECT_EQ(Engine::get().faultCount(), 0);
    }
}

TEST_F(Garage, ARiderCarriedOffIsLetGoAndRidesAgainWhenPutBack) {
    frame(2);
    ASSERT_TRUE(seated("Ann"));
    carry(at("Ann"), {3.0f, 2.0f});
    EXPECT_EQ(parentOf("Ann"), "Items");
    EXPECT_FALSE(kinematic("Ann"));
    EXPECT_TRUE(busSolid()) << "letting a rider go closes the bus";
    EXPECT_EQ(parentOf("Tim"), "Bus") << "the other rider stays";
    EXPECT_TRUE(kinematic("Tim"));

    runFor(2.0);  // she falls to the floor
    EXPECT_LT(at("Ann").y, -3.0f);
    carry(at("Ann"), {0.8f, 0.7f});
    EXPECT_TRUE(seated("Ann"));
    runFor(0.5);
    EXPECT_TRUE(seated("Ann"));
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(Garage, RidersTakenOutOfTheBusGetTheirWalkingScale) {
    frame(2);
    const struct {
        const char* who;
        float walking;
    } cases[] = {{"Ann", 0.3f}, {"Tim", 0.2f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        Transform* t = find(c.who)->transform();
        t->SetParent(find("Items")->transform(), true);
        t->setPosition({-4.0f, 3.0f, 0});
        frame();
        EXPECT_EQ(scale(c.who), Vec3(c.walking, c.walking, 0.0f));
        EXPECT_FALSE(kinematic(c.who));
        EXPECT_TRUE(busSolid());
        EXPECT_FLOAT_EQ(find(c.who)->GetComponent<Rigidbody2D>()->gravityScale(), 0.0f) << "gravity stays off";
    }
}

TEST_F(Garage, WhoIsSeatedWhenCarriedOntoTheEmptyBus) {
    const struct {
        const char* who;
        Vec2 letGo;
        bool seats;
        const char* why;
    } cases[] = {
        {"Tim", {-0.5f, 0.7f}, true, "a boy let go on the roof"},
        {"Zoe", {-0.5f, 0.7f}, true, "a girl touches the bus while still in the hand"},
        {"Zoe", {-0.5f, 2.5f}, false, "a girl falls onto the bus after the finger lifted"},
        {"Ann", {-0.5f, 2.5f}, true, "a woman falls onto it after the finger lifted"},
        {"Toy box", {-0.5f, 0.7f}, false, "not a character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Engine::get().reset();
        open();
        frame(2);
        emptyBus();
        ASSERT_TRUE(busSolid());
        carry(at(c.who), c.letGo);
        runFor(1.5);
        if (c.seats) {
            EXPECT_TRUE(seated(c.who));
        } else {
            EXPECT_EQ(parentOf(c.who), "Items");
            EXPECT_FALSE(kinematic(c.who));
            EXPECT_TRUE(busSolid());
            EXPECT_GT(at(c.who).y, 0.5f) << "it rests on the roof";
        }
        EXPECT_EQ(Engine::get().faultCount(), 0);
    }
}

TEST_F(Garage, ABusWithoutItsDragControllerNeverSeatsAGirl) {
    frame(2);
    emptyBus();
    find("Bus")->GetComponent<bus_col>()->drag = nullptr;
    carry(at("Zoe"), {-0.5f, 0.7f});
    EXPECT_EQ(parentOf("Zoe"), "Items");
    EXPECT_TRUE(busSolid());
    int warned = 0;
    for (const auto& e : Log::entries()) warned += e.text.find("bus_col on 'Bus'") != std::string::npos;
    EXPECT_EQ(warned, 1);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(Garage, ARiderKeepsTheSizeItWasSeatedWithOnABiggerBus) {
    // Seated at 0.2 under the item parent and moved under a bus twice that size, a rider is 0.1
    // of the bus; our own trigger switch then ends the contact every step, and seating again must
    // not write 0.2 under the bus, which would double the rider.
    find("Bus")->transform()->setLocalScale({2, 2, 1});
    frame(2);
    ASSERT_EQ(parentOf("Tim"), "Bus");
    for (int f = 0; f < 50; ++f) frame();
    for (const char* rider : {"Tim", "Ann"}) {
        SCOPED_TRACE(rider);
        EXPECT_NEAR(scale(rider).x, 0.1f, 1e-5f);
        EXPECT_NEAR(find(rider)->transform()->lossyScale().x, 0.2f, 1e-5f);
    }
}
