/*
 * Keeps the school's areas reachable through one static handle and tracks which of them is on
 * screen. Awake publishes the handle, sets the starting visibility of two areas and starts a check
 * that renews itself by name and stores its finding in currentactive. Apart from that, a hook
 * installed during static initialisation reads the same list through the handle, and does nothing
 * while no registry exists.
 */
#include "places/school_castle/scene_load_order.h"

#include "platform/core/Registry.h"
#include "shell/LoadNewScene.h"

namespace pw {

Handle<scene_load_order> scene_load_order::instance;

namespace {
// In the school the playground and the football court never show together.
const bool g_roomsHook = [] {
    SchoolHook::rooms() = [] {
        scene_load_order* rooms = scene_load_order::instance.get();
        // Index 6 is the highest one read below, so a list of six or fewer is left alone.
        if (!rooms || rooms->scenes.size() <= 6) return;
        GameObject* playground = rooms->scenes[4].get();
        GameObject* court = rooms->scenes[6].get();
        if (playground && court && playground->activeInHierarchy()) court->SetActive(false);
    };
    return true;
}();
}  // namespace

void scene_load_order::Awake() {
    instance = this;
    if (GameObject* ab = GameObject::Find("AB")) ab->transform()->setLocalScale({0.8f, 0.8f, 0});
    else Debug::LogWarning("scene_load_order: no object named \"AB\" to rescale");
    if (scenes.size() < 9)
        Debug::LogWarning("scene_load_order on '" + name() + "' lists " + std::to_string(scenes.size()) +
                          " areas, not nine");
    if (scenes.size() > 0 && scenes[0]) scenes[0]->SetActive(true);
    if (scenes.size() > 4 && scenes[4]) scenes[4]->SetActive(false);
    StartCoroutine("check_activescene");
}

void scene_load_order::RefreshCurrentActive() {
    // The loop does not stop at the first hit: with areas 0 and 3 both active, 3 is kept. With
    // none active, the previous value stays.
    for (const auto& area : scenes)
        if (GameObject* go = area.get(); go && go->activeInHierarchy()) currentactive = go;
}

Routine scene_load_order::check_activescene() {
    RefreshCurrentActive();
    co_await WaitForSeconds(0.3f);
    StartCoroutine("check_activescene");
}

PW_REGISTER(scene_load_order) {
    t.field("scenes", &scene_load_order::scenes)
        .field("currentactive", &scene_load_order::currentactive)
        .state("instance", [](const scene_load_order&) { return WriteCtx{}.ref(scene_load_order::instance.get()); })
        .routine("check_activescene", &scene_load_order::check_activescene);
}

}  // namespace pw
