/*
 * Draws one index for each of two stars and moves each star under the spot its index picks from
 * its own list. OnEnable and custom_start also restore the stars' size and buttons, while
 * change_pos leaves those alone. drawSpots has to run before moveStars, which reads the stored
 * indices.
 */
#include "shell/star_random_spawn.h"

#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"

namespace pw {

void star_random_spawn::warnOnce(const std::string& key, const std::string& text) {
    if (warned_.insert(key).second) Log::warning("star_random_spawn on '" + name() + "': " + text);
}

void star_random_spawn::OnEnable() {
    drawSpots();
    showStars();
    moveStars();
}

void star_random_spawn::custom_start() {
    showStars();
    drawSpots();
    moveStars();
}

void star_random_spawn::change_pos() {
    drawSpots();
    moveStars();
}

void star_random_spawn::drawSpots() {
    // The upper bound is exclusive: three spots give 0, 1 or 2. place checks the index against the
    // list again.
    random = Random::Range(0, static_cast<int>(poses1.size()));
    random2 = Random::Range(0, static_cast<int>(poses2.size()));
}

void star_random_spawn::showStars() {
    for (int i = 0; i < 2; ++i) {
        GameObject* s = i < static_cast<int>(stars.size()) ? stars[i].get() : nullptr;
        if (!s) {
            warnOnce("star" + std::to_string(i), "star " + std::to_string(i + 1) + " of the two is not set");
            // One missing star does not keep the other from being shown.
            continue;
        }
        const Vec3 was = s->transform()->localScale();
        // Only x and y are set; z keeps the value it had.
        s->transform()->setLocalScale({1.3f, 1.3f, was.z});
        if (auto* b = s->GetComponent<Button>()) b->setEnabled(true);
    }
}

void star_random_spawn::place(int which, const std::vector<Handle<Transform>>& spots, int index) {
    GameObject* s = which < static_cast<int>(stars.size()) ? stars[which].get() : nullptr;
    Transform* spot = index < static_cast<int>(spots.size()) ? spots[index].get() : nullptr;
    if (!s) {
        // The same key as in showStars, so a star that is not set is reported once, whichever
        // method meets it first.
        warnOnce("star" + std::to_string(which), "star " + std::to_string(which + 1) + " of the two is not set");
        return;
    }
    if (!spot) {
        warnOnce("spot" + std::to_string(which),
                 "no spot " + std::to_string(index) + " for star " + std::to_string(which + 1));
        return;
    }
    Tween::MoveTo(s->transform(), spot->position(), 0.01f);
    // Keeps the world position, so the 0.01 s move to the spot goes on undisturbed under the new
    // parent.
    s->transform()->SetParent(spot, true);
}

void star_random_spawn::moveStars() {
    place(0, poses1, random);
    place(1, poses2, random2);
}

PW_REGISTER(star_random_spawn) { star_random_spawn::reflect(t); }

void star_random_spawn::reflect(TypeBuilder<star_random_spawn>& t) {
    using S = star_random_spawn;
    t.field("poses1", &S::poses1)
        .field("poses2", &S::poses2)
        .field("stars", &S::stars)
        .field("random", &S::random)
        .field("random2", &S::random2)
        .method("custom_start", &S::custom_start)
        .method("change_pos", &S::change_pos);
}

}  // namespace pw
