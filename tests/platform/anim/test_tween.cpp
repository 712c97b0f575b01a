// Tweens: timing on game and real time, loops, delays, speeds, control by target, and what
// happens when the target goes away.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/anim/Tween.h"
#include "platform/anim/TweenPath.h"
#include "platform/core/Dump.h"
#include "platform/core/Registry.h"

using namespace pw;

namespace {

// Stand-ins with the members the graphic and rect templates use.
struct TweenGraphic : Component {
    Color color{1, 1, 1, 1};
    float fill = 1;
    float fillAmount() const { return fill; }
    // The clamp lets a test see whether a tween went through the setter: asked for 2, the fill
    // must end at 1.
    void setFillAmount(float v) { fill = Mathf::Clamp01(v); }
};
PW_REGISTER(TweenGraphic) { t.field("color", &TweenGraphic::color); }

struct TweenRect : Component {
    Vec2 pos;
    Vec2 anchoredPosition() const { return pos; }
    void setAnchoredPosition(Vec2 p) { pos = p; }
};
PW_REGISTER(TweenRect) {}

// Moves its object in Update, to check the order against tweens.
struct TweenMover : Component {
    // Puts x back to -1 in each Update, so x can be positive after a frame only if the tween wrote
    // later.
    void Update() override { transform()->setLocalPosition({-1, 0, 0}); }
};
PW_REGISTER(TweenMover) {}

// Most tests here use a 0.1 s tween, which is five frames of 0.02 s. A linear move from 0 to 10
// therefore advances 2 units a frame, and most expected values come from that.
class Tweening : public ::testing::Test {
protected:
    // Also called inside the case loops to start over with a new object; go and tr then point at
    // that one and older pointers are stale.
    void SetUp() override {
        Engine::get().reset();
        Log::clear();
        go = GameObject::Create("item");
        tr = go->transform();
    }
    void frames(int n, double dt = 0.02) { Engine::get().runFrames(n, dt); }
    float x() const { return tr->localPosition().x; }
    GameObject* go = nullptr;
    Transform* tr = nullptr;
};

}  // namespace

TEST_F(Tweening, RunsOnGameTimeUnlessSetToRealTime) {
    struct Case {
        const char* name;
        float timeScale;
        bool unscaled;
        int frames;
        float expectX;
    };
    // Half speed covers 0.05 s of game time in five frames and so reaches 5. The unscaled rows
    // give the same x as at normal speed, whatever the time scale is.
    const Case cases[] = {
        {"game time, 2 of 5 frames", 1.0f, false, 2, 4.0f},
        {"game time, the last frame lands exactly", 1.0f, false, 5, 10.0f},
        {"game time at half speed", 0.5f, false, 5, 5.0f},
        {"game time frozen at time scale 0", 0.0f, false, 20, 0.0f},
        {"real time at time scale 0", 0.0f, true, 5, 10.0f},
        {"real time ignores the time scale", 0.5f, true, 2, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Time::setTimeScale(c.timeScale);
        Tween tw = Tween::LocalMoveX(tr, 10.0f, 0.1f).SetEase(Ease::Linear).SetUpdate(c.unscaled);
        frames(c.frames);
        EXPECT_NEAR(x(), c.expectX, 1e-4f);
        // The end value 10 doubles as the sign that the tween is over: rows that reach it expect a
        // dead handle, the others a live one.
        EXPECT_EQ(tw.IsActive(), c.expectX != 10.0f);
    }
}

TEST_F(Tweening, StartsTheFrameAfterItIsMadeAndLandsExactlyOnTheEnd) {
    tr->setLocalScale({1, 1, 0});
    frames(3);  // made mid-run, in frame 3's aftermath
    // OutBack runs past its end and returns, so landing on exactly 0 shows that the end is
    // assigned and not merely approached.
    Tween tw = Tween::ScaleX(tr, 0.0f, 0.1f).SetEase(Ease::OutBack);
    EXPECT_EQ(tr->localScale().x, 1.0f) << "nothing happens at the call";
    frames(5);
    EXPECT_EQ(tr->localScale().x, 0.0f) << "the last update assigns the end exactly";
    EXPECT_EQ(tr->localScale().y, 1.0f) << "one axis only";
    EXPECT_TRUE(tw.IsComplete());
}

TEST_F(Tweening, LoopsRestartYoyoAndIncrementWithOneCallbackAtTheEnd) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        int frames;
        float expectX;
        bool active;
        int steps;
    };
    // 0 -> 10 linear over 0.1 s, frames of 0.02 s.
    const Case cases[] = {
        {"restart, inside loop 2", 2, LoopType::Restart, 7, 4.0f, true, 1},
        {"restart, done", 2, LoopType::Restart, 10, 10.0f, false, 1},
        {"yoyo, coming back", 2, LoopType::Yoyo, 7, 6.0f, true, 1},
        {"yoyo, back at the start", 2, LoopType::Yoyo, 10, 0.0f, false, 1},
        {"incremental, loop 2", 2, LoopType::Incremental, 7, 14.0f, true, 1},
        {"incremental, done", 2, LoopType::Incremental, 10, 20.0f, false, 1},
        {"endless restart", -1, LoopType::Restart, 57, 4.0f, true, 11},
        {"endless yoyo", -1, LoopType::Yoyo, 57, 6.0f, true, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        int completes = 0, steps = 0;
        Tween tw = Tween::LocalMoveX(tr, 10.0f, 0.1f)
                       .SetEase(Ease::Linear)
                       .SetLoops(c.loops, c.type)
                       .OnComplete([&] { ++completes; })
                       .OnStepComplete([&] { ++steps; });
        frames(c.frames);
        EXPECT_NEAR(x(), c.expectX, 1e-3f);
        EXPECT_EQ(tw.IsActive(), c.active);
        EXPECT_EQ(completes, c.active ? 0 : 1);
        EXPECT_EQ(steps, c.steps);
        // Ten more frames carry the half-done two-loop rows past their end, while the endless rows
        // must still not have completed.
        frames(10);
        EXPECT_EQ(completes, c.active && c.loops > 0 ? 1 : (c.active ? 0 : 1)) << "OnComplete runs once";
    }
}

TEST_F(Tweening, ADelayWaitsAndTheTweenStartsFromWhereTheObjectIsThen) {
    Tween tw = Tween::LocalMoveX(tr, 10.0f, 0.1f).SetEase(Ease::Linear).SetDelay(0.1f);
    frames(3);
    // Three of the five delay frames have passed. The start is read when the delay ends, so the
    // move must cover 2 to 10 and not 0 to 10.
    tr->setLocalPosition({2, 0, 0});  // moved by a script while the tween waits
    frames(2);
    EXPECT_EQ(x(), 2.0f) << "still waiting";
    // A tween that is waiting out its delay counts as playing.
    EXPECT_TRUE(tw.IsPlaying());
    frames(2);
    // Two frames into the move is 0.4 of the remaining 8 units, so x is 5.2.
    EXPECT_NEAR(x(), 2.0f + 8.0f * 0.4f, 1e-4f);
    frames(3);
    EXPECT_EQ(x(), 10.0f);
}

TEST_F(Tweening, SpeedBasedDurationsAreDistanceOverSpeed) {
    struct Case {
        const char* name;
        // The lambdas reach tr through the fixture, so each call uses the object made by the
        // latest SetUp. A copied pointer would name an old one.
        std::function<Tween()> make;
        float expectDuration;
    };
    // The last argument is a speed here, and the distance counts without its sign: -360 degrees at
    // 65 a second take about 5.54 s. The path legs are 5 units each, so 10 units at 10 a second
    // take 1 s.
    const Case cases[] = {
        {"move 10 units at 50/s", [&] { return Tween::LocalMoveX(tr, 10.0f, 50.0f); }, 0.2f},
        {"one turn back at 65 deg/s", [&] { return Tween::RotateBy(tr, -360.0f, 65.0f); }, 360.0f / 65.0f},
        {"scale from 1 to 0.98 at 0.1/s", [&] { return Tween::ScaleX(tr, 0.98f, 0.1f); }, 0.2f},
        {"path of two 3-4-5 legs at 10/s", [&] { return Tween::Path(tr, {Vec3{3, 4, 0}, Vec3{6, 8, 0}}, 10.0f); }, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Tween tw = c.make().SetSpeedBased().SetEase(Ease::Linear);
        // The distance depends on the start value, which is read when the tween begins, so one
        // frame runs before the duration is checked.
        frames(1);
        EXPECT_NEAR(tw.Duration(), c.expectDuration, 1e-4f);
    }
    SetUp();
    Tween::LocalMoveX(tr, 10.0f, 50.0f).SetSpeedBased().SetEase(Ease::Linear);
    // 10 units at 50 a second take 0.2 s, or ten frames, so five frames are half way.
    frames(5);
    EXPECT_NEAR(x(), 5.0f, 1e-4f);
    frames(5);
    EXPECT_EQ(x(), 10.0f);
}

TEST_F(Tweening, RotationsUseRawDegreesAndSpinAgainFromTheNormalisedAngle) {
    Tween::LocalRotateTo(tr, 720.0f, 0.1f).SetEase(Ease::Linear);
    frames(2);
    // 0.4 of 720 is 288; a shortest-path turn to 720 from 0 would not move at all.
    EXPECT_NEAR(tr->localRotationZ(), 288.0f, 1e-3f) << "no shortest path";
    frames(3);
    EXPECT_EQ(tr->localRotationZ(), 720.0f);
    Tween::LocalRotateTo(tr, 720.0f, 0.1f).SetEase(Ease::Linear);
    frames(2);
    EXPECT_NEAR(tr->localRotationZ(), 288.0f, 1e-3f) << "720 reads back as 0: two more turns";
    frames(3);
    // The transform holds a raw 720 here, so one turn back must end at 360. Starting from the
    // normalised 0 would give -360.
    Tween::RotateBy(tr, -360.0f, 0.1f).SetEase(Ease::Linear);
    frames(5);
    EXPECT_EQ(tr->localRotationZ(), 360.0f) << "relative to the raw angle";
}

TEST_F(Tweening, FromJumpsToTheGivenValueAndComesBack) {
    tr->setLocalPosition({0, 1, 0});
    // With From the given value becomes the start, and the end is where the object stood at the
    // call, y 1.
    Tween::LocalMoveY(tr, 3.0f, 0.1f).From().SetEase(Ease::Linear);
    EXPECT_EQ(tr->localPosition().y, 3.0f) << "at once";
    frames(5);
    EXPECT_EQ(tr->localPosition().y, 1.0f);
    Tween::LocalMoveY(tr, 2.0f, 0.1f).From(true).SetEase(Ease::Linear);
    EXPECT_EQ(tr->localPosition().y, 3.0f) << "relative: 1 + 2";
}

TEST_F(Tweening, ControlByTargetActsOnThatTargetOnlyOrOnTheWholeObject) {
    auto* g = go->AddComponent<TweenGraphic>();
    struct Case {
        const char* name;
        std::function<int()> act;
        bool movePlays, fadePlays, moveAlive, fadeAlive;
    };
    // Each act runs after one frame, when x is 2 and alpha is 0.8. A tween that still plays
    // reaches 4 and 0.6 in the next frame, while a paused or killed one stays where it was.
    const Case cases[] = {
        {"pause the transform", [&] { return Tweens::Pause(tr); }, false, true, true, true},
        {"pause the object", [&] { return Tweens::Pause(go); }, false, false, true, true},
        {"kill the image only", [&] { return Tweens::Kill(g); }, true, false, true, false},
        {"kill the object", [&] { return Tweens::Kill(go); }, false, false, false, false},
        {"kill another object", [&] { return Tweens::Kill(GameObject::Create("other")); }, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one object because g was added to it before the loop. SetUp would replace
        // that object and leave g stale, so the state is put back by hand.
        Tweens::KillAll();
        tr->setLocalPosition({0, 0, 0});
        g->color = Color::white();
        // One tween is bound to the transform and the other to the graphic, both on the same
        // object. This is what separates control by component from control by object.
        Tween move = Tween::LocalMoveX(tr, 10.0f, 0.1f).SetEase(Ease::Linear);
        Tween fade = Tween::FadeTo(g, 0.0f, 0.1f).SetEase(Ease::Linear);
        frames(1);
        c.act();
        frames(1);
        EXPECT_NEAR(x(), c.movePlays ? 4.0f : (c.moveAlive ? 2.0f : 2.0f), 1e-4f);
        EXPECT_NEAR(g->color.a, c.fadePlays ? 0.6f : 0.8f, 1e-4f);
        EXPECT_EQ(move.IsActive(), c.moveAlive);
        EXPECT_EQ(fade.IsActive(), c.fadeAlive);
        // Without the flag IsTweening looks for a playing tween; with true it also finds paused
        // ones.
        EXPECT_EQ(Tweens::IsTweening(go), c.movePlays || c.fadePlays);
        EXPECT_EQ(Tweens::IsTweening(go, true), c.moveAlive || c.fadeAlive);
    }
    // Resume what was paused: it carries on from where it stopped.
    Tweens::KillAll();
    tr->setLocalPosition({0, 0, 0});
    Tween::LocalMoveX(tr, 10.0f, 0.1f).SetEase(Ease::Linear);
    frames(1);
    // Pause and Play return how many tweens they acted on. The count is 1 because KillAll removed
    // those left by the loop.
    EXPECT_EQ(Tweens::Pause(go), 1);
    // These frames pass while paused and must not count: two played frames in all give x 4.
    frames(3);
    EXPECT_EQ(Tweens::Play(go), 1);
    frames(1);
    EXPECT_NEAR(x(), 4.0f, 1e-4f);
}

TEST_F(Tweening, KilledSilentlyWhenTheTargetIsDeactivatedOrDestroyed) {
    struct Case {
        const char* name;
        std::function<void(GameObject* parent, GameObject* child)> act;
    };
    const Case cases[] = {
        {"object deactivated", [](GameObject*, GameObject* c) { c->SetActive(false); }},
        {"parent deactivated", [](GameObject* p, GameObject*) { p->SetActive(false); }},
        {"object destroyed", [](GameObject*, GameObject* c) { Destroy(c); }},
        {"parent destroyed", [](GameObject* p, GameObject*) { Destroy(p); }},
        {"component destroyed", [](GameObject*, GameObject* c) { Destroy(c->GetComponent<TweenGraphic>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The object under test hangs below go, so that switching off or destroying go reaches it
        // through its parent.
        GameObject* child = GameObject::Create("child", tr);
        auto* g = child->AddComponent<TweenGraphic>();
        int callbacks = 0, moveDone = 0;
        // Has a counter of its own because it is bound to the transform, so it must survive and
        // complete when only the graphic is destroyed.
        Tween move = Tween::LocalMoveX(child->transform(), 10.0f, 0.1f).OnComplete([&] { ++moveDone; });
        // The OnUpdate callback reads the graphic, so it must not run once the graphic is gone.
        Tween fade = Tween::FadeTo(g, 0.0f, 0.1f).OnComplete([&] { ++callbacks; }).OnUpdate([&] { (void)g->color; });
        // The leading g names the owner of the tween. The lambdas hold a bare pointer to it, so
        // the tween has to end with the owner before they are called again.
        Tween custom = Tween::To<float>(g, [g] { return g->fill; }, [g](float v) { g->fill = v; }, 0.0f, 0.1f)
                           .OnComplete([&] { ++callbacks; });
        frames(1);
        c.act(go, child);
        // Four frames would finish any tween that is still alive; ten leave time for a wrong
        // callback to show up.
        frames(10);
        const bool onlyComponent = std::string(c.name) == "component destroyed";
        EXPECT_EQ(callbacks, 0) << "no callback for a killed tween";
        EXPECT_EQ(moveDone, onlyComponent ? 1 : 0) << "the transform's tween lives on with its object";
        EXPECT_FALSE(fade.IsActive());
        EXPECT_FALSE(custom.IsActive());
        EXPECT_EQ(Engine::get().faultCount(), 0);
    }
    // Reactivation does not bring a killed tween back.
    SetUp();
    Tween::LocalMoveX(tr, 10.0f, 0.1f).SetEase(Ease::Linear);
    frames(1);
    go->SetActive(false);
    // One frame passes while the object is off. x must then stay at the 2 reached in the first
    // frame, though ten frames would be enough to finish the move.
    frames(1);
    go->SetActive(true);
    frames(10);
    EXPECT_NEAR(x(), 2.0f, 1e-4f);
    EXPECT_EQ(Tweens::Count(), 0);
    // Control through a handle whose object is gone is a no-op.
    Handle<GameObject> gone = GameObject::Create("gone");
    Tween::LocalMoveX(gone->transform(), 1.0f, 1.0f);
    Destroy(gone);
    frames(1);
    // A 1 s tween was running on the object, yet nothing is left to kill through its handle.
    EXPECT_EQ(Tweens::Kill(gone), 0);
    EXPECT_FALSE(Tweens::IsTweening(gone, true));
}

TEST_F(Tweening, KillCanCompleteAndCallbacksThatFaultAreContained) {
    int done = 0;
    Tween tw = Tween::LocalMoveX(tr, 10.0f, 1.0f).OnComplete([&] { ++done; });
    frames(1);
    // After one frame of a 1 s tween, Kill(true) jumps to the end value and runs OnComplete within
    // the call, with no further frame.
    tw.Kill(true);
    EXPECT_EQ(x(), 10.0f);
    EXPECT_EQ(done, 1);
    tw.Kill(true);
    EXPECT_EQ(done, 1) << "a dead tween stays dead";

    GameObject* other = GameObject::Create("other");
    Tween::LocalMoveX(tr, 0.0f, 0.04f).OnComplete([] { throw NullRef("the star is gone"); });
    // Made without an owner. The setter throws on its first call, and since that ends the tween it
    // adds one fault, not one per frame. With the throwing OnComplete above, the total is 2.
    Tween badSetter = Tween::To<float>([] { return 0.0f; }, [](float) { throw IndexOutOfRange("no slot 9"); }, 1.0f, 0.1f);
    // Made last, so it runs after both faulty tweens and shows that their faults do not stop the
    // update of later ones.
    Tween::LocalMoveX(other->transform(), 5.0f, 0.04f);
    frames(3);
    EXPECT_EQ(Engine::get().faultCount(), 2);
    EXPECT_TRUE(Log::contains("the star is gone"));
    EXPECT_TRUE(Log::contains("no slot 9"));
    EXPECT_FALSE(badSetter.IsActive()) << "a faulting setter ends its tween";
    EXPECT_EQ(other->transform()->localPosition().x, 5.0f) << "the rest goes on";
}

TEST_F(Tweening, BadInputLogsOneWarningAndMakesNoTween) {
    struct Case {
        const char* name;
        std::function<Tween()> make;
    };
    const float nan = std::nanf("");
    // The null graphic needs its cast: the call is a template on the graphic's type, and a bare
    // nullptr gives it none to deduce.
    const Case cases[] = {
        {"null transform", [] { return Tween::MoveTo(nullptr, {1, 1, 0}, 1.0f); }},
        {"not-a-number end", [&] { return Tween::LocalMoveX(tr, nan, 1.0f); }},
        {"not-a-number duration", [&] { return Tween::ScaleTo(tr, 2.0f, nan); }},
        {"null graphic", [] { return Tween::FadeTo(static_cast<TweenGraphic*>(nullptr), 0.0f, 1.0f); }},
        {"unknown path", [&] { return Tween::Path(tr, "nowhere", 1.0f); }},
        {"not-a-number path point", [&] { return Tween::Path(tr, {Vec3{nan, 0, 0}}, 1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Tween tw = c.make();
        // Bad input gives an empty handle, which tests as false.
        EXPECT_FALSE(tw);
        EXPECT_EQ(Log::count(LogLevel::Warning), 1);
        // The whole chain must work on an empty handle, so callers can go on with the settings
        // without testing the result first.
        tw.SetEase(Ease::OutBack).SetDelay(1.0f).SetLoops(-1).OnComplete([] {}).Kill(true);  // harmless
        frames(3);
        EXPECT_EQ(tr->localPosition(), Vec3(0, 0, 0));
        EXPECT_EQ(Engine::get().faultCount(), 0);
    }
    SetUp();
    // Unlike the inputs above this still makes a tween; it ends in the next frame.
    Tween::LocalMoveX(tr, 10.0f, -1.0f);
    EXPECT_EQ(Log::count(LogLevel::Warning), 1) << "a negative duration is taken as 0";
    frames(1);
    EXPECT_EQ(x(), 10.0f);
}

TEST_F(Tweening, NewestWinsAndReplaceSameKindKillsTheOlder) {
    Tween older = Tween::LocalMoveX(tr, 10.0f, 0.1f).SetEase(Ease::Linear);
    Tween newer = Tween::LocalMoveX(tr, -10.0f, 0.1f).SetEase(Ease::Linear);
    frames(1);
    // Creation order: the older writes 2, the newer starts from there and writes last.
    EXPECT_NEAR(x(), 2.0f - 12.0f * 0.2f, 1e-4f);
    // The kill happens within the call: no frame runs before the two older moves are checked.
    // ScaleX below does not ask for replacement, so the other scale tween stays alive as well.
    Tween::LocalMoveX(tr, 5.0f, 0.1f).ReplaceSameKind();
    Tween scale = Tween::ScaleTo(tr, 2.0f, 0.1f);
    Tween::ScaleX(tr, 3.0f, 0.1f);
    EXPECT_FALSE(older.IsActive());
    EXPECT_FALSE(newer.IsActive());
    EXPECT_TRUE(scale.IsActive()) << "another kind is untouched";

    // Tweens run after Update, so they win over it in the same frame.
    SetUp();
    go->AddComponent<TweenMover>();
    Tween::LocalMoveX(tr, 10.0f, 0.1f).SetEase(Ease::Linear);
    // The mover writes -1 in both frames. If the tween took that as its start it would now be at
    // -1 + 11 * 0.4 = 3.4, and from 0 it would be at 4, so the check holds either way.
    frames(2);
    EXPECT_GT(x(), 0.0f);
}

TEST_F(Tweening, ShakesAndPunchesStayWithinStrengthAndEndWhereTheyStarted) {
    struct Case {
        const char* name;
        std::function<Tween()> make;
        std::function<float()> read;
        // rest is the value before and after the effect, reach the furthest it may get from rest.
        // For the position shake the value read is the distance from the origin, so the limit is a
        // circle and not one per axis.
        float rest, reach;
    };
    const Case cases[] = {
        {"shake rotation 25 deg", [&] { return Tween::ShakeRotation(tr, 0.4f, 25.0f, 10); },
         [&] { return tr->localRotationZ(); }, 0.0f, 25.0f},
        {"shake position 0.5", [&] { return Tween::ShakePosition(tr, 0.4f, 0.5f, 20); },
         [&] { return tr->localPosition().xy().magnitude(); }, 0.0f, 0.5f},
        {"punch scale 0.3", [&] { return Tween::PunchScale(tr, {0.3f, 0.3f, 0}, 0.4f, 6, 0.5f); },
         [&] { return tr->localScale().x; }, 1.0f, 0.3f},
        {"punch rotation 10 deg", [&] { return Tween::PunchRotation(tr, 10.0f, 0.4f); },
         [&] { return tr->localRotationZ(); }, 0.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Tween tw = c.make();
        float most = 0;
        // The effects last 0.4 s, or 20 frames. Nineteen are sampled for the largest swing, and
        // the last is kept for the check that the rest value comes back exactly.
        for (int i = 0; i < 19; ++i) {
            frames(1);
            most = std::max(most, std::fabs(c.read() - c.rest));
        }
        EXPECT_GT(most, c.reach * 0.2f) << "it moves";
        // The small factor allows for float rounding at full strength.
        EXPECT_LE(most, c.reach * 1.0001f) << "within its strength";
        frames(1);
        EXPECT_EQ(c.read(), c.rest);
        EXPECT_TRUE(tw.IsComplete());
    }
}

TEST_F(Tweening, PathsFollowPointsOrANamedPathFromSceneData) {
    // The path begins at the object's own position, so the legs are 5 and 6 units. Half way is
    // 5.5, which is 0.5 up the second leg.
    Tween::Path(tr, {Vec3{3, 4, 0}, Vec3{3, 10, 0}}, 0.2f).SetEase(Ease::Linear);
    frames(5);  // half of the 11 units
    EXPECT_NEAR(tr->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(tr->position().y, 4.0f + 0.5f, 1e-4f);
    frames(5);
    EXPECT_EQ(tr->position(), Vec3(3, 10, 0));

    SetUp();
    GameObject* holder = GameObject::Create("star_path1");
    // The offset puts the two points at (10, 0) and (10, 5) in the world. Ignoring the holder's
    // position would leave x at 0.
    holder->transform()->setPosition({10, 0, 0});
    auto* path = holder->AddComponent<TweenPath>();
    path->points = {{0, 0, 0}, {0, 5, 0}};  // in the holder's space
    // Closing adds a leg back to where the object stood, not to the first point: 10 + 5 + 11.2
    // units in all.
    path->closed = true;
    holder->SetActive(false);  // inactive holders still serve their path
    Tween tw = Tween::Path(tr, "star_path1", 0.5f).SetEase(Ease::Linear);
    ASSERT_TRUE(tw);
    frames(10);
    EXPECT_NEAR(tr->position().x, 10.0f, 1e-3f) << "on the second leg, 10.5 of 26.2 units along";
    frames(15);
    EXPECT_EQ(tr->position(), Vec3(0, 0, 0)) << "a closed path ends where it began";

    SetUp();
    GameObject* byKids = GameObject::Create("holder");
    // The path is found by pathName here although the object is called "holder", and with no
    // points set the children's positions are used in order, so b is the end.
    byKids->AddComponent<TweenPath>()->pathName = "insect2";
    GameObject::Create("a", byKids->transform())->transform()->setPosition({0, 2, 0});
    GameObject::Create("b", byKids->transform())->transform()->setPosition({2, 2, 0});
    Tween::Path(tr, "insect2", 0.4f).SetEase(Ease::Linear);
    frames(20);
    EXPECT_EQ(tr->position(), Vec3(2, 2, 0)) << "children give the points";
}

TEST_F(Tweening, GraphicsRectsAndGettersTweenThroughTheirMembers) {
    auto* g = go->AddComponent<TweenGraphic>();
    auto* r = go->AddComponent<TweenRect>();
    // The tween holds this local by reference, so it has to finish before the test returns; it
    // does in the five frames below.
    float volume = 1.0f;
    Tween::ColorTo(g, Color{0, 0.5f, 1, 0}, 0.1f).SetEase(Ease::Linear);
    Tween::FillTo(g, 2.0f, 0.1f).SetEase(Ease::Linear);
    Tween::AnchorPosTo(r, Vec2{-1624, 250}, 0.1f).SetEase(Ease::Linear);
    Tween vol = Tween::To<float>([&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 0.1f).SetEase(Ease::Linear);
    frames(5);
    EXPECT_EQ(g->color, (Color{0, 0.5f, 1, 0}));
    EXPECT_EQ(g->fill, 1.0f) << "the image's own setter clamps";
    EXPECT_EQ(r->pos, Vec2(-1624, 250));
    EXPECT_EQ(volume, 0.0f);
    EXPECT_TRUE(vol.IsComplete());
}

TEST_F(Tweening, TheStateDumpListsRunningTweens) {
    // Endless, so it is sure to be running when the dump is taken.
    Tween::LocalMoveX(tr, 1.0f, 2.0f).SetLoops(-1, LoopType::Yoyo);
    frames(1);
    nlohmann::json d = dumpWorld()["tweens"];
    ASSERT_EQ(d.size(), 1u);
    // The kind leaves out the axis: a move along x is listed as LocalMove.
    EXPECT_EQ(d[0]["kind"], "LocalMove");
    EXPECT_EQ(d[0]["loops"], -1);
}

TEST_F(Tweening, TransformWritesGoThroughTheSettersSoBodiesFollow) {
    // Read before the tween is made, so one frame of tweening must be what raises it.
    uint64_t before = tr->userStamp();
    Tween::MoveXY(tr, Vec2{1, 2}, 0.1f);
    frames(1);
    EXPECT_GT(tr->userStamp(), before) << "counted as a script move (the body is teleported)";
    frames(4);
    EXPECT_EQ(tr->position(), Vec3(1, 2, 0));
}
