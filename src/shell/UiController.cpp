/*
 * Loads the scene named in SceneName, and places five hearts, each at a random one of two
 * neighbouring positions. Missing settings are logged and skipped.
 */
#include "shell/UiController.h"

#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace pw {

void UiController::HomeBtnClicked() {
    if (SceneName.empty()) {
        Log::warning("UiController on '" + name() + "': no scene to go home to");
        return;
    }
    SceneManager::LoadScene(SceneName);
}

void UiController::GenerateHearth() {
    GameObject* heart = heartPrefab.get();
    if (!heart) {
        Log::warning("UiController on '" + name() + "': no heart template");
        return;
    }
    for (int pair = 0; pair < 5; ++pair) {
        // Pair 0 picks slot 0 or 1, pair 4 picks 8 or 9, so HearthPositions needs ten entries to
        // cover every draw.
        const int slot = pair * 2 + Random::Range(0, 2);
        Transform* at = slot < static_cast<int>(HearthPositions.size()) ? HearthPositions[slot].get() : nullptr;
        if (!at) {
            Log::warning("UiController on '" + name() + "': heart slot " + std::to_string(slot) + " is not set");
            // Only this pair goes without a heart; the others are still placed.
            continue;
        }
        // The copy is made under the slot's transform, so a local position of zero puts it exactly
        // on the slot.
        if (GameObject* copy = Instantiate(heart, at)) copy->transform()->setLocalPosition({0, 0, 0});
    }
}

PW_REGISTER(UiController) {
    t.field("SceneName", &UiController::SceneName)
        .field("HeartNumber", &UiController::HeartNumber)
        .field("HearthPositions", &UiController::HearthPositions)
        .field("heartPrefab", &UiController::heartPrefab)
        .method("HomeBtnClicked", &UiController::HomeBtnClicked)
        .method("GenerateHearth", &UiController::GenerateHearth);
}

}  // namespace pw
