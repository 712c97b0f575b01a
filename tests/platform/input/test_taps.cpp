// Taps on colliders: which object a press reaches (through which camera), and the
// order of Down / Drag / Up / UpAsButton / Enter / Over / Exit over a few frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/TapCallbacks.h"
#include "platform/physics/Physics2D.h"
#include "platform/core/Registry.h"

using namespace pw;

namespace {

// Moves a pointer over boxes, runs engine frames and compares the mouse callbacks that arrive,
// logged as text in call order. A step goes through frame(), which empties the log, pushes the
// pointer input, runs one frame and returns what the recorders noted. Tests about which object is
// hit ask TapCallbacks directly instead, after a frame has run. The log, the engine and the rank
// provider are shared between tests, so the fixture resets them, and table loops call SetUp again
// for each case.
std::string g_log;
// Entries carry the component's name, which is its object's, so several recorders on one object
// write identical entries and are told apart only by count.
void note(const Component* c, const char* what) {
    if (!g_log.empty()) g_log += " ";
    g_log += c->name() + "." + what;
}

struct TapRecorder : Component {
    bool faultOnDown = false;
    void OnMouseDown() override {
        // Thrown before the note, so a broken handler leaves a gap in the log instead of an entry.
        if (faultOnDown) throw NullRef("broken handler");
        note(this, "Down");
    }
    void OnMouseDrag() override { note(this, "Drag"); }
    void OnMouseUp() override { note(this, "Up"); }
    void OnMouseUpAsButton() override { note(this, "UpAsButton"); }
    void OnMouseEnter() override { note(this, "Enter"); }
    void OnMouseOver() override { note(this, "Over"); }
    void OnMouseExit() override { note(this, "Exit"); }
};
PW_REGISTER(TapRecorder) {}

enum Button { Keep, Press, Release, Click };  // Click: press and release pushed before one frame

// 1000×1000 screen, orthographic size 5 at the origin: 100 pixels a world unit.
class Taps : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        TapCallbacks::get().rankProvider = nullptr;
        g_log.clear();
        InputSystem::get().setScreenSize(1000, 1000);
        cam = camera("Main Camera", 0);
        cam->gameObject()->tag = "MainCamera";
    }
    // The provider is a global hook; left in place, it would go on ranking hits for whatever runs
    // next.
    void TearDown() override { TapCallbacks::get().rankProvider = nullptr; }

    Camera* camera(const std::string& name, float depth) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition({0, 0, -10});
        Camera* c = go->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }
    // Every box has its own recorder, so a test can also see that a child stays silent when its
    // parent takes the tap.
    GameObject* box(const std::string& name, Vec3 pos, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->setPosition(pos);
        go->AddComponent<BoxCollider2D>();
        go->AddComponent<TapRecorder>();
        return go;
    }
    // One frame with the pointer at a world point; returns the events it produced.
    std::string frame(Vec2 world, Button b = Keep) {
        g_log.clear();
        InputSystem& in = InputSystem::get();
        // The inverse of the camera's mapping: world 3,0 becomes pixel 800,500. The move is pushed
        // before the button, so a press lands at the new place.
        in.pushMouseMove({500 + world.x * 100, 500 + world.y * 100});
        // The press goes in before the release, so a Click is queued as down, then up.
        if (b == Press || b == Click) in.pushMouseButton(0, true);
        if (b == Release || b == Click) in.pushMouseButton(0, false);
        Engine::get().runFrame(0.02);
        return g_log;
    }
    // Replaced on each SetUp; a pointer copied before a reset must not be used after it.
    Camera* cam = nullptr;
};

const Vec2 kA{0, 0}, kB{3, 0}, kNothing{0, 3};

}  // namespace

TEST_F(Taps, PressDragReleaseAndHoverSequences) {
    struct Step {
        Vec2 at;
        Button button;
        const char* events;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Within a frame the button events come first, then hover: Exit of the old target, Enter and
    // Over of the new. Drag starts the frame after the press, goes to the pressed object wherever
    // the pointer is, and is not sent in the frame of the release. UpAsButton is sent just before
    // Up, and only when the release is over the pressed object.
    const Case cases[] = {
        {"press, drag and release on one collider",
         {{kA, Press, "A.Down A.Enter A.Over"},
          {kA, Keep, "A.Drag A.Over"},
          {kA + Vec2{0.2f, 0}, Keep, "A.Drag A.Over"},
          {kA, Release, "A.UpAsButton A.Up A.Over"},
          {kA, Keep, "A.Over"}}},
        {"release over another collider: Up only, to the pressed one",
         {{kA, Press, "A.Down A.Enter A.Over"},
          {kB, Keep, "A.Drag A.Exit B.Enter B.Over"},
          {kB, Release, "A.Up B.Over"}}},
        {"release over nothing",
         {{kA, Press, "A.Down A.Enter A.Over"}, {kNothing, Release, "A.Up A.Exit"}}},
        {"a press on nothing gives no Down, Drag or Up later",
         {{kNothing, Press, ""}, {kA, Keep, "A.Enter A.Over"}, {kA, Release, "A.Over"}}},
        {"hover without buttons",
         {{kNothing, Keep, ""},
          {kA, Keep, "A.Enter A.Over"},
          {kA, Keep, "A.Over"},
          {kB, Keep, "A.Exit B.Enter B.Over"},
          {kNothing, Keep, "B.Exit"}}},
        {"a click inside one frame still goes down, then up the next",
         {{kA, Keep, "A.Enter A.Over"}, {kA, Click, "A.Down A.Over"}, {kA, Keep, "A.UpAsButton A.Up A.Over"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        box("A", Vec3(kA));
        box("B", Vec3(kB));
        for (size_t i = 0; i < c.steps.size(); ++i) EXPECT_EQ(frame(c.steps[i].at, c.steps[i].button), c.steps[i].events) << "frame " << i + 1;
        // Faults in handlers are contained by the engine, so they would not fail the test unless
        // counted here.
        EXPECT_EQ(Engine::get().faultCount(), 0);
    }
}

TEST_F(Taps, TheTapGoesToTheBodyObjectElseTheColliderObject) {
    // A body on the parent takes the taps of its children's colliders (a compound body).
    GameObject* parent = GameObject::Create("Parent");
    parent->AddComponent<TapRecorder>();
    // Kinematic, so that gravity does not pull the body and its colliders away between frames.
    parent->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
    box("Arm", {0, 0, 0}, parent->transform());
    box("Leg", {3, 0, 0}, parent->transform());
    // A collider with no body above it is its own target.
    box("Loose", {0, -3, 0});

    EXPECT_EQ(frame({0, 0}, Press), "Parent.Down Parent.Enter Parent.Over");
    // Pressed on Arm and released on Leg: both colliders resolve to Parent, so this counts as one
    // target, with UpAsButton and without Exit or Enter.
    EXPECT_EQ(frame({3, 0}, Release), "Parent.UpAsButton Parent.Up Parent.Over");
    EXPECT_EQ(frame({0, -3}, Press), "Loose.Down Parent.Exit Loose.Enter Loose.Over");
}

TEST_F(Taps, TriggersAreHitAndLayerTwoIsNot) {
    GameObject* trigger = box("Trigger", {0, 0, 0});
    trigger->GetComponent<BoxCollider2D>()->setIsTrigger(true);
    GameObject* ignored = box("Ignored", {3, 0, -1});  // nearer the camera, but on "ignore raycast"
    ignored->setLayer(2);
    box("Behind", {3, 0, 0});

    EXPECT_EQ(frame({0, 0}, Press), "Trigger.Down Trigger.Enter Trigger.Over");
    // Lets the button go, since a second press while it is held would change nothing. The events
    // are of no interest here.
    frame({0, 0}, Release);
    EXPECT_EQ(frame({3, 0}, Press), "Behind.Down Trigger.Exit Behind.Enter Behind.Over");
}

TEST_F(Taps, TheHitIsNearestInZThenDrawnOnTopThenNewest) {
    struct Box {
        const char* name;
        float z;
        int layer;
        // A higher rank means drawn later, so on top; it reaches the hit test through
        // rankProvider.
        int rank;
    };
    struct Case {
        const char* name;
        std::vector<Box> boxes;
        const char* hit;
    };
    // Far has the highest rank in its case and still loses, because z decides before rank.
    // TooClose lies only 0.1 in front of the camera at z -10 and would win on z if the near plane
    // did not cut it off.
    const Case cases[] = {
        {"nearest the camera in z", {{"Far", 2, 0, 9}, {"Near", -1, 0, 0}, {"Mid", 0, 0, 0}}, "Near"},
        {"equal z: drawn on top", {{"Top", 0, 0, 3}, {"Under", 0, 0, 1}}, "Top"},
        {"equal z and rank: newest", {{"Old", 0, 0, 0}, {"New", 0, 0, 0}}, "New"},
        {"behind the camera's near plane is not seen", {{"TooClose", -9.9f, 0, 0}, {"Seen", 0, 0, 0}}, "Seen"},
        {"past the far plane is not seen", {{"TooFar", 1000, 0, 0}, {"Seen", 5, 0, 0}}, "Seen"},
        {"only layer 2 under the pointer", {{"Ignored", 0, 2, 0}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::vector<std::pair<std::string, int>> ranks;
        for (const Box& b : c.boxes) {
            box(b.name, {0, 0, b.z})->setLayer(b.layer);
            ranks.push_back({b.name, b.rank});
        }
        // Captures the ranks by value, as the provider outlives this pass of the loop and the
        // local vector does not.
        TapCallbacks::get().rankProvider = [ranks](const GameObject* go) {
            for (auto& [n, r] : ranks)
                if (go->name == n) return r;
            return 0;
        };
        Engine::get().runFrame(0.02);
        // The middle of the screen, which the main camera maps to the world origin, where the
        // boxes are stacked.
        TapHit hit = TapCallbacks::get().hitAt({500, 500});
        EXPECT_EQ(hit ? hit.target->name : std::string(), c.hit);
    }
}

TEST_F(Taps, LaterCamerasReplaceOrClearTheHit) {
    struct Case {
        const char* name;
        int secondClearFlags;
        // -1 has every bit set and so admits all layers; 0 admits none.
        int secondEventMask;
        // The small rect covers pixels 0 to 200 on each axis, well away from the query at 500,500.
        Rect secondRect;
        // Otherwise it looks at x 40, where there is nothing to hit.
        bool secondSeesB;  // the second camera looks at B's place
        const char* hit;
    };
    const Rect full{0, 0, 1, 1};
    const Case cases[] = {
        {"a later camera's hit replaces the earlier", 2, -1, full, true, "B"},
        {"a later camera that clears to a colour and hits nothing clears the hit", 0, -1, full, false, ""},
        {"the same with the sky", 1, -1, full, false, ""},
        {"a later depth-only camera that hits nothing keeps it", 2, -1, full, false, "A"},
        {"a later camera that clears nothing keeps it", 3, -1, full, false, "A"},
        {"a later camera with an empty event mask takes no part", 0, 0, full, true, "A"},
        {"a later camera whose rect misses the pointer takes no part", 0, -1, Rect{0, 0, 0.2f, 0.2f}, true, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        box("A", {0, 0, 0});
        // Out of the main camera's sight, which reaches 5 units to each side, so only the second
        // camera can find B.
        box("B", {20, 0, 0});
        Camera* second = camera("Second", 1);
        second->clearFlags = c.secondClearFlags;
        second->eventMask = c.secondEventMask;
        second->rect = c.secondRect;
        second->transform()->setPosition({c.secondSeesB ? 20.0f : 40.0f, 0, -10});
        Engine::get().runFrame(0.02);
        TapHit hit = TapCallbacks::get().hitAt({500, 500});
        EXPECT_EQ(hit ? hit.target->name : std::string(), c.hit);
    }
    // The camera order is by depth, not creation: a lower-depth camera made later goes first.
    SetUp();
    box("A", {0, 0, 0});
    camera("Earlier", -1)->transform()->setPosition({40, 0, -10});  // clears to the sky, sees nothing
    Engine::get().runFrame(0.02);
    // The camera at depth -1 clears before the main camera at depth 0 finds A, so there is no hit
    // yet for it to wipe.
    EXPECT_EQ(TapCallbacks::get().hitAt({500, 500}).target->name, "A");
}

TEST_F(Taps, EventsReachEveryComponentLikeAMessage) {
    GameObject* a = box("A", {0, 0, 0});
    auto* second = a->AddComponent<TapRecorder>();
    second->setEnabled(false);  // disabled components receive taps too
    auto* broken = a->AddComponent<TapRecorder>();
    broken->faultOnDown = true;
    a->AddComponent<TapRecorder>();

    // Four recorders but three Downs, one of them from the disabled one: a handler that throws
    // does not stop those after it. Each event goes to all components before the next event
    // starts.
    EXPECT_EQ(frame({0, 0}, Press), "A.Down A.Down A.Down A.Enter A.Enter A.Enter A.Enter A.Over A.Over A.Over A.Over");
    EXPECT_EQ(Engine::get().faultCount(), 1);  // the broken handler, contained

    // An inactive object receives nothing (no Drag, no Exit) but stays the pressed one.
    a->SetActive(false);
    EXPECT_EQ(frame({0, 0}, Keep), "");
    a->SetActive(true);
    // Hover was dropped while the object was inactive, so Enter comes again, but the press was
    // kept and ends in UpAsButton. All four answer, because the broken one throws only on Down.
    EXPECT_EQ(frame({0, 0}, Release),
              "A.UpAsButton A.UpAsButton A.UpAsButton A.UpAsButton A.Up A.Up A.Up A.Up "
              "A.Enter A.Enter A.Enter A.Enter A.Over A.Over A.Over A.Over");
}

TEST_F(Taps, ADestroyedOrHiddenDownTargetGetsNothingLater) {
    GameObject* a = box("A", {0, 0, 0});
    frame({0, 0}, Press);
    Destroy(a);
    EXPECT_EQ(frame({0, 0}, Keep), "");  // gone at the flush after this frame's physics step, before the taps
    EXPECT_EQ(TapCallbacks::get().downTarget(), nullptr);
    EXPECT_EQ(frame({0, 0}, Release), "");
    EXPECT_EQ(Engine::get().faultCount(), 0);

    GameObject* b = box("B", {0, 0, 0});
    EXPECT_EQ(frame({0, 0}, Press), "B.Down B.Enter B.Over");
    b->SetActive(false);
    EXPECT_EQ(frame({0, 0}, Release), "");  // released while hidden: the Up is lost
    b->SetActive(true);
    // No Drag and no late Up: the release while hidden ended the press, and only hover starts
    // afresh.
    EXPECT_EQ(frame({0, 0}, Keep), "B.Enter B.Over");
    // A new press works as usual, so the lost Up has left nothing stuck.
    EXPECT_EQ(frame({0, 0}, Press), "B.Down B.Over");
}

TEST_F(Taps, TouchesTapAtTimeScaleZero) {
    box("A", {0, 0, 0});
    Time::setTimeScale(0);
    InputSystem& in = InputSystem::get();
    // The touch is pushed directly, not through frame(), so the log has to be emptied by hand.
    g_log.clear();
    in.pushTouch(0, TouchPhase::Began, {500, 500});
    Engine::get().runFrame(0.02);
    EXPECT_EQ(g_log, "A.Down A.Enter A.Over");
    g_log.clear();
    in.pushTouch(0, TouchPhase::Ended, {500, 500});
    Engine::get().runFrame(0.02);
    EXPECT_EQ(g_log, "A.UpAsButton A.Up A.Over");
    // No fixed step ran, so the taps came from the frame itself and go on working while the game
    // is paused.
    EXPECT_EQ(Engine::get().fixedStepsLastFrame(), 0);
}

TEST_F(Taps, APerspectiveCameraMeetsEachColliderInItsOwnPlane) {
    // The screen is square, so the half width equals the half height.
    cam->orthographic = false;
    cam->fieldOfView = 90;  // at distance d the half view height is d
    box("Near", {5, 0, 0});      // 10 in front: x 5 is half way to the right edge
    box("Far", {10, 0, 10});     // 20 in front: the same pixel sees x 10 there
    box("Missed", {5, 0, 10});   // straight behind Near, but the ray has moved on
    Engine::get().runFrame(0.02);
    // Pixel 750 is half way from the centre to the right edge: x 5 at distance 10 and x 10 at
    // distance 20. Near and Far both lie under it, and the nearer wins.
    EXPECT_EQ(TapCallbacks::get().hitAt({750, 500}).target->name, "Near");
    Destroy(GameObject::Find("Near"));
    Engine::get().runFrame(0.02);
    // With Near gone, a hit test that kept x 5 for every depth would find Missed instead.
    EXPECT_EQ(TapCallbacks::get().hitAt({750, 500}).target->name, "Far");
}
