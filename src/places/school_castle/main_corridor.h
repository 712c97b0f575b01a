#pragma once
// The school main corridor's controller; it also keeps the broken looks of plates and eggs.
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class main_corridor : public Component {
public:
    // [0] broken "plate1", [1] broken "plate2" and "plate3", [2] a broken egg.
    std::vector<const Sprite*> brokenplates;
    Handle<GameObject> content;

    static Handle<main_corridor> instance;

    void Start() override;
    // Room entry: each time the room is shown.
    void OnEnable() override;
};

}  // namespace pw
