#pragma once
// A mannequin slot: takes one dropped mannequin garment or "Weight" object and holds it.
#include <string>

#include "platform/Engine.h"

namespace pw {

class DragAndDropTarvo;

class DummyClothsColiderController : public Component {
public:
    bool hasDress = true;
    Handle<DragAndDropTarvo> drag;

    void Start() override;
    void Update() override;
    void OnTriggerStay2D(Collider2D* other) override;

    // The object the slot holds now (null when free or when the scene gave it no object).
    GameObject* held() const { return held_.get(); }
    bool holding() const { return holding_; }

private:
    DragAndDropTarvo* dragController() const;
    void FreeIfEmptied();
    bool JustDropped(GameObject* o) const;
    void TakeDress(GameObject* o);
    void TakeWeight(GameObject* o);
    void warnOnce(const std::string& text);

    Handle<GameObject> held_;
    bool holding_ = false;  // held_ was set, so its loss frees the slot
    bool warned_ = false;
};

}  // namespace pw
