// The content scrolling while a dragged toy is held in an edge zone of the view fixture: one
// move at a time however long the toy stays, a pause when it leaves, and what a release in
// either zone does.
#include <algorithm>

#include "CameraRoom.h"
#include "platform/anim/Tween.h"

using namespace cameraroom;

namespace {

class EdgeScroll : public CameraRoom, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override {
        dt = GetParam();
        open("view");
        frame();
    }
    static float contentX() { return find("Container")->transform()->localPosition().x; }
    static json world(float x, float y) { return json{{"world", {x, y}}}; }
    // Picks the toy up at its place and carries it to (x, 0).
    void carryTo(float x) {
        play(json::array({{{"t", 0.0}, {"press", {{"object", "Toy"}}}}, {{"t", 0.1}, {"move", world(x, 0)}}}), 0.2);
    }
    // Holds the finger where it is; the most tweens seen running at once.
    int hold(double seconds) {
        int most = 0;
        play(json::array(), seconds, [&] { most = std::max(most, Tweens::Count()); });
        return most;
    }
};

}  // namespace

TEST_P(EdgeScroll, HeldAtAnEdgeTheContentMovesAtThirtyASecondWithOneTweenAndPausesWhenTheToyLeaves) {
    carryTo(6);
    const float x0 = contentX();
    EXPECT_GT(logged("in1"), 0);
    EXPECT_LE(hold(1.0), 1) << "the move asked for at every step replaces, never piles up";
    EXPECT_NEAR(contentX() - x0, -30, 1.5f);

    // Back to the middle: the move pauses where it is.
    play(json::array({{{"t", 0.0}, {"move", world(0, 0)}}}), 0.1);
    EXPECT_EQ(logged("in1out"), 1);
    const float paused = contentX();
    hold(0.5);
    EXPECT_FLOAT_EQ(contentX(), paused);
    EXPECT_EQ(Tweens::Count(), 1) << "paused, not killed";

    // The other edge turns it round.
    play(json::array({{{"t", 0.0}, {"move", world(-6, 0)}}}), 0.1);
    EXPECT_GT(logged("in2"), 0);
    const float x1 = contentX();
    EXPECT_LE(hold(1.0), 1);
    EXPECT_NEAR(contentX() - x1, 30, 1.5f);
}

TEST_P(EdgeScroll, TheContentStopsAtItsEnd) {
    find("Container")->transform()->setLocalPosition({-248, -4, 0});
    carryTo(6);
    hold(0.5);
    EXPECT_FLOAT_EQ(contentX(), -250);
    EXPECT_LE(hold(0.5), 1);
    EXPECT_FLOAT_EQ(contentX(), -250);
}

TEST_P(EdgeScroll, ReleasedAtTheLeftEdgeItPausesAtOnceAndAtTheRightItGoesOnUntilTheToyFallsOut) {
    struct Case {
        const char* what;
        float zone;
        bool movesOn;
    };
    const Case cases[] = {{"left edge", -6, false}, {"right edge", 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open("view");
        frame();
        carryTo(c.zone);
        hold(0.3);
        play(json::array({{{"t", 0.0}, {"release", world(c.zone, 0)}}}), 0.1);
        const float released = contentX();
        hold(0.3);
        if (c.movesOn) {
            EXPECT_NEAR(contentX() - released, -9, 1.5f) << "the toy still lies in the zone";
            // The dropped toy falls out of the zone; then the move pauses.
            hold(2.0);
            EXPECT_EQ(logged("in1out"), 1);
            const float out = contentX();
            hold(0.3);
            EXPECT_FLOAT_EQ(contentX(), out);
        } else {
            EXPECT_NEAR(contentX(), released, 0.61f) << "paused at the next step";
            const float stopped = contentX();
            hold(0.3);
            EXPECT_FLOAT_EQ(contentX(), stopped);
        }
        TearDown();
    }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, EdgeScroll, ::testing::Values(0.02, 1.0 / 60.0),
                         [](const auto& frameTime) { return frameTime.param == 0.02 ? "Steps" : "Sixtieths"; });

TEST_F(CameraRoom, WithNoContentOrNoDragControllerTheEdgesWarnOnceAndTheGameGoesOn) {
    open("view");
    frame();
    find("Container")->name = "Shelf";
    play(json::array({{{"t", 0.0}, {"press", {{"object", "Toy"}}}}, {{"t", 0.1}, {"move", {{"world", {6, 0}}}}}}),
         0.5);
    EXPECT_EQ(logged("drag_Scroll on 'Feeler': no object named \"Container\" to scroll"), 1);
    EXPECT_FLOAT_EQ(find("Shelf")->transform()->localPosition().x, 0);

    // The toy stays in the zone after the scene's controller is gone.
    Destroy(find("DragController"));
    runFor(0.5);
    EXPECT_EQ(logged("drag_Scroll on 'Feeler': the scene has no drag controller"), 1);
    EXPECT_GT(logged("in1"), 0);
    for (const auto& e : Log::entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
}
