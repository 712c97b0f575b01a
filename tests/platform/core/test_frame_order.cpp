// Frame order: fixed steps per frame, the phase each wait resumes in, delayed calls,
// and what time scale 0 freezes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Registry.h"

using namespace pw;

namespace {

// Logs component callbacks and coroutine steps as text while the engine runs scripted frames, then
// checks which frame and phase each one fell in. Callbacks append to one global trace, and small
// helpers search it by event name. Because the trace outlives a test, it is cleared with each
// engine reset, and again wherever set-up callbacks would disturb a count. Later tests use small
// components of their own to check faults and nested routines.
std::vector<std::string> g_trace;
// Stores an entry as the frame number, a colon and the name, such as "1:Update". Readers split at
// the first colon, which is safe because a number holds none.
void trace(const std::string& what) { g_trace.push_back(std::to_string(Time::frameCount()) + ":" + what); }
// Compares the whole name, ignoring the frame.
int countOf(const std::string& what) {
    int n = 0;
    for (auto& t : g_trace)
        if (t.substr(t.find(':') + 1) == what) ++n;
    return n;
}
// Returns -1 when the name never appears, since 0 is a real frame: callbacks that run at creation
// are traced there.
int firstFrameOf(const std::string& what) {
    for (auto& t : g_trace)
        if (t.substr(t.find(':') + 1) == what) return std::stoi(t.substr(0, t.find(':')));
    return -1;
}

// Traces its callbacks in the order the engine makes them. Fixed steps are also counted per
// instance, so that count survives clearing the trace.
struct Tracer : Component {
    int fixedCalls = 0;
    void Awake() override { trace("Awake"); }
    void OnEnable() override { trace("OnEnable"); }
    void Start() override { trace("Start"); }
    void FixedUpdate() override { ++fixedCalls; trace("FixedUpdate"); }
    void Update() override { trace("Update"); }
    void LateUpdate() override { trace("LateUpdate"); }
    void OnDisable() override { trace("OnDisable"); }
    void OnDestroy() override { trace("OnDestroy"); }
    void Ping() { trace("Ping"); }
    // Brackets one wait of the chosen kind with two trace entries. The amount matters to the two
    // timed kinds alone, and a kind not listed falls through without suspending, so both entries
    // come at once.
    Routine Waits(WaitKind kind, float amount) {
        trace("begin");
        switch (kind) {
            case WaitKind::NextFrame: co_await nextFrame; break;
            case WaitKind::Seconds: co_await WaitForSeconds(amount); break;
            case WaitKind::RealSeconds: co_await WaitForSecondsRealtime(amount); break;
            case WaitKind::FixedStep: co_await WaitForFixedUpdate{}; break;
            case WaitKind::EndOfFrame: co_await WaitForEndOfFrame{}; break;
            default: break;
        }
        trace("resumed");
    }
};
// Delayed calls name their method by string, so Ping has to be registered under that name to be
// found.
PW_REGISTER(Tracer) { t.method("Ping", &Tracer::Ping); }

// Records the phase a resumption happens in by looking at what ran just before it.
std::string phaseBefore(const std::string& what) {
    // An entry with nothing before it cannot tell its phase, so it is passed over; the empty
    // string means no usable entry was found.
    for (size_t i = 0; i < g_trace.size(); ++i) {
        auto w = g_trace[i].substr(g_trace[i].find(':') + 1);
        if (w == what && i > 0) return g_trace[i - 1].substr(g_trace[i - 1].find(':') + 1);
    }
    return "";
}

class FrameOrder : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        g_trace.clear();
    }
    // Awake and OnEnable run inside this call, so the trace already has two entries when it
    // returns.
    Tracer* make() { return GameObject::Create("tracer")->AddComponent<Tracer>(); }
};

}  // namespace

TEST_F(FrameOrder, FixedStepsPerFrameFollowTheClock) {
    struct Case {
        double frameDt;
        float timeScale;
        int frames;
        int expectedSteps;
    };
    // Steps are 0.02 s of scaled time, and leftover time carries over: 40 frames of 0.005 s and 4
    // of 0.05 s both make 0.2 s, or 10 steps. The 1 s frame is cut to a third of a second, which
    // holds 16 whole steps.
    const Case cases[] = {
        {0.005, 1.0f, 40, 10},  // many frames with no step
        {0.02, 1.0f, 10, 10},   // one step a frame
        {0.05, 1.0f, 4, 10},    // two or three steps a frame
        {0.02, 0.0f, 10, 0},    // frozen
        {1.0, 1.0f, 1, 16},     // clamped to a third of a second
    };
    for (const Case& c : cases) {
        Engine::get().reset();
        g_trace.clear();
        Tracer* t = make();
        Time::setTimeScale(c.timeScale);
        Engine::get().runFrames(c.frames, c.frameDt);
        EXPECT_EQ(t->fixedCalls, c.expectedSteps) << "dt " << c.frameDt << " scale " << c.timeScale;
        EXPECT_EQ(countOf("Update"), c.frames);
    }
}

TEST_F(FrameOrder, CallbacksRunInFramePhaseOrder) {
    make();
    Engine::get().runFrame(0.02);
    // Start is held back until the first frame and still comes before that frame's first fixed
    // step.
    std::vector<std::string> expect = {"1:Start", "1:FixedUpdate", "1:Update", "1:LateUpdate"};
    std::vector<std::string> got(g_trace.begin() + 2, g_trace.end());  // after Awake, OnEnable
    EXPECT_EQ(got, expect);
    EXPECT_EQ(g_trace[0], "0:Awake");
    EXPECT_EQ(g_trace[1], "0:OnEnable");
}

TEST_F(FrameOrder, WaitsResumeInTheirPhase) {
    struct Case {
        WaitKind kind;
        float amount;
        double frameDt;
        int resumeFrame;     // absolute frame; the routine starts after frame 1
        std::string before;  // what ran right before the resumption
    };
    // The routine begins after frame 1, so a wait of n frames resumes in frame n + 1: 0.1 s at
    // 0.02 s is 5 frames, giving 6, and 0.4 s at 1/60 s is 24 frames, giving 25.
    const Case cases[] = {
        {WaitKind::NextFrame, 0, 0.02, 2, "Update"},
        {WaitKind::Seconds, 0.1f, 0.02, 6, "Update"},
        {WaitKind::Seconds, 0.4f, 1.0 / 60, 25, "Update"},  // rounded up to whole frames
        {WaitKind::Seconds, 0.0f, 0.02, 2, "Update"},       // like next frame
        {WaitKind::RealSeconds, 0.1f, 0.02, 6, "Update"},
        {WaitKind::FixedStep, 0, 0.02, 2, "FixedUpdate"},
        {WaitKind::EndOfFrame, 0, 0.02, 2, "LateUpdate"},
    };
    for (const Case& c : cases) {
        Engine::get().reset();
        g_trace.clear();
        Tracer* t = make();
        Engine::get().runFrame(c.frameDt);  // frame 1: Start ran, now begin the routine in Update-like code
        // Drops the creation and first frame entries, so the check for a single entry sees just
        // the routine's own first step.
        g_trace.clear();
        t->StartCoroutine(t->Waits(c.kind, c.amount), "Waits");
        EXPECT_EQ(g_trace.size(), 1u) << "the body runs at once to its first wait";
        // 30 frames reach past the longest wait in the table, which resumes in frame 25.
        Engine::get().runFrames(30, c.frameDt);
        int kindIndex = static_cast<int>(c.kind);
        EXPECT_EQ(firstFrameOf("resumed"), c.resumeFrame) << "wait kind " << kindIndex;
        EXPECT_EQ(phaseBefore("resumed"), c.before) << "wait kind " << kindIndex;
    }
}

TEST_F(FrameOrder, TimeScaleZeroFreezesScaledWaitsButNotRealOnes) {
    Tracer* t = make();
    Engine::get().runFrame(0.02);
    Time::setTimeScale(0.0f);
    g_trace.clear();
    t->StartCoroutine(t->Waits(WaitKind::Seconds, 0.05f), "scaled");
    t->Invoke("Ping", 0.05f);
    // 0.4 s of real time pass, eight times what the wait and the delayed call asked for, yet
    // neither may fire.
    Engine::get().runFrames(20, 0.02);
    EXPECT_EQ(countOf("resumed"), 0);
    EXPECT_EQ(countOf("Ping"), 0);
    EXPECT_EQ(countOf("FixedUpdate"), 0);
    EXPECT_EQ(countOf("Update"), 20) << "frames and Update keep going";
    t->StartCoroutine(t->Waits(WaitKind::RealSeconds, 0.05f), "real");
    t->StartCoroutine(t->Waits(WaitKind::NextFrame, 0), "next");
    Engine::get().runFrames(5, 0.02);
    // These are the real-time and next-frame routines; the scaled one is still held.
    EXPECT_EQ(countOf("resumed"), 2);
    Time::setTimeScale(1.0f);
    // Once time moves again, 5 frames give 0.1 s, enough for the 0.05 s still owed. The trace was
    // not cleared, so the count rises from 2 to 3.
    Engine::get().runFrames(5, 0.02);
    EXPECT_EQ(countOf("resumed"), 3);
    EXPECT_EQ(countOf("Ping"), 1);
}

TEST_F(FrameOrder, DelayedCallsAccumulateRepeatAndCancel) {
    Tracer* t = make();
    t->Invoke("Ping", 0.1f);
    t->Invoke("Ping", 0.1f);
    EXPECT_TRUE(t->IsInvoking("Ping"));
    Engine::get().runFrames(6, 0.02);
    EXPECT_EQ(countOf("Ping"), 2) << "two invokes of one name are two calls";
    EXPECT_FALSE(t->IsInvoking("Ping"));

    g_trace.clear();
    t->InvokeRepeating("Ping", 0.0f, 0.1f);
    Engine::get().runFrames(25, 0.02);  // 0.5 s: calls at 0, 0.1 .. 0.5
    EXPECT_EQ(countOf("Ping"), 6);
    t->CancelInvoke("Ping");
    Engine::get().runFrames(25, 0.02);
    EXPECT_EQ(countOf("Ping"), 6);

    Log::clear();
    // An unknown name is reported during the call, before any frame runs, and nothing is queued.
    t->Invoke("NoSuchMethod", 0.1f);
    EXPECT_TRUE(Log::contains("NoSuchMethod"));
    EXPECT_FALSE(t->IsInvoking());
}

TEST_F(FrameOrder, DelayedCallsFireWhileInactiveAndDieWithTheObject) {
    Tracer* t = make();
    // Deactivating the object does not hold back a pending call, but destroying it discards one.
    t->Invoke("Ping", 0.1f);
    t->gameObject()->SetActive(false);
    Engine::get().runFrames(6, 0.02);
    EXPECT_EQ(countOf("Ping"), 1);
    t->gameObject()->SetActive(true);
    t->Invoke("Ping", 0.1f);
    Destroy(t->gameObject());
    Engine::get().runFrames(10, 0.02);
    EXPECT_EQ(countOf("Ping"), 1);
}

namespace {
// Faults on every update. The counter goes up before the fault, so it shows that the engine keeps
// calling the component in later frames.
struct Faulty : Component {
    int updates = 0;
    void Update() override {
        ++updates;
        Handle<GameObject> none;
        none->SetActive(true);  // null reference
    }
};
PW_REGISTER(Faulty) {}
// Waits once before throwing, so the exception surfaces when the engine resumes the routine and
// not inside StartCoroutine.
Routine throwsLater() {
    co_await nextFrame;
    throw std::out_of_range("boom");
}
}  // namespace

TEST_F(FrameOrder, AFaultAbortsOnlyThatCallback) {
    auto* faulty = GameObject::Create("faulty")->AddComponent<Faulty>();
    Tracer* other = make();
    other->StartCoroutine(throwsLater(), "boom");
    Log::clear();
    Engine::get().runFrames(3, 0.02);
    EXPECT_EQ(faulty->updates, 3);
    EXPECT_EQ(countOf("Update"), 3) << "the other component still updates";
    EXPECT_TRUE(Log::contains("Faulty on 'faulty': fault in Update"));
    EXPECT_TRUE(Log::contains("boom"));
    // Three failed updates plus one failed routine.
    EXPECT_EQ(Engine::get().faultCount(), 4);
    EXPECT_EQ(other->runningRoutineCount(), 0) << "a faulting routine ends";
}

namespace {
// Records the order in which an outer routine and the inner ones it waits for make progress.
struct Nester : Component {
    std::vector<std::string> steps;
    Routine Inner() {
        steps.push_back("inner start");
        co_await WaitForSeconds(0.1f);
        steps.push_back("inner end");
    }
    Routine Outer() {
        steps.push_back("outer start");
        co_await Inner();  // runs on this component; the outer one waits for it
        steps.push_back("outer after inner");
        // Starting the routine runs it to its first wait right away, so its first step is recorded
        // before the outer one suspends on the handle.
        RoutineHandle h = StartCoroutine(Inner(), "again");
        co_await h;
        steps.push_back("outer done");
    }
};
PW_REGISTER(Nester) {}
}  // namespace

TEST_F(FrameOrder, ARoutineWaitsForAnotherRoutine) {
    auto* n = GameObject::Create("n")->AddComponent<Nester>();
    n->StartCoroutine(n->Outer(), "Outer");
    // Both starts are recorded before any frame runs: awaiting the inner routine enters it
    // immediately.
    EXPECT_EQ(n->steps, (std::vector<std::string>{"outer start", "inner start"}));
    // 0.4 s covers the two inner waits of 0.1 s, which run one after the other.
    Engine::get().runFrames(20, 0.02);
    EXPECT_EQ(n->steps, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer after inner",
                                                  "inner start", "inner end", "outer done"}));
}
