#pragma once
// The school classroom's controller.
#include "platform/Engine.h"

namespace pw {

class classroom : public Component {
public:
    Handle<GameObject> content;

    // Room entry: each time the room is shown.
    void OnEnable() override;
};

}  // namespace pw
