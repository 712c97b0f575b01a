#pragma once
// The school's second corridor controller.
#include "platform/Engine.h"

namespace pw {

class second_corridor : public Component {
public:
    Handle<GameObject> content;

    // Room entry: each time the room is shown.
    void OnEnable() override;
};

}  // namespace pw
