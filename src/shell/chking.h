#pragma once
// Shows the achievements button everywhere but in the start scene.
#include "platform/Engine.h"

namespace pw {

class chking : public Component {
public:
    Handle<GameObject> achevmentbtn;

    void Update() override;
    void ab_btn();
};

}  // namespace pw
