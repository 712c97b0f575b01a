// Finger drawing on the board fixture: one point a held frame (moved or not), strokes joined into
// one line, the thinning on release, and the press marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/render/LineRenderer.h"
#include "shell/LineCreator.h"
#include "shell/LineDrawer.h"
#include "support/FixtureRun.h"

namespace {

using namespace pw;

class LineDrawing : public pw::testkit::FixtureRun {
protected:
    void SetUp() override {
        beginRun("pw_drawing");
        startPlatform("drawing");
        ASSERT_TRUE(Engine::get().scenes().loadNow("board").ok);
        frame();
    }
    static void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }

    // Where a pixel of the screen lies on the board.
    static Vec3 world(Vec2 px) {
        const Vec3 w = Camera::main()->ScreenToWorldPoint({px.x, px.y, 0});
        return {w.x, w.y, 0};
    }
    // A finger down on the first pixel and held over each next one, a frame each; then lifted.
    static void stroke(const std::vector<Vec2>& path) {
        for (size_t k = 0; k < path.size(); ++k) {
            InputSystem::get().pushMouseMove(path[k]);
            if (k == 0) InputSystem::get().pushMouseButton(0, true);
            frame();
        }
        InputSystem::get().pushMouseButton(0, false);
        frame();
    }
    static std::vector<Vec3> points(const std::string& drawer) {
        return find(drawer)->GetComponent<LineRenderer>()->GetPositions();
    }
};

float distanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec2 ab = b.xy() - a.xy(), ap = p.xy() - a.xy();
    const float len2 = ab.sqrMagnitude();
    const float t = len2 > 0 ? std::clamp(Vec2::Dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (ap - ab * t).magnitude();
}

float distanceToLine(Vec3 p, const std::vector<Vec3>& line) {
    float best = (p.xy() - line.front().xy()).magnitude();
    for (size_t k = 1; k < line.size(); ++k) best = std::min(best, distanceToSegment(p, line[k - 1], line[k]));
    return best;
}

}  // namespace

TEST_F(LineDrawing, AHeldStillFingerAddsAPointEveryFrameAndTheReleaseThinsOnlyWhereAsked) {
    const Vec2 at{800, 500};
    stroke(std::vector<Vec2>(30, at));
    const Vec3 p = world(at);
    struct Row {
        const char* drawer;
        size_t before;  // points the scene gave the renderer
        size_t kept;    // of the 30 equal points, after the release
    };
    // Thinning 30 equal points leaves the two ends, which are the same point.
    for (const Row& r : {Row{"Pen", 1, 30}, Row{"Smooth", 0, 2}}) {
        SCOPED_TRACE(r.drawer);
        const std::vector<Vec3> line = points(r.drawer);
        ASSERT_EQ(line.size(), r.before + r.kept);
        for (size_t k = r.before; k < line.size(); ++k) {
            EXPECT_FLOAT_EQ(line[k].x, p.x) << k;
            EXPECT_FLOAT_EQ(line[k].y, p.y) << k;
            EXPECT_EQ(line[k].z, 0.0f) << k;
        }
        const Vec2 m = find(r.drawer)->GetComponent<LineDrawer>()->mousePosition;
        EXPECT_FLOAT_EQ(m.x, p.x);
        EXPECT_FLOAT_EQ(m.y, p.y);
    }
    EXPECT_FLOAT_EQ(points("Pen").front().x, -4.0f) << "the renderer's own first point stays";
}

TEST_F(LineDrawing, AFiftyFrameStrokeIsThinnedWithinTheToleranceOnRelease) {
    // A slow wave with a small tremble: many points lie within 0.02 of their neighbours' chord.
    std::vector<Vec2> path;
    for (int k = 0; k < 50; ++k)
        path.push_back({300.0f + 12.0f * float(k), 360.0f + 90.0f * std::sin(float(k) * 0.15f) + float(k % 2) * 0.5f});
    InputSystem::get().pushMouseMove(path[0]);
    InputSystem::get().pushMouseButton(0, true);
    frame();
    for (size_t k = 1; k < path.size(); ++k) {
        InputSystem::get().pushMouseMove(path[k]);
        frame();
    }
    // Still held: nothing is thinned before the finger comes up.
    ASSERT_EQ(points("Smooth").size(), 50u);
    InputSystem::get().pushMouseButton(0, false);
    frame();

    const std::vector<Vec3> full = points("Pen");
    ASSERT_EQ(full.size(), 51u) << "no thinning without simplifyLine";
    const std::vector<Vec3> drawn(full.begin() + 1, full.end());
    for (size_t k = 0; k < drawn.size(); ++k) {
        const Vec3 w = world(path[k]);
        EXPECT_FLOAT_EQ(drawn[k].x, w.x) << k;
        EXPECT_FLOAT_EQ(drawn[k].y, w.y) << k;
    }

    const std::vector<Vec3> thin = points("Smooth");
    EXPECT_LT(thin.size(), drawn.size());
    EXPECT_GE(thin.size(), 3u) << "the wave bends far more than the tolerance";
    EXPECT_EQ(thin.front(), drawn.front());
    EXPECT_EQ(thin.back(), drawn.back());
    const float tolerance = find("Smooth")->GetComponent<LineDrawer>()->simplifyTolerance;
    EXPECT_FLOAT_EQ(tolerance, 0.02f);
    for (size_t k = 0; k < drawn.size(); ++k) EXPECT_LE(distanceToLine(drawn[k], thin), tolerance + 1e-6f) << k;
    // What is kept is drawn points, in stroke order.
    size_t from = 0;
    for (const Vec3& q : thin) {
        while (from < drawn.size() && !(drawn[from] == q)) ++from;
        EXPECT_LT(from, drawn.size()) << "a kept point that was never drawn";
    }
}

TEST_F(LineDrawing, StrokesJoinIntoOneLineAndThePressMarkerKeepsTheLastPress) {
    const std::vector<Vec2> first{{200, 200}, {260, 210}, {320, 220}};
    const std::vector<Vec2> second{{900, 600}, {950, 580}};
    stroke(first);
    frame(5);  // the finger is up: nothing is added
    EXPECT_EQ(points("Pen").size(), 1 + first.size());
    stroke(second);

    const std::vector<Vec3> line = points("Pen");
    ASSERT_EQ(line.size(), 1 + first.size() + second.size());
    // The end of the first stroke runs straight on to the start of the second.
    EXPECT_EQ(line[first.size()], world(first.back()));
    EXPECT_EQ(line[first.size() + 1], world(second.front()));
    EXPECT_EQ(line.back(), world(second.back()));

    const Vec2 mark = find("PressMark")->GetComponent<LineCreator>()->mousePosition;
    const Vec3 pressed = world(second.front());
    EXPECT_FLOAT_EQ(mark.x, pressed.x) << "the press, not where the finger went afterwards";
    EXPECT_FLOAT_EQ(mark.y, pressed.y);
}

TEST_F(LineDrawing, ADrawerWithoutARendererWarnsOnceAndTheOthersGoOnDrawing) {
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<LineDrawer>();
    frame();
    const int before = Log::count(LogLevel::Warning);
    stroke({{400, 400}, {420, 400}, {440, 400}});
    stroke({{500, 400}});
    EXPECT_EQ(Log::count(LogLevel::Warning), before + 1);
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
    EXPECT_EQ(points("Pen").size(), 5u);
}
