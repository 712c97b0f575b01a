/*
 * Swing() moves the object out by an offset and back in an endless coroutine, waiting out each
 * tween before starting the next. onGems() is separate and hides a gem found by its number.
 */
#include "shell/effects/ToAndFro.h"

#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"
#include "platform/render/SpriteRenderer.h"

namespace pw {

void ToAndFro::Start() { StartCoroutine(Swing(), "Swing"); }

Routine ToAndFro::Swing() {
    while (true) {
        co_await WaitForSeconds(0.1f);
        Vec3 p = transform()->position();
        Tween::MoveXY(transform(), {p.x + xAxis, p.y + yAxis}, time).SetEase(Ease::Linear);
        co_await WaitForSeconds(time);
        // The way back is measured from where the object stands now, not from a remembered start:
        // from x 2 with xAxis 3 it reaches 5, then heads for 2.
        p = transform()->position();
        Tween::MoveXY(transform(), {p.x - xAxis, p.y - yAxis}, time).SetEase(Ease::Linear);
        co_await WaitForSeconds(time);
    }
}

void ToAndFro::onGems(int i) {
    GameObject* gem = GameObject::Find("gm" + std::to_string(i));
    if (!gem) return;
    // Only the alpha goes to 0; the gem's object stays active.
    if (SpriteRenderer* r = gem->GetComponent<SpriteRenderer>()) r->color = {1, 1, 1, 0};
    else Log::warning("ToAndFro: '" + gem->name + "' has no sprite to hide");
}

PW_REGISTER(ToAndFro) {
    t.field("xAxis", &ToAndFro::xAxis)
        .field("yAxis", &ToAndFro::yAxis)
        .field("time", &ToAndFro::time)
        .routine("Swing", &ToAndFro::Swing)
        .method("onGems", &ToAndFro::onGems);
}

}  // namespace pw
