/*
 * Starts two independent routines, one stepping the bar and one loading the menu after a fixed
 * wait, so the bar shows elapsed time and not real load progress.
 */
#include "shell/Loading_scene_script.h"

#include "platform/core/Registry.h"
#include "platform/ui/Image.h"

namespace pw {

void Loading_scene_script::Start() {
    valueofFillbar = 0.0f;
    StartCoroutine(FillBar(), "FillBar");
    StartCoroutine(LoadMenu(), "LoadMenu");
}

Routine Loading_scene_script::FillBar() {
    Debug::Log("in the function");
    while (valueofFillbar < 1.0f) {
        Debug::Log("in the function");
        // The steps are 0.3, 0.6, 0.9 and 1.2: the last one passes 1 and ends the loop after about
        // 1.2 s, before the menu loads.
        valueofFillbar += 0.3f;
        if (Image* bar = filbar.get()) bar->setFillAmount(valueofFillbar);
        co_await WaitForSeconds(0.3f);
    }
}

Routine Loading_scene_script::LoadMenu() {
    co_await WaitForSeconds(3.0f);
    SceneManager::LoadScene("Main Menu_school");
}

PW_REGISTER(Loading_scene_script) { Loading_scene_script::reflect(t); }

void Loading_scene_script::reflect(TypeBuilder<Loading_scene_script>& t) {
    using L = Loading_scene_script;
    t.field("filbar", &L::filbar).state("valueofFillbar", &L::valueofFillbar).state("dialog", &L::dialog);
}

}  // namespace pw
