/*
 * Swaps a landed mat's image for its opened sprite, which is read by field name from the live
 * playground component through measureforce::PlaceSprite.
 */
#include "interaction/kapra_col.h"

#include "interaction/measureforce.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Image.h"

namespace pw {

void kapra_col::OnCollisionEnter2D(const Collision2D& c) {
    GameObject* o = c.gameObject;
    if (!o) return;
    // The object's name picks the field: "pink" gives pinkopen. Other names give null and are
    // ignored.
    const char* field = o->name == "pink"     ? "pinkopen"
                        : o->name == "yellow" ? "yellowopen"
                        : o->name == "white"  ? "whiteopen"
                                              : nullptr;
    if (!field) return;
    Image* image = o->GetComponent<Image>();
    const Sprite* open = measureforce::PlaceSprite("playground", "instance", field);
    if (!image || !open) {
        Debug::LogWarning(std::string("kapra_col: '") + o->name + "' stays rolled: " +
                          (image ? std::string("the playground has not been shown or lacks ") + field
                                 : std::string("it has no image")));
        return;
    }
    image->sprite = open;
    // Must follow the sprite change, since the native size comes from the sprite now set.
    image->SetNativeSize();
}

PW_REGISTER(kapra_col) {}

}  // namespace pw
