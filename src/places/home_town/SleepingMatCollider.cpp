/*
 * Lays a rolled mat on the spot whose name goes with its colour and brings it back on a tap.
 * OnTriggerEnter2D hides the mat, plays the spot's animation and keeps the mat in one of three
 * slots. SleepingMatClicked reads the same slot, so it does nothing until a mat has been laid.
 */
#include "places/home_town/SleepingMatCollider.h"

#include <string>

#include "platform/anim/Animation.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Image.h"

namespace pw {

void SleepingMatCollider::OnTriggerEnter2D(Collider2D* other) {
    Debug::Log("working");
    GameObject* mat = other->gameObject();
    if (!mat->CompareTag("MatRoller")) return;
    const std::string& spot = name();
    Handle<GameObject>* slot = nullptr;
    if (spot == "Vosti1" && mat->name == "Green") slot = &greemMat;
    else if (spot == "Vosti2" && mat->name == "Red") slot = &RedMat;
    else if (spot == "Vosti3" && mat->name == "Purple") slot = &PurpleMat;
    // A wrong pair, such as the "Red" mat on "Vosti1", leaves the slot null, and neither mat nor
    // spot changes.
    if (!slot) return;

    if (auto* image = GetComponent<Image>()) image->color = Color{1, 1, 1, 1};
    mat->SetActive(false);
    if (auto* clip = GetComponent<Animation>()) clip->Play();
    *slot = mat;
    // Where it lies once rolled up again.
    mat->transform()->setPosition(transform()->position());
}

// The number has to agree with the spot's name: 2 sent to "Vosti1" finds no mat.
void SleepingMatCollider::SleepingMatClicked(int _num) {
    const std::string& spot = name();
    GameObject* mat = nullptr;
    if (_num == 1 && spot == "Vosti1") mat = greemMat.get();
    else if (_num == 2 && spot == "Vosti2") mat = RedMat.get();
    else if (_num == 3 && spot == "Vosti3") mat = PurpleMat.get();
    if (!mat) return;
    mat->SetActive(true);
    gameObject()->SetActive(false);
}

PW_REGISTER(SleepingMatCollider) { SleepingMatCollider::reflect(t); }

void SleepingMatCollider::reflect(TypeBuilder<SleepingMatCollider>& t) {
    using C = SleepingMatCollider;
    t.state("greemMat", &C::greemMat)
        .state("RedMat", &C::RedMat)
        .state("PurpleMat", &C::PurpleMat)
        .method("SleepingMatClicked", &C::SleepingMatClicked);
}

}  // namespace pw
