// Props that follow the finger inside a box of local coordinates: the pick-up sound chosen by
// name, the clamp, the item bar's scroll lock, and the toy bus with the menu's lights.
#include <gtest/gtest.h>

#include <string>

#include "DragRoom.h"
#include "interaction/Drag_Generic.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/ScrollRect.h"

using namespace dragroom;

namespace {

class DragGenericTest : public DragRoom {
protected:
    static bool barScrolls() { return find("Bar")->GetComponent<ScrollRect>()->horizontal; }
    // The menu's lights start switched off, where a lookup by name does not see them.
    static GameObject* lamp(const std::string& n) {
        for (Transform* t : FindObjectsOfType<Transform>(true))
            if (t->gameObject()->name == n) return t->gameObject();
        ADD_FAILURE() << n;
        return nullptr;
    }
    static Vec2 busVelocity() { return find("bus")->GetComponent<Rigidbody2D>()->velocity(); }
};

TEST_F(DragGenericTest, PickUpSoundByNameAndScrollLock) {
    struct Case {
        const char* object;
        const char* sound;
    };
    const Case cases[] = {{"doors", "pick_drag"}, {"b10", "beads_s"}, {"b11", "paper_s"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        AudioSystem::get().clearRecord();
        pressWorld(at(c.object));
        for (const char* s : {"pick_drag", "beads_s", "paper_s"})
            EXPECT_EQ(sounds(s), std::string(s) == c.sound ? 1 : 0) << s;
        EXPECT_FALSE(barScrolls());
        releaseHere();
        EXPECT_TRUE(barScrolls());
    }
}

// Clamping tests max_y, min_y, max_x, min_x in turn, and a clamped position loses its z.
TEST_F(DragGenericTest, ClampsToTheLocalBox) {
    struct Case {
        Vec2 to;  // world; the shelf is at (-4, -2)
        Vec3 local;
    };
    const Case cases[] = {
        {{-4, 2}, {0, 1, 0}},         // above max_y
        {{-3.5f, -2.5f}, {0.5f, -0.5f, 0.5f}},  // inside: z kept
        {{-9, -5}, {-2, -1, 0}},      // below both minimums
        {{1, 0}, {2, 1, 0}},          // beyond both maximums
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
        fresh();
        pressWorld(at("slider"));
        moveWorld(c.to);
        const Vec3 l = find("slider")->transform()->localPosition();
        EXPECT_NEAR(l.x, c.local.x, 1e-4f);
        EXPECT_NEAR(l.y, c.local.y, 1e-4f);
        EXPECT_NEAR(l.z, c.local.z, 1e-4f);
        releaseHere();
    }
}

TEST_F(DragGenericTest, BusLightsDrivesAndRollsOn) {
    GameObject* bus = find("bus");
    auto* drag = bus->GetComponent<Drag_Generic>();
    // The bus is the last one in the scene to start.
    EXPECT_EQ(Drag_Generic::instance.get(), drag);
    const Vec2 p0 = px(at("bus"));
    pressPx(p0);
    EXPECT_TRUE(lamp("lights")->activeSelf());
    EXPECT_TRUE(lamp("headlight")->activeSelf());
    EXPECT_EQ(sounds("bus_s"), 1);
    // 36 pixels left a frame: "Mouse X" reads -3.6.
    movePx({p0.x - 36, p0.y});
    EXPECT_TRUE(drag->chking);
    EXPECT_NEAR(busVelocity().x, -3.6f, 1e-4f);
    releasePx({p0.x - 72, p0.y});
    EXPECT_FALSE(drag->chking);
    EXPECT_FALSE(lamp("lights")->activeSelf());
    EXPECT_FALSE(lamp("headlight")->activeSelf());
    EXPECT_EQ(sounds("bus_s", "stop"), 1);
    EXPECT_NEAR(busVelocity().x, -14.4f, 1e-3f);
    EXPECT_NEAR(busVelocity().y, 0.0f, 1e-4f);
    // Rolling left turns the wheels +500 degrees a second.
    const float w0 = find("tyre1")->transform()->localRotationZ();
    frame(2);
    EXPECT_NEAR(find("tyre1")->transform()->localRotationZ() - w0, 20.0f, 1e-3f);
    EXPECT_NEAR(find("tyre2")->transform()->localRotationZ() - w0, 20.0f, 1e-3f);
    EXPECT_GT(logged("fire"), 0);
}

// Let go without moving in the last frame, the bus stops dead and its wheels stand.
TEST_F(DragGenericTest, BusReleasedStillStops) {
    const Vec2 p0 = px(at("bus"));
    pressPx(p0);
    movePx({p0.x + 36, p0.y});
    EXPECT_NEAR(busVelocity().x, 3.6f, 1e-4f);
    releaseHere();
    EXPECT_NEAR(busVelocity().x, 0.0f, 1e-6f);
    const float w0 = find("tyre1")->transform()->localRotationZ();
    frame(3);
    EXPECT_FLOAT_EQ(find("tyre1")->transform()->localRotationZ(), w0);
}

// A bus in a scene without the main menu has no lights to switch: it still drives and sounds.
TEST_F(DragGenericTest, BusWithoutMainMenuSkipsTheLights) {
    Destroy(find("Menu"));
    frame();
    const int errors = Log::count(LogLevel::Error);
    const Vec2 p0 = px(at("bus"));
    pressPx(p0);
    movePx({p0.x - 36, p0.y});
    releasePx({p0.x - 72, p0.y});
    EXPECT_EQ(Log::count(LogLevel::Error), errors);
    EXPECT_FALSE(lamp("lights")->activeSelf());
    EXPECT_EQ(sounds("bus_s"), 1);
    EXPECT_EQ(sounds("bus_s", "stop"), 1);
    EXPECT_NEAR(busVelocity().x, -14.4f, 1e-3f);
}

}  // namespace
