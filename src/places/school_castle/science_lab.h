#pragma once
// The school science lab's controller.
#include "platform/Engine.h"

namespace pw {

class science_lab : public Component {
public:
    Handle<GameObject> content;

    // Room entry: each time the room is shown.
    void OnEnable() override;
};

}  // namespace pw
