/*
 * Turns on the 2D box colliders of the character and of its first child, each independently, so a
 * missing collider or child gives a warning and does not stop the other from being enabled.
 */
#include "shell/unlock_character_video.h"

#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider2D.h"

namespace pw {

void unlock_character_video::unlock_char() {
    GameObject* ch = character.get();
    if (!ch) {
        Log::warning("unlock_character_video on '" + name() + "': no character to unlock");
        return;
    }
    auto enableBox = [this](GameObject* go) {
        if (auto* box = go->GetComponent<BoxCollider2D>()) box->setEnabled(true);
        else Log::warning("unlock_character_video on '" + name() + "': '" + go->name + "' has no box collider");
    };
    enableBox(ch);
    // The count is tested before child 0 is fetched; further children are left as they are.
    if (ch->transform()->childCount() > 0) enableBox(ch->transform()->GetChild(0)->gameObject());
    else Log::warning("unlock_character_video on '" + name() + "': '" + ch->name + "' has no child 0");
}

PW_REGISTER(unlock_character_video) {
    t.field("character", &unlock_character_video::character)
        .method("unlock_char", &unlock_character_video::unlock_char);
}

}  // namespace pw
