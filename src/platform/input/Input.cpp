/*
 * Turns a queue of raw input events into one steady picture per frame, which the game-facing reads
 * return until the next snapshot. The push functions validate and queue; snapshot(), run from an
 * engine hook, folds the queue into buttons, keys and touches. Events that would hide an earlier
 * change in the same frame are carried to the next one, so a press and release that arrive
 * together are both seen. The first touch can also drive mouse button 0, and the pointer list is
 * built from the touches or, without them, from the mouse.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace pw {

namespace {

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool ended(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
// Code 0 is refused along with negatives, which is why the scans in anyKey and anyKeyDown start at
// 1.
bool validKey(KeyCode k) { return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeyCodeCount; }

// Registers during static initialization, so Engine::get() must already work at that point. The
// lambdas look up the input system only when a hook runs.
struct Hooks {
    Hooks() {
        Engine::get().addHook(Hook::InputSnapshot, [] { InputSystem::get().snapshot(); });
        Engine::get().addHook(Hook::Reset, [] { InputSystem::get().reset(); });
    }
} const g_hooks;

}  // namespace

InputSystem::InputSystem() = default;

InputSystem& InputSystem::get() {
    static InputSystem* s = new InputSystem();  // outlives statics that may read input at exit
    return *s;
}

// The key, not the text, decides what counts as a repeat. Setting and reading an unknown axis
// share the key "axis NAME", so together they warn once until reset() clears the list.
void InputSystem::warnOnce(const std::string& key, const std::string& text) {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::warning(text);
}

void InputSystem::setScreenSize(int w, int h) {
    // A refused size leaves the previous one in place, so width and height stay above 0 for code
    // that divides by them.
    if (w <= 0 || h <= 0) {
        warnOnce("screen size", "Screen size " + std::to_string(w) + "x" + std::to_string(h) + " refused");
        return;
    }
    screenW_ = w;
    screenH_ = h;
}

void InputSystem::setAxisSensitivity(const std::string& axis, float s) {
    if (!std::isfinite(s)) {
        warnOnce("sens " + axis, "Axis sensitivity for \"" + axis + "\" is not a number");
        return;
    }
    if (axis == "Mouse X") sensX_ = s;
    else if (axis == "Mouse Y") sensY_ = s;
    else if (axis == "Mouse ScrollWheel") sensWheel_ = s;
    else warnOnce("axis " + axis, "Input axis \"" + axis + "\" is not set up");
}

// known must not be null. It tells an unknown axis apart from one whose sensitivity was set to 0.
float InputSystem::axisSensitivity(const std::string& axis, bool* known) const {
    *known = true;
    if (axis == "Mouse X") return sensX_;
    if (axis == "Mouse Y") return sensY_;
    if (axis == "Mouse ScrollWheel") return sensWheel_;
    *known = false;
    return 0;
}

const InputSystem::Button InputSystem::kNoButton{};
const std::vector<Touch> InputSystem::kNoTouches{};
const std::vector<PointerState> InputSystem::kNoPointers{};

// Clears input state and settings but leaves window_, tap_ and gate_ attached, so they keep
// working across an engine reset.
void InputSystem::reset() {
    queue_.clear();
    gated_ = false;
    for (auto& b : mouse_) b = {};
    for (auto& k : keys_) k = {};
    mousePos_ = mouseDelta_ = scroll_ = {};
    mouseKnown_ = false;
    fingers_.clear();
    touches_.clear();
    pointers_.clear();
    primaryFinger_ = -1;
    fingerOrder_ = 0;
    sensX_ = sensY_ = sensWheel_ = 0.1f;
    multiTouch = true;
    simulateMouse = true;
    Cursor::setVisible(true);
    quit_ = false;
    warned_.clear();
    sdlFingers_.clear();
    screenW_ = 1280;
    screenH_ = 720;
    if (window_) attachWindow(window_);  // the window's size, not the headless default
    // Leaves an idle mouse pointer in the list, so readers find one even before the first
    // snapshot.
    rebuildPointers();
}

// ---------------- raw events ----------------

void InputSystem::enqueue(const Event& e) {
    // Carried events return to queue_ without passing through here, so tap_ sees each event once,
    // when it arrives, not when it takes effect.
    queue_.push_back(e);
    if (tap_) tap_(e);
}

void InputSystem::pushRaw(const RawInput& e) {
    // Only what would break the snapshot's indexing is refused.
    if (e.kind == Kind::MouseButton && (e.code < 0 || e.code >= kMouseButtons)) return;
    if (e.kind == Kind::Key && !validKey(static_cast<KeyCode>(e.code))) return;
    if (e.kind == Kind::Touch && e.code < 0) return;
    enqueue(e);
}

void InputSystem::pushMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtons) {
        warnOnce("button " + std::to_string(button), "Mouse button " + std::to_string(button) + " ignored");
        return;
    }
    enqueue({Kind::MouseButton, button, down, TouchPhase::Began, {}});
}

void InputSystem::pushMouseMove(Vec2 px) {
    if (!finite(px)) {
        warnOnce("mouse nan", "Mouse position is not a number; ignored");
        return;
    }
    enqueue({Kind::MouseMove, 0, false, TouchPhase::Began, px});
}

void InputSystem::pushTouch(int fingerId, TouchPhase phase, Vec2 px) {
    if (fingerId < 0) {  // negative ids would clash with the mouse pointer's -1
        warnOnce("finger id", "Touch with negative finger id " + std::to_string(fingerId) + " ignored");
        return;
    }
    if (!finite(px)) {
        warnOnce("touch nan", "Touch position is not a number; ignored");
        // An end still has to arrive, or the finger would stay down forever; it keeps its last position.
        if (!ended(phase)) return;
        // NAN marks an end without a usable position; snapshot() tests for it before moving the
        // finger.
        px = {NAN, NAN};
    }
    // Stationary is worked out by snapshot() for fingers without events, so a queued one is
    // reported as Moved.
    if (phase == TouchPhase::Stationary) phase = TouchPhase::Moved;
    enqueue({Kind::Touch, fingerId, false, phase, px});
}

void InputSystem::pushScroll(Vec2 delta) {
    if (!finite(delta)) {
        warnOnce("scroll nan", "Scroll delta is not a number; ignored");
        return;
    }
    enqueue({Kind::Scroll, 0, false, TouchPhase::Began, delta});
}

void InputSystem::pushKey(KeyCode k, bool down) {
    if (!validKey(k)) {
        warnOnce("key " + std::to_string(static_cast<int>(k)), "Key code " + std::to_string(static_cast<int>(k)) + " ignored");
        return;
    }
    enqueue({Kind::Key, static_cast<int>(k), down, TouchPhase::Began, {}});
}

// A code out of range gets a button that is always released, so callers can read the fields
// without a check.
const InputSystem::Button& InputSystem::key(KeyCode k) const {
    static const Button none;
    return validKey(k) ? keys_[static_cast<int>(k)] : none;
}

// ---------------- the frame's snapshot ----------------

bool InputSystem::foldButton(Button& b, bool down) {
    // True means the event is used up, false that it must wait. For a press and release in one
    // frame, the press sets down and held and the release returns false; next frame down is
    // cleared, so the same release sets up and clears held.
    if (down) {
        if (b.held) return true;    // repeated press: nothing new
        if (b.up) return false;     // released this frame already: press next frame
        b.down = b.held = true;
    } else {
        if (!b.held) return true;
        if (b.down) return false;   // pressed this frame: release next frame
        b.up = true;
        b.held = false;
    }
    return true;
}

// The pointer goes into fingers_, so it must not be used after an element is added or erased.
InputSystem::Finger* InputSystem::finger(int id) {
    for (auto& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

// The order matters: clear last frame's edges, fold the queue, build the touches, let the first
// touch drive the mouse, then build the pointers and decide the gate from the result.
void InputSystem::snapshot() {
    if (window_) pollSDL();
    // Read once, so all touches changed in this frame share the same time.
    const double now = Engine::get().realtime();

    // Only the one-frame edges are cleared; held lasts until a release is folded.
    for (auto& b : mouse_) b.down = b.up = false;
    for (auto& k : keys_) k.down = k.up = false;
    mouseDelta_ = scroll_ = {};
    // Ended and canceled touches were reported for their one frame.
    std::erase_if(fingers_, [](const Finger& f) { return !f.ignored && ended(f.phase); });
    for (auto& f : fingers_) {
        f.changed = false;
        // Remembered before the events are folded, so a touch's delta covers all its moves in this
        // frame.
        f.prevPosition = f.position;
    }

    // Once an event is carried, later events of the same button, key or finger must follow it, or
    // a release could overtake its press.
    std::vector<Event> carry;
    std::vector<int> carriedFingers;
    unsigned carriedButtons = 0;
    bool mouseChanged = false, mouseCarried = false;
    std::vector<int> carriedKeys;
    auto carryFinger = [&](const Event& e) {
        carry.push_back(e);
        carriedFingers.push_back(e.code);
    };
    auto has = [](const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); };

    for (const Event& e : queue_) {
        switch (e.kind) {
            case Kind::MouseButton:
                // A button event behind a carried move waits too, or it would be seen at the old
                // position. Press, move to B, release: the press counts now, and next frame the
                // move and then the release happen at B. foldButton comes last because it changes
                // the button.
                if (mouseCarried || (carriedButtons & (1u << e.code)) || !foldButton(mouse_[e.code], e.down)) {
                    carry.push_back(e);
                    carriedButtons |= 1u << e.code;
                } else {
                    // Stays false for a repeated press of a button held since an earlier frame, so
                    // that does not delay the moves after it.
                    mouseChanged |= e.down ? mouse_[e.code].down : mouse_[e.code].up;
                }
                break;
            case Kind::Key:
                if (has(carriedKeys, e.code) || !foldButton(keys_[e.code], e.down)) {
                    carry.push_back(e);
                    carriedKeys.push_back(e.code);
                }
                break;
            case Kind::MouseMove:
                // A press or release is seen where it happened: what the pointer did after it waits a frame.
                if (mouseChanged || mouseCarried) {
                    carry.push_back(e);
                    mouseCarried = true;
                    break;
                }
                // The first known position gives no delta, since there is nothing to measure from;
                // otherwise the view would jump.
                if (mouseKnown_) mouseDelta_ += e.v - mousePos_;
                mousePos_ = e.v;
                mouseKnown_ = true;
                break;
            case Kind::Scroll:
                // Scroll is summed and not carried: steps of 1 and 2 in one frame read as 3.
                scroll_ += e.v;
                break;
            case Kind::Touch: {
                if (has(carriedFingers, e.code)) {
                    carry.push_back(e);
                    break;
                }
                Finger* f = finger(e.code);
                // A touch changes phase at most once a frame: what comes after its begin or end waits a frame.
                bool settled = f && !f->ignored && f->changed && (f->phase == TouchPhase::Began || ended(f->phase));
                if (e.phase == TouchPhase::Began) {
                    if (f) {
                        // The same id ended in this frame, so the new touch waits until the next
                        // snapshot has removed the old finger.
                        if (!f->ignored && ended(f->phase)) carryFinger(e);
                        else warnOnce("began twice " + std::to_string(e.code),
                                      "Touch " + std::to_string(e.code) + " began while already down; ignored");
                        break;
                    }
                    bool ignore = false;
                    if (!multiTouch) {
                        bool anyDown = false, anyReported = false;
                        for (auto& o : fingers_) {
                            // Ignored fingers count as down. If 1 is down, 2 is ignored and 1
                            // lifts, a new finger 3 is still ignored while 2 stays on the screen.
                            anyDown |= o.ignored || !ended(o.phase);
                            anyReported |= !o.ignored;
                        }
                        if (anyDown) ignore = true;
                        else if (anyReported) {  // the first touch is still being reported as ended
                            carryFinger(e);
                            break;
                        }
                    }
                    // An ignored finger is stored too, so its later moves are recognized instead
                    // of raising the unknown-finger warning. Both positions start at e.v, so the
                    // touch begins without a delta.
                    fingers_.push_back({e.code, e.v, e.v, TouchPhase::Began, now, 0.0f, true, ignore, ++fingerOrder_});
                } else if (!f) {
                    // An end for an unknown finger is dropped silently; only a move warns.
                    if (e.phase == TouchPhase::Moved)
                        warnOnce("unknown finger " + std::to_string(e.code),
                                 "Touch " + std::to_string(e.code) + " moved without beginning; ignored");
                } else if (f->ignored) {
                    // An ignored finger has no end to report, so it is removed at once.
                    if (ended(e.phase)) std::erase_if(fingers_, [&](const Finger& o) { return o.id == e.code; });
                    else f->position = e.v;
                } else if (settled) {
                    carryFinger(e);
                } else {
                    // Moves in one frame merge: the last position wins, and an end after them
                    // replaces the Moved phase. An end carrying NAN keeps the last position.
                    if (finite(e.v)) f->position = e.v;
                    f->phase = e.phase;
                    f->changed = true;
                }
                break;
            }
        }
    }
    // What was carried becomes the head of the queue, ahead of the events pushed before the next
    // snapshot.
    queue_.swap(carry);

    touches_.clear();
    for (auto& f : fingers_) {
        if (f.ignored) continue;
        if (f.changed) {
            // Time since this finger's last change: changes at 1.00 and 1.05 give 0.05. While it
            // rests, the value keeps growing from that same change.
            f.deltaTime = f.phase == TouchPhase::Began ? 0.0f : float(now - f.lastChange);
            f.lastChange = now;
        } else {
            // A finger without an event this frame rests, which also turns last frame's Began into
            // Stationary.
            f.phase = TouchPhase::Stationary;
            f.deltaTime = float(now - f.lastChange);
        }
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.phase == TouchPhase::Began ? Vec2{} : f.position - f.prevPosition;
        t.deltaTime = f.deltaTime;
        t.phase = f.phase;
        touches_.push_back(t);
    }

    // The mouse follows the first touch: it begins the press, ends the release, and stays where it ended.
    if (primaryFinger_ >= 0 && !finger(primaryFinger_)) primaryFinger_ = -1;
    // Only a touch beginning in this frame can take over the mouse. A second finger already down
    // does not inherit it when the first lifts, and neither does one that was down when the
    // simulation was switched on.
    if (primaryFinger_ < 0 && simulateMouse)
        for (auto& t : touches_)
            if (t.phase == TouchPhase::Began) {
                primaryFinger_ = t.fingerId;
                break;
            }
    if (primaryFinger_ >= 0) {
        const Touch* t = nullptr;
        for (auto& x : touches_)
            if (x.fingerId == primaryFinger_) t = &x;
        Button& b = mouse_[0];
        if (!simulateMouse) {  // switched off mid-touch: let go of the button it was holding
            if (b.held) {
                b.up = true;
                b.held = false;
            }
            primaryFinger_ = -1;
        } else if (t) {
            mousePos_ = t->position;
            mouseKnown_ = true;
            // Added to the delta of real mouse moves folded earlier in this frame.
            mouseDelta_ += t->deltaPosition;
            // If the button is already held, the touch adds no second press.
            if (t->phase == TouchPhase::Began && !b.held) b.down = b.held = true;
            if (ended(t->phase)) {
                if (b.held) {
                    b.up = true;
                    b.held = false;
                }
                primaryFinger_ = -1;
            }
        }
    }
    // Must follow the touch-to-mouse step, because without touches the pointer copies mouse button
    // 0.
    rebuildPointers();
    // A press the gate hid stays hidden through its release frame; a new press is the game's.
    bool held = !touches_.empty(), pressed = false;
    for (const auto& b : mouse_) {
        // b.up counts as held so that the release frame stays covered.
        held = held || b.held || b.up;
        pressed = pressed || b.down;
    }
    for (const auto& t : touches_) pressed = pressed || t.phase == TouchPhase::Began;
    // Example: the gate is closed on the press and opens a frame later. The press is still held,
    // so gated_ stays true through the release and drops the frame after. Another press in between
    // lifts it early, unless gate_ still says no.
    gated_ = (gate_ && gate_()) || (gated_ && held && !pressed);
}

void InputSystem::rebuildPointers() {
    pointers_.clear();
    // Touches replace the mouse pointer, so a touch that also drives the mouse is not listed
    // twice.
    if (!touches_.empty()) {
        for (auto& t : touches_)
            pointers_.push_back({t.fingerId, t.position, t.deltaPosition, t.phase == TouchPhase::Began, ended(t.phase),
                                 !ended(t.phase)});
        return;
    }
    const Button& b = mouse_[0];
    // Without touches there is exactly one pointer, with id -1, listed even when no button is
    // down.
    pointers_.push_back({-1, mousePos_, mouseDelta_, b.down, b.up, b.held});
}

// ---------------- game-facing reads ----------------

static const InputSystem::Button* buttonOrWarn(int b) {
    // Null stands for a button that does not exist; the three reads below turn it into false.
    if (b < 0 || b >= InputSystem::kMouseButtons) {
        InputSystem::get().warnOnce("read button " + std::to_string(b),
                                    "Mouse button " + std::to_string(b) + " does not exist");
        return nullptr;
    }
    return &InputSystem::get().mouseButton(b);
}

bool Input::GetMouseButton(int b) {
    auto* s = buttonOrWarn(b);
    return s && s->held;
}
bool Input::GetMouseButtonDown(int b) {
    auto* s = buttonOrWarn(b);
    return s && s->down;
}
bool Input::GetMouseButtonUp(int b) {
    auto* s = buttonOrWarn(b);
    return s && s->up;
}
Vec3 Input::mousePosition() { return Vec3(InputSystem::get().mousePosition(), 0.0f); }
Vec2 Input::mouseScrollDelta() { return InputSystem::get().scrollDelta(); }

int Input::touchCount() { return static_cast<int>(InputSystem::get().touches().size()); }
// i is a place in this frame's list, not a finger id, and may name another finger next frame.
// Check touchCount() first, since an index out of range throws.
Touch Input::GetTouch(int i) {
    const auto& t = InputSystem::get().touches();
    if (i < 0 || i >= static_cast<int>(t.size()))
        throw IndexOutOfRange("Input.GetTouch(" + std::to_string(i) + "): there are " + std::to_string(t.size()) +
                              " touches");
    return t[i];
}
std::vector<Touch> Input::touches() { return InputSystem::get().touches(); }
bool Input::multiTouchEnabled() { return InputSystem::get().multiTouch; }
// Read when a touch begins, so fingers already reported stay reported after it is switched off.
void Input::setMultiTouchEnabled(bool on) { InputSystem::get().multiTouch = on; }
bool Input::simulateMouseWithTouches() { return InputSystem::get().simulateMouse; }
// Switching it off during a touch releases the simulated button at the next snapshot, not here.
void Input::setSimulateMouseWithTouches(bool on) { InputSystem::get().simulateMouse = on; }

// Gives this frame's movement times the sensitivity: 50 pixels at the default 0.1 read 5. The
// wheel uses only the vertical scroll. An unknown name reads 0.
float Input::GetAxis(const std::string& name) {
    InputSystem& in = InputSystem::get();
    bool known = false;
    float s = in.axisSensitivity(name, &known);
    if (!known) {
        in.warnOnce("axis " + name, "Input axis \"" + name + "\" is not set up");
        return 0.0f;
    }
    if (name == "Mouse X") return in.mouseDelta().x * s;
    if (name == "Mouse Y") return in.mouseDelta().y * s;
    return in.scrollDelta().y * s;
}

bool Input::GetKey(KeyCode k) { return InputSystem::get().key(k).held; }
bool Input::GetKeyDown(KeyCode k) { return InputSystem::get().key(k).down; }
bool Input::GetKeyUp(KeyCode k) { return InputSystem::get().key(k).up; }
// Mouse buttons count as keys here, so a touch that drives the mouse makes it true as well.
bool Input::anyKey() {
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (InputSystem::get().key(static_cast<KeyCode>(i)).held) return true;
    for (int b = 0; b < InputSystem::kMouseButtons; ++b)
        if (InputSystem::get().mouseButton(b).held) return true;
    return false;
}
// True in the frame of a new press, even while other keys are held.
bool Input::anyKeyDown() {
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (InputSystem::get().key(static_cast<KeyCode>(i)).down) return true;
    for (int b = 0; b < InputSystem::kMouseButtons; ++b)
        if (InputSystem::get().mouseButton(b).down) return true;
    return false;
}

int Screen::width() { return InputSystem::get().screenWidth(); }
int Screen::height() { return InputSystem::get().screenHeight(); }

}  // namespace pw
