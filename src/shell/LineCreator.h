#pragma once
// Remembers where the pointer last went down, in world units.
#include "platform/Engine.h"

namespace pw {

class LineCreator : public Component {
public:
    Handle<GameObject> line;  // wired in the scene; nothing here reads it
    Vec2 mousePosition{};

    void Update() override;
};

}  // namespace pw
