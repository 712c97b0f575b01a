// State-machine animators: Play, parameters and transitions, events by name, deactivation and
// disabling, update modes, and who wins over script writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/anim/AnimLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"

using namespace pw;
using nlohmann::json;

namespace {

// Filled by AnimatorEars in the order the events fire. The tests compare it as a whole, so SetUp
// has to clear it.
std::vector<std::string> g_calls;

// Receives animation events by name.
struct AnimatorEars : Component {
    // Adds the frame number, so a test can tell in which update the event came and not just that
    // it came.
    void Begin() { g_calls.push_back("Begin@" + std::to_string(Time::frameCount())); }
    void Step(int n) { g_calls.push_back("Step " + std::to_string(n)); }
    void Said(std::string s) { g_calls.push_back("Said " + s); }
};
// Events look methods up by these names. An "int" in the event data becomes Step's argument and a
// "string" becomes Said's.
PW_REGISTER(AnimatorEars) {
    t.method("Begin", &AnimatorEars::Begin).method("Step", &AnimatorEars::Step).method("Said", &AnimatorEars::Said);
}

// Competes with the animator from Update, which runs before the animator writes its pose.
struct UpdateWriter : Component {
    void Update() override { transform()->setLocalPosition({-5, 0, 0}); }
};
PW_REGISTER(UpdateWriter) {}

// Competes from LateUpdate, after the animator has written, so its value is the one left at the
// end of the frame.
struct LateWriter : Component {
    void LateUpdate() override { transform()->setLocalPosition({99, 0, 0}); }
};
PW_REGISTER(LateWriter) {}

// x goes 0 -> 10 over one second.
json slide(bool loop) {
    // The clip lasts one second, so normalized time equals seconds played and x is ten times that.
    return {{"length", 1.0}, {"loop", loop}, {"curves", {{{"property", "Transform.localPosition.x"}, {"keys", {{0, 0}, {1, 10}}}}}}};
}
// A single key gives the same x at any time, so x alone tells which state is posing the object.
// The length still matters for exit times.
json hold(float x, float length = 0.1f) {
    return {{"length", length}, {"curves", {{{"property", "Transform.localPosition.x"}, {"keys", {{0, x}}}}}}};
}

// Holds one object with an Animator and an event receiver, but no controller: a test describes its
// state machine in JSON and passes it to use before running frames.
class Animators : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        Log::clear();
        g_calls.clear();
        go = GameObject::Create("door");
        go->AddComponent<AnimatorEars>();
        anim = go->AddComponent<Animator>();
    }
    // Builds the controller and puts it on the animator. A failed ASSERT leaves this helper and
    // not the test, so the message in err is the first thing to read when later checks fail too.
    void use(const json& controller) {
        std::string err;
        auto c = AnimLibrary::addController("test", controller, &err);
        ASSERT_TRUE(c) << err;
        anim->setController(c);
    }
    void frames(int n, double dt = 0.02) { Engine::get().runFrames(n, dt); }
    float x() const { return go->transform()->localPosition().x; }
    // A fraction of the state's clip, not seconds: 0.2 means a fifth of the way through, whatever
    // the length.
    float nt() const { return anim->GetCurrentAnimatorStateInfo().normalizedTime; }
    bool in(const char* state) const { return anim->GetCurrentAnimatorStateInfo().IsName(state); }
    GameObject* go = nullptr;
    Animator* anim = nullptr;
};

}  // namespace

TEST_F(Animators, PlayOnTheCurrentStateCarriesOnAndPlayWithATimeRestarts) {
    use({{"states", {{{"name", "Idle"}, {"clip", slide(true)}}, {{"name", "Other"}, {"clip", hold(5)}}}}});
    // Ten frames of 0.02 s are 0.2 of the one-second clip, which puts x at 2.
    frames(10);
    EXPECT_NEAR(nt(), 0.2f, 1e-4f);
    EXPECT_NEAR(x(), 2.0f, 1e-4f);
    anim->Play("Idle");
    frames(1);
    EXPECT_NEAR(nt(), 0.22f, 1e-4f) << "already current: no restart";
    // Giving a start time forces a restart even on the current state. The request is stored and
    // applied by the next update, which then also advances: 0 + 0.02, and later 0.5 + 0.02.
    anim->Play("Idle", 0, 0.0f);
    EXPECT_NEAR(nt(), 0.22f, 1e-4f) << "the switch waits for the next update";
    frames(1);
    EXPECT_NEAR(nt(), 0.02f, 1e-4f);
    anim->Play("Idle", 0, 0.5f);
    frames(1);
    EXPECT_NEAR(nt(), 0.52f, 1e-4f);
    anim->Play("Other");
    frames(1);
    EXPECT_TRUE(in("Other"));
    // A controller without a "layers" list gets one layer called "Base Layer", and IsName accepts
    // the state's name with or without it.
    EXPECT_TRUE(in("Base Layer.Other"));
    EXPECT_EQ(x(), 5.0f);
    // An unknown name is logged at the call and leaves the current state alone.
    anim->Play("Nowhere");
    EXPECT_TRUE(Log::contains("no state \"Nowhere\""));
    frames(1);
    EXPECT_TRUE(in("Other"));
}

TEST_F(Animators, APendingTriggerStaysSetUntilATransitionUsesIt) {
    // A can be left by its exit time alone, while B and C pass to each other on "go". A trigger
    // that was not used up would therefore bounce C straight back to B.
    use({{"parameters", {{"go", "trigger"}}},
         {"states", {{{"name", "A"}, {"clip", hold(0, 0.1f)}}, {{"name", "B"}, {"clip", hold(1)}}, {{"name", "C"}, {"clip", hold(2)}}}},
         {"transitions",
          {{{"from", "A"}, {"to", "B"}, {"exitTime", 1.0}},
           {{"from", "B"}, {"to", "C"}, {"conditions", {{{"param", "go"}}}}},
           {{"from", "C"}, {"to", "B"}, {"conditions", {{{"param", "go"}}}}}}}});
    anim->SetTrigger("go");  // nothing in A uses it
    // Four frames are 0.08 s, short of A's 0.1 s. The fifth reaches the exit time, and the sixth
    // takes B to C: an update makes one transition here, even though the trigger was already
    // waiting.
    frames(4);
    EXPECT_TRUE(in("A"));
    frames(1);
    EXPECT_TRUE(in("B")) << "A's exit time";
    frames(1);
    EXPECT_TRUE(in("C")) << "the trigger set earlier fires B -> C";
    // Three quiet frames in C show that the trigger was cleared when B -> C took it.
    frames(3);
    EXPECT_TRUE(in("C")) << "and was used up";
    // Set and reset before an update runs, the trigger is never seen by a transition.
    anim->SetTrigger("go");
    anim->ResetTrigger("go");
    frames(2);
    EXPECT_TRUE(in("C"));
}

TEST_F(Animators, ConditionsAndAnyStateTransitions) {
    struct Case {
        const char* name;
        std::function<void(Animator*)> set;
        const char* expect;
    };
    // A value of -7 fails "greater than 2" and matches the equality instead. In the last case n =
    // 3 would allow Start -> N, yet Hurt wins although its transition is last in the list, because
    // "any" transitions are tested before the state's own.
    const Case cases[] = {
        {"nothing set", [](Animator*) {}, "Start"},
        {"int greater", [](Animator* a) { a->SetInteger("n", 3); }, "N"},
        {"the first in list order wins", [](Animator* a) { a->SetInteger("n", 7); }, "N"},
        {"int equals", [](Animator* a) { a->SetInteger("n", -7); }, "MinusSeven"},
        {"float less", [](Animator* a) { a->SetFloat("f", -2.0f); }, "F"},
        {"bool", [](Animator* a) { a->SetBool("b", true); }, "B"},
        {"any state first", [](Animator* a) { a->SetInteger("n", 3), a->SetTrigger("hurt"); }, "Hurt"},
    };
    // The states have no clips, which is allowed: they just hold a place in the graph. The default
    // of 0.5 for f keeps its "less than -1" condition false until a case changes it.
    const json controller = {
        {"parameters", {{"n", "int"}, {"f", {{"type", "float"}, {"default", 0.5}}}, {"b", "bool"}, {"hurt", "trigger"}}},
        {"defaultState", "Start"},
        {"states",
         {{{"name", "Start"}}, {{"name", "N"}}, {{"name", "MinusSeven"}}, {{"name", "F"}}, {{"name", "B"}}, {{"name", "Hurt"}}}},
        {"transitions",
         {{{"from", "Start"}, {"to", "N"}, {"conditions", {{{"param", "n"}, {"op", "greater"}, {"value", 2}}}}},
          {{"from", "Start"}, {"to", "MinusSeven"}, {"conditions", {{{"param", "n"}, {"op", "=="}, {"value", -7}}}}},
          {{"from", "Start"}, {"to", "F"}, {"conditions", {{{"param", "f"}, {"op", "less"}, {"value", -1}}}}},
          {{"from", "Start"}, {"to", "B"}, {"conditions", {{{"param", "b"}}}}},
          {{"from", "any"}, {"to", "Hurt"}, {"conditions", {{{"param", "hurt"}}}}}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        use(controller);
        // Enters Start before the parameters change, so that the next update has a state to leave.
        frames(1);
        c.set(anim);
        frames(1);
        EXPECT_TRUE(in(c.expect)) << anim->GetCurrentAnimatorStateInfo().name;
    }
    // The last case sets just n and hurt, so f still has the value it was declared with.
    EXPECT_EQ(anim->GetFloat("f"), 0.5f) << "declared default";
    // Writing "missing" twice gives one warning, and writing a bool to the int n gives the second.
    anim->SetInteger("missing", 1);
    anim->SetInteger("missing", 2);
    anim->SetBool("n", true);
    EXPECT_EQ(Log::count(LogLevel::Warning), 2) << "one warning per wrong name or type";
}

TEST_F(Animators, EventsCallMethodsByNameOnTheAnimatorsObject) {
    // The three events cover one at the very start, one in the middle with an argument, and one
    // whose function does not exist on the object.
    json clip = {{"length", 0.1},
                 {"loop", true},
                 {"events",
                  {{{"time", 0}, {"function", "Begin"}},
                   {{"time", 0.05}, {"function", "Step"}, {"int", 7}},
                   {{"time", 0.07}, {"function", "Nobody"}}}}};
    use({{"states", {{{"name", "Wave"}, {"clip", clip}}}}});
    frames(1);
    EXPECT_EQ(g_calls, std::vector<std::string>({"Begin@1"})) << "an event at 0 fires on entry";
    // Three frames reach 0.06, the first update past 0.05.
    frames(2);
    EXPECT_EQ(g_calls.back(), "Step 7") << "fired in the update that crossed 0.05";
    // 26 frames are 0.52 s. Step at 0.05 has come round 5 times, the last at 0.45. Begin at 0
    // fires on entry and at the start of five more loops, which makes 6.
    frames(23);  // 0.52 s: five whole loops
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Step 7"), 5);
    EXPECT_EQ(std::count_if(g_calls.begin(), g_calls.end(), [](auto& s) { return s.rfind("Begin", 0) == 0; }), 6);
    EXPECT_TRUE(Log::contains("animation event 'Nobody' on 'door' has no receiver"));
    // A missing receiver is logged for each firing, five in all here, unlike the warnings for bad
    // parameters. It is not counted as an engine fault.
    EXPECT_EQ(Log::count(LogLevel::Error), 5);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(Animators, DeactivationStartsOverUnlessStateIsKept) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keep state on disable" : "default");
        SetUp();
        use({{"parameters", {{"speed", {{"type", "float"}, {"default", 1}}}, {"go", "trigger"}}},
             {"states", {{{"name", "Idle"}, {"clip", hold(0)}}, {{"name", "Run"}, {"clip", slide(true)}}}},
             {"transitions", {{{"from", "Run"}, {"to", "Idle"}, {"conditions", {{{"param", "go"}}}}}}}});
        anim->keepStateOnDisable = keep;
        // Idle is first in the list and so the default state. The test has to move to Run first,
        // or a return to the default could not be seen.
        anim->Play("Run");
        frames(5);
        anim->SetFloat("speed", 5.0f);
        go->SetActive(false);
        anim->SetTrigger("go");  // set while inactive
        frames(2);
        go->SetActive(true);
        // Checked before another frame runs: the state and parameters are already reset, or kept,
        // when activation returns.
        EXPECT_EQ(in("Run"), keep);
        EXPECT_EQ(anim->GetFloat("speed"), keep ? 5.0f : 1.0f);
        // Both rounds end in Idle for different reasons, so the default round plays Run once more:
        // a trigger that had survived would take it back to Idle.
        frames(1);
        EXPECT_TRUE(in("Idle")) << (keep ? "the pending trigger fires" : "back in the default state");
        if (!keep) {
            anim->Play("Run");
            frames(2);
            EXPECT_TRUE(in("Run")) << "no trigger left over";
        }
    }
}

TEST_F(Animators, DisablingFreezesThePoseAndTimeAndSkipsEvents) {
    json clip = slide(true);
    // Placed at 0.3 because the disabled stretch would take the clip from 0.2 to 0.4 if time ran
    // on, crossing the event.
    clip["events"] = {{{"time", 0.3}, {"function", "Step"}, {"int", 1}}};
    use({{"states", {{{"name", "Idle"}, {"clip", clip}}}}});
    frames(10);
    anim->setEnabled(false);
    // A value the clip never produces, so a single write by the disabled animator would show.
    go->transform()->setLocalPosition({50, 0, 0});
    frames(10);
    EXPECT_EQ(x(), 50.0f) << "no longer written";
    EXPECT_NEAR(nt(), 0.2f, 1e-4f);
    EXPECT_TRUE(g_calls.empty());
    anim->setEnabled(true);
    frames(1);
    EXPECT_NEAR(nt(), 0.22f, 1e-4f) << "resumes from the same time";
    EXPECT_NEAR(x(), 2.2f, 1e-4f);
}

TEST_F(Animators, UpdateModesFollowTheirClocks) {
    struct Case {
        const char* name;
        AnimatorUpdateMode mode;
        float timeScale;
        double dt;
        float expect;
    };
    // The expected time is 10 frames * dt * time scale, since the clip lasts one second. Unscaled
    // mode leaves out the scale. The physics case covers 0.1 s, which is five fixed steps of 0.02
    // s, although the frames are half as long.
    const Case cases[] = {
        {"normal", AnimatorUpdateMode::Normal, 1.0f, 0.02, 0.2f},
        {"normal at half speed", AnimatorUpdateMode::Normal, 0.5f, 0.02, 0.1f},
        {"normal frozen at time scale 0", AnimatorUpdateMode::Normal, 0.0f, 0.02, 0.0f},
        {"unscaled at time scale 0", AnimatorUpdateMode::UnscaledTime, 0.0f, 0.02, 0.2f},
        {"physics: 5 steps in 10 short frames", AnimatorUpdateMode::AnimatePhysics, 1.0f, 0.01, 0.1f},
        {"physics frozen at time scale 0", AnimatorUpdateMode::AnimatePhysics, 0.0f, 0.02, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        use({{"states", {{{"name", "Idle"}, {"clip", slide(true)}}}}});
        anim->updateMode = c.mode;
        Time::setTimeScale(c.timeScale);
        frames(10, c.dt);
        EXPECT_NEAR(nt(), c.expect, 1e-4f);
    }
}

TEST_F(Animators, AnimatedPropertiesBeatUpdateWritesButNotLateUpdateWrites) {
    use({{"states", {{{"name", "Idle"}, {"clip", slide(true)}}}}});
    auto* early = go->AddComponent<UpdateWriter>();
    // UpdateWriter sets x to -5 in these frames, yet the animator's 2 is what remains.
    frames(10);
    EXPECT_NEAR(x(), 2.0f, 1e-4f) << "the animator runs after Update";
    // Turned off so that LateWriter is the animator's sole rival in the next check.
    early->setEnabled(false);
    go->AddComponent<LateWriter>();
    frames(1);
    EXPECT_EQ(x(), 99.0f) << "a late write stands until the next update";
}

TEST_F(Animators, ATransitionSwitchesStateAtOnceAndBlendsThePose) {
    json shut = hold(0);
    // Timed to fall inside the fade: Shut is at 0.04 when the transition starts and passes 0.05
    // one frame later.
    shut["events"] = {{{"time", 0.05}, {"function", "Step"}, {"int", 3}}};
    use({{"parameters", {{"open", "trigger"}}},
         {"states", {{{"name", "Shut"}, {"clip", shut}}, {{"name", "Open"}, {"clip", hold(10)}}}},
         {"transitions", {{{"from", "Shut"}, {"to", "Open"}, {"conditions", {{{"param", "open"}}}}, {"duration", 0.1}}}}});
    frames(1);
    anim->SetTrigger("open");
    frames(1);
    EXPECT_TRUE(in("Open")) << "game-visible state switches at the start";
    EXPECT_TRUE(anim->IsInTransition());
    // The fade is partly done, so x has to lie strictly between the two poses. The check leaves
    // the exact blend open.
    frames(2);
    EXPECT_GT(x(), 0.0f);
    EXPECT_LT(x(), 10.0f);
    EXPECT_EQ(g_calls, std::vector<std::string>({"Step 3"})) << "the state being left still fires its events";
    // By now six frames, 0.12 s, have run since the switch began, more than the 0.1 s duration, so
    // Open alone sets the pose.
    frames(4);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_EQ(x(), 10.0f);
}

TEST_F(Animators, LayersRunTheirOwnStatesAndBlendByWeight) {
    // The upper layer starts in "Off", which has no clip and so leaves the base pose untouched
    // despite its weight of 0.5.
    use({{"layers",
          {{{"name", "Base"}, {"states", {{{"name", "Rest"}, {"clip", hold(0)}}}}},
           {{"name", "Wave"}, {"weight", 0.5}, {"states", {{{"name", "Off"}}, {{"name", "Up"}, {"clip", hold(10)}}}}}}}});
    EXPECT_EQ(anim->layerCount(), 2);
    frames(1);
    EXPECT_EQ(x(), 0.0f);
    // Without a layer number the layers are searched for the state, and the base layer stays in
    // Rest. The blend is 0 + (10 - 0) * 0.5 = 5.
    anim->Play("Up");  // found in the second layer
    frames(1);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(1).IsName("Wave.Up"));
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Rest"));
    EXPECT_EQ(x(), 5.0f) << "half of the upper layer over the base";
    // With a layer number the search stays in that layer, so a state that exists in the other one
    // is reported as missing.
    anim->Play("Up", 0);
    EXPECT_TRUE(Log::contains("no state \"Up\" in layer 0"));
}

TEST_F(Animators, ControllersAndClipsComeFromFilesOrSceneData) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("pw_anim_" + std::to_string(::getpid()));
    fs::create_directories(dir / "anim");
    // The temporary stream closes with the statement, so the files are complete before the scene
    // is loaded.
    auto write = [&](const fs::path& p, const json& j) { std::ofstream(p) << j.dump(); };
    write(dir / "build.json", {{"scenes", json::array()}});
    write(dir / "anim" / "Swing.json", slide(true));
    // Found by the bare name "gate"; its clips are named the same way, "Swing" from the file above
    // and "Missing" from nowhere.
    write(dir / "anim" / "gate.controller.json",
          {{"parameters", {{"open", "trigger"}}},
           {"states", {{{"name", "Idle"}, {"clip", "Swing"}}, {{"name", "Gone"}, {"clip", "Missing"}}}},
           {"transitions", {{{"from", "Idle"}, {"to", "Gone"}, {"conditions", {{{"param", "open"}}}}}}}});
    // "gate" takes its controller by name and "flag" has one written inline. Flag carries no
    // AnimatorEars, so its event finds no receiver.
    write(dir / "scene.json",
          {{"objects",
            {{{"name", "gate"},
              {"components", {{{"type", "AnimatorEars"}},
                              {{"type", "Animator"},
                               {"fields", {{"controller", "gate"}, {"speed", 2.0}, {"updateMode", 0}, {"keepStateOnDisable", true}}}}}}},
             {{"name", "flag"},
              {"components",
               {{{"type", "Animator"},
                 {"fields", {{"controller", {{"states", {{{"name", "Wave"}, {"clip", {{"length", 0.5},
                     {"events", {{{"time", 0.1}, {"function", "Said"}, {"string", "hi"}}}}}}}}}}}}}}}}}}}});
    // The root has to be set before loading, because the names in the scene data are looked up
    // under its anim folder.
    Engine::get().scenes().setAssetsRoot(dir.string());
    LoadResult r = Engine::get().scenes().loadNow((dir / "scene.json").string());
    ASSERT_TRUE(r.ok) << r.error;
    auto* gate = GameObject::Find("gate")->GetComponent<Animator>();
    ASSERT_TRUE(gate->runtimeController());
    EXPECT_EQ(gate->speed, 2.0f);
    EXPECT_TRUE(gate->keepStateOnDisable);
    // 5 frames * 0.02 s * speed 2 is 0.2 of the clip, which puts x at 2.
    frames(5);
    EXPECT_NEAR(gate->GetCurrentAnimatorStateInfo().normalizedTime, 0.2f, 1e-4f) << "speed 2";
    EXPECT_NEAR(GameObject::Find("gate")->transform()->localPosition().x, 2.0f, 1e-4f);
    gate->SetTrigger("open");
    // A state whose clip could not be found is still entered, so a missing file does not block the
    // state machine.
    frames(2);
    EXPECT_TRUE(gate->GetCurrentAnimatorStateInfo().IsName("Gone"));
    EXPECT_EQ(Log::count(LogLevel::Warning), 1) << "the missing clip, once";
    EXPECT_TRUE(Log::contains("\"Missing\""));
    // Flag's clip does not loop, so in seven frames, 0.14 s, it crosses 0.1 once and logs once.
    EXPECT_EQ(Log::count(LogLevel::Error), 1) << "flag has no receiver for Said";
    fs::remove_all(dir);
}
