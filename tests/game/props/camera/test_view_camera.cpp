// A canvas catching the main camera once it is switched on, and a badge kept within bounds taken
// from the screen corner.
#include "CameraRoom.h"
#include "interaction/Camera_Catch.h"
#include "interaction/boundaries.h"
#include "platform/ui/Canvas.h"

using namespace cameraroom;

TEST_F(CameraRoom, ACanvasCatchesTheMainCameraAtThePollAfterItIsSwitchedOn) {
    open("late camera");
    const double start = now();
    ASSERT_EQ(logged("in cam null chk"), 1) << "the first poll runs as the scene starts";
    Canvas* canvas = find("Canvas")->GetComponent<Canvas>();
    Engine::get().runUntil(start + 0.35, dt);
    EXPECT_FALSE(canvas->worldCamera);
    const auto cameras = FindObjectsOfType<Camera>(true);  // its object is off: not found by name
    ASSERT_EQ(cameras.size(), 1u);
    GameObject* camera = cameras[0]->gameObject();
    camera->SetActive(true);
    while (!canvas->worldCamera && now() < start + 1) frame();
    EXPECT_NEAR(now() - start, 0.4, 1e-3) << "polls at 0, 0.1, 0.2, 0.3 and 0.4 s";
    EXPECT_EQ(canvas->worldCamera.get(), camera->GetComponent<Camera>());
    EXPECT_EQ(find("Canvas")->GetComponent<Camera_Catch>()->cam.get(), camera->GetComponent<Camera>());
    EXPECT_EQ(logged("in cam null chk"), 4);
    EXPECT_EQ(logged("if in courtinre"), 1);

    runFor(1.0);
    EXPECT_EQ(logged("in cam null chk"), 4) << "polling stops once caught";
    EXPECT_EQ(logged("if in courtinre"), 1);
    EXPECT_EQ(find("Canvas")->GetComponent<Camera_Catch>()->runningRoutineCount(), 0);
}

TEST_F(CameraRoom, ABadgeIsClampedToTheBoundsOfTheScreenCornerWithTheLowerBoundFirst) {
    struct Case {
        const char* what;
        const char* badge;
        Vec2 put, expected;
    };
    // "Badge": its camera at (-20, -20) puts the corner at (-11.11, -15), a plain image counts -1, so
    // x stays within -12.11..12.11 and y within -16..16. "SideBadge": its camera at the origin puts the
    // corner at (8.89, 5), the bounds cross (x 7.89 over -7.89), and every x or y is one of the two.
    const float kCorner = 5 * 1280.0f / 720.0f;  // 8.89: half the view's width
    const float kX = 20 - kCorner + 1;            // 12.11
    const Case cases[] = {
        {"inside", "Badge", {3, -4}, {3, -4}},
        {"right of the bounds", "Badge", {30, 0}, {kX, 0}},
        {"left and up", "Badge", {-30, 40}, {-kX, 16}},
        {"below", "Badge", {1, -40}, {1, -16}},
        {"crossed: below the lower bound gives it", "SideBadge", {0, 0}, {kCorner - 1, 4}},
        {"crossed: above it gives the upper one", "SideBadge", {9, 6}, {1 - kCorner, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open("bounds");
        frame();
        boundaries* b = find(c.badge)->GetComponent<boundaries>();
        EXPECT_FLOAT_EQ(b->objectWidth, -1);
        EXPECT_FLOAT_EQ(b->objectHeight, -1);
        find(c.badge)->transform()->setPosition({c.put.x, c.put.y, 0});
        frame();
        const Vec3 p = find(c.badge)->transform()->position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
        TearDown();
    }
}
