#pragma once
// The school main corridor's controller: backgrounds, the bell, two torches and the wall clock.
// It also keeps the broken looks of plates and eggs.
#include <vector>

#include "places/school_castle/RoomEntry.h"
#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class ParticleSystem;

class main_corridor : public Component, public RoomEntry {
public:
    // The room shows bg[0] and hides bg[1] to bg[8].
    std::vector<Handle<GameObject>> bg;
    // [0] broken "plate1", [1] broken "plate2" and "plate3", [2] a broken egg.
    std::vector<const Sprite*> brokenplates;
    Handle<GameObject> content;
    // The bell's effect, with its sound source on the same object.
    Handle<ParticleSystem> bell_p;
    int count = 0;
    int clockcounter = 0;

    static Handle<main_corridor> instance;

    void Start() override;
    // Room entry: each time the room is shown.
    void OnEnable() override;
    void EnterRoom() override;

    // Buttons.
    void bell_action(GameObject* bell);
    void light1(GameObject* torch);
    void light2(GameObject* torch);
    void clock(GameObject* needle);
    // Called by name after the room is shown.
    void a1();
    void w8s();
};

}  // namespace pw
