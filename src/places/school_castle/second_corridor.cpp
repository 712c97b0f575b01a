#include "places/school_castle/second_corridor.h"

#include "platform/core/Registry.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

void second_corridor::OnEnable() {
    // The bar starts past the items already unlocked.
    float x = (PlayerPrefs::GetInt("plant2_save") == 1) ? -469.0f : 0.0f;
    if (GameObject* bar = content.get()) bar->transform()->setLocalPosition({x, 0, 0});
    else Debug::LogWarning("second_corridor on '" + name() + "' has no item bar content");
}

PW_REGISTER(second_corridor) { t.field("content", &second_corridor::content); }

}  // namespace pw
