/*
 * Plays a timed pop-in over a fixed list of pieces. OnEnable shows the base and starts PopIn,
 * which scales up one piece per step and keeps the tweens it makes. OnDisable stops the routine,
 * kills those tweens and sets the scales to 0, the state the next showing grows from.
 */
#include "shell/lock_room.h"

#include "platform/core/Registry.h"
#include "shell/NamedObjects.h"

namespace pw {

namespace {

// The final x and y scale of a piece and the curve it takes there.
struct Step {
    float scale;
    Ease ease;
};
// Indexed like objs: step i belongs to piece i, so reordering one means reordering the other.
// Pieces 0 and 7 end at 1.3, the rest at 1.
constexpr Step kSteps[9] = {
    {1.3f, Ease::OutBack},   {1.0f, Ease::OutBack},   {1.0f, Ease::OutBack},
    {1.0f, Ease::OutBounce}, {1.0f, Ease::OutBounce}, {1.0f, Ease::OutSine},
    {1.0f, Ease::OutBounce}, {1.3f, Ease::InOutBack}, {1.0f, Ease::InOutBack},
};

}  // namespace

// Gives null for an index past the end or an empty entry, and callers skip it. One warning covers
// the whole component, naming the first gap met.
GameObject* lock_room::entry(size_t i) {
    GameObject* g = i < objs.size() ? objs[i].get() : nullptr;
    if (!g && !warned_) {
        Log::warning("lock_room on '" + name() + "': objs needs ten objects; entry " + std::to_string(i) +
                     " is missing and is left out");
        warned_ = true;
    }
    return g;
}

void lock_room::OnEnable() {
    GameObject* base = entry(9);
    if (base) base->transform()->setLocalScale({1, 1, 0});
    // One sequence per showing; a base hidden in the hierarchy shows none.
    StopCoroutine(popIn_);
    if (base && base->activeInHierarchy()) popIn_ = StartCoroutine(PopIn(), "PopIn");
}

// Piece i starts at 0.1 + 0.25 * i seconds, so the last one starts at 2.1 s and is done at 2.35 s.
Routine lock_room::PopIn() {
    co_await WaitForSeconds(0.1f);
    for (size_t i = 0; i < 9; ++i) {
        if (GameObject* piece = entry(i))
            tweens_.push_back(Tween::ScaleXY(piece->transform(), {kSteps[i].scale, kSteps[i].scale}, 0.25f)
                                  .SetEase(kSteps[i].ease));
        // Outside the test above, so a missing piece keeps its sound and its place in the timing.
        playSoundOf("pop_s");
        if (i < 8) co_await WaitForSeconds(0.25f);
    }
}

void lock_room::OnDisable() {
    StopCoroutine(popIn_);
    // A piece's tween still running would write its scale again after the reset below.
    for (Tween& t : tweens_) t.Kill();
    // Finished tweens are still listed here; without this the list would grow with every showing.
    tweens_.clear();
    for (size_t i = 0; i < 10; ++i)
        if (GameObject* g = entry(i)) g->transform()->setLocalScale({0, 0, 0});
}

PW_REGISTER(lock_room) { lock_room::reflect(t); }

void lock_room::reflect(TypeBuilder<lock_room>& t) {
    t.field("objs", &lock_room::objs).state("popIn", [](const lock_room& l) { return l.popping(); });
}

}  // namespace pw
