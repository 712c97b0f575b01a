#include "places/school_castle/science_lab.h"

#include "platform/core/Registry.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

void science_lab::OnEnable() {
    // The bar starts past the items already unlocked.
    float x = (PlayerPrefs::GetInt("volcano_save") == 1 || PlayerPrefs::GetInt("skeleton_save") == 1) ? -654.0f : 0.0f;
    if (GameObject* bar = content.get()) bar->transform()->setLocalPosition({x, 0, 0});
    else Debug::LogWarning("science_lab on '" + name() + "' has no item bar content");
}

PW_REGISTER(science_lab) { t.field("content", &science_lab::content); }

}  // namespace pw
