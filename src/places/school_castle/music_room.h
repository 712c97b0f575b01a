#pragma once
// The school music room's controller: item bar and banner on entry, the light, the instruments,
// the swinging discs and the piano's and guitar's achievements.
#include "places/school_castle/RoomEntry.h"
#include "platform/Engine.h"
#include "platform/particles/ParticleSystem.h"

namespace pw {

class music_room : public Component, public RoomEntry {
public:
    Handle<GameObject> content;
    Handle<GameObject> d1;
    Handle<GameObject> d2;
    Handle<GameObject> d3;
    int count = 0;  // the discs' taps

    // Room entry: each time the room is shown.
    void OnEnable() override;
    void Start() override;
    void EnterRoom() override;

    // Buttons.
    void light1(GameObject* light);
    void tools(ParticleSystem* prtcl);
    void disc();
    void ach1();
    void ach2();
};

}  // namespace pw
