#pragma once
// The house kitchen's controller: the oven door and baking tray, the hob's flames, the light
// switch, two juice nozzles that fill the glass standing under them, and the room's lock overlay;
// a carried oven item shows and hides its oven indicators.
#include <vector>

#include "places/home_town/GridItems.h"
#include "platform/Engine.h"

namespace pw {

class Image;
class ParticleSystem;
class GlassRefillCollider;
template <class T> class TypeBuilder;

class kitchens : public Component {
public:
    std::vector<GridItems> bakingItems;
    Handle<GameObject> fire1;
    Handle<GameObject> fire2;
    Handle<GameObject> fire3;
    Handle<GameObject> on;
    Handle<GameObject> off;
    Handle<GameObject> lights;
    Handle<GameObject> popup;  // optional
    Handle<Image> OvenLight;
    Handle<Image> OvenDooropen;
    Handle<Image> OvenDoorClose;
    Handle<Image> OvenitemIndicator;
    Handle<Image> OvenIndicator;
    std::vector<Handle<ParticleSystem>> juice;
    std::vector<Handle<GlassRefillCollider>> refillStatus;

    // The controller started last; null before.
    static Handle<kitchens> Instance() { return _instance; }

    void Start() override;

    // The oven door and the baking tray.
    void OvenBtnController();
    void GridItemClicked(int index);

    void fire_btn();
    void offs();
    void ons();
    void JucieBtnClicked(int ind);
    void StopParticles();

    static void reflect(TypeBuilder<kitchens>& t);

private:
    ParticleSystem* stream(int ind, const char* what);

    bool juice1 = false;  // a delayed stop is owed to nozzle 0
    bool juice2 = false;  // ... and to nozzle 1
    static Handle<kitchens> _instance;
};

}  // namespace pw
