/*
 * Ties an object's image to the preferences: OnDisable writes the name of the sprite shown,
 * OnEnable starts Test, and Test calls GetSpriteNow to look the stored name up in SpriteSaver and
 * show that sprite. The flag pending_ is true from enabling until the restore, so OnDisable can
 * tell a default picture from a restored or chosen one.
 */
#include "shell/SaveState.h"

#include <algorithm>
#include <array>

#include "platform/core/Registry.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "shell/GarmentWearer.h"
#include "shell/SpriteSaver.h"

namespace pw {

// Objects with the same name in one scene share one entry; "body1" in a scene "Room" is stored
// under "Room,body1".
std::string SaveState::keyFor(const GameObject* go) { return SceneManager::GetActiveScene().name + "," + go->name; }

void SaveState::OnEnable() {
    pending_ = true;
    StartCoroutine(Test(), "Test");
}

void SaveState::OnDisable() {
    const bool wasPending = pending_;
    pending_ = false;
    const std::string key = keyFor(gameObject());
    // Switched off before its restore: what it shows is the default, not the child's choice.
    if (wasPending && !PlayerPrefs::GetString(key).empty()) return;
    Image* img = GetComponent<Image>();
    // With no image or no sprite, the entry saved earlier stays as it was.
    if (img && img->sprite) PlayerPrefs::SetString(key, img->sprite->name);
}

Routine SaveState::Test() {
    // Real time, so the restore still comes while the game's time scale is zero.
    co_await WaitForSecondsRealtime(0.1f);
    pending_ = false;
    GetSpriteNow();
}

void SaveState::GetSpriteNow() {
    // Cleared here too because this can be called directly, before Test gets that far; a later
    // switch-off then saves again.
    pending_ = false;
    const std::string stored = PlayerPrefs::GetString(keyFor(gameObject()));
    SpriteSaver* list = SpriteSaver::Saver.get();
    if (stored.empty() || !list) return;
    const Sprite* s = list->GetSprite(stored);
    if (!s) return;
    Image* img = GetComponent<Image>();
    if (!img) {
        Log::warning("SaveState on '" + name() + "': no image to put the sprite on");
        return;
    }
    // Set before the body checks, so the returns below keep the restored sprite.
    img->sprite = s;

    static const std::array<const char*, 12> bodies = {"body1", "body3",  "body4",  "body5",  "body6",  "body7",
                                                       "body8", "body9",  "body10", "body11", "body12", "body13"};
    const bool isBody = std::find(bodies.begin(), bodies.end(), gameObject()->name) != bodies.end();
    if (!isBody) return;
    // Only a body wearing one of the list's first four sprites goes on to change its child image.
    if (!(list->isSlot(s, 0) || list->isSlot(s, 1) || list->isSlot(s, 2) || list->isSlot(s, 3))) return;
    Transform* parent = transform()->parent();
    Transform* grand = parent ? parent->parent() : nullptr;
    GarmentWearer* who = grand ? grand->gameObject()->GetComponent<GarmentWearer>() : nullptr;
    Image* child = transform()->childCount() > 0 ? transform()->GetChild(0)->gameObject()->GetComponent<Image>() : nullptr;
    if (!who || !child) {
        Log::warning("SaveState on '" + name() + "': no character two levels up or no image on its first child");
        return;
    }
    child->sprite = who->SittingFrockSprite();
}

PW_REGISTER(SaveState) {
    t.field("chk", &SaveState::chk).method("GetSpriteNow", &SaveState::GetSpriteNow).routine("Test", &SaveState::Test);
    t.state("pending_", [](const SaveState& s) { return s.restorePending(); });
}

}  // namespace pw
