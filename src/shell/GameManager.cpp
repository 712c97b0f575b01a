/*
 * Builds the holder on the first call to Instance and returns the same pointer until the run
 * static is reset.
 */
#include "shell/GameManager.h"

namespace pw {

RunStatic<std::unique_ptr<GameManager>> GameManager::instance;

GameManager* GameManager::Instance() {
    if (!instance.get()) instance = std::make_unique<GameManager>();
    // The pointer is only lent: the unique_ptr in the run static still owns the object.
    return instance->get();
}

}  // namespace pw
