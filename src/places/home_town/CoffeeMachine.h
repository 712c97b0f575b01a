#pragma once
// A coffee machine button: a press pours for a second, turning the lever, then fills the cup
// that last touched the machine.
#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;

class Image;
class CoffeeCups_WaterGlass;

class CoffeeMachine : public Component {
public:
    Handle<Image> coffeeLayer;
    Handle<Image> machineLever;
    // The cup last seen at the machine; kept after it leaves. A weak handle: a cup thrown away
    // reads as none.
    Handle<CoffeeCups_WaterGlass> tempCup;

    void CoffeeMachineClicked();
    void CoffeeLayerOff();

    void OnCollisionEnter2D(const Collision2D& c) override;
    void OnTriggerEnter2D(Collider2D* other) override;

    static void reflect(TypeBuilder<CoffeeMachine>& t);

private:
    void setButton(bool on);
};

}  // namespace pw
