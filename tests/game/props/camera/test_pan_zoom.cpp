// Zooming the main camera with two fingers and the mouse wheel on the view fixture: every pinch
// and spread lands inside the zoom limits, whatever size the camera had and whatever the limits.
#include "CameraRoom.h"
#include "interaction/PanZoom.h"

using namespace cameraroom;

namespace {

// These tests feed scripted fingers and wheel steps to the view scene and read the result back as
// the main camera's orthographicSize. SetUp opens the scene once per test, so cases within a test
// share one camera and must set any size or limit they depend on. A pinch changes the size by a
// hundredth of the pixel difference and a wheel step by a tenth, and both results are held between
// zoomOutMin and zoomOutMax. The last test takes away the camera's tag to check that the wheel
// then changes nothing.
class PanZoomView : public CameraRoom {
protected:
    void SetUp() override { open("view"); }
    static PanZoom* panZoom() { return find("Main Camera")->GetComponent<PanZoom>(); }

    // Two fingers down `from` pixels apart, then moved in one frame to `to` pixels apart (centred
    // on the screen's middle), then lifted.
    void pinch(float from, float to) {
        // Both fingers stay at y 360, half the screen's height, so their distance is just the
        // difference in x. A `from` of 200 puts them at 540 and 740.
        auto at = [](float x) { return json{{"screen", {x, 360}}}; };
        // The two moves share one time so that the zoom sees a single change of distance. The
        // releases leave no finger down for the next call.
        play(json::array({
                 {{"t", 0.0}, {"finger", 0}, {"press", at(640 - from / 2)}},
                 {{"t", 0.0}, {"finger", 1}, {"press", at(640 + from / 2)}},
                 {{"t", 0.04}, {"finger", 0}, {"move", at(640 - to / 2)}},
                 {{"t", 0.04}, {"finger", 1}, {"move", at(640 + to / 2)}},
                 {{"t", 0.08}, {"finger", 0}, {"release", at(640 - to / 2)}},
                 {{"t", 0.08}, {"finger", 1}, {"release", at(640 + to / 2)}},
             }),
             0.2);
    }
};

}  // namespace

TEST_F(PanZoomView, APinchOrSpreadZoomsByAHundredthOfTheChangeAndStaysWithinTheLimits) {
    struct Case {
        const char* what;
        float size, min, max;  // camera size before; zoomOutMin, zoomOutMax
        float from, to;        // finger distance in pixels
        float expected;
    };
    // Expected is size + (from - to) / 100, then held within min and max. The middle spread gives
    // 4.5 + (300 - 550) / 100 = 2, and the last row gives 12 + 0.1 = 12.1, which comes down to 5.
    const Case cases[] = {
        {"spread by 100 at the closest size stays there", 1, 1, 8, 200, 300, 1},
        {"pinch by 100 from the closest size", 1, 1, 8, 200, 100, 2},
        {"pinch by 1000 stops at the farthest size", 1, 1, 8, 1100, 100, 8},
        {"spread by 1000 stops at the closest size", 8, 1, 8, 100, 1100, 1},
        {"pinch at the farthest size stays there", 8, 1, 8, 400, 300, 8},
        {"spread in the middle", 4.5f, 1, 8, 300, 550, 2},
        {"pinch in the middle", 4.5f, 1, 8, 550, 300, 7},
        {"a small pinch", 3, 1, 8, 500, 490, 3.1f},
        {"narrow limits: pinch stops at their top", 3, 2, 5, 1100, 100, 5},
        {"narrow limits: spread stops at their bottom", 3, 2, 5, 100, 1100, 2},
        {"a size below the limits comes up to them", 0.5f, 2, 5, 300, 310, 2},
        {"a size above the limits comes down to them", 12, 2, 5, 310, 300, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene is not reopened between cases, so each one overwrites both limits and the size
        // left by the case before.
        panZoom()->zoomOutMin = c.min;
        panZoom()->zoomOutMax = c.max;
        mainCamera()->orthographicSize = c.size;
        pinch(c.from, c.to);
        EXPECT_NEAR(size(), c.expected, 1e-4f);
        // The value above may be off by 1e-4, but the limits themselves are checked without
        // tolerance.
        EXPECT_GE(size(), c.min);
        EXPECT_LE(size(), c.max);
    }
}

TEST_F(PanZoomView, OneFingerOrThreeDoNotZoom) {
    mainCamera()->orthographicSize = 4;
    auto at = [](float x) { return json{{"screen", {x, 360}}}; };
    play(json::array({{{"t", 0.0}, {"finger", 0}, {"press", at(400)}},
                      {{"t", 0.04}, {"finger", 0}, {"move", at(100)}},
                      {{"t", 0.08}, {"finger", 0}, {"release", at(100)}}}),
         0.2);
    EXPECT_FLOAT_EQ(size(), 4) << "one finger";
    // Fingers 0 and 1 spread from 200 to 800 pixels, which as a pair would zoom 4 down to the
    // closest size. The releases share one time, so no frame is left with just two fingers down.
    play(json::array({{{"t", 0.0}, {"finger", 0}, {"press", at(400)}},
                      {{"t", 0.0}, {"finger", 1}, {"press", at(600)}},
                      {{"t", 0.0}, {"finger", 2}, {"press", at(800)}},
                      {{"t", 0.04}, {"finger", 0}, {"move", at(100)}},
                      {{"t", 0.04}, {"finger", 1}, {"move", at(900)}},
                      {{"t", 0.08}, {"finger", 0}, {"release", at(100)}},
                      {{"t", 0.08}, {"finger", 1}, {"release", at(900)}},
                      {{"t", 0.08}, {"finger", 2}, {"release", at(800)}}}),
         0.2);
    EXPECT_FLOAT_EQ(size(), 4) << "three fingers";
}

TEST_F(PanZoomView, TheWheelZoomsByItsAxisAndAPressIsRemembered) {
    frame();
    EXPECT_FLOAT_EQ(size(), 5);
    // One wheel step reads 0.1 on the axis: a tenth closer.
    play(json::array({{{"t", 0.0}, {"scroll", {0, 1}}}}), 0.1);
    EXPECT_NEAR(size(), 4.9f, 1e-5f);
    // Thirty steps back read -3 on the axis, so 4.9 becomes 7.9. The same again would give 10.9
    // and is held at 8.
    play(json::array({{{"t", 0.0}, {"scroll", {0, -30}}}}), 0.1);
    EXPECT_NEAR(size(), 7.9f, 1e-5f);
    play(json::array({{{"t", 0.0}, {"scroll", {0, -30}}}}), 0.1);
    EXPECT_FLOAT_EQ(size(), 8) << "held at the farthest size";
    play(json::array({{{"t", 0.0}, {"scroll", {0, 200}}}}), 0.1);
    EXPECT_FLOAT_EQ(size(), 1) << "held at the closest size";

    // The press is kept in world units of the camera it was seen by; nothing pans.
    mainCamera()->orthographicSize = 5;
    // At size 5 a world unit is 72 pixels, so (712 - 640) / 72 and (432 - 360) / 72 both give 1.
    // The size has to be put back to 5 first, because the wheel left it at 1.
    play(json::array({{{"t", 0.0}, {"tap", {{"screen", {712, 432}}}}}}), 0.1);
    const Vec3 p = find("Main Camera")->GetComponent<PanZoom>()->touchStart;
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.y, 1, 1e-4f);
    EXPECT_FLOAT_EQ(find("Main Camera")->transform()->position().x, 0);
}

TEST_F(PanZoomView, WithNoMainCameraItWarnsOnceAndTheGameGoesOn) {
    frame();
    // The object keeps its name, so size() can still find the camera while it no longer carries
    // its tag.
    find("Main Camera")->tag = "Untagged";
    play(json::array({{{"t", 0.0}, {"scroll", {0, 1}}}}), 0.2);
    EXPECT_FLOAT_EQ(size(), 5);
    EXPECT_EQ(logged("PanZoom on 'Main Camera': no main camera to zoom"), 1);
}
