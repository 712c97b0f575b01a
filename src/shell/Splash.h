#pragma once
// The start scene's logo loop; it keeps the banner hidden and moves on nowhere by itself.
#include "platform/Engine.h"

namespace pw {

class ParticleSystem;

class Splash : public Component {
public:
    Handle<GameObject> p1;
    Handle<GameObject> p2;
    Handle<GameObject> bottle;
    Handle<ParticleSystem> prt;

    void Start() override;
    void W8s() {}
    void LoadMain() {}

private:
    Routine KeepBannerHidden();
    Routine LogoCycle();
};

}  // namespace pw
