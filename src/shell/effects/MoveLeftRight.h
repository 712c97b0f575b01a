#pragma once
// A prop that drives back and forth along its local x between two turning points, flipping
// to face the way it goes: a car with spinning wheels and exhaust, a bicycle, a fish, a crab.
// Taps in turn start it, speed it up for 5 s, turn it about and stop it.
#include "platform/Engine.h"

namespace pw {

class ParticleSystem;
class AudioSource;

class MoveLeftRight : public Component {
public:
    float Left_X_Pos = 0.0f;
    float Right_X_Pos = 0.0f;
    float tempScale = 0.0f;  // the x scale set at each turn, negated every time
    float MovingSpeed = 300.0f;
    Handle<GameObject> tyre1, tyre2;
    Handle<ParticleSystem> Smoke;
    bool left = true;
    bool right = false;
    bool isStart = false;
    float _clickedSpeed = 0.0f;
    Handle<AudioSource> carHorn;
    int count = 0;
    bool playhorn = false;

    void Start() override;
    void Update() override;

    void randomclik();
    void StartCar();
    void AquraimClicked();
    void ChangeDirection();
    void SetDefaultValue();
    void PlayCarHorn();
    void PlayCrabSound();
    void ach1();

private:
    void turn(bool toRight);
};

}  // namespace pw
