#pragma once
// The school's second corridor controller: the curtains and three torches.
#include "places/school_castle/RoomEntry.h"
#include "platform/Engine.h"

namespace pw {

class second_corridor : public Component, public RoomEntry {
public:
    Handle<GameObject> content;

    // Room entry: each time the room is shown.
    void OnEnable() override;
    void EnterRoom() override;

    // Buttons: each shows its object, or hides it when it is shown.
    void curtain(GameObject* curtains);
    void light1(GameObject* torch);
    void light2(GameObject* torch);
    void light3(GameObject* torch);
    // Called by name after the room is shown.
    void a1();
};

}  // namespace pw
