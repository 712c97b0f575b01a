// Drawing tools and gun: the brush's lines under scripted touches, the pen stamping dots on the
// board's cells, the pen's notifications and the gun's push.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TownGamesRun.h"
#include "places/home_town/DotManager.h"
#include "places/home_town/Drag1.h"
#include "places/home_town/Drag2.h"
#include "places/home_town/gun_action.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/ScrollRect.h"

using namespace pw;
using pw::testkit::Finger;

namespace {

// Fixture for the "drawing" scene. Drawn lines become children of "Lines" and stamped dots
// children of "Board", so the tests count children to learn how much was drawn. The helpers look
// their object up by name on each call, so they still work after a test loads the scene a second
// time.
class DrawingTools : public pw::testkit::TownGamesRun {
protected:
    void SetUp() override {
        open("drawing");
        frame();
    }
    static Transform* lines() { return find("Lines")->transform(); }
    static Transform* board() { return find("Board")->transform(); }
    static Vec3 pos(const std::string& n) { return find(n)->transform()->position(); }
    // Compares x and y only. A test that cares about depth has to check z itself, as the pen test
    // does for its stamp.
    static void expectNear(Vec3 a, Vec3 b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    }
};

// Each touch draws one new line from the brush's point, the brush following the finger's movement
// wherever the touch began, and the brush goes back when the finger lifts.
TEST_F(DrawingTools, BrushDrawsOneLinePerTouchAndGoesBack) {
    struct Case {
        const char* what;
        Vec2 press;
        std::vector<Vec2> moves;
    };
    // Moves are absolute finger positions, not steps. In the third row the finger goes from (-1,
    // 0) to (0, 0.5), so the brush must end at its home plus (1, 0.5).
    const std::vector<Case> cases = {
        {"a press and release without a move", {2, 2}, {}},
        {"a touch on the brush", {2, 2}, {{2.5f, 2}, {3, 2.5f}, {3, 3}}},
        {"a touch away from the brush", {-1, 0}, {{-0.5f, 0}, {0, 0.5f}}},
        {"a single move", {0, -1}, {{1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loads the scene anew for each row, so lines left by the row before don't enter the child
        // count.
        open("drawing");
        frame();
        const Vec3 home = pos("Brush");
        Finger::press(c.press);
        std::vector<Vec3> tips;
        for (Vec2 m : c.moves) {
            Finger::moveTo(m);
            const Vec3 brush = pos("Brush");
            expectNear(brush, {home.x + m.x - c.press.x, home.y + m.y - c.press.y, 0}, "the brush follows the finger");
            // The tip is read while the finger is still down. After the release the brush is home
            // again and the tip's place at this move could no longer be read.
            tips.push_back(pos("BrushPoint"));
        }
        Finger::release();
        expectNear(pos("Brush"), home, "back where it stood");
        // A touch that never moves leaves no line object behind, not even an empty one.
        ASSERT_EQ(lines()->childCount(), c.moves.empty() ? 0 : 1);
        if (c.moves.empty()) continue;
        GameObject* line = lines()->GetChild(0)->gameObject();
        auto* lr = line->GetComponent<LineRenderer>();
        ASSERT_TRUE(lr);
        // With the line object at the origin, its stored points can be compared directly with the
        // world positions in tips.
        expectNear(line->transform()->position(), {0, 0, 0}, "the line sits at the origin");
        EXPECT_EQ(lr->material.color, (Color{1, 0.4f, 0.7f, 1}));
        // The press itself adds no point: three moves give three points. The loop below reads that
        // many positions, so a wrong count has to end the test here.
        ASSERT_EQ(lr->positionCount, static_cast<int>(tips.size())) << "one point per move";
        for (size_t i = 0; i < tips.size(); ++i) expectNear(lr->GetPosition(static_cast<int>(i)), tips[i], "point at BrushPoint");
    }
}

TEST_F(DrawingTools, SecondTouchStartsANewLineAndTheFirstStays) {
    Finger::press({2, 2});
    Finger::moveTo({2.5f, 2});
    Finger::moveTo({3, 2});
    Finger::release();
    Finger::press({0, 0});
    Finger::moveTo({0, 1});
    Finger::release();
    ASSERT_EQ(lines()->childCount(), 2);
    // Two moves gave two points and the later single move gave one. A second touch that went on
    // with the old line would show up here as a third point.
    EXPECT_EQ(lines()->GetChild(0)->gameObject()->GetComponent<LineRenderer>()->positionCount, 2);
    EXPECT_EQ(lines()->GetChild(1)->gameObject()->GetComponent<LineRenderer>()->positionCount, 1);
}

// A finger already down when the brush is switched on was never seen to begin: its moves draw nothing.
TEST_F(DrawingTools, BrushIgnoresATouchItDidNotSeeBegin) {
    auto* dm = comp<DotManager>("Drawing");
    // The brush's component is off while the finger goes down and on again before it moves, so the
    // first it can notice of this touch is a move.
    dm->setEnabled(false);
    const Vec3 home = pos("Brush");
    Finger::press({0, 0});
    dm->setEnabled(true);
    Finger::moveTo({1, 1});
    Finger::moveTo({1.5f, 1});
    expectNear(pos("Brush"), home, "no grab to follow");
    EXPECT_EQ(lines()->childCount(), 0);
    Finger::release();
    expectNear(pos("Brush"), home, "still in place");
    Finger::press({0, 0});
    Finger::moveTo({0.5f, 0});
    EXPECT_EQ(lines()->childCount(), 1) << "the next touch draws";
}

TEST_F(DrawingTools, HeldPenStampsADotPerFrameOnTheCellUnderThePointer) {
    auto* pen = comp<Drag2>("Pen");
    auto* bar = comp<ScrollRect>("ItemBar");
    ASSERT_EQ(Drag2::instance.get(), pen);
    EXPECT_FALSE(Input::multiTouchEnabled());

    // The pointer rests close to where the held pen stamps further down, so the missing press is
    // what keeps the board empty.
    Finger::moveTo({-3, -3});
    frame(3);
    EXPECT_EQ(board()->childCount(), 0) << "no stamps while the pen is not pressed";

    Finger::press({-4.1f, -3.1f});  // a grab off the pen's centre
    EXPECT_TRUE(pen->chking);
    EXPECT_FALSE(bar->horizontal) << "the item bar is locked while the pen is held";
    EXPECT_EQ(board()->childCount(), 0) << "the press is off the board";

    Finger::moveTo({-3.1f, -3.1f});  // over Cell1
    // The press was 0.1 left of and 0.1 below the pen, and that gap is kept: a finger at (-3.1,
    // -3.1) puts the pen at (-3, -3).
    expectNear(pos("Pen"), {-3, -3, 0}, "the pen keeps its grab offset");
    EXPECT_EQ(board()->childCount(), 1);
    // The move takes a frame of its own and frame() adds another, so two dots join the first and
    // the count is 3.
    Finger::moveTo({-3.0f, -3.1f});
    frame();
    EXPECT_EQ(board()->childCount(), 3) << "one dot a frame";
    Transform* stamp = board()->GetChild(2);
    // The finger is at (-3.0, -3.1), but the dot lies at the pen's own position. The pointer picks
    // the cell and the pen gives the place.
    expectNear(stamp->position(), pos("Pen"), "stamped at the pen's tip");
    EXPECT_FLOAT_EQ(stamp->position().z, 0.0f);
    EXPECT_EQ(stamp->localScale(), (Vec3{0.02f, 0.02f, 0}));
    EXPECT_NEAR(stamp->rotationZ(), 0.0f, 1e-4f);
    EXPECT_FALSE(bar->horizontal);

    Finger::moveTo({-2.1f, -3.1f});  // over Cell2
    EXPECT_EQ(board()->childCount(), 4);
    // The pen is still held here, so stamping stops because no cell lies under the pointer.
    Finger::moveTo({0.0f, -1.1f});  // off the board
    EXPECT_EQ(board()->childCount(), 4);

    Finger::release();
    EXPECT_FALSE(pen->chking);
    EXPECT_TRUE(Cursor::visible());
    const Vec3 dropped = pos("Pen");
    // The bar is checked one frame after the release, whereas chking is already expected to be
    // false right after it.
    frame();
    EXPECT_TRUE(bar->horizontal) << "the item bar scrolls again";
    // Goes back to the area where the held pen left dots, so only the release can explain that
    // none are added.
    Finger::moveTo({-3, -3});
    frame(2);
    EXPECT_EQ(board()->childCount(), 4) << "a released pen stamps nothing";
    expectNear(pos("Pen"), dropped, "the pen stays where it was released");

    // A new press keeps its own grab offset: the pen does not jump to the finger.
    Finger::press({dropped.x + 0.15f, dropped.y});
    Finger::moveTo({dropped.x + 0.65f, dropped.y});
    // The finger went from 0.15 to 0.65 right of the pen, a movement of 0.5. A pen that jumped to
    // the finger would be 0.65 away.
    expectNear(pos("Pen"), {dropped.x + 0.5f, dropped.y, 0}, "moved by the finger's movement");
}

TEST_F(DrawingTools, NotificationsCallSubscribersInOrder) {
    auto* pen = comp<Drag2>("Pen");
    auto* cell = comp<Drag1>("Cell1");
    std::vector<std::string> calls;
    pen->addActionDownEvent([&] { calls.push_back("down1"); });
    // The returned handle is kept because removing a subscriber needs it.
    const auto second = pen->addActionDownEvent([&] { calls.push_back("down2"); });
    pen->addActionUpEvent([&] { calls.push_back("up"); });
    cell->addActionMoveEvent([&] { calls.push_back("cell"); });

    Finger::press(at("Pen"));
    Finger::release();
    // Comparing the whole list also shows that the cell's move event stays silent while the pen is
    // only pressed and released in place.
    EXPECT_EQ(calls, (std::vector<std::string>{"down1", "down2", "up"}));

    calls.clear();
    pen->removeActionDownEvent(second);
    Finger::press(at("Pen"));
    EXPECT_EQ(calls, (std::vector<std::string>{"down1"}));
    Finger::moveTo({-3, -3});
    // Only the last entry is checked, so the test doesn't depend on how often the move is raised.
    EXPECT_EQ(calls.back(), "cell") << "the cell under the pointer raises its move";
    Finger::release();
}

TEST_F(DrawingTools, GunPushesOnlyChiriLeftwards) {
    struct Case {
        const char* tag;
        float speed;
        bool pushed;
    };
    // The tag must match exactly: "Chiri" differs from "chiri" only in case and isn't pushed. The
    // last row has the right tag but no speed, so its velocity stays zero.
    const std::vector<Case> cases = {{"chiri", 50, true}, {"Untagged", 50, false}, {"Chiri", 50, false}, {"chiri", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at speed " + std::to_string(c.speed));
        // No frame runs between loading and the two settings below, so the first contact already
        // meets the row's tag and speed.
        open("drawing");
        find("Chiri")->tag = c.tag;
        comp<gun_action>("Gun")->speed = c.speed;
        frame(4);
        auto* rb = comp<Rigidbody2D>("Chiri");
        // A force acting for one physics step changes the velocity by force / mass * step. With
        // speed 50 and a 0.02 s step that is -1 divided by the mass, negative because the push
        // goes left.
        const float dv = c.pushed ? -c.speed / rb->mass() * static_cast<float>(Engine::get().fixedDeltaTime()) : 0.0f;
        EXPECT_NEAR(rb->velocity().x, dv, 1e-3f);
        EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-3f);
        frame(3);
        EXPECT_NEAR(rb->velocity().x, dv, 1e-3f) << "pushed once, at the start of the contact";
    }
}

}  // namespace
