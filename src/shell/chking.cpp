/*
 * Rewrites the button's active state every frame from the active scene's build index, and on
 * request sets the object named AB to 0.7 in x and y.
 */
#include "shell/chking.h"

#include "platform/core/Registry.h"

namespace pw {

void chking::Update() {
    if (GameObject* b = achevmentbtn.get()) b->SetActive(SceneManager::GetActiveScene().buildIndex > 0);
}

void chking::ab_btn() {
    if (GameObject* ab = GameObject::Find("AB")) ab->transform()->setLocalScale({0.7f, 0.7f, 0});
}

PW_REGISTER(chking) { t.field("achevmentbtn", &chking::achevmentbtn).method("ab_btn", &chking::ab_btn); }

}  // namespace pw
