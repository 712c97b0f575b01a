#pragma once
// The bin: an item meant for it, dropped in, leaves the finger and is gone.
#include "platform/Engine.h"

namespace pw {

class ParticleSystem;

class BinController : public Component {
public:
    Handle<ParticleSystem> prtcl;  // optional, with its sound on the same object

    static Handle<BinController> Instance() { return _instance; }
    static Handle<BinController> _instance;

    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace pw
