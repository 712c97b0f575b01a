#include "places/school_castle/playground.h"

#include "platform/render/SpriteField.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

Handle<playground> playground::instance;

void playground::OnEnable() {
    instance = this;
    // The bar starts past the ball once it is unlocked.
    float x = PlayerPrefs::GetInt("ball_save") == 1 ? -707.0f : 0.0f;
    if (GameObject* bar = content.get()) bar->transform()->setLocalPosition({x, 0, 0});
    else Debug::LogWarning("playground on '" + name() + "' has no item bar content");
}

PW_REGISTER(playground) {
    t.field("content", &playground::content)
        .field("pinkopen", &playground::pinkopen)
        .field("yellowopen", &playground::yellowopen)
        .field("whiteopen", &playground::whiteopen)
        .field("yellowroll", &playground::yellowroll)
        .field("pinkroll", &playground::pinkroll)
        .field("whiteroll", &playground::whiteroll)
        .state("instance", [](const playground&) { return WriteCtx{}.ref(playground::instance.get()); });
}

}  // namespace pw
