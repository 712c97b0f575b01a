// Lifecycle: instantiate, activation, enabling, destroy, routines' ownership.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/core/Registry.h"

using namespace pw;

namespace {

// Shared record of callbacks in the order they ran, one "object.Callback" entry each. Tests
// compare it whole to check order, or count single entries, and clear it once their own setup has
// added entries they don't want to see.
std::vector<std::string> g_log;

// Records each callback under its object's current name. The fields split into registered ones,
// which Instantiate copies, and the rest, which start in a copy from the initial values written
// here.
struct Life : Component {
    int counter = 0;           // scene data
    Handle<GameObject> other;  // scene data
    int runtimeOnly = 0;       // not registered: reset on copy
    int ticks = 0;
    // Snapshot of counter taken while Awake runs. It shows whether copied data was already in
    // place then, which looking at counter after the call could not.
    std::string seenInAwake;
    void Awake() override {
        g_log.push_back(name() + ".Awake");
        seenInAwake = std::to_string(counter);
    }
    void OnEnable() override { g_log.push_back(name() + ".OnEnable"); }
    void Start() override { g_log.push_back(name() + ".Start"); }
    void OnDisable() override { g_log.push_back(name() + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(name() + ".OnDestroy"); }
    // The count goes up before the first wait, so starting the routine gives one tick at once and
    // each later frame adds one: a start plus three frames makes 4. The loop has no exit, so it
    // ends only when something stops it.
    Routine Tick() {
        while (true) {
            ++ticks;
            // Hands control back to the engine until the next frame. Without this wait the loop
            // would never return to its caller.
            co_await nextFrame;
        }
    }
};
// Registration decides what a copy carries over and which routines can be started by name. Leaving
// out runtimeOnly is what lets a test see it reset.
PW_REGISTER(Life) {
    t.field("counter", &Life::counter).field("other", &Life::other).routine("Tick", &Life::Tick);
}

// Switches another object off from within its own OnEnable, so that one activation change is
// requested while another is still running.
struct Toggler : Component {
    Handle<GameObject> target;
    void OnEnable() override {
        if (target) target->SetActive(false);
    }
};
PW_REGISTER(Toggler) { t.field("target", &Toggler::target); }

class Lifecycle : public ::testing::Test {
protected:
    // The log is cleared after the reset, so anything that callbacks add while old objects are
    // torn down does not leak into the next test.
    void SetUp() override {
        Engine::get().reset();
        g_log.clear();
    }
    static int count(const std::string& s) { return int(std::count(g_log.begin(), g_log.end(), s)); }
};

}  // namespace

TEST_F(Lifecycle, InstantiateCopiesSceneDataRemapsInnerReferencesAndWakesInsideTheCall) {
    GameObject* outside = GameObject::Create("outside");
    GameObject* root = GameObject::Create("item");
    GameObject* child = GameObject::Create("child", root->transform());
    auto* a = root->AddComponent<Life>();
    auto* b = child->AddComponent<Life>();
    a->counter = 7;
    a->other = child;    // inside the copied subtree
    b->other = outside;  // outside it
    a->runtimeOnly = 99;
    // Lets the originals get past Start before the log is cleared, so the entries that follow come
    // from the copy alone.
    Engine::get().runFrame(0.02);
    g_log.clear();

    GameObject* copy = Instantiate(root);
    EXPECT_EQ(copy->name, "item(Clone)");
    ASSERT_EQ(copy->transform()->childCount(), 1);
    EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->name, "child") << "only the root is renamed";
    auto* ca = copy->GetComponent<Life>();
    auto* cb = copy->transform()->GetChild(0)->gameObject()->GetComponent<Life>();
    EXPECT_EQ(ca->counter, 7);
    EXPECT_EQ(ca->seenInAwake, "7") << "fields are copied before Awake";
    EXPECT_EQ(ca->runtimeOnly, 0) << "run-time fields start from their declared values";
    // The original pointed at its own child, so the copy must point at the copied child. The
    // handle to the object outside the subtree keeps its target.
    EXPECT_EQ(ca->other.get(), copy->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(cb->other.get(), outside);
    std::vector<std::string> inside = {"item(Clone).Awake", "item(Clone).OnEnable", "child.Awake", "child.OnEnable"};
    EXPECT_EQ(g_log, inside) << "Awake/OnEnable run inside the call, in order; Start later";
    ca->counter = 3;  // the caller's write after the call is seen by Start, not by Awake
    Engine::get().runFrame(0.02);
    EXPECT_EQ(count("item(Clone).Start"), 1);
}

TEST_F(Lifecycle, InactiveCopyWakesAtFirstActivation) {
    GameObject* t = GameObject::Create("t");
    t->AddComponent<Life>();
    t->SetActive(false);
    // The original has already logged its own callbacks. From here an entry can only come from the
    // copy, which takes over the inactive state and so stays silent.
    g_log.clear();
    GameObject* copy = Instantiate(t);
    EXPECT_TRUE(g_log.empty());
    copy->SetActive(true);
    EXPECT_EQ(count("t(Clone).Awake"), 1);
}

TEST_F(Lifecycle, DeactivationStopsRoutinesButNotDelayedCalls) {
    GameObject* go = GameObject::Create("go");
    auto* l = go->AddComponent<Life>();
    Engine::get().runFrame(0.02);
    l->StartCoroutine("Tick");
    Engine::get().runFrames(3, 0.02);
    // One tick inside StartCoroutine and one for each of the three frames.
    EXPECT_EQ(l->ticks, 4);
    go->SetActive(false);
    EXPECT_EQ(count("go.OnDisable"), 1);
    Engine::get().runFrames(3, 0.02);
    EXPECT_EQ(l->ticks, 4);
    go->SetActive(true);
    // A routine that was merely paused would reach 7 here. Deactivation ends it for good, so the
    // count stays at 4.
    Engine::get().runFrames(3, 0.02);
    EXPECT_EQ(l->ticks, 4) << "not resumed on reactivation";
    EXPECT_EQ(count("go.Start"), 1) << "Start runs once";
    EXPECT_EQ(count("go.OnEnable"), 2);
}

// Disabling the component is weaker than deactivating its object: OnDisable still runs, but the
// routine goes on from 1 to 4 over three frames.
TEST_F(Lifecycle, DisablingABehaviourKeepsItsRoutines) {
    auto* l = GameObject::Create("go")->AddComponent<Life>();
    l->StartCoroutine("Tick");
    l->setEnabled(false);
    EXPECT_EQ(count("go.OnDisable"), 1);
    Engine::get().runFrames(3, 0.02);
    EXPECT_EQ(l->ticks, 4);
    EXPECT_FALSE(l->isActiveAndEnabled());
}

TEST_F(Lifecycle, DestroyIsDeferredToTheFlush) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* victim = GameObject::Create("victim", parent->transform());
    victim->AddComponent<Life>();
    GameObject::Create("victimChild", victim->transform())->AddComponent<Life>();
    Engine::get().runFrame(0.02);
    g_log.clear();
    // A handle notices when its object is gone, while the raw victim pointer must not be used
    // after the flush.
    Handle<GameObject> h(victim);
    Destroy(victim);
    EXPECT_TRUE(bool(h));
    EXPECT_EQ(parent->transform()->childCount(), 1) << "still counted until the flush";
    EXPECT_EQ(GameObject::Find("victim"), victim);
    Engine::get().runFrame(0.02);
    EXPECT_FALSE(bool(h));
    EXPECT_TRUE(h == nullptr);
    EXPECT_EQ(parent->transform()->childCount(), 0);
    // The whole subtree is disabled before any of it is destroyed, parent before child in both
    // passes.
    std::vector<std::string> order = {"victim.OnDisable", "victimChild.OnDisable", "victim.OnDestroy",
                                      "victimChild.OnDestroy"};
    EXPECT_EQ(g_log, order);
    // Using a handle to a destroyed object raises NullRef instead of reaching into freed memory.
    EXPECT_THROW(h->SetActive(true), NullRef);
}

TEST_F(Lifecycle, DelayedDestroyFollowsScaledTimeAndRunsWhileInactive) {
    GameObject* go = GameObject::Create("go");
    Handle<GameObject> h(go);
    Destroy(go, 0.1f);
    go->SetActive(false);
    // Four frames of 0.02 make 0.08, still short of the 0.1 delay. The ten frames at scale 0 add
    // nothing, and the last two bring the total to 0.12, past the delay.
    Engine::get().runFrames(4, 0.02);
    EXPECT_TRUE(bool(h));
    Time::setTimeScale(0.0f);
    Engine::get().runFrames(10, 0.02);
    EXPECT_TRUE(bool(h)) << "frozen at time scale 0";
    Time::setTimeScale(1.0f);
    Engine::get().runFrames(2, 0.02);
    EXPECT_FALSE(bool(h));
}

TEST_F(Lifecycle, RoutineOnInactiveObjectDoesNotRun) {
    GameObject* go = GameObject::Create("go");
    auto* l = go->AddComponent<Life>();
    go->SetActive(false);
    Log::clear();
    // Starting is refused but still gives back a handle, one that reports not running, and the
    // reason goes to the log.
    RoutineHandle r = l->StartCoroutine("Tick");
    EXPECT_FALSE(r.running());
    EXPECT_EQ(l->ticks, 0) << "the body does not run at all";
    EXPECT_TRUE(Log::contains("inactive"));
}

TEST_F(Lifecycle, ARoutineBelongsToTheComponentThatStartedIt) {
    auto* food = GameObject::Create("food")->AddComponent<Life>();
    auto* face = GameObject::Create("face")->AddComponent<Life>();
    // The body counts on face while food owns the routine. Switching off only food then separates
    // the two: face stays active, yet its ticks stop at 3.
    RoutineHandle r = food->StartCoroutine(face->Tick(), "Tick");  // face's code, food's routine
    Engine::get().runFrames(2, 0.02);
    EXPECT_EQ(face->ticks, 3);
    food->gameObject()->SetActive(false);
    Engine::get().runFrames(2, 0.02);
    EXPECT_EQ(face->ticks, 3) << "stopped with its owner";
    EXPECT_FALSE(r.running());
}

TEST_F(Lifecycle, StopByHandleNameAndAll) {
    auto* l = GameObject::Create("go")->AddComponent<Life>();
    RoutineHandle a = l->StartCoroutine("Tick");
    l->StartCoroutine("Tick");
    // Starting the same name twice gives two independent routines, so stopping by handle must end
    // just one of them.
    EXPECT_EQ(l->runningRoutineCount(), 2);
    l->StopCoroutine(a);
    EXPECT_EQ(l->runningRoutineCount(), 1);
    l->StopCoroutine("Tick");
    EXPECT_EQ(l->runningRoutineCount(), 0);
    l->StartCoroutine("Tick");
    // Started from a routine object without a name, so StopAllCoroutines has to end both this one
    // and the named one.
    l->StartCoroutine(l->Tick());
    l->StopAllCoroutines();
    int before = l->ticks;
    Engine::get().runFrames(2, 0.02);
    EXPECT_EQ(l->ticks, before);
}

TEST_F(Lifecycle, ActivationChangesInsideCallbacksApplyAfterTheSwitch) {
    GameObject* parent = GameObject::Create("parent");
    // With the parent off first, the components added below do not wake yet, and one switch of the
    // parent later wakes the whole subtree.
    parent->SetActive(false);
    GameObject* a = GameObject::Create("a", parent->transform());
    a->AddComponent<Life>();
    GameObject* b = GameObject::Create("b", parent->transform());
    b->AddComponent<Life>();
    g_log.clear();
    parent->SetActive(true);
    std::vector<std::string> order = {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"};
    EXPECT_EQ(g_log, order) << "depth-first, parent first, components in order";
    EXPECT_TRUE(b->activeInHierarchy());
    b->SetActive(false);
    b->SetActive(true);
    parent->SetActive(false);
    EXPECT_FALSE(a->activeInHierarchy());
    a->SetActive(true);  // already active self: nothing runs under an inactive parent
    EXPECT_FALSE(a->activeInHierarchy());

    // A switch made from inside OnEnable waits until the running switch is done.
    auto* t = a->AddComponent<Toggler>();
    // The parent is inactive, so Toggler's OnEnable has not run and the target can still be set in
    // time.
    t->target = b;
    g_log.clear();
    parent->SetActive(true);
    EXPECT_FALSE(b->activeSelf());
    // Toggler on a runs before b is reached. Applied at once, its request would leave b never
    // enabled and this count at 0.
    EXPECT_EQ(count("b.OnEnable"), 1) << "b was enabled by the running switch, then switched off after it";
    EXPECT_EQ(count("b.OnDisable"), 1);
}

TEST_F(Lifecycle, FindRulesAndTransformHierarchy) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root->transform());
    GameObject* leaf = GameObject::Create("Leaf", mid->transform());
    leaf->tag = "CanEat";
    GameObject* hidden = GameObject::Create("Hidden", root->transform());
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::Find("Leaf"), leaf);
    EXPECT_EQ(GameObject::Find("Mid/Leaf"), leaf);
    EXPECT_EQ(GameObject::Find("/Root/Mid/Leaf"), leaf);
    // A leading slash anchors the path at a root object, and Mid is not one. Without the slash,
    // the path may begin at any depth.
    EXPECT_EQ(GameObject::Find("/Mid/Leaf"), nullptr);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr) << "global find sees active objects only";
    EXPECT_EQ(root->transform()->Find("Hidden"), hidden->transform()) << "child find includes inactive";
    EXPECT_EQ(root->transform()->Find("Mid/Leaf"), leaf->transform());
    EXPECT_EQ(GameObject::FindWithTag("CanEat"), leaf);
    EXPECT_THROW(root->transform()->GetChild(5), IndexOutOfRange);

    root->transform()->setLocalPosition({10, 0, 0});
    root->transform()->setLocalScale({2, 2, 0});  // a z scale of 0 is harmless
    mid->transform()->setLocalPosition({1, 1, 5});
    // Parent position plus scale times local position: x is 10 + 2 * 1 = 12, y is 0 + 2 * 1 = 2,
    // and z is 0 + 0 * 5 = 0.
    EXPECT_EQ(mid->transform()->position(), Vec3(12, 2, 0));
    mid->transform()->setPosition({0, 0, 0});
    // The same sum solved backwards: 0 = 10 + 2 * x gives x = -5. The z axis has no such inverse,
    // as its scale is 0.
    EXPECT_EQ(mid->transform()->localPosition().x, -5.0f);
    leaf->transform()->SetParent(nullptr);  // keeps the world pose
    EXPECT_EQ(leaf->transform()->position(), Vec3(0, 0, 0));
    hidden->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0), hidden->transform());
}
