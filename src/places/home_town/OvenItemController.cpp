/*
 * An item tagged "OvenItem" that enters while the open-door image is on is taken from the drag
 * controller, frozen under the oven and handed to Baked, which waits and calls finish. If the oven
 * is disabled meanwhile, OnDisable marks the bake as cut short and OnEnable runs finishLater for
 * the time left, which ends in the same finish. The baking flag ties these together: Baked sets
 * it, and the first finish clears it, releases the item and turns the door buttons back on.
 */
#include "places/home_town/OvenItemController.h"

#include "interaction/DragAndDropTarvo.h"
#include "places/home_town/kitchens.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/AchievementUpdater.h"

namespace pw {

namespace {

AudioSource* sound(const char* objectName) {
    GameObject* o = GameObject::Find(objectName);
    AudioSource* s = o ? o->GetComponent<AudioSource>() : nullptr;
    if (!s) Debug::LogWarning(std::string("OvenItemController: no audio source \"") + objectName + "\" to play");
    return s;
}

void doorButtons(bool on) {
    for (const char* n : {"oven_door_close", "oven_door_open"}) {
        GameObject* o = GameObject::Find(n);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        if (b) b->setEnabled(on);
        else Debug::LogWarning(std::string("OvenItemController: no door button \"") + n + "\"");
    }
}

}  // namespace

void OvenItemController::OnTriggerEnter2D(Collider2D* other) {
    GameObject* item = other->gameObject();
    if (!item->CompareTag("OvenItem")) return;
    kitchens* k = kitchens::Instance().get();
    Image* open = k ? k->OvenDooropen.get() : nullptr;
    if (!open || !open->enabled()) return;

    if (DragAndDropTarvo* d = DragAndDropTarvo::Instance().get()) d->draggedObject = nullptr;
    if (AudioSource* s = sound("oven_s")) s->Play();

    // Out of the physics simulation, the item can neither fall nor set off this trigger again
    // while it bakes; finish turns both parts back on.
    if (auto* body = item->GetComponent<Rigidbody2D>()) body->setSimulated(false);
    if (auto* box = item->GetComponent<BoxCollider2D>()) box->setEnabled(false);
    item->transform()->SetParent(transform(), false);
    item->transform()->setLocalPosition({12, 32, 0});

    if (Image* hint = k->OvenIndicator.get()) hint->gameObject()->SetActive(false);
    if (Image* light = k->OvenLight.get()) light->setEnabled(true);
    k->OvenBtnController();

    StartCoroutine("Baked", Value{Handle<Object>(item)});
    doorButtons(false);
}

Routine OvenItemController::Baked(Handle<GameObject> item) {
    bakingItem = item;
    // An end time instead of a countdown lets OnEnable work out what is left: a bake started at 10
    // s ends at 15 s, so an oven shown again at 13 s waits 2 s and one shown at 20 s waits 0.
    bakeEndsAt = Engine::get().time() + double(kBakeTime);
    baking = true;
    cutShort = false;
    co_await WaitForSeconds(kBakeTime);
    finish();
}

// Hiding the kitchen stops the bake's routine; without this the door buttons would stay off and
// the item stuck inside until the scene is loaded again.
void OvenItemController::OnDisable() {
    // baking stays true through finishLater as well, so an oven hidden a second time is marked and
    // resumed again with the same end time.
    if (baking) cutShort = true;
}

void OvenItemController::OnEnable() {
    if (!baking || !cutShort) return;
    cutShort = false;
    // Finished from a routine, not here: the door buttons and sounds may not be active yet while
    // the kitchen around the oven is still being shown.
    const double left = bakeEndsAt - Engine::get().time();
    StartCoroutine(finishLater(left > 0 ? static_cast<float>(left) : 0.0f), "Baked");
}

Routine OvenItemController::finishLater(float seconds) {
    co_await WaitForSeconds(seconds);
    finish();
}

void OvenItemController::finish() {
    // Switching only this component off and on keeps the first routine running beside the resumed
    // one: the item comes out once.
    if (!baking) return;
    baking = false;
    if (AudioSource* s = sound("oven_s")) s->Stop();
    if (AudioSource* s = sound("ovendone_s")) s->Play();
    kitchens* k = kitchens::Instance().get();
    if (k) {
        if (Image* light = k->OvenLight.get()) light->setEnabled(false);
    }

    GameObject* item = bakingItem.get();
    // The local pointer is null if the item was destroyed during the bake; the item steps are then
    // skipped, but the door and its buttons are still handled.
    bakingItem = nullptr;
    if (item) {
        if (auto* image = item->GetComponent<Image>()) image->sprite = bakeItem;
    }
    auto* ownBox = GetComponent<BoxCollider2D>();
    if (ownBox) ownBox->setIsTrigger(false);
    if (k) k->OvenBtnController();
    else Debug::LogWarning("OvenItemController: no house kitchen to open the oven door");

    if (item) {
        if (auto* body = item->GetComponent<Rigidbody2D>()) {
            body->setGravityScale(1.0f);
            body->setSimulated(true);
        }
        if (auto* box = item->GetComponent<BoxCollider2D>()) {
            box->setEnabled(true);
            box->setIsTrigger(false);
        }
        DragAndDropTarvo* d = DragAndDropTarvo::Instance().get();
        GameObject* parent = d ? d->ItemParent.get() : nullptr;
        if (parent) item->transform()->SetParent(parent->transform(), false);
        else Debug::LogWarning("OvenItemController: no item parent; the baked item stays under the oven");
        // No longer tagged "OvenItem", the food fails the test in OnTriggerEnter2D and cannot be
        // baked twice.
        item->tag = "CanEat";
        item->transform()->setLocalPosition({437, 22, 0});
    }

    if (ownBox) ownBox->setEnabled(true);
    if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add("Chicken", 50.0f);
    // Pairs with the switch-off in OnTriggerEnter2D: in between, the two door buttons stay off so
    // that a tap cannot work the door during the bake.
    doorButtons(true);
}

PW_REGISTER(OvenItemController) { OvenItemController::reflect(t); }

void OvenItemController::reflect(TypeBuilder<OvenItemController>& t) {
    using C = OvenItemController;
    t.field("bakeItem", &C::bakeItem)
        .state("bakingItem", &C::bakingItem)
        .state("bakeEndsAt", [](const C& c) { return json(c.bakeEndsAt); })
        .state("baking", &C::baking)
        .routine("Baked", &C::Baked);
}

}  // namespace pw
