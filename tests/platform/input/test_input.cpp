// The frame's input snapshot: what FixedUpdate and Update see of presses and releases,
// touch phases, the multi-touch switch, the mouse driven by the first touch, and axes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/core/Registry.h"

using namespace pw;

namespace {

// Queues input events, runs engine frames and compares what the Input calls report with short
// strings or numbers. The order is push, run a frame, then read: a pushed event shows only once a
// frame has taken it in. Button state is written as D for down, H for held, U for up and a dash
// for none, so a whole sequence of frames fits in one expected line. Checks are made after the
// frame or, through a probe component that writes to two global logs, from inside its callbacks.
std::string flags(bool down, bool held, bool up) {
    std::string s;
    if (down) s += "D";
    if (held) s += "H";
    if (up) s += "U";
    return s.empty() ? "-" : s;
}
// Reads the current snapshot, so it gives the same answer inside a component callback and after
// runFrame, until the next frame begins.
std::string mouseFlags() { return flags(Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)); }

// Each callback appends one "frame:flags" entry and a space, which is why the expected strings end
// in a space.
std::string g_fixed, g_update;
// Fixed steps and updates are logged apart because a frame can hold none, one or several fixed
// steps but has one update.
struct InputProbe : Component {
    void FixedUpdate() override { g_fixed += std::to_string(Time::frameCount()) + ":" + mouseFlags() + " "; }
    void Update() override { g_update += std::to_string(Time::frameCount()) + ":" + mouseFlags() + " "; }
};
PW_REGISTER(InputProbe) {}

class InputTest : public ::testing::Test {
protected:
    // The reset also restarts the frame count, which lets every table case number its frames from
    // 1.
    void SetUp() override {
        Engine::get().reset();
        g_fixed.clear();
        g_update.clear();
    }
    // Bound once and used on both sides of an engine reset, so it relies on the reset keeping the
    // same InputSystem object.
    InputSystem& in = InputSystem::get();
};

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "B";
        case TouchPhase::Moved: return "M";
        case TouchPhase::Stationary: return "S";
        case TouchPhase::Ended: return "E";
        case TouchPhase::Canceled: return "C";
    }
    // Reached only by a value outside the enum; it then shows up as a mismatch in the compared
    // string.
    return "?";
}

// "0B(10,10) 1M(5,5)d(1,0) | m:DH@10,10" : the frame's touches, then mouse button 0 and position.
std::string describeFrame() {
    std::ostringstream o;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        o << t.fingerId << phaseName(t.phase) << "(" << t.position.x << "," << t.position.y << ")";
        // A zero delta is left out, so an expected string without "d(...)" also asserts that the
        // finger did not move in that frame.
        if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) o << "d(" << t.deltaPosition.x << "," << t.deltaPosition.y << ")";
        o << " ";
    }
    Vec3 m = Input::mousePosition();
    o << "| m:" << mouseFlags() << "@" << m.x << "," << m.y;
    return o.str();
}

struct TouchEv {
    int finger;
    TouchPhase phase;
    Vec2 pos;
};

}  // namespace

TEST_F(InputTest, PressAndReleaseFlagsLastTheWholeFrameInEveryFixedStep) {
    struct Case {
        const char* name;
        // To be read against a fixed step of 0.02: 0.04 gives two steps a frame, while 0.01 gives
        // one step every second frame.
        double dt;
        const char* fixed;   // what each FixedUpdate saw, "frame:flags"
        const char* update;  // what each Update saw
    };
    // Press before frame 1, release before frame 3, four frames.
    const Case cases[] = {
        {"one step a frame", 0.02, "1:DH 2:H 3:U 4:- ", "1:DH 2:H 3:U 4:- "},
        {"two steps a frame", 0.04, "1:DH 1:DH 2:H 2:H 3:U 3:U 4:- 4:- ", "1:DH 2:H 3:U 4:- "},
        // Frames 1 and 3 have no step: the fixed loop never sees the press or the release.
        {"no step in odd frames", 0.01, "2:H 4:- ", "1:DH 2:H 3:U 4:- "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Made after the reset, so that each case has exactly one fresh probe.
        GameObject::Create("probe")->AddComponent<InputProbe>();
        for (int f = 1; f <= 4; ++f) {
            // Pushed before the frame runs, so the press belongs to frame 1 itself and the release
            // to frame 3.
            if (f == 1) in.pushMouseButton(0, true);
            if (f == 3) in.pushMouseButton(0, false);
            Engine::get().runFrame(c.dt);
        }
        EXPECT_EQ(g_fixed, c.fixed);
        EXPECT_EQ(g_update, c.update);
    }
}

// A press and a release of one button do not share a frame here. When both are queued, the second
// waits: in "release and press again" frame 2 shows only U, and the press pushed along with it
// shows as DH in frame 3. Events that do not change the state, such as a second press while held,
// leave no flag.
TEST_F(InputTest, MouseButtonsAndKeysSeparateEachPressAndReleaseIntoFrames) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::pair<int, bool>>> frames;  // (button, down) pushed before each frame
        std::vector<const char*> expected;                     // button 0 flags per frame
    };
    const Case cases[] = {
        {"click within one frame is held for a frame", {{{0, true}, {0, false}}, {}, {}}, {"DH", "U", "-"}},
        {"release and press again within one frame", {{{0, true}}, {{0, false}, {0, true}}, {}, {}},
         {"DH", "U", "DH", "H"}},
        {"repeated press changes nothing", {{{0, true}}, {{0, true}}, {{0, false}}}, {"DH", "H", "U"}},
        {"release without press changes nothing", {{{0, false}}, {}}, {"-", "-"}},
        {"other buttons do not touch button 0", {{{1, true}}, {{1, false}}}, {"-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (size_t f = 0; f < c.frames.size(); ++f) {
            for (auto [b, down] : c.frames[f]) {
                in.pushMouseButton(b, down);
                // Each button event is mirrored on a key, button 0 on Space and the others on
                // Escape, so that one table checks buttons and keys against the same flags.
                in.pushKey(b == 0 ? KeyCode::Space : KeyCode::Escape, down);
            }
            Engine::get().runFrame(0.02);
            EXPECT_EQ(mouseFlags(), c.expected[f]) << "frame " << f + 1;
            EXPECT_EQ(flags(Input::GetKeyDown(KeyCode::Space), Input::GetKey(KeyCode::Space), Input::GetKeyUp(KeyCode::Space)),
                      c.expected[f])
                << "key, frame " << f + 1;
        }
    }
}

TEST_F(InputTest, APressOrReleaseIsSeenWhereItHappenedThoughThePointerMovedOnInTheSameFrame) {
    // A slow frame gathers a press and the drag after it: the press must land where it was made,
    // not where the pointer had got to by the end of the frame.
    struct Step {
        bool move;
        Vec2 at;
        bool down;
    };
    struct Case {
        const char* name;
        std::vector<Step> queued;              // all before the first frame
        std::vector<const char*> frames;       // describeFrame() per frame
    };
    // In the first case the press takes frame 1 at 10,10. The moves to 20 and 30 queued behind it
    // wait for frame 2, where only the last position remains. In the wobble case the move and the
    // release both wait, so the release is seen at 6,5.
    const Case cases[] = {
        {"press, then a drag",
         {{true, {10, 10}, false}, {false, {}, true}, {true, {20, 10}, false}, {true, {30, 10}, false}},
         {"| m:DH@10,10", "| m:H@30,10", "| m:H@30,10"}},
        {"a drag, then a release",
         {{false, {}, true}, {true, {40, 40}, false}},
         {"| m:DH@0,0", "| m:H@40,40"}},
        {"a click with a wobble between",
         {{true, {5, 5}, false}, {false, {}, true}, {true, {6, 5}, false}, {false, {}, false}},
         {"| m:DH@5,5", "| m:U@6,5", "| m:-@6,5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Gives the pointer a known start and uses it up in a frame of its own, so that it does
        // not mix with the events under test.
        in.pushMouseMove({0, 0});
        Engine::get().runFrame(0.02);
        for (const Step& st : c.queued) {
            if (st.move) in.pushMouseMove(st.at);
            else in.pushMouseButton(0, st.down);
        }
        // Nothing more is pushed from here on; the later frames only work off what is still
        // queued.
        for (size_t f = 0; f < c.frames.size(); ++f) {
            Engine::get().runFrame(0.02);
            EXPECT_EQ(describeFrame(), c.frames[f]) << "frame " << f + 1;
        }
    }
}

TEST_F(InputTest, TouchPhasesAndTheMouseDrivenByTheFirstTouch) {
    using P = TouchPhase;
    struct Case {
        const char* name;
        bool multiTouch;
        bool simulateMouse;
        // An inner list is pushed before a single frame. What cannot share that frame spills into
        // the next: when id 0 ends and begins again together, the frame shows E and the following
        // one B.
        std::vector<std::vector<TouchEv>> frames;
        std::vector<const char*> expected;
    };
    // Deltas are measured from the last frame's position: in the one-frame tap Began stands alone
    // at 5,5, then the move and the end arrive together as E at 7,5 with a delta of 2. With two
    // fingers, the second does not take over the mouse once the first is up, so the mouse stays at
    // 1,1. With multi-touch off, finger 2 is ignored although finger 0 has ended, because finger 1
    // is still down.
    const Case cases[] = {
        {"begin, hold, move, end; ended is reported for one frame; the mouse stays at the last point",
         true, true,
         {{{0, P::Began, {10, 20}}}, {}, {{0, P::Moved, {30, 20}}}, {{0, P::Ended, {30, 25}}}, {}},
         {"0B(10,20) | m:DH@10,20", "0S(10,20) | m:H@10,20", "0M(30,20)d(20,0) | m:H@30,20",
          "0E(30,25)d(0,5) | m:U@30,25", "| m:-@30,25"}},
        {"begin and end in one frame still shows the press for a frame", true, true,
         {{{0, P::Began, {5, 5}}, {0, P::Moved, {6, 5}}, {0, P::Ended, {7, 5}}}, {}, {}},
         {"0B(5,5) | m:DH@5,5", "0E(7,5)d(2,0) | m:U@7,5", "| m:-@7,5"}},
        {"canceled is reported for one frame and releases the mouse", true, true,
         {{{3, P::Began, {1, 1}}}, {{3, P::Canceled, {1, 1}}}, {}},
         {"3B(1,1) | m:DH@1,1", "3C(1,1) | m:U@1,1", "| m:-@1,1"}},
        {"two fingers: only the first drives the mouse", true, true,
         {{{0, P::Began, {1, 1}}}, {{1, P::Began, {9, 9}}}, {{0, P::Ended, {1, 1}}}, {{1, P::Moved, {8, 8}}},
          {{1, P::Ended, {8, 8}}}, {}},
         {"0B(1,1) | m:DH@1,1", "0S(1,1) 1B(9,9) | m:H@1,1", "0E(1,1) 1S(9,9) | m:U@1,1",
          "1M(8,8)d(-1,-1) | m:-@1,1", "1E(8,8) | m:-@1,1", "| m:-@1,1"}},
        {"multi-touch off: later fingers are ignored until every finger is up", false, true,
         {{{0, P::Began, {1, 1}}}, {{1, P::Began, {9, 9}}}, {{0, P::Ended, {1, 1}}}, {{2, P::Began, {5, 5}}},
          {{1, P::Ended, {9, 9}}, {2, P::Ended, {5, 5}}}, {{4, P::Began, {7, 7}}}},
         {"0B(1,1) | m:DH@1,1", "0S(1,1) | m:H@1,1", "0E(1,1) | m:U@1,1", "| m:-@1,1", "| m:-@1,1",
          "4B(7,7) | m:DH@7,7"}},
        {"multi-touch off: a new finger in the frame the first ends waits a frame", false, true,
         {{{0, P::Began, {1, 1}}}, {{0, P::Ended, {1, 1}}, {1, P::Began, {4, 4}}}, {}},
         {"0B(1,1) | m:DH@1,1", "0E(1,1) | m:U@1,1", "1B(4,4) | m:DH@4,4"}},
        {"mouse simulation off: touches leave the mouse alone", true, false,
         {{{0, P::Began, {10, 10}}}, {{0, P::Ended, {10, 10}}}},
         {"0B(10,10) | m:-@0,0", "0E(10,10) | m:-@0,0"}},
        {"a finger id can be reused right after its end", true, true,
         {{{0, P::Began, {1, 1}}}, {{0, P::Ended, {1, 1}}, {0, P::Began, {2, 2}}}, {}},
         {"0B(1,1) | m:DH@1,1", "0E(1,1) | m:U@1,1", "0B(2,2) | m:DH@2,2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Follows the reset, which would switch multi-touch on again.
        Input::setMultiTouchEnabled(c.multiTouch);
        Input::setSimulateMouseWithTouches(c.simulateMouse);
        for (size_t f = 0; f < c.frames.size(); ++f) {
            for (const TouchEv& e : c.frames[f]) in.pushTouch(e.finger, e.phase, e.pos);
            Engine::get().runFrame(0.02);
            EXPECT_EQ(describeFrame(), c.expected[f]) << "frame " << f + 1;
        }
    }
}

TEST_F(InputTest, TouchDeltaTimeCountsFromTheLastChange) {
    in.pushTouch(0, TouchPhase::Began, {0, 0});
    Engine::get().runFrame(0.02);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, 0.0f);
    // A frame without a change: its time is not lost but counts towards the next change.
    Engine::get().runFrame(0.02);
    in.pushTouch(0, TouchPhase::Moved, {5, 0});
    Engine::get().runFrame(0.02);
    // Two frames of 0.02 have passed since the touch began.
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 0.04f, 1e-6f);
}

TEST_F(InputTest, AxesArePixelsMovedTimesSensitivityWhateverTheFrameTime) {
    struct Case {
        const char* name;
        double dt;
        float timeScale;
        Vec2 move;
        Vec2 scroll;
        // The default sensitivity is 0.1 for movement and wheel alike: 10 pixels give 1.0, -4 give
        // -0.4 and two notches back give -0.2.
        float x, y, wheel;
    };
    // The first two rows share a movement but differ tenfold in frame time, and the third stops
    // game time; a factor of delta time in the axes would break all three.
    const Case cases[] = {
        {"short frame", 0.01, 1, {10, -4}, {0, 1}, 1.0f, -0.4f, 0.1f},
        {"long frame", 0.1, 1, {10, -4}, {0, -2}, 1.0f, -0.4f, -0.2f},
        {"time scale 0", 0.02, 0, {30, 0}, {0, 0}, 3.0f, 0.0f, 0.0f},
        {"no movement", 0.02, 1, {0, 0}, {0, 0}, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Time::setTimeScale(c.timeScale);
        // Sets the starting point in an earlier frame, so that the jump to 100,100 is not counted
        // as movement.
        in.pushMouseMove({100, 100});
        Engine::get().runFrame(c.dt);
        // Two moves in one frame have to add up to the whole distance once: 5 and then 10 pixels
        // from the start make 10, not 15.
        in.pushMouseMove(Vec2{100, 100} + c.move * 0.5f);
        in.pushMouseMove(Vec2{100, 100} + c.move);
        if (c.scroll.y != 0) in.pushScroll(c.scroll);
        Engine::get().runFrame(c.dt);
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), c.x);
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), c.y);
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), c.wheel);
        // The raw scroll, without the axis sensitivity.
        EXPECT_EQ(Input::mouseScrollDelta(), c.scroll);
        Engine::get().runFrame(c.dt);  // nothing moved since
        EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
        EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    }
}

TEST_F(InputTest, MouseAxesFollowTheTouchWithoutJumpingToWhereItBegan) {
    in.pushMouseMove({0, 0});
    Engine::get().runFrame(0.02);
    in.pushTouch(0, TouchPhase::Began, {500, 300});
    Engine::get().runFrame(0.02);
    // The simulated mouse has jumped from 0,0 to 500,300, but a touch beginning is no movement.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    in.pushTouch(0, TouchPhase::Moved, {520, 290});
    Engine::get().runFrame(0.02);
    // 20 pixels right and 10 down, times 0.1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
    // Sensitivity is applied when the axis is read, so the same 20 pixels give a new value without
    // another frame.
    in.setAxisSensitivity("Mouse X", 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 20.0f);
}

TEST_F(InputTest, PointersForTheUIAreTheTouchesOrElseTheMouse) {
    in.pushMouseMove({40, 50});
    in.pushMouseButton(0, true);
    Engine::get().runFrame(0.02);
    ASSERT_EQ(in.pointers().size(), 1u);
    // The mouse has the id -1, which keeps it apart from fingers, whose ids are not negative.
    EXPECT_EQ(in.pointers()[0].id, -1);
    EXPECT_TRUE(in.pointers()[0].pressedThisFrame);
    EXPECT_EQ(in.pointers()[0].position, (Vec2{40, 50}));
    in.pushMouseButton(0, false);
    Engine::get().runFrame(0.02);
    // The mouse is still listed in the frame of its release, with `held` already false, so a
    // reader can act on the release.
    EXPECT_TRUE(in.pointers()[0].releasedThisFrame);
    EXPECT_FALSE(in.pointers()[0].held);

    struct Case {
        bool multiTouch;
        size_t count;
    };
    // Both fingers begin before the same frame. With multi-touch off the second is dropped, and
    // finger 7 stays first in the list either way.
    for (Case c : {Case{true, 2}, Case{false, 1}}) {
        SCOPED_TRACE(c.multiTouch ? "multi-touch on" : "multi-touch off");
        SetUp();
        Input::setMultiTouchEnabled(c.multiTouch);
        in.pushTouch(7, TouchPhase::Began, {1, 2});
        in.pushTouch(8, TouchPhase::Began, {3, 4});
        Engine::get().runFrame(0.02);
        // An assertion rather than an expectation, because the lines below index the list.
        ASSERT_EQ(in.pointers().size(), c.count);
        EXPECT_EQ(in.pointers()[0].id, 7);
        EXPECT_TRUE(in.pointers()[0].pressedThisFrame && in.pointers()[0].held);
        in.pushTouch(7, TouchPhase::Moved, {5, 2});
        Engine::get().runFrame(0.02);
        // From x 1 to x 5, with y unchanged.
        EXPECT_EQ(in.pointers()[0].delta, (Vec2{4, 0}));
        EXPECT_FALSE(in.pointers()[0].pressedThisFrame);
    }
}

TEST_F(InputTest, BadInputIsIgnoredWithOneWarning) {
    const int warningsBefore = Log::count(LogLevel::Warning);
    // An index past the touches throws instead of warning, so it adds nothing to the count checked
    // below.
    EXPECT_THROW(Input::GetTouch(0), IndexOutOfRange);
    for (int i = 0; i < 3; ++i) {  // each kind of mistake warns once, however often it is made
        EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
        EXPECT_FALSE(Input::GetMouseButton(9));
        in.pushMouseMove({NAN, 3});
        in.pushTouch(0, TouchPhase::Moved, {1, 1});  // never began
        in.pushTouch(-2, TouchPhase::Began, {1, 1});
        in.setScreenSize(0, 100);
        Engine::get().runFrame(0.02);
    }
    // Six kinds of mistake: an unknown axis, a button out of range, a NaN position, a move of a
    // finger that never began, a negative finger id and a screen without width.
    EXPECT_EQ(Log::count(LogLevel::Warning) - warningsBefore, 6);
    EXPECT_EQ(Input::touchCount(), 0);
    // The refused size leaves the old one in place.
    EXPECT_EQ(Screen::width(), 1280);

    // A touch that ends with a broken position still ends, where it last was.
    in.pushTouch(1, TouchPhase::Began, {4, 4});
    Engine::get().runFrame(0.02);
    // Dropping this event whole would leave the finger, and the mouse button it holds, down for
    // good.
    in.pushTouch(1, TouchPhase::Ended, {NAN, NAN});
    Engine::get().runFrame(0.02);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{4, 4}));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(InputTest, ResetForgetsHeldButtonsTouchesAndSwitches) {
    in.pushMouseButton(0, true);
    in.pushTouch(0, TouchPhase::Began, {1, 1});
    in.pushKey(KeyCode::Return, true);
    Input::setMultiTouchEnabled(false);
    Cursor::setVisible(false);
    in.setScreenSize(800, 600);
    Engine::get().runFrame(0.02);
    in.pushMouseButton(0, false);  // still queued at the reset
    Engine::get().reset();
    // A frame has to run after the reset, since only then would events left in the queue show up.
    Engine::get().runFrame(0.02);
    EXPECT_EQ(mouseFlags(), "-");
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    EXPECT_TRUE(Input::multiTouchEnabled());
    EXPECT_TRUE(Cursor::visible());
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
}

TEST_F(InputTest, SDLEventsArriveFlippedAndScaledWithoutSynthesizedDuplicates) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Clears whatever is already waiting, so that pollSDL meets only the events pushed below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    in.setScreenSize(800, 600);
    // SDL copies the event into its queue, so the caller may change and reuse its own. A failed
    // assertion leaves only the lambda: it is recorded, and the test goes on.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };

    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = 123456789;
    e.tfinger.x = 0.25f;  // normalised, y down
    e.tfinger.y = 0.25f;
    push(e);
    SDL_Event synth{};
    synth.type = SDL_MOUSEBUTTONDOWN;  // what SDL would make of the same tap: must not count twice
    synth.button.which = SDL_TOUCH_MOUSEID;
    synth.button.button = SDL_BUTTON_LEFT;
    push(synth);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    push(key);
    // Two stages: pollSDL turns SDL events into queued input, and the frame then takes them into
    // the snapshot.
    in.pollSDL();
    Engine::get().runFrame(0.02);
    // x is 0.25 * 800 = 200, and y is flipped: (1 - 0.25) * 600 = 450. The large SDL finger id
    // comes out as 0.
    EXPECT_EQ(describeFrame(), "0B(200,450) | m:DH@200,450");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));

    // Reuses the same event, so the touch and finger ids match the press, and the unchanged
    // position gives no delta.
    e.type = SDL_FINGERUP;
    push(e);
    in.pollSDL();
    Engine::get().runFrame(0.02);
    EXPECT_EQ(describeFrame(), "0E(200,450) | m:U@200,450");

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 100;
    push(move);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    in.pollSDL();
    Engine::get().runFrame(0.02);
    // Mouse events are already in pixels and only need the flip: 600 - 100 = 500.
    EXPECT_EQ(Input::mousePosition(), (Vec3{100, 500, 0}));
    EXPECT_TRUE(in.quitRequested());
    // Balances the SDL_InitSubSystem call above, as SDL counts the users of a subsystem.
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
