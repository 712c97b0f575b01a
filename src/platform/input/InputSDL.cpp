// Window mode: SDL's event queue feeds the same raw events a headless script pushes.
#include <SDL.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace pw {

namespace {

// Maps an SDL key code to the game's key, or None for keys the game doesn't know, which handle()
// then drops. Letters, digits and F1 to F12 are converted by offset, so both enums must keep those
// runs consecutive and in the same order: SDLK_c is 2 past SDLK_a and lands on KeyCode::C, 2 past
// A.
KeyCode keyFromSDL(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back button
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        default: return KeyCode::None;
    }
}

// SDL counts the middle button before the right one, so a plain subtraction would swap them. The
// results 0 to 4 fit the kMouseButtons slots of the snapshot; -1 makes handle() ignore the button.
int buttonFromSDL(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

}  // namespace

// Translates one SDL event at a time into calls on the raw queue. It is a friend of InputSystem
// because it edits the finger table and quit flag directly.
struct InputSDL {
    // SDL finger ids are 64-bit and device-scoped; the game sees small ids, the lowest free one first.
    static int fingerId(InputSystem& in, SDL_TouchID t, SDL_FingerID f, bool create) {
        // A finger already in the table keeps its id, so its down, motion and up events all reach
        // the game under one number.
        for (auto& s : in.sdlFingers_)
            if (s.touchId == t && s.fingerId == f) return s.id;
        if (!create) return -1;
        // With ids 0 and 2 in use, the search stops at 1. Reusing gaps keeps ids small however
        // many fingers come and go.
        int id = 0;
        while (std::any_of(in.sdlFingers_.begin(), in.sdlFingers_.end(), [&](auto& s) { return s.id == id; })) ++id;
        in.sdlFingers_.push_back({t, f, id});
        return id;
    }
    static void releaseFinger(InputSystem& in, int id) {
        std::erase_if(in.sdlFingers_, [&](auto& s) { return s.id == id; });
    }
    static Vec2 mouse(InputSystem& in, int x, int y) {
        // SDL measures y downwards from the top, the game upwards from the bottom: on a 720 pixel
        // high screen, y 100 becomes 620.
        return {float(x), float(in.screenHeight() - y)};
    }
    static void handle(InputSystem& in, const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                in.quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                // With a logical size the renderer maps positions into it: the screen stays put.
                if ((e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) &&
                    in.logicalW_ <= 0)
                    in.setScreenSize(e.window.data1, e.window.data2);
                break;
            case SDL_MOUSEMOTION:
                // Mouse events that SDL made out of touches are dropped here as well as being
                // turned off by hint, since the touch itself already arrives through the finger
                // events.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                in.pushMouseMove(mouse(in, e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                int b = buttonFromSDL(e.button.button);
                if (b < 0) break;
                // The position is queued ahead of the button because events apply in order; the
                // press then takes effect where the click happened, not where the last motion
                // ended.
                in.pushMouseMove(mouse(in, e.button.x, e.button.y));
                in.pushMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // A flipped wheel reports its amounts with the sign reversed, so multiplying by -1
                // brings them back to the usual direction.
                float s = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                in.pushScroll({e.wheel.preciseX * s, e.wheel.preciseY * s});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                // Finger coordinates are normalised to the window, y down.
                Vec2 p{e.tfinger.x * float(in.screenWidth()), float(in.screenHeight()) - e.tfinger.y * float(in.screenHeight())};
                // Only a finger-down may create an entry. Motion and lift must find an existing
                // one, otherwise they get -1.
                int id = fingerId(in, e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;  // a finger that was down before we started listening
                TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                              : e.type == SDL_FINGERUP   ? TouchPhase::Ended
                                                         : TouchPhase::Moved;
                in.pushTouch(id, ph, p);
                // The id is freed once the end is queued. A new finger may take the same id at
                // once, and its begin still follows this end in the queue.
                if (ph == TouchPhase::Ended) releaseFinger(in, id);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Holding a key makes the system send further key-down events; only the first one
                // counts as a press.
                if (e.key.repeat) break;
                KeyCode k = keyFromSDL(e.key.keysym.sym);
                if (k != KeyCode::None) in.pushKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_APP_WILLENTERBACKGROUND:
                // Fingers down when the app leaves never report their end.
                for (auto& s : in.sdlFingers_)
                    in.enqueue({InputSystem::Kind::Touch, s.id, false, TouchPhase::Canceled, {NAN, NAN}});
                // The table is emptied after the cancels are queued, so a late motion or lift from
                // one of these fingers finds no id and is dropped.
                in.sdlFingers_.clear();
                break;
            default:
                break;
        }
    }
};

void InputSystem::setSDLHints() {
    // We simulate the mouse from touches ourselves; SDL's own synthesis would deliver each tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // This is the opposite direction: with it on, a mouse click would also show up as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

void InputSystem::attachWindow(SDL_Window* w, int logicalW, int logicalH) {
    window_ = w;
    if (!w) {
        // Clearing the logical size lets a later attach follow its window's size again. The screen
        // size itself stays as it was.
        logicalW_ = logicalH_ = 0;
        sdlFingers_.clear();
        return;
    }
    setSDLHints();
    // A logical size counts only when both sides are positive.
    if (logicalW > 0 && logicalH > 0) {
        logicalW_ = logicalW;
        logicalH_ = logicalH;
    }
    if (logicalW_ > 0) {
        setScreenSize(logicalW_, logicalH_);
        return;
    }
    int ww = 0, wh = 0;
    // Sets the starting size from the window; later changes arrive as window events in handle().
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) setScreenSize(ww, wh);
}

void InputSystem::addSDLEventListener(std::function<void(const SDL_Event&)> f) {
    sdlListeners_.push_back(std::move(f));
}

void InputSystem::pollSDL() {
    // Without SDL's event subsystem, as in a headless run, there is nothing to drain.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    // Covers a caller that polls without having attached a window; once per process is enough.
    static bool hinted = false;
    if (!hinted) {
        setSDLHints();
        hinted = true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        InputSDL::handle(*this, e);
        // Listeners run after the event has been handled, so on SDL_QUIT, for instance,
        // quitRequested() is already true when they are called.
        for (auto& f : sdlListeners_) Engine::get().guard(nullptr, "SDL event listener", [&] { f(e); });
    }
}

bool Cursor::visible() { return InputSystem::get().cursorVisible; }

void Cursor::setVisible(bool on) {
    InputSystem::get().cursorVisible = on;
    // The flag is stored in either case, so visible() answers correctly headless; SDL is told only
    // when its video part is running.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace pw
