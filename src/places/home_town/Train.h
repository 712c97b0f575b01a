#pragma once
// The toy train: runs leftwards with its wheels turning and jumps back to its start at the end.
#include <vector>

#include "platform/Engine.h"

namespace pw {

class Train : public Component {
public:
    float StartPosition = 0;
    float EndingPosition = 0;
    float Speed = 0;
    std::vector<Handle<GameObject>> Tyres;
    bool IsStart = false;

    void Start() override;
    void Update() override;
    // The train's button: start or stop, with the horn either way.
    void StartTrain();
};

}  // namespace pw
