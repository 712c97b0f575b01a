#pragma once
// A navigation button: stops the place announcements, clicks, reports the move to the ad
// pacing, buzzes, then swaps the shown place inside the scene or loads another scene.
#include <functional>
#include <string>

#include "platform/Engine.h"

namespace pw {

// The character bar is not here yet; until it lands the place switch reaches it through
// these two calls (both may stay empty: no bar in the scene).
struct CharacterBarHook {
    static std::function<bool()> isOpen;  // the bar's openbar
    static std::function<void()> close;   // DisableAllPanels, then slide the bar shut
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
    static bool come_from_footbalcourt;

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
