/*
 * Opens and closes a bar of four buttons with staggered move and scale tweens, and keeps the main
 * button off while they travel. onclick uses click as its state: the first press opens the bar and
 * schedules on and main_btn_on by name, the second starts the closing tweens and sets click back
 * to 0. From then on Update watches the scale of obj4 and gives the main button back once it
 * reaches zero.
 */
#include "characters/slider_script.h"

#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "shell/SoundManager.h"

namespace pw {

Handle<slider_script> slider_script::instance;

void slider_script::Start() {
    instance = this;
    click = 0;
    for (auto& b : array) setButton(b.get(), false, "a category button");
}

void slider_script::Update() {
    GameObject* last = obj4.get();
    // While click is 1 the bar is opening or open and Update must stay out: obj4 can still have
    // scale 0 before its delayed tween begins, which would bring the main button back too early.
    if (click != 0 || !last) return;
    // Only once the last button has shrunk all the way is the bar really shut.
    if (last->transform()->localScale().x != 0.0f) return;
    for (auto& b : array) setButton(b.get(), false, "a category button");
    setButton(main_btn.get(), true, "the main button");
}

void slider_script::onclick() {
    click = click + 1;
    setButton(main_btn.get(), false, "the main button");
    if (SoundManager* sm = SoundManager::Instance.get()) sm->playClick();
    else warnOnce("no SoundManager; the bar moves without its click");

    const Handle<GameObject>* buttons[] = {&obj1, &obj2, &obj3, &obj4};
    if (click == 1) {
        const float open[] = {pos1, pos2, pos3, pos4};
        for (int i = 0; i < 4; ++i) {
            GameObject* b = buttons[i]->get();
            if (!b) {
                warnOnce("category button " + std::to_string(i + 1) + " is not set");
                continue;
            }
            // Each button starts 0.2 s after the one before: the fourth waits 0.6 s and arrives at
            // 0.8 s, before on runs at 1.0 s.
            const float delay = 0.2f * float(i);
            Tween::LocalMoveX(b->transform(), open[i], 0.2f).SetEase(Ease::OutBack).SetDelay(delay);
            Tween::ScaleXY(b->transform(), {0.7f, 0.7f}, 0.2f).SetEase(Ease::OutBack).SetDelay(delay);
        }
        Invoke("on", 1.0f);
        // Coming after on keeps the main button from starting a close while on is still pending,
        // which would enable category buttons on a closing bar.
        Invoke("main_btn_on", 1.3f);
    } else if (click == 2) {
        click = 0;
        for (auto* p : {&panel1, &panel2, &panel3, &panel4})
            if (GameObject* panel = p->get()) panel->SetActive(false);
        for (int i = 0; i < 4; ++i) {
            GameObject* b = buttons[i]->get();
            if (!b) continue;
            const float delay = 0.2f * float(i);
            Tween::LocalMoveX(b->transform(), pos, 0.2f).SetEase(Ease::InBack).SetDelay(delay);
            Tween::ScaleXY(b->transform(), {0.0f, 0.0f}, 0.2f).SetEase(Ease::InBounce).SetDelay(delay);
        }
        for (auto& b : array) setButton(b.get(), false, "a category button");
    }
}

void slider_script::on() {
    // Enables at most the first four entries, whereas the disabling loops go through the whole
    // array.
    for (size_t i = 0; i < array.size() && i < 4; ++i) setButton(array[i].get(), true, "a category button");
}

void slider_script::main_btn_on() { setButton(main_btn.get(), true, "the main button"); }

void slider_script::setButton(GameObject* go, bool on, const char* what) {
    if (!go) {
        warnOnce(std::string(what) + " is not set");
        return;
    }
    if (auto* b = go->GetComponent<Button>()) b->setEnabled(on);
    else warnOnce(std::string(what) + " '" + go->name + "' has no Button");
}

void slider_script::warnOnce(const std::string& text) {
    // insert reports true only for a new text, so a problem that Update meets on every frame is
    // logged once.
    if (warned_.insert(text).second) Debug::LogWarning("slider_script on '" + name() + "': " + text);
}

PW_REGISTER(slider_script) {
    using S = slider_script;
    t.field("obj1", &S::obj1)
        .field("obj2", &S::obj2)
        .field("obj3", &S::obj3)
        .field("obj4", &S::obj4)
        .field("pos1", &S::pos1)
        .field("pos2", &S::pos2)
        .field("pos3", &S::pos3)
        .field("pos4", &S::pos4)
        .field("pos", &S::pos)
        .state("click", &S::click)
        .field("main_btn", &S::main_btn)
        .field("array", &S::array)
        .field("panel1", &S::panel1)
        .field("panel2", &S::panel2)
        .field("panel3", &S::panel3)
        .field("panel4", &S::panel4)
        .state("instance", [](const S&) { return WriteCtx{}.ref(S::instance.get()); })
        .method("onclick", &S::onclick)
        .method("on", &S::on)
        .method("main_btn_on", &S::main_btn_on);
}

}  // namespace pw
