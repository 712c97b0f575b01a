// Canvases: the scale factor, a camera canvas placed in front of its camera (so UI items have
// world positions), and who is on top, for drawing and for hit tests alike.
#include <cmath>

#include "UIKit.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RectMask2D.h"

using namespace pw;
using namespace uikit;

namespace {

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        InputSystem::get().setScreenSize(1280, 720);
    }
};

struct ScaleCase {
    const char* name;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode matchMode;
    Vec2 screen, reference;
    float match, constant;
    float expected;
};

TEST_F(CanvasTest, ScaleFactor) {
    using M = CanvasScaler::ScaleMode;
    using S = CanvasScaler::ScreenMatchMode;
    const ScaleCase cases[] = {
        {"constant pixel size", M::ConstantPixelSize, S::MatchWidthOrHeight, {1280, 720}, {800, 600}, 0, 1.5f, 1.5f},
        {"twice the reference", M::ScaleWithScreenSize, S::MatchWidthOrHeight, {1600, 1200}, {800, 600}, 0, 1, 2.0f},
        {"match width", M::ScaleWithScreenSize, S::MatchWidthOrHeight, {1280, 720}, {800, 600}, 0, 1, 1.6f},
        {"match height", M::ScaleWithScreenSize, S::MatchWidthOrHeight, {1280, 720}, {800, 600}, 1, 1, 1.2f},
        {"half way is the geometric mean", M::ScaleWithScreenSize, S::MatchWidthOrHeight, {1280, 720}, {800, 600},
         0.5f, 1, std::sqrt(1.6f * 1.2f)},
        {"expand", M::ScaleWithScreenSize, S::Expand, {1280, 720}, {800, 600}, 0, 1, 1.2f},
        {"shrink", M::ScaleWithScreenSize, S::Shrink, {1280, 720}, {800, 600}, 0, 1, 1.6f},
        {"unusable reference falls back to 1", M::ScaleWithScreenSize, S::MatchWidthOrHeight, {1280, 720}, {0, 600},
         0, 1, 1.0f},
        {"unusable constant falls back to 1", M::ConstantPixelSize, S::MatchWidthOrHeight, {1280, 720}, {800, 600},
         0, -2, 1.0f},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::get().reset();
        InputSystem::get().setScreenSize(int(c.screen.x), int(c.screen.y));
        Canvas* canvas = overlayCanvas();
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = c.mode;
        scaler->screenMatchMode = c.matchMode;
        scaler->referenceResolution = c.reference;
        scaler->matchWidthOrHeight = c.match;
        scaler->scaleFactor = c.constant;
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
        // The root rect is the screen in canvas units, and an overlay's world units are pixels.
        Rect r = rectOf(canvas->gameObject())->rect();
        EXPECT_NEAR(r.width, c.screen.x / c.expected, 1e-2f);
        EXPECT_NEAR(r.height, c.screen.y / c.expected, 1e-2f);
        Vec3 corners[4];
        rectOf(canvas->gameObject())->GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, 0, 1e-2f);
        EXPECT_NEAR(corners[2].x, c.screen.x, 1e-2f);
        EXPECT_NEAR(corners[2].y, c.screen.y, 1e-2f);
    }
}

struct CameraCase {
    const char* name;
    bool orthographic;
    float sizeOrFov;
    Vec2 screen;
    float scaleFactor;
    float expectedScale;  // world units per canvas unit
};

TEST_F(CanvasTest, CameraCanvasSitsInFrontOfItsCamera) {
    const CameraCase cases[] = {
        {"orthographic 5 on 1080 px", true, 5, {1920, 1080}, 1, 10.0f / 1080.0f},  // ≈ 0.00926
        {"orthographic 5, scale factor 2", true, 5, {1920, 1080}, 2, 20.0f / 1080.0f},
        {"orthographic 3 on 720 px", true, 3, {1280, 720}, 1, 6.0f / 720.0f},
        {"perspective 60 degrees at 100", false, 60, {1920, 1080}, 1, 200.0f * std::tan(30.0f * Mathf::Deg2Rad) / 1080},
    };
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::get().reset();
        InputSystem::get().setScreenSize(int(c.screen.x), int(c.screen.y));
        Camera* cam = makeCamera({2, 1, -10});
        cam->orthographic = c.orthographic;
        cam->orthographicSize = c.sizeOrFov;
        cam->fieldOfView = c.sizeOrFov;
        Canvas* canvas = overlayCanvas();
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = cam;
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->scaleFactor = c.scaleFactor;
        RectTransform* item = makeRect("item", canvas->transform(), {100, 100}, {100, 0});
        Canvas::ForceUpdateCanvases();

        Transform* t = canvas->transform();
        EXPECT_NEAR(t->position().x, 2, 1e-4f);
        EXPECT_NEAR(t->position().y, 1, 1e-4f);
        EXPECT_NEAR(t->position().z, 90, 1e-4f);  // plane distance 100 in front
        EXPECT_NEAR(t->lossyScale().x, c.expectedScale, 1e-6f);
        EXPECT_NEAR(item->position().x, 2 + 100 * c.expectedScale, 1e-4f);
        if (c.orthographic) {
            // The canvas covers exactly what the camera sees.
            Vec3 corners[4];
            rectOf(canvas->gameObject())->GetWorldCorners(corners);
            float halfW = c.sizeOrFov * c.screen.x / c.screen.y;
            EXPECT_NEAR(corners[0].x, 2 - halfW, 1e-3f);
            EXPECT_NEAR(corners[2].y, 1 + c.sizeOrFov, 1e-3f);
            Vec3 seen = cam->WorldToScreenPoint(item->position());
            EXPECT_NEAR(seen.x, c.screen.x / 2 + 100 * c.scaleFactor, 0.05f);
        }
        // Moving the camera moves every item with it.
        cam->transform()->setPosition({-3, 0, -10});
        frame();
        EXPECT_NEAR(item->position().x, -3 + 100 * c.expectedScale, 1e-4f);
        // Without its camera the canvas draws as an overlay again.
        Destroy(cam->gameObject());
        frame();
        EXPECT_EQ(canvas->effectiveRenderMode(), RenderMode::ScreenSpaceOverlay);
        EXPECT_NEAR(t->position().x, c.screen.x / 2, 1e-3f);
        EXPECT_NEAR(t->lossyScale().x, c.scaleFactor, 1e-5f);
    }
}

// Colliders on UI items need their world poses before the first physics step of a scene.
TEST_F(CanvasTest, SceneDataIsLaidOutWhenTheSceneLoads) {
    InputSystem::get().setScreenSize(1920, 1080);
    build(R"({"objects": [
      {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera", "id": 2}]},
      {"name": "Canvas", "rect": {}, "components": [
         {"type": "Canvas", "fields": {"renderMode": 1, "worldCamera": {"ref": 2}, "planeDistance": 50}}],
       "children": [
         {"name": "Shelf", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                    "anchoredPosition": [108, 54], "sizeDelta": [216, 108]}}]}]})");
    GameObject* shelf = GameObject::Find("Shelf");
    ASSERT_NE(shelf, nullptr);
    // No frame has run: the load itself laid the canvas out.
    const float s = 10.0f / 1080.0f;
    EXPECT_NEAR(shelf->transform()->position().x, -960 * s + 108 * s, 1e-4f);
    EXPECT_NEAR(shelf->transform()->position().y, -5 + 54 * s, 1e-4f);
    EXPECT_NEAR(shelf->transform()->position().z, 40, 1e-4f);
}

std::vector<std::string> topDown(Vec2 screen) {
    std::vector<std::string> names;
    for (const RaycastResult& r : EventSystem::get().RaycastAll(screen)) names.push_back(r.gameObject->name);
    return names;
}

// Later siblings draw over earlier ones, and the hit test agrees; z never changes that.
TEST_F(CanvasTest, WhoIsOnTop) {
    Canvas* canvas = overlayCanvas();
    Image* a = makeImage("A", canvas->transform(), {200, 200});
    Image* b = makeImage("B", canvas->transform(), {200, 200}, {50, 0});
    auto rank = [](Image* i) { return renderRankOf(i->gameObject()); };

    EXPECT_GT(rank(b), rank(a));
    EXPECT_EQ(topDown(px(0, 0)), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(topDown(px(-90, 0)), (std::vector<std::string>{"A"}));

    a->transform()->SetAsLastSibling();
    EXPECT_GT(rank(a), rank(b));
    EXPECT_EQ(topDown(px(0, 0)), (std::vector<std::string>{"A", "B"}));

    b->transform()->setLocalPosition({50, 0, -500});  // nearer the viewer: still under A
    EXPECT_GT(rank(a), rank(b));
    EXPECT_EQ(topDown(px(0, 0)).front(), "A");

    // A nested canvas with its own sorting order sorts by it.
    Canvas* nested = b->gameObject()->AddComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 2;
    EXPECT_GT(rank(b), rank(a));
    EXPECT_EQ(topDown(px(0, 0)).front(), "B");

    // A later overlay canvas with a higher order covers both.
    Canvas* popup = overlayCanvas("Popup");
    popup->sortingOrder = 5;
    Image* c = makeImage("C", popup->transform(), {40, 40});
    EXPECT_GT(rank(c), rank(b));
    EXPECT_EQ(topDown(px(0, 0)).front(), "C");

    // A rect mask clips its children for hits and marks their draw items.
    RectTransform* clip = makeRect("Clip", canvas->transform(), {100, 100}, {-300, 0});
    clip->gameObject()->AddComponent<RectMask2D>();
    Image* inside = makeImage("Inside", clip, {300, 100});
    EXPECT_EQ(topDown(px(-300, 0)).front(), "Inside");
    EXPECT_TRUE(topDown(px(-380, 0)).empty());  // on the child, outside the mask
    const DrawList& items = RenderSystem::get().sortedItems();
    auto it = std::find_if(items.begin(), items.end(), [&](const DrawItem& d) { return d.owner == inside->gameObject(); });
    ASSERT_NE(it, items.end());
    EXPECT_TRUE(it->masked);
    EXPECT_NEAR(it->maskMin.x, px(-350, 0).x, 1e-3f);
    EXPECT_NEAR(it->maskMax.x, px(-250, 0).x, 1e-3f);
    EXPECT_TRUE(it->overlay);
}

// What a frame of a camera canvas looks like on screen: an image's colour where its rect is.
TEST_F(CanvasTest, DrawsWhereTheRectIs) {
    InputSystem::get().setScreenSize(320, 180);
    Camera* cam = makeCamera({0, 0, -10});
    cam->clearFlags = static_cast<int>(CameraClearFlags::SolidColor);
    cam->backgroundColor = {0, 0, 0, 1};
    Canvas* canvas = overlayCanvas();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    Image* img = makeImage("Red", canvas->transform(), {40, 40}, {-100, 0});
    img->color = {1, 0, 0, 1};
    frame();
    PixelBuffer shot = RenderSystem::get().captureImage();
    ASSERT_FALSE(shot.empty());
    Color in = shot.at(160 - 100, 90), out = shot.at(160 + 100, 90);
    EXPECT_GT(in.r, 0.9f);
    EXPECT_LT(in.g, 0.1f);
    EXPECT_LT(out.r, 0.1f);
}

}  // namespace
