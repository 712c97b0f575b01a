#pragma once
// A navigation button: stops the place announcements, clicks, reports the move to the ad
// pacing, buzzes, then swaps the shown place inside the scene or loads another scene.
#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/core/RunStatic.h"

namespace pw {

template <class T> class TypeBuilder;

// The character bar sits in a later layer; the bar's panel controller sets these two calls when
// it starts (both stay empty while no scene has had a bar).
struct CharacterBarHook {
    static std::function<bool()> isOpen;  // the bar's openbar
    static std::function<void()> close;   // DisableAllPanels, then slide the bar shut
};

// The school's room registry and soccer match live in a layer above; they plug in here when
// linked (each is a no-op outside the school).
struct SchoolHook {
    // Every frame: keeps the playground and the football court from showing together.
    static std::function<void()>& rooms() {
        static std::function<void()> f;
        return f;
    }
    // The room the running soccer match returns to; false when no match runs.
    static std::function<bool(Handle<GameObject>&)>& soccerReturn() {
        static std::function<bool(Handle<GameObject>&)> f;
        return f;
    }
};

class LoadNewScene : public Component {
public:
    Handle<GameObject> currentscene;
    Handle<GameObject> NextSceneName;
    Handle<GameObject> scroll;
    Handle<GameObject> footballmain;
    std::string SceneName;
    Handle<GameObject> charbtn;

    static Handle<LoadNewScene> instance;
    static RunStatic<bool> come_from_footbalcourt;

    void Start() override;
    void Update() override;

    void LoadScene();
    void chk_scene();
    void w8();

    // Registration, with access to the private working state.
    static void reflect(TypeBuilder<LoadNewScene>& t);

private:
    RoutineHandle returnRoutine_;
    Routine FollowSoccerRoom();
};

}  // namespace pw
