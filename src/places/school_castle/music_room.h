#pragma once
// The school music room's controller.
#include "platform/Engine.h"

namespace pw {

class music_room : public Component {
public:
    Handle<GameObject> content;

    // Room entry: each time the room is shown.
    void OnEnable() override;
};

}  // namespace pw
