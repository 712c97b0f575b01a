/*
 * Tells double taps from single ones with a polling coroutine, opens the expression bar on a
 * double tap and applies the expression picked from it. clicks counts the taps while click,
 * restarting itself by name, advances w8 and forgets a tap that stays single. A double tap also
 * turns off horizontal scrolling on the bars reached through tempdrag, and expressions turns it
 * back on.
 */
#include "characters/tab_expressions.h"

#include "interaction/DragAndDropTarvo.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"

namespace pw {

// The routine stops with the object; a count left half way would make the first tap after
// coming back a double tap.
void tab_expressions::OnDisable() {
    StopCoroutine("click");
    count = 0;
    w8 = 0;
}

void tab_expressions::clicks() {
    const int before = count;
    count = count + 1;
    if (before == 0) {
        Debug::Log("single_click");
        StartCoroutine("click");
    }
    if (count == 2) {
        // w8 is still 0.1 for about 0.2 s after the first tap, so a second tap in that time opens
        // the bar; once w8 has reached 0.3 the pair is dropped.
        if (w8 < 0.3f) {
            Debug::Log("double_click");
            StartCoroutine("expression_bar_appear");
            lockItemBars(true);
        } else {
            Debug::Log("cancel_click");
        }
        count = 0;
        w8 = 0;
        StopCoroutine("click");
    }
}

Routine tab_expressions::click() {
    // Doubles the timer and adds 0.1, so successive passes give 0.1, 0.3 and 0.7; the last exceeds
    // 0.5 and ends the wait for a second tap.
    w8 = w8 + 0.1f + w8;
    co_await WaitForSeconds(0.2f);
    StartCoroutine("click");
    if (w8 > 0.5f) {
        w8 = 0;
        count = 0;
        // Needed because the next pass was already started above; without it the timer would keep
        // running with no tap counted.
        StopCoroutine("click");
    }
}

Routine tab_expressions::expression_bar_appear() {
    co_await WaitForSeconds(0.1f);
    if (GameObject* bar = exp_bar.get())
        Tween::ScaleXY(bar->transform(), {xscale, yscale}, 0.5f).SetEase(Ease::OutBack);
    else
        warnOnce("no exp_bar to open");
}

void tab_expressions::expressions(int num) {
    static const char* const kSounds[] = {"angry_s", "wonder_s", "happy_s", "cry_s", "poker_s"};
    const Sprite* const faces[] = {face1, face2, face3, face4, face5, face6};
    Image* face = face_char.get();
    if (num >= 1 && num <= 6) {
        if (face) face->sprite = faces[num - 1];
        // Faces 1 to 5 have a sound at num - 1; face 6 changes silently, and this bound keeps
        // kSounds from being read past its end.
        if (num <= 5) {
            GameObject* s = GameObject::Find(kSounds[num - 1]);
            AudioSource* sound = s ? s->GetComponent<AudioSource>() : nullptr;
            if (sound) sound->Play();
            else warnOnce(std::string("no active object \"") + kSounds[num - 1] + "\" with an AudioSource; no sound");
        }
        if (GameObject* bar = exp_bar.get())
            Tween::ScaleXY(bar->transform(), {0.0f, 0.0f}, 0.3f).SetEase(Ease::InBack);
    }
    if (face) face->SetNativeSize();
    else warnOnce("no face_char to show the expression on");
    // Reached for any num, so even a value outside 1 to 6 releases the lock taken by the double
    // tap.
    lockItemBars(false);
}

void tab_expressions::lockItemBars(bool locked) {
    for (const auto& d : tempdrag) {
        DragAndDropTarvo* drag = d.get();
        ScrollRect* bar = drag ? drag->CurrentScroll.get() : nullptr;
        if (bar) bar->horizontal = !locked;
        else warnOnce("a tempdrag entry has no drag controller or no CurrentScroll");
    }
}

void tab_expressions::warnOnce(const std::string& text) {
    if (warned_.insert(text).second) Debug::LogWarning("tab_expressions on '" + name() + "': " + text);
}

PW_REGISTER(tab_expressions) {
    using T = tab_expressions;
    t.state("count", &T::count)
        .state("w8", &T::w8)
        .field("xscale", &T::xscale)
        .field("yscale", &T::yscale)
        .field("exp_bar", &T::exp_bar)
        .field("face1", &T::face1)
        .field("face2", &T::face2)
        .field("face3", &T::face3)
        .field("face4", &T::face4)
        .field("face5", &T::face5)
        .field("face6", &T::face6)
        .field("face_char", &T::face_char)
        .field("tempdrag", &T::tempdrag)
        .method("clicks", &T::clicks)
        .routine("click", &T::click)
        .routine("expression_bar_appear", &T::expression_bar_appear)
        .method("expressions", &T::expressions);
}

}  // namespace pw
