#include "interaction/DropRules.h"

#include "interaction/DragAndDropTarvo.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics2D.h"

namespace pw {

void DropRules::PickUpFirst(DragAndDropTarvo&, GameObject*) {
    // Rules by tag and name (fire, pumps, seeds, cloths, cat, oven items, kettle, wand) go here.
}

void DropRules::PickUpSecond(DragAndDropTarvo&, GameObject*) {
    // Rules by tag and name (hammer, towel, perfume, pots, dryer, indicators, sprays) go here.
}

void DropRules::Drag(DragAndDropTarvo&, GameObject*) {
    // The tooth brush and the hair dryer keep their own sound going here.
}

void DropRules::Drop(DragAndDropTarvo& drag, GameObject* obj) {
    // Rules for the cat, fire, pump and oven items go before the collider turns solid.
    if (drag.draggedObject.get() != obj) return;
    if (auto* box = obj->GetComponent<BoxCollider2D>()) box->setIsTrigger(false);

    // Rules for the dryer, cloths, ball, pots, seeds, tools and indicators go here.
    if (drag.draggedObject.get() != obj) return;
    if (auto* audio = obj->GetComponent<AudioSource>(); audio && audio->isPlaying()) audio->Stop();

    // The towel goes back to its rack here, and plates and eggs fall fast.
}

}  // namespace pw
