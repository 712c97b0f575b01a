/*
 * A press starts the stream, tilts the lever and locks the button; one second later CoffeeLayerOff
 * undoes all three and fills the cup held in tempCup. Collisions and triggers set tempCup
 * independently of the pouring, so the cup that counts is the one known when the stream ends, even
 * if it arrived after the press.
 */
#include "places/home_town/CoffeeMachine.h"

#include "places/home_town/CoffeeCups_WaterGlass.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/SoundManager.h"

namespace pw {

namespace {

constexpr float kLeverTurn = 30.0f;

// Turns relative to the present angle, so each turn needs its opposite: a lever at 10 degrees goes
// to 40 and back to 10.
void turn(Image* lever, float degrees) {
    Transform* t = lever->transform();
    t->setLocalRotationZ(t->localRotationZ() + degrees);
}

}  // namespace

void CoffeeMachine::setButton(bool on) {
    if (auto* b = GetComponent<Button>()) b->setEnabled(on);
}

void CoffeeMachine::CoffeeMachineClicked() {
    if (SoundManager* sm = SoundManager::Instance.get()) sm->PlayObjectsSounds(5);
    if (Image* stream = coffeeLayer.get()) stream->setEnabled(true);
    else Debug::LogWarning("CoffeeMachine on '" + name() + "' has no coffeeLayer to show");
    // With the button off, a second press cannot tilt the lever again before CoffeeLayerOff has
    // turned it back.
    setButton(false);
    if (Image* lever = machineLever.get()) turn(lever, kLeverTurn);
    Invoke("CoffeeLayerOff", 1.0f);
}

void CoffeeMachine::CoffeeLayerOff() {
    if (Image* lever = machineLever.get()) turn(lever, -kLeverTurn);
    if (Image* stream = coffeeLayer.get()) stream->setEnabled(false);
    setButton(true);
    if (CoffeeCups_WaterGlass* cup = tempCup.get()) cup->ChangeSprite(1);
}

void CoffeeMachine::OnCollisionEnter2D(const Collision2D& c) {
    GameObject* other = c.collider ? c.collider->gameObject() : c.gameObject;
    auto* cup = other ? other->GetComponent<CoffeeCups_WaterGlass>() : nullptr;
    if (!cup) return;
    // A newer cup replaces the older one, even in the middle of a pour.
    tempCup = cup;
    // First among the machine's children: drawn behind the machine's other parts.
    other->transform()->SetParent(transform(), true);
    // Sibling order counts within the parent, so this must follow SetParent.
    other->transform()->SetAsFirstSibling();
}

// A cup that only passes a trigger is remembered but, unlike one that collides, keeps its parent.
void CoffeeMachine::OnTriggerEnter2D(Collider2D* other) {
    if (auto* cup = other->gameObject()->GetComponent<CoffeeCups_WaterGlass>()) tempCup = cup;
}

PW_REGISTER(CoffeeMachine) { CoffeeMachine::reflect(t); }

void CoffeeMachine::reflect(TypeBuilder<CoffeeMachine>& t) {
    using C = CoffeeMachine;
    t.field("coffeeLayer", &C::coffeeLayer)
        .field("machineLever", &C::machineLever)
        .field("tempCup", &C::tempCup)
        .method("CoffeeMachineClicked", &C::CoffeeMachineClicked)
        .method("CoffeeLayerOff", &C::CoffeeLayerOff);
}

}  // namespace pw
