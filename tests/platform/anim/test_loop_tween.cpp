// The tween component of scene data: what each kind and loop type drives, holding its phase while
// switched off, and a controller that stops it in its Start before it ever moved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/Engine.h"
#include "platform/anim/LoopTween.h"
#include "platform/core/Registry.h"

using namespace pw;

namespace {

// Switches off the tween components of its `target` in Start, as a room controller does.
struct TweenStopper : Component {
    // Filled by the scene loader through the registered field "target"; Start follows it without a
    // null check, so the scene must set it.
    Handle<GameObject> target;
    void Start() override {
        for (LoopTween* lt : target->GetComponents<LoopTween>()) lt->setEnabled(false);
    }
};
PW_REGISTER(TweenStopper) { t.field("target", &TweenStopper::target); }

// The prop starts at (1, 2, 0) turned by 10 degrees, not at zero, so that "by" and "to" kinds give
// different results: rotateBy 40 ends at 50, while rotateTo 90 ends at 90.
class LoopTweens : public ::testing::Test {
protected:
    // Tests with a case table call this again for each row. That replaces go and tr, so pointers
    // taken before the call must not be used after it.
    void SetUp() override {
        Engine::get().reset();
        Log::clear();
        go = GameObject::Create("prop");
        tr = go->transform();
        tr->setLocalPosition({1, 2, 0});
        tr->setLocalRotationZ(10);
    }
    // amount is read according to kind: an offset from the starting pose for the "By" kinds, the
    // end value itself for the "To" kinds.
    LoopTween* attach(const char* kind, Vec3 amount, const char* loop, const char* ease = "linear", float time = 1.0f,
                      float delay = 0.0f) {
        go->SetActive(false);  // fields first, then the first enable, as a scene load does
        auto* lt = go->AddComponent<LoopTween>();
        lt->kind = kind;
        lt->amount = amount;
        lt->loopType = loop;
        lt->easeType = ease;
        lt->time = time;
        lt->delay = delay;
        go->SetActive(true);
        return lt;
    }
    // At 0.02 s a frame, 50 frames make up one loop of the default 1 s tween.
    static void frames(int n) { Engine::get().runFrames(n, 0.02); }
    // Counts from the last SetUp, which clears the log.
    static int warnings() {
        int n = 0;
        for (const auto& e : Log::entries()) n += e.level == LogLevel::Warning;
        return n;
    }
    GameObject* go = nullptr;
    Transform* tr = nullptr;
};

}  // namespace

TEST_F(LoopTweens, KindsAndLoopTypesDriveTheLocalTransform) {
    // One loop takes 1 s; after 1.2 s a loop is 0.2 into its second turn, a ping-pong 0.2 on its way
    // back, and "none" sits on its end.
    using Read = std::function<float(Transform*)>;
    const Read rotZ = [](Transform* t) { return t->localRotationZ(); };
    const Read posX = [](Transform* t) { return t->localPosition().x; };
    const Read posY = [](Transform* t) { return t->localPosition().y; };
    const Read scaleY = [](Transform* t) { return t->localScale().y; };
    struct Case {
        const char* kind;
        Vec3 amount;
        const char* loop;
        const char* ease;
        float delay;
        Read read;
        float expect;
    };
    // Each expected value is the start plus the share of the way covered. rotateTo 90 from 10
    // spans 80 degrees, so loop gives 10 + 0.2 * 80 = 26 and pingPong gives 90 - 16 = 74. The
    // delayed row has run for 1.2 - 0.5 = 0.7 s, which gives 1 + 7 = 8.
    const Case cases[] = {
        {"rotateBy", {0, 0, 40}, "loop", "linear", 0, rotZ, 18.0f},
        {"rotateBy", {0, 0, 40}, "pingPong", "linear", 0, rotZ, 42.0f},
        {"rotateBy", {0, 0, 40}, "none", "linear", 0, rotZ, 50.0f},
        {"rotateTo", {0, 0, 90}, "loop", "linear", 0, rotZ, 26.0f},
        {"rotateTo", {0, 0, 90}, "pingPong", "linear", 0, rotZ, 74.0f},
        {"rotateTo", {0, 0, 90}, "none", "linear", 0, rotZ, 90.0f},
        {"scaleTo", {2, 3, 1}, "loop", "linear", 0, scaleY, 1.4f},
        {"scaleTo", {2, 3, 1}, "pingPong", "linear", 0, scaleY, 2.6f},
        {"moveTo", {5, 2, 0}, "pingPong", "linear", 0, posX, 4.2f},
        {"moveBy", {2, -2, 0}, "loop", "linear", 0, posY, 1.6f},
        {"moveBy", {2, -2, 0}, "none", "linear", 0, posY, 0.0f},
        // Eased: 0.2 into the loop is 0.0955 of the way on easeInOutSine.
        {"moveBy", {10, 0, 0}, "loop", "easeInOutSine", 0, posX, 1.955f},
        // The delay comes once, before the first loop.
        {"moveBy", {10, 0, 0}, "loop", "linear", 0.5f, posX, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.loop + " " + c.ease + " delay " + std::to_string(c.delay));
        // A fresh prop is needed for each row, because the previous tween has already moved the
        // old one and is still attached to it.
        SetUp();
        attach(c.kind, c.amount, c.loop, c.ease, 1.0f, c.delay);
        frames(60);
        EXPECT_NEAR(c.read(tr), c.expect, 2e-3f);
    }
}

TEST_F(LoopTweens, SwitchedOffItHoldsItsPhaseAndRunsOnFromThere) {
    struct Case {
        const char* how;
        std::function<void(LoopTween*, bool)> set;
    };
    // Switching off the component and switching off its whole object must both keep the phase.
    const Case cases[] = {
        {"component", [](LoopTween* lt, bool on) { lt->setEnabled(on); }},
        {"object", [](LoopTween* lt, bool on) { lt->gameObject()->SetActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SetUp();
        LoopTween* lt = attach("moveBy", {10, 0, 0}, "loop");
        frames(15);  // 0.3 s
        // The prop starts at x 1 and moves 10 units a second, so 0.3 s brings it to 4.
        EXPECT_NEAR(tr->localPosition().x, 4.0f, 1e-3f);
        c.set(lt, false);
        frames(50);
        EXPECT_NEAR(tr->localPosition().x, 4.0f, 1e-3f) << "held while off";
        c.set(lt, true);
        frames(15);
        EXPECT_NEAR(tr->localPosition().x, 7.0f, 1e-3f) << "runs on from 0.3 s, not from the start";
        // The 50 frames spent off last exactly one loop, so a clock that had kept counting would
        // give the same x of 7. Only the elapsed time tells the two apart: 0.6 s against 1.6 s.
        EXPECT_NEAR(lt->elapsed(), 0.6f, 1e-4f);
    }
}

TEST_F(LoopTweens, TimeScaleZeroFreezesIt) {
    attach("rotateBy", {0, 0, 360}, "loop");
    frames(10);
    // After 0.2 s at 360 degrees a second the prop is well away from its start, so a reset to the
    // scene pose would show up as a change.
    const float a = tr->localRotationZ();
    Time::setTimeScale(0.0f);
    frames(20);
    EXPECT_FLOAT_EQ(tr->localRotationZ(), a);
    // The time scale is global, so it is set back to normal before the test ends.
    Time::setTimeScale(1.0f);
}

TEST_F(LoopTweens, BadFieldsWarnOnceAndLeaveThePropAlone) {
    struct Case {
        const char* kind;
        const char* loop;
        const char* ease;
        float time;
    };
    // Each row breaks one field and keeps the others valid: the kind, the loop type, the ease
    // name, then the time.
    const Case cases[] = {{"spin", "loop", "linear", 1.0f},
                          {"rotateBy", "forever", "linear", 1.0f},
                          {"rotateBy", "loop", "wobbly", 1.0f},
                          {"rotateBy", "loop", "linear", -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.loop + " " + c.ease);
        SetUp();
        LoopTween* lt = attach(c.kind, {0, 0, 90}, c.loop, c.ease, c.time);
        frames(10);
        // A second enable must not log the same warning again, which is why exactly one is
        // expected after two enables.
        lt->setEnabled(false);
        lt->setEnabled(true);
        frames(10);
        // 10 degrees is the angle from SetUp, so the rejected tween has written nothing.
        EXPECT_FLOAT_EQ(tr->localRotationZ(), 10.0f);
        EXPECT_EQ(warnings(), 1);
        EXPECT_EQ(Engine::get().faultCount(), 0);
    }
}

TEST_F(LoopTweens, AControllerStartThatStopsItLeavesThePropAtItsScenePose) {
    // The stopper's Start runs after the tween's first enable, before any frame advanced it.
    const std::string text = R"({"objects": [
        {"id": 1, "name": "Room", "components": [{"type": "TweenStopper", "fields": {"target": {"ref": 2}}}]},
        {"id": 2, "name": "pendulum", "transform": {"rotation": [0, 0, 12]}, "components": [
            {"type": "LoopTween", "fields": {"kind": "rotateTo", "amount": [0, 0, -12], "time": 1.2, "delay": 0,
                                            "easeType": "easeInOutSine", "loopType": "pingPong"}}]},
        {"id": 3, "name": "free", "components": [
            {"type": "LoopTween", "fields": {"kind": "moveBy", "amount": [3, 0, 0], "time": 1,
                                            "easeType": "linear", "loopType": "loop"}}]}]})";
    const auto file = std::filesystem::path(::testing::TempDir()) / "pw_loop_tween_scene.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // load reads it.
    std::ofstream(file) << text;
    LoadResult r = Engine::get().scenes().loadNow(file.string());
    // Removed before the check below, so that a failed load leaves no file behind.
    std::filesystem::remove(file);
    // The lookups that follow use their results without a null check, so a failed load must stop
    // the test here.
    ASSERT_TRUE(r.ok) << r.error;
    Transform* pendulum = GameObject::Find("pendulum")->transform();
    Transform* free = GameObject::Find("free")->transform();
    frames(30);
    EXPECT_FLOAT_EQ(pendulum->localRotationZ(), 12.0f);
    // 30 frames are 0.6 s, and 3 units a second from x 0 give 1.8.
    EXPECT_NEAR(free->localPosition().x, 1.8f, 1e-3f) << "an untouched one runs from the first frame";
    // Switched on later, it swings from its scene pose.
    pendulum->gameObject()->GetComponent<LoopTween>()->setEnabled(true);
    frames(30);  // 0.6 s: half way on easeInOutSine
    // Half way from 12 to -12 is 0. If the 0.6 s spent switched off had counted, 1.2 s would have
    // passed and the pendulum would stand at -12.
    EXPECT_NEAR(pendulum->localRotationZ(), 0.0f, 1e-3f);
}
