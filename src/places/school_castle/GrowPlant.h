#pragma once
// A flower pot of the castle garden: a planted seed grows into a flower when the water toy
// reaches it.
#include "platform/Engine.h"

namespace pw {

class Image;

class GrowPlant : public Component {
public:
    bool isSeeding = false;
    bool isGrow = false;
    Handle<Image> seedBag;
    Handle<Image> flowers;
    Handle<GameObject> tempBag;

    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace pw
