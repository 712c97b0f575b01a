/*
 * Loads the active scene again by its build index, staying put with a warning when that index is
 * negative; reset_item only disables the button and moves the object to its parent's origin.
 */
#include "shell/reloadscene.h"

#include "platform/core/Registry.h"
#include "platform/ui/Button.h"

namespace pw {

void reloadscene::reset_item() {
    if (Button* b = GetComponent<Button>()) b->setEnabled(false);
    transform()->setLocalPosition({0, 0, 0});
}

void reloadscene::reload() {
    const int index = SceneManager::GetActiveScene().buildIndex;
    if (index < 0) {
        Log::warning("reloadscene: the running scene is not in the build list");
        return;
    }
    SceneManager::LoadScene(index);
}

PW_REGISTER(reloadscene) {
    t.method("reset_item", &reloadscene::reset_item).method("reload", &reloadscene::reload);
}

}  // namespace pw
