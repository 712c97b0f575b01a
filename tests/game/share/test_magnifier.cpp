// The magnifying glass on its fixture world (a portrait 1080x1920 screen, an orthographic main
// camera of size 5 at the origin: 192 pixels a world unit): its size and start rectangle, the
// border lines, the viewport and the borders following the pointer, what the glass shows, and
// a perspective main camera.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderSystem.h"
#include "shell/MagnifyGlass.h"
#include "support/FixtureRun.h"

using namespace pw;

namespace {

constexpr int kW = 1080, kH = 1920;

class Magnifier : public pw::testkit::FixtureRun {
protected:
    void SetUp() override {
        beginRun("pw_magnifier");
        startPlatform("share");
        InputSystem::get().setScreenSize(kW, kH);
    }
    // The fixture world, or a copy of it with the main camera's object changed.
    void open(const std::function<void(nlohmann::json& camera)>& edit = {}) {
        std::string path = "magnifier";
        if (edit) {
            nlohmann::json doc;
            std::string err;
            ASSERT_TRUE(readJsonFile(std::string(PW_TEST_FIXTURES) + "/share/scenes/magnifier.json", doc, err)) << err;
            edit(doc["objects"][0]);
            std::filesystem::create_directories(dir);
            path = (dir / "magnifier.json").string();
            std::ofstream(path) << doc.dump();
        }
        ASSERT_TRUE(Engine::get().scenes().loadNow(path).ok);
        glass = FindObjectOfType<MagnifyGlass>();
        ASSERT_TRUE(glass);
    }
    static void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }
    static void pointAt(Vec2 px) {
        InputSystem::get().pushMouseMove(px);
        frame();
    }
    static ::testing::AssertionResult near(Vec3 got, Vec3 want) {
        if (std::fabs(got.x - want.x) < 1e-3f && std::fabs(got.y - want.y) < 1e-3f && std::fabs(got.z - want.z) < 1e-3f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << ") want (" << want.x
                                             << ", " << want.y << ", " << want.z << ")";
    }
    static ::testing::AssertionResult sameRect(Rect got, Rect want) {
        if (std::fabs(got.x - want.x) < 0.05f && std::fabs(got.y - want.y) < 0.05f &&
            std::fabs(got.width - want.width) < 0.05f && std::fabs(got.height - want.height) < 0.05f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.width << ", "
                                             << got.height << ")";
    }
    MagnifyGlass* glass = nullptr;
};

TEST_F(Magnifier, CentredGlassAndItsBorders) {
    open();
    EXPECT_FLOAT_EQ(glass->MGWidth, 216.0f);
    EXPECT_FLOAT_EQ(glass->MGHeight, 216.0f);
    pointAt({kW / 2, kH / 2});
    EXPECT_FLOAT_EQ(glass->MGOX, 432.0f);
    EXPECT_FLOAT_EQ(glass->MG0Y, 852.0f);
    Camera* cam = glass->magnifyCamera.get();
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->name(), "MagnifyCamera");
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1.0f);
    EXPECT_TRUE(sameRect(cam->pixelRect(), {432, 852, 216, 216}));
    EXPECT_TRUE(near(cam->transform()->position(), {0, 0, -10}));

    // The centred glass spans 216 / 192 = 1.125 world units around the origin.
    const float e = 0.5625f;
    struct Case {
        const char* name;
        LineRenderer* line;
        Vec3 p0, p1;
    } cases[] = {
        {"left", glass->LeftBorder.get(), {-e, -e - 0.1f, -1}, {-e, e + 0.1f, -1}},
        {"top", glass->TopBorder.get(), {-e, e, -1}, {e, e, -1}},
        {"right", glass->RightBorder.get(), {e, e + 0.1f, -1}, {e, -e - 0.1f, -1}},
        {"bottom", glass->BottomBorder.get(), {e, -e, -1}, {-e, -e, -1}},
    };
    GameObject* borders = glass->magnifyBorders.get();
    ASSERT_TRUE(borders);
    EXPECT_TRUE(near(borders->transform()->position(), {0, 0, 0})) << "the pointer is at the centre";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.line);
        EXPECT_EQ(c.line->gameObject()->name, "Line");
        EXPECT_EQ(c.line->transform()->parent(), borders->transform());
        ASSERT_EQ(c.line->positionCount, 2);
        EXPECT_TRUE(near(c.line->GetPosition(0), c.p0));
        EXPECT_TRUE(near(c.line->GetPosition(1), c.p1));
        EXPECT_FALSE(c.line->useWorldSpace);
        EXPECT_FLOAT_EQ(c.line->startWidth, 0.2f);
        EXPECT_FLOAT_EQ(c.line->endWidth, 0.2f);
        EXPECT_EQ(c.line->startColor, Color::black());
        EXPECT_EQ(c.line->endColor, Color::black());
        EXPECT_EQ(c.line->material.shaderName, "Diffuse");
    }

    // The size was fixed when the glass was made.
    InputSystem::get().setScreenSize(720, 1280);
    frame();
    EXPECT_FLOAT_EQ(glass->MGWidth, 216.0f);
    EXPECT_EQ(Log::count(LogLevel::Error) + Log::count(LogLevel::Warning), 0);
}

TEST_F(Magnifier, FollowsThePointer) {
    open();
    struct Case {
        Vec2 pointer;
        Vec3 world;  // the pointer's world position at the main camera's z
    } cases[] = {
        {{924, 1306}, {2, 346.0f / 192, -10}},
        {{100, 200}, {-440.0f / 192, -760.0f / 192, -10}},
        {{540, 960}, {0, 0, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer.x);
        pointAt(c.pointer);
        Camera* cam = glass->magnifyCamera.get();
        ASSERT_TRUE(cam);
        // The viewport as set, before the screen clips it.
        const Rect r{cam->rect.x * kW, cam->rect.y * kH, cam->rect.width * kW, cam->rect.height * kH};
        EXPECT_TRUE(sameRect(r, {c.pointer.x - 108, c.pointer.y - 108, 216, 216}));
        EXPECT_TRUE(near(cam->transform()->position(), c.world));
        EXPECT_TRUE(near(glass->mousePos, {c.world.x, c.world.y, 0}));
        EXPECT_TRUE(near(glass->magnifyBorders->transform()->position(), {c.world.x, c.world.y, 0}));
        // The borders frame the glass wherever it is: the left line's lower end sits below its corner.
        const std::vector<Vec3> left = glass->LeftBorder->worldPoints();
        EXPECT_TRUE(near(left[0], {c.world.x - 0.5625f, c.world.y - 0.6625f, -1}));
    }
}

// The glass shows the world around the pointer at its own scale: half a unit below the pointer,
// where the main view shows only background, the glass shows the red dot.
TEST_F(Magnifier, ShowsTheAreaAroundThePointer) {
    open();
    pointAt({924, 1306});  // world (2, 1.802), 0.8 above the dot's centre
    auto isRed = [&](Color c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; };
    // 99 pixels in the glass are 99 / 108 = 0.917 world units: the dot's lower half.
    PixelBuffer px = RenderSystem::get().captureImage();
    ASSERT_FALSE(px.empty());
    EXPECT_TRUE(isRed(px.at(924, 1306 - 99)));
    EXPECT_FALSE(isRed(px.at(924, 1306))) << "the pointer itself is above the dot";
    GameObject::Find("MagnifyCamera")->SetActive(false);
    px = RenderSystem::get().captureImage();
    EXPECT_FALSE(isRed(px.at(924, 1306 - 99))) << "without the glass that spot is background";
    EXPECT_TRUE(isRed(px.at(924, 960 + 192 - 40))) << "the dot as the main camera shows it";
}

TEST_F(Magnifier, PerspectiveMainCameraHasNoBorders) {
    open([](nlohmann::json& camera) {
        camera["components"][0]["fields"].update({{"orthographic", false}, {"fieldOfView", 60}});
    });
    Camera* main = Camera::main();
    ASSERT_TRUE(main);
    pointAt({924, 1306});
    Camera* cam = glass->magnifyCamera.get();
    ASSERT_TRUE(cam);
    EXPECT_FALSE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 6.0f);
    EXPECT_FALSE(glass->magnifyBorders);
    EXPECT_FALSE(glass->LeftBorder);
    EXPECT_FALSE(GameObject::Find("Line"));
    // The conversion at the camera's own z, with x and y turned round.
    const Vec3 w = main->ScreenToWorldPoint({924, 1306, -10});
    EXPECT_TRUE(near(cam->transform()->position(), {-w.x, -w.y, w.z}));
    EXPECT_TRUE(sameRect(cam->pixelRect(), {816, 1198, 216, 216}));
}

TEST_F(Magnifier, NoMainCameraMakesNoGlass) {
    open([](nlohmann::json& camera) { camera["tag"] = "Untagged"; });
    pointAt({500, 500});
    EXPECT_FALSE(glass->magnifyCamera);
    EXPECT_FALSE(GameObject::Find("MagnifyCamera"));
    EXPECT_TRUE(Log::contains("no main camera"));
    frame(3);
}

}  // namespace
