// The app's focus and its callbacks to components.
#include <SDL.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/services/Application.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServicesInternal.h"

namespace pw {

namespace {

bool& focused() {
    static bool f = true;
    return f;
}

// Takes a snapshot of the roots of both scenes first, because a callback may add or destroy
// objects. A root destroyed meanwhile gives null from its handle and is skipped.
void send(const char* method, bool arg) {
    SceneManager& sm = Engine::get().scenes();
    std::vector<Handle<GameObject>> roots;
    for (Scene* s : {sm.kept(), sm.active()})
        if (s)
            for (GameObject* g : s->roots) roots.emplace_back(g);
    for (auto& h : roots)
        if (GameObject* g = h.get()) g->BroadcastMessage(method, arg, false);
}

const bool hooked = [] {
    // Sets the flag directly, so a reset sends no callbacks and leaves no record.
    Engine::get().addHook(Hook::Reset, [] { focused() = true; });
    InputSystem::get().addSDLEventListener([](const SDL_Event& e) {
        if (e.type != SDL_WINDOWEVENT) return;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::setFocused(false);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::setFocused(true);
    });
    return true;
}();

}  // namespace

bool Application::isFocused() { return focused(); }

void Application::setFocused(bool on) {
    // Repeats stop here, so a window event that confirms the current state sends nothing twice.
    if (on == focused()) return;
    focused() = on;
    ServiceLog::record("Application", "focus", {{"focused", on}});
    // isFocused already gives the new value before components hear of it. The value is captured,
    // so a quick loss and regain still sends both pairs of calls.
    services::later(0, [on] {
        if (on) {
            send("OnApplicationPause", false);
            send("OnApplicationFocus", true);
        } else {
            send("OnApplicationFocus", false);
            send("OnApplicationPause", true);
        }
    }, on ? "focus gained" : "focus lost");
}

}  // namespace pw
