#pragma once
// Pointer, touch and key input. Raw events (SDL in window mode, a script headless) are
// queued between frames and folded into one snapshot at the start of each frame, so
// FixedUpdate and Update of a frame all see the same state.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

struct SDL_Window;
union SDL_Event;

namespace pw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};       // pixels, bottom-left origin
    Vec2 deltaPosition{};  // moved since the previous frame (0 when it began)
    float deltaTime = 0;   // seconds since this touch last changed
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class KeyCode {
    None,
    Space, Escape, Return, Backspace, Tab, Delete,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
constexpr int kKeyCodeCount = static_cast<int>(KeyCode::F12) + 1;

// Game-facing: everything reads the current frame's snapshot.
struct Input {
    // Buttons 0 left, 1 right, 2 middle. With touch simulation on, the first touch drives button 0.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec3 mousePosition();  // pixels, bottom-left origin, z 0
    static Vec2 mouseScrollDelta();

    static int touchCount();
    static Touch GetTouch(int index);  // throws IndexOutOfRange
    static std::vector<Touch> touches();
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool on);
    static bool simulateMouseWithTouches();
    static void setSimulateMouseWithTouches(bool on);

    // "Mouse X", "Mouse Y": pixels moved this frame × sensitivity (not × delta time);
    // "Mouse ScrollWheel": wheel steps this frame × sensitivity. Unknown names log once and read 0.
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name) { return GetAxis(name); }

    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static bool anyKey();
    static bool anyKeyDown();
};

struct Cursor {
    static bool visible();
    static void setVisible(bool on);
};

struct Screen {
    static int width();
    static int height();
};

// One pointer of the frame, for the UI event system: every reported touch, or else the mouse.
struct PointerState {
    int id = -1;  // finger id, -1 for the mouse
    Vec2 position{};
    Vec2 delta{};
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool held = false;
};

// One raw input event as it enters the queue (what a recording holds).
struct RawInput {
    enum class Kind { MouseButton, MouseMove, Touch, Scroll, Key };
    Kind kind = Kind::MouseMove;
    int code = 0;  // button, finger id or key
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    Vec2 v{};  // position or scroll delta; NaN for a canceled touch's unknown position
};

// Engine side of input.
class InputSystem {
public:
    static InputSystem& get();

    // Screen size in pixels (default 1280×720 headless). Non-positive sizes are refused with a warning.
    void setScreenSize(int w, int h);
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }

    // Raw events, applied at the next snapshot in the order pushed. Positions are pixels, bottom-left origin.
    // A press and a release of the same button (or a touch's begin and end) never land in one frame:
    // the second is carried to the next frame, so every press is seen held for at least one frame.
    void pushMouseButton(int button, bool down);
    void pushMouseMove(Vec2 px);
    void pushTouch(int fingerId, TouchPhase phase, Vec2 px);  // Began / Moved / Ended / Canceled
    void pushScroll(Vec2 delta);
    void pushKey(KeyCode k, bool down);
    bool hasPendingEvents() const { return !queue_.empty(); }
    // Queues a recorded event as it stands (replays use it: no checks, no warnings).
    void pushRaw(const RawInput& e);
    // Sees every event that enters the queue, in order (recording).
    void setRawInputTap(std::function<void(const RawInput&)> f) { tap_ = std::move(f); }

    // Folds the queued events into the frame's snapshot (the engine calls it at frame start).
    void snapshot();

    // Window mode. Call `setSDLHints()` before SDL_Init; `pollSDL` drains SDL's queue into this one.
    static void setSDLHints();
    // Input comes from this window from now on (null detaches). With a logical size the screen keeps
    // it whatever the window's size: the renderer maps pointer positions into it (letterboxed).
    // Without one the screen follows the window's size.
    void attachWindow(SDL_Window* w, int logicalW = 0, int logicalH = 0);
    bool windowAttached() const { return window_ != nullptr; }
    void pollSDL();
    bool quitRequested() const { return quit_; }
    void clearQuitRequest() { quit_ = false; }
    // Sees every SDL event pollSDL drains (window focus, background, text input...).
    void addSDLEventListener(std::function<void(const SDL_Event&)> f);

    // The frame's pointers for the UI event system.
    const std::vector<PointerState>& pointers() const { return gated_ ? kNoPointers : pointers_; }

    // While the gate says so (something full screen covers the game, like an ad), the game reads no
    // pointer: no mouse buttons, touches or UI pointers; one held when the gate opens stays hidden
    // until it is released. The raw reads see through, for whatever covers the game.
    void setPointerGate(std::function<bool()> gate) { gate_ = std::move(gate); }
    bool pointersGated() const { return gated_; }

    // Axis sensitivity ("Mouse X", "Mouse Y", "Mouse ScrollWheel"); 0.1 by default.
    void setAxisSensitivity(const std::string& axis, float s);

    // Back to the start state (engine reset): no buttons, no touches, switches on, queue empty.
    void reset();

    // ----- snapshot reads (Input forwards here) -----
    struct Button {
        bool held = false, down = false, up = false;
    };
    static constexpr int kMouseButtons = 5;
    const Button& mouseButton(int b) const { return gated_ ? kNoButton : mouse_[b]; }
    const Button& rawMouseButton(int b) const { return mouse_[b]; }
    Vec2 mousePosition() const { return mousePos_; }
    Vec2 mouseDelta() const { return mouseDelta_; }
    Vec2 scrollDelta() const { return scroll_; }
    const std::vector<Touch>& touches() const { return gated_ ? kNoTouches : touches_; }
    const Button& key(KeyCode k) const;
    bool multiTouch = true;
    bool simulateMouse = true;
    bool cursorVisible = true;
    float axisSensitivity(const std::string& axis, bool* known) const;
    // Logs `text` once per key until the next reset (keeps per-frame bad calls from flooding the log).
    void warnOnce(const std::string& key, const std::string& text);

private:
    InputSystem();
    using Kind = RawInput::Kind;
    using Event = RawInput;
    void enqueue(const Event& e);
    struct Finger {
        int id;
        Vec2 position, prevPosition;
        TouchPhase phase;
        double lastChange;
        float deltaTime;
        bool changed;  // an event touched it this frame
        bool ignored;  // multi-touch off: tracked only to know when all fingers are up
        uint64_t order;
    };
    bool foldButton(Button& b, bool down);  // false: carry to the next frame
    Finger* finger(int id);
    void rebuildPointers();

    std::vector<Event> queue_;
    Button mouse_[kMouseButtons];
    Button keys_[kKeyCodeCount];
    Vec2 mousePos_{}, mouseDelta_{}, scroll_{};
    bool mouseKnown_ = false;
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::vector<PointerState> pointers_;
    int primaryFinger_ = -1;  // the touch that drives the simulated mouse
    uint64_t fingerOrder_ = 0;
    float sensX_ = 0.1f, sensY_ = 0.1f, sensWheel_ = 0.1f;
    int screenW_ = 1280, screenH_ = 720;
    bool quit_ = false;
    SDL_Window* window_ = nullptr;
    int logicalW_ = 0, logicalH_ = 0;
    std::function<void(const RawInput&)> tap_;
    std::vector<std::function<void(const SDL_Event&)>> sdlListeners_;
    std::vector<std::string> warned_;
    std::function<bool()> gate_;
    bool gated_ = false;
    static const Button kNoButton;
    static const std::vector<Touch> kNoTouches;
    static const std::vector<PointerState> kNoPointers;
    struct SdlFinger {
        long long touchId, fingerId;
        int id;
    };
    std::vector<SdlFinger> sdlFingers_;
    friend struct InputSDL;
};

}  // namespace pw
