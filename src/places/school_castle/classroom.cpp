#include "places/school_castle/classroom.h"

#include "platform/core/Registry.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

void classroom::OnEnable() {
    // The bar starts past the items already unlocked.
    float x = (PlayerPrefs::GetInt("pc_save") == 1 || PlayerPrefs::GetInt("balls_save") == 1) ? 500.0f : 0.0f;
    if (GameObject* bar = content.get()) bar->transform()->setLocalPosition({x, 0, 0});
    else Debug::LogWarning("classroom on '" + name() + "' has no item bar content");
}

PW_REGISTER(classroom) { t.field("content", &classroom::content); }

}  // namespace pw
