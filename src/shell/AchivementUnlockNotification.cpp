/*
 * Activation is the trigger: enabling the object starts the timed coroutine, which at its end
 * releases the service's `playing` lock, asks for the next entry and switches the object off.
 */
#include "shell/AchivementUnlockNotification.h"

#include "platform/core/Registry.h"
#include "shell/AchievementUpdater.h"

namespace pw {

void AchivementUnlockNotification::OnEnable() { StartCoroutine(DeActiveObject(), "DeActiveObject"); }

Routine AchivementUnlockNotification::DeActiveObject() {
    co_await WaitForSeconds(2.0f);
    // Without a service the notice still has to go away.
    if (AchievementUpdater* s = AchievementUpdater::Instance.get()) {
        // Cleared first, because StartShowNotification does nothing while it is set.
        s->playing = false;
        // The next notice waits at least 0.1 s, so this object is already inactive by then and its
        // next activation runs OnEnable again.
        s->StartShowNotification();
    }
    gameObject()->SetActive(false);
}

PW_REGISTER(AchivementUnlockNotification) {
    t.field("descriptionText", &AchivementUnlockNotification::descriptionText)
        .field("alreadyPoints", &AchivementUnlockNotification::alreadyPoints)
        .field("addingPoints", &AchivementUnlockNotification::addingPoints)
        .routine("DeActiveObject", &AchivementUnlockNotification::DeActiveObject);
}

}  // namespace pw
