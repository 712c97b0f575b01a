/*
 * Grows a sown pot when the watering can's trigger meets it, and empties a grown pot again through
 * regenerate. A pot alternates between two states: collider on and button off while it waits for
 * water, collider off and button on once it has been watered. Whether it was sown is read from the
 * current seed_action instance, whose marks regenerate clears. The tree shakes and the car's
 * points are separate from that cycle.
 */
#include "places/home_town/shower_action.h"

#include "places/home_town/seed_action.h"
#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/AchievementUpdater.h"
#include "shell/effects/SpriteAnimation.h"

namespace pw {

void shower_action::OnTriggerEnter2D(Collider2D* other) {
    GameObject* pot = other->gameObject();
    if (!pot->CompareTag("plants")) return;
    const int k = seed_action::PotNumber(pot->name);
    // Has to come before mark, which throws for pot 0.
    if (!k) return;
    // With no seed item in the scene nothing has been sown.
    seed_action* seeds = seed_action::Instance().get();
    if (!seeds || !seeds->mark(k)) return;

    // With its collider off, the watered pot sets off no further trigger contacts, so its growth
    // is not started again until regenerate switches the collider back on.
    if (auto* box = pot->GetComponent<BoxCollider2D>()) box->setEnabled(false);
    if (auto* grow = pot->GetComponent<SpriteAnimation>()) {
        grow->isPlaying = true;
        grow->Start();
        grow->oneTimePlay = true;
    } else {
        Log::warning("shower_action: pot '" + pot->name + "' has no SpriteAnimation to grow");
    }
    if (auto* b = pot->GetComponent<Button>()) b->setEnabled(true);
}

// Undoes what watering did to the pot: empty picture, collider on, button off. Each component is
// optional, and a pot lacking one still gets the rest.
void shower_action::regenerate(GameObject* target) {
    if (!target) {
        Log::warning("shower_action on '" + name() + "': regenerate with no pot; nothing emptied");
        return;
    }
    if (auto* img = target->GetComponent<Image>()) img->sprite = startingsprite;
    if (auto* box = target->GetComponent<BoxCollider2D>()) box->setEnabled(true);
    if (auto* b = target->GetComponent<Button>()) b->setEnabled(false);
    // Every pot sown and not yet watered has to be sown again.
    if (seed_action* seeds = seed_action::Instance().get()) seeds->ClearMarks();
}

void shower_action::carach() {
    if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add("Car", 50);
}

// The text in which only names the tree in the warning; both trees get the same half-second shake.
void shower_action::shake(const Handle<GameObject>& tree, const char* which) {
    GameObject* t = tree.get();
    if (!t) {
        Log::warning("shower_action on '" + name() + "': no " + which + " to shake");
        return;
    }
    Tween::ShakeRotation(t->transform(), 0.5f, 2.0f).SetEase(Ease::InOutBounce);
}

void shower_action::tree11() { shake(tree1, "tree1"); }
void shower_action::tree22() { shake(tree2, "tree2"); }

PW_REGISTER(shower_action) {
    t.field("startingsprite", &shower_action::startingsprite)
        .field("tree1", &shower_action::tree1)
        .field("tree2", &shower_action::tree2)
        .method("regenerate", &shower_action::regenerate)
        .method("carach", &shower_action::carach)
        .method("tree11", &shower_action::tree11)
        .method("tree22", &shower_action::tree22);
}

}  // namespace pw
