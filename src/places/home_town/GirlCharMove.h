#pragma once
// A girl who walks left and back right picking ice; her scale's sign is the way she faces.
#include "platform/Engine.h"

namespace pw {

class Image;

class GirlCharMove : public Component {
public:
    float Left_X_Pos = 0.0f;
    float Right_X_Pos = 0.0f;
    float tempScale = 0.0f;
    float MovingSpeed = 300.0f;
    bool left = true;
    bool right = false;
    bool isStart = false;
    Handle<Image> toolice;

    void Update() override;
    // Animation events and buttons.
    void MovingStart();
    void PickIce2();
    void ToolIceImageOff();
    void ChangeDirection();

private:
    void setScaleX(float x);
};

}  // namespace pw
