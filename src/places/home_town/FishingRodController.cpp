/*
 * The animator's SetState records where the rod is, and the methods here move it on. A click turns
 * 0 into 1 or 2 into 3 and leaves 1 and 3 as they are, so tapping during a cast or a pull does not
 * disturb it. AddDelay waits and then runs FishSpriteEnabled, which dresses the fish on the line
 * and sets 2; ReturnToNormalState brings back 0. The fish handle is shared with Fish, which
 * empties it when the catch is taken.
 */
#include "places/home_town/FishingRodController.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/AchievementUpdater.h"

namespace pw {

void FishingRodController::Start() { _myAnim = GetComponent<Animator>(); }

Animator* FishingRodController::animator() {
    Animator* a = _myAnim.get();
    if (!a) Log::warning("FishingRodController on \"" + name() + "\" has no animator");
    return a;
}

void FishingRodController::FishingRodClicked() {
    Animator* a = animator();
    if (!a) return;
    // Done before the state is read, so a click also wakes an animator that was switched off.
    a->setEnabled(true);
    const int state = a->GetInteger("SetState");
    if (state == 0) {
        a->SetInteger("SetState", 1);
        // A fish left hanging from the last catch goes while the line is out.
        if (Image* f = fish.get()) {
            // Just the image and the collider go off; the object stays on the line and can be
            // dressed again as the next catch.
            f->setEnabled(false);
            if (auto* box = f->GetComponent<BoxCollider2D>()) box->setEnabled(false);
        }
    } else if (state == 2) {
        a->SetInteger("SetState", 3);
    }
}

void FishingRodController::AddDelay() { Invoke("FishSpriteEnabled", 3.0f); }

void FishingRodController::AddDelay2() { ReturnToNormalState(); }

void FishingRodController::ReturnToNormalState() {
    if (Animator* a = animator()) a->SetInteger("SetState", 0);
}

void FishingRodController::FishSpriteEnabled() {
    if (fishes.empty()) {
        Log::warning("FishingRodController on \"" + name() + "\": fishes is empty, no fish to hang on the hook");
        return;
    }
    // The upper bound is left out, so with 4 sprites the pick is 0 to 3, a valid index.
    tempfish = Random::Range(0, static_cast<int>(fishes.size()));
    // The catch is the first child of the rod's first child. A line without children leaves fish
    // as it was.
    Transform* line = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    if (!line) Log::warning("FishingRodController on \"" + name() + "\" has no line (first child)");
    else if (line->childCount() > 0) fish = line->GetChild(0)->gameObject()->GetComponent<Image>();
    if (Image* f = fish.get()) {
        f->sprite = fishes[tempfish];
        f->SetNativeSize();
        f->setEnabled(true);
        // Read after SetNativeSize, so the collider gets the size of the new sprite and not that
        // of the previous catch.
        const Vec2 size = f->rectTransform() ? Vec2{f->rectTransform()->rect().width, f->rectTransform()->rect().height}
                                             : Vec2{};
        Debug::Log(AchievementUpdater::formatNumber(size.x) + " : " + AchievementUpdater::formatNumber(size.y));
        if (auto* box = f->GetComponent<BoxCollider2D>()) {
            box->setSize(size);
            box->setEnabled(true);
        }
    }
    // Reached even when no image was found, so a second click can still pull the line in.
    if (Animator* a = animator()) a->SetInteger("SetState", 2);
}

void FishingRodController::reflect(TypeBuilder<FishingRodController>& t) {
    t.field("fish", &FishingRodController::fish)
        .field("fishes", &FishingRodController::fishes)
        .field("tempfish", &FishingRodController::tempfish)
        .state("_myAnim", &FishingRodController::_myAnim)
        .method("FishingRodClicked", &FishingRodController::FishingRodClicked)
        .method("AddDelay", &FishingRodController::AddDelay)
        .method("AddDelay2", &FishingRodController::AddDelay2)
        .method("FishSpriteEnabled", &FishingRodController::FishSpriteEnabled)
        .method("ReturnToNormalState", &FishingRodController::ReturnToNormalState);
}

PW_REGISTER(FishingRodController) { FishingRodController::reflect(t); }

}  // namespace pw
