#pragma once
// The bite component of a food with the sprite clipping effect: each bite hides 0.2 more of the
// food from the right, and the food goes once more than 0.6 of it is gone.
#include <vector>

#include "platform/Engine.h"
#include "platform/core/RunStatic.h"

namespace pw {

class ShaderEffect;

class DestroyEatable : public Component {
public:
    // The bite component that started last (null once it is destroyed).
    static Handle<DestroyEatable> Instance() { return _instance; }

    static constexpr float kBite = 0.2f;
    static constexpr float kBiteEvery = 0.4f;
    static constexpr float kGoneAfter = 0.6f;
    static constexpr float kDestroyDelay = 0.1f;

    void Start() override;
    void OnDisable() override;

    // The bite routine, started and stopped by its name "destroy".
    Routine destroy();
    // Animation events.
    void End();
    void ChangeFriesTag();

    // A face marks the food it starts biting and unmarks it when the food leaves. The mark, not the
    // run-wide flag alone, decides whether this component bites when it starts, so a flag left over
    // from some other food never eats this one where it lies.
    void setBeingBitten(bool on);
    bool beingBitten() const { return bitten_; }
    // Whether any live food is marked; the run-wide flag follows it when a marked food goes away.
    static bool anyBeingBitten();

private:
    ShaderEffect* clip(const char* what);
    bool bitten_ = false;
    static Handle<DestroyEatable> _instance;
    static RunStatic<std::vector<Handle<DestroyEatable>>> bitten;
};

}  // namespace pw
