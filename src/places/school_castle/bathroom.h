#pragma once
// The school bathroom's controller: lock popup and banner on entry, the light, the sink cabinet,
// the water tap and the ceiling fan.
#include "places/school_castle/RoomEntry.h"
#include "platform/Engine.h"
#include "platform/particles/ParticleSystem.h"

namespace pw {

class bathroom : public Component, public RoomEntry {
public:
    Handle<GameObject> popup;  // optional lock popup
    Handle<GameObject> door1;  // the sink cabinet's doors
    Handle<GameObject> door2;
    int count = 0;       // the cabinet's taps
    int fancounter = 0;  // the fan's taps

    // Room entry: each time the room is shown.
    void OnEnable() override;
    void Start() override;
    void EnterRoom() override;

    // Buttons.
    void light1(GameObject* torch);
    void sink_door();
    void null1(ParticleSystem* water);
    void rotate_fan(GameObject* fan);
};

}  // namespace pw
