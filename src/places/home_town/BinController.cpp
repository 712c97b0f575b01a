/*
 * Takes an item tagged "BinItem" out of play when it touches the bin. The drag handler lets go of
 * it, its gravity is turned off and it becomes a child of the bin. It is then switched off, not
 * destroyed, after the optional particles and sound have started.
 */
#include "places/home_town/BinController.h"

#include "interaction/DragAndDropTarvo.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pw {

Handle<BinController> BinController::_instance;

// With several bins, the one started last is the one Instance returns.
void BinController::Start() { _instance = this; }

void BinController::OnTriggerEnter2D(Collider2D* other) {
    GameObject* item = other->gameObject();
    if (!item->CompareTag("BinItem")) return;
    if (DragAndDropTarvo* d = DragAndDropTarvo::Instance().get()) d->draggedObject = nullptr;
    if (auto* rb = item->GetComponent<Rigidbody2D>()) rb->setGravityScale(0);
    item->transform()->SetParent(transform(), true);
    // Particles and sound sit on prtcl's object, not on the item that is switched off below.
    if (ParticleSystem* p = prtcl.get()) {
        p->Play();
        if (auto* a = p->GetComponent<AudioSource>()) a->Play();
    }
    item->SetActive(false);
}

PW_REGISTER(BinController) {
    t.field("prtcl", &BinController::prtcl)
        .state("_instance", [](const BinController&) { return WriteCtx{}.ref(BinController::_instance.get()); });
}

}  // namespace pw
