#pragma once
// The school principal's office controller.
#include "platform/Engine.h"

namespace pw {

class principal_ofc : public Component {
public:
    Handle<GameObject> content;

    // Room entry: each time the room is shown.
    void OnEnable() override;
};

}  // namespace pw
