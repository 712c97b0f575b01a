/*
 * Puts a copy of the requested item in the tray and shows the animation object for 2 seconds, with
 * off called by name to hide it again.
 */
#include "interaction/vending_col.h"

#include "platform/core/Registry.h"
#include "platform/services/Handheld.h"

namespace pw {

void vending_col::vend(GameObject* item) {
    if (!item) {
        Debug::LogWarning("vending_col on '" + name() + "': a button vends nothing");
        return;
    }
    Transform* tray = pos.checked();
    // The copy is a child of the tray, so a local position of zero puts it at the tray's origin
    // wherever the item itself stands.
    if (GameObject* copy = Instantiate(item, tray)) copy->transform()->setLocalPosition({0, 0, 0});
    anims.checked()->SetActive(true);
    Invoke("off", 2.0f);
}

void vending_col::off() { anims.checked()->SetActive(false); }

void vending_col::vibrates() { Handheld::Vibrate(); }

PW_REGISTER(vending_col) {
    t.field("pos", &vending_col::pos)
        .field("anims", &vending_col::anims)
        .method("vend", &vending_col::vend)
        .method("off", &vending_col::off)
        .method("vibrates", &vending_col::vibrates);
}

}  // namespace pw
