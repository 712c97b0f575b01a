#pragma once
// The school classroom's controller: item bar and banner on entry, the wall clock, the computer,
// the door and the air conditioner.
#include "places/school_castle/RoomEntry.h"
#include "platform/Engine.h"
#include "platform/particles/ParticleSystem.h"

namespace pw {

class classroom : public Component, public RoomEntry {
public:
    Handle<GameObject> content;
    Handle<GameObject> needl1;  // the clock's needles, each with a tween component
    Handle<GameObject> needl2;
    int counter1 = 0;  // the computer's taps
    // The computer, with a button; child 0 its start-up screen, child 1 its running screen.
    Handle<GameObject> screen1;
    Handle<GameObject> col;  // shown exactly while the door is not

    // Room entry: each time the room is shown.
    void OnEnable() override;
    void Start() override;
    void EnterRoom() override;

    // Buttons.
    void clock_action();
    void screen11();
    void door(GameObject* doors);
    void ac_action(ParticleSystem* ac_p);
    // Called by name 1.5 s after the computer starts.
    void w8();
};

}  // namespace pw
