#include "places/school_castle/main_corridor.h"

#include "platform/core/Registry.h"
#include "platform/render/SpriteField.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

Handle<main_corridor> main_corridor::instance;

void main_corridor::Start() {
    instance = this;
    if (brokenplates.size() < 3)
        Debug::LogWarning("main_corridor on '" + name() + "': brokenplates needs three sprites, has " +
                          std::to_string(brokenplates.size()));
}

void main_corridor::OnEnable() {
    // The scooter's and the plant's locks are read but the bar stays at its start whatever they hold.
    (void)PlayerPrefs::GetInt("scootysave");
    (void)PlayerPrefs::GetInt("plantsave");
    if (GameObject* bar = content.get()) bar->transform()->setLocalPosition({0, 0, 0});
    else Debug::LogWarning("main_corridor on '" + name() + "' has no item bar content");
}

PW_REGISTER(main_corridor) {
    t.field("brokenplates", &main_corridor::brokenplates)
        .field("content", &main_corridor::content)
        .state("instance", [](const main_corridor&) { return WriteCtx{}.ref(main_corridor::instance.get()); });
}

}  // namespace pw
