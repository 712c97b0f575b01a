#include "shell/GameManager.h"

#include "platform/core/Engine.h"

namespace pw {

std::unique_ptr<GameManager> GameManager::instance;

GameManager* GameManager::Instance() {
    if (!instance) instance = std::make_unique<GameManager>();
    return instance.get();
}

namespace {
// An engine reset starts a new run: the next reader gets fresh flags.
const bool hooked = [] {
    Engine::get().addHook(Hook::Reset, [] { GameManager::instance.reset(); });
    return true;
}();
}  // namespace

}  // namespace pw
