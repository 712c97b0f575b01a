// Camera maths (screen <-> world over pixel rects, sizes and rotations) and which
// cameras count as "main" and take part, in depth order.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"

using namespace pw;

namespace {

// Checks a camera's conversions between screen pixels, viewport fractions and world points, then
// which cameras are listed and which is chosen as main. A test starts from a reset engine, makes
// cameras, sets their public fields and compares the results with numbers worked out by hand. The
// screen size is shared state in InputSystem, so it is set before any conversion whose numbers
// depend on it. The last test gets its camera from a scene file instead, to check that loaded
// fields reach the same maths.
class CameraTest : public ::testing::Test {
protected:
    // Table loops also call this by hand, so that no camera of one case is left over for the next.
    void SetUp() override { Engine::get().reset(); }
    Camera* makeCamera(const std::string& name, Vec3 pos, const std::string& tag = "Untagged") {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        go->transform()->setPosition(pos);
        return go->AddComponent<Camera>();
    }
};

// The tolerance is absolute. Callers comparing pixels pass 0.05, since float error grows with
// coordinates in the hundreds.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST_F(CameraTest, ScreenAndWorldPointsMapBothWays) {
    struct Case {
        const char* name;
        int screenW, screenH;
        Rect rect;
        float orthoSize;
        Vec3 camPos;
        float camRotZ;
        // Its z is the distance in front of the camera: from a camera at z -10, 10 lands on the
        // plane z 0 and 4 on z -6.
        Vec3 screen;
        Vec3 world;
    };
    // The size is half the view height, so with size 5 the half width is 5 * 16 / 9, about 8.89
    // units.
    const float a169 = 1280.0f / 720.0f;
    // With the camera turned 90 degrees, the right edge, 5 units along its own x, lies 5 units
    // along world y. The clipped rect keeps pixels 500 to 1000 on both axes, which puts its centre
    // at 750.
    const Case cases[] = {
        {"centre", 1280, 720, {0, 0, 1, 1}, 5, {0, 0, -10}, 0, {640, 360, 10}, {0, 0, 0}},
        {"bottom-left corner", 1280, 720, {0, 0, 1, 1}, 5, {0, 0, -10}, 0, {0, 0, 10}, {-5 * a169, -5, 0}},
        {"top-right corner", 1280, 720, {0, 0, 1, 1}, 5, {0, 0, -10}, 0, {1280, 720, 10}, {5 * a169, 5, 0}},
        {"moved camera", 1280, 720, {0, 0, 1, 1}, 5, {3, -2, -10}, 0, {640, 720, 4}, {3, 3, -6}},
        {"smaller size", 1920, 1080, {0, 0, 1, 1}, 2.5f, {0, 0, -10}, 0, {1920, 540, 10}, {2.5f * 16 / 9, 0, 0}},
        // Right half of the screen: aspect 640/720 and the rect's own origin.
        {"half-screen rect centre", 1280, 720, {0.5f, 0, 0.5f, 1}, 5, {0, 0, -10}, 0, {960, 360, 10}, {0, 0, 0}},
        {"half-screen rect corner", 1280, 720, {0.5f, 0, 0.5f, 1}, 5, {0, 0, -10}, 0, {640, 0, 10},
         {-5 * 640.0f / 720.0f, -5, 0}},
        {"rect hanging off the screen is clipped", 1000, 1000, {0.5f, 0.5f, 1, 1}, 1, {0, 0, -10}, 0, {750, 750, 10},
         {0, 0, 0}},
        {"camera turned 90 degrees", 1000, 1000, {0, 0, 1, 1}, 5, {0, 0, -10}, 90, {1000, 500, 10}, {0, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Comes after the reset, which puts the default screen size back.
        InputSystem::get().setScreenSize(c.screenW, c.screenH);
        Camera* cam = makeCamera("cam", c.camPos);
        cam->rect = c.rect;
        cam->orthographicSize = c.orthoSize;
        cam->transform()->setRotationZ(c.camRotZ);
        expectNear(cam->ScreenToWorldPoint(c.screen), c.world);
        expectNear(cam->WorldToScreenPoint(c.world), c.screen, 0.05f);
    }
}

TEST_F(CameraTest, PixelRectViewportAndPerspective) {
    InputSystem::get().setScreenSize(1280, 720);
    Camera* cam = makeCamera("cam", {0, 0, -10});
    cam->rect = {0.25f, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(cam->pixelRect(), (Rect{320, 360, 640, 360}));
    EXPECT_FLOAT_EQ(cam->aspect(), 640.0f / 360.0f);
    // Measured from the rect's own corner: (480 - 320) / 640 and (450 - 360) / 360 are both 0.25,
    // and z passes through unchanged.
    expectNear(cam->ScreenToViewportPoint({480, 450, 3}), {0.25f, 0.25f, 3});
    expectNear(cam->ViewportToWorldPoint({1, 1, 10}), {5 * 640.0f / 360.0f, 5, 0});
    expectNear(cam->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});

    // Field of view 90: at distance d the half height is d.
    cam->rect = {0, 0, 1, 1};
    cam->orthographic = false;
    cam->fieldOfView = 90;
    expectNear(cam->ScreenToWorldPoint({640, 720, 10}), {0, 10, 0});
    // At distance 4 the half height is 4, so the right edge is 4 * 16 / 9 out, and z is -10 + 4.
    expectNear(cam->ScreenToWorldPoint({1280, 360, 4}), {4 * 1280.0f / 720.0f, 0, -6});
    expectNear(cam->WorldToScreenPoint({0, 10, 0}), {640, 720, 10}, 0.05f);
    // The top middle rises one unit for each unit forward; at length 1 both parts are the square
    // root of 0.5.
    Ray r = cam->ScreenPointToRay({640, 720, 0});
    EXPECT_NEAR(r.direction.y, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(r.direction.z, std::sqrt(0.5f), 1e-4f);
}

TEST_F(CameraTest, DegenerateViewsStayFiniteWithOneWarning) {
    Camera* cam = makeCamera("cam", {1, 2, -10});
    const int before = Log::count(LogLevel::Warning);
    // No width, a NaN origin and a rect wholly off the screen each leave no usable pixel area; the
    // aspect then falls back to 1.
    for (Rect bad : {Rect{0, 0, 0, 1}, Rect{NAN, 0, 1, 1}, Rect{2, 2, 1, 1}}) {
        cam->rect = bad;
        Vec3 w = cam->ScreenToWorldPoint({100, 100, 10});
        Vec3 s = cam->WorldToScreenPoint({5, 5, 0});
        EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(s.x) && std::isfinite(s.y));
        EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    }
    cam->rect = {0, 0, 1, 1};
    cam->orthographicSize = 0;
    Vec3 s = cam->WorldToScreenPoint({5, 5, 0});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    // One warning covers all four bad set-ups, not one for each call.
    EXPECT_EQ(Log::count(LogLevel::Warning) - before, 1);
}

TEST_F(CameraTest, MainCameraAndAllCameras) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = makeCamera("plain", {});
    Camera* first = makeCamera("first", {}, "MainCamera");
    Camera* second = makeCamera("second", {}, "MainCamera");
    EXPECT_EQ(Camera::main(), first);

    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->setEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    // The tag is read at the time of the call, so an active camera that lost it is passed over.
    first->gameObject()->tag = "Untagged";
    first->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), second);

    untagged->depth = 5;
    second->depth = -1;
    // Ascending depth: `first` keeps its default, which falls between -1 and 5.
    std::vector<Camera*> expected{second, first, untagged};
    EXPECT_EQ(Camera::allCameras(), expected);

    // Created while running, then destroyed.
    Camera* late = makeCamera("late", {}, "MainCamera");
    late->depth = -1;  // same depth as `second`: creation order
    expected = {second, late, first, untagged};
    EXPECT_EQ(Camera::allCameras(), expected);
    // Destruction is deferred, so a frame has to run before the camera leaves the lists.
    Destroy(second->gameObject());
    Engine::get().runFrame(0.02);
    EXPECT_EQ(Camera::main(), late);
    EXPECT_EQ(Camera::allCamerasCount(), 3);
}

TEST_F(CameraTest, SceneDataSetsEveryField) {
    const std::string path = (std::filesystem::temp_directory_path() / "pw_camera_scene.json").string();
    {
        // The stream lives in its own block so that the file is closed and flushed before it is
        // loaded.
        std::ofstream f(path);
        f << R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [1, 2, -10]},
            "components": [{"type": "Camera", "fields": {
              "orthographic": true, "orthographicSize": 3.5, "fieldOfView": 40, "depth": -1,
              "rect": [0, 0, 0.5, 1], "nearClipPlane": 0.5, "farClipPlane": 50,
              "backgroundColor": [1, 0, 0, 1], "clearFlags": 2, "cullingMask": 255, "eventMask": 256}}]}]})";
    }
    LoadResult r = Engine::get().scenes().loadNow(path);
    // Removed before the assertion, so a failed load leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(r.ok) << r.error;
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3.5f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    EXPECT_FLOAT_EQ(cam->depth, -1);
    EXPECT_EQ(cam->rect, (Rect{0, 0, 0.5f, 1}));
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 50);
    EXPECT_EQ(cam->backgroundColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(cam->clearFlags, 2);
    EXPECT_FALSE(cam->clearsColor());
    EXPECT_EQ(cam->cullingMask, 255);
    EXPECT_EQ(cam->eventMask, 256);
    // The rect is 640 pixels wide, so pixel 320 is its middle and maps to the camera's own x and
    // y.
    expectNear(cam->ScreenToWorldPoint({320, 360, 10}), {1, 2, 0});  // the middle of its half of the screen
}
