/*
 * Runs the candy machine, the claw machine and the air conditioner, and registers two drag rules
 * for the cat. The machines remember their state in count and count_toy, 0 for idle and 1 for
 * running. Each gathers the objects it needs before changing one, then either starts endless
 * tweens or kills them and restores the pose. The air conditioner has no flag and goes by its
 * sprite. Start() publishes _instance for the drag rules.
 */
#include "places/home_town/playroom.h"

#include <string>

#include "interaction/DropRules.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsMaterial2DField.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"
#include "shell/AchievementUpdater.h"

namespace pw {

Handle<playroom> playroom::_instance;

namespace {

// Sizes kCandyX and the collider array, and spans items 1 to 7. An eighth candy would run into
// item 8, which toy_machine() uses as its arm.
constexpr int kCandies = 7;
// Where the candies start bouncing up from, inside the machine.
constexpr float kCandyX[kCandies] = {5.0f, 27.0f, 7.0f, -29.0f, 15.0f, 21.0f, -10.0f};
constexpr float kCandyY = 26.0f;

void report(const std::string& key) {
    if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add(key, 50.0f);
}

}  // namespace

GameObject* playroom::item(int index) const {
    // Only the upper bound is tested, so index must be 0 or more.
    GameObject* o = index < static_cast<int>(items.size()) ? items[index].get() : nullptr;
    if (!o) Debug::LogWarning("playroom on '" + name() + "' has no item " + std::to_string(index));
    return o;
}

void playroom::Start() { _instance = this; }

void playroom::candy_machine() {
    GameObject* machine = item(0);
    if (!machine) return;
    // Filled completely before anything moves, so a missing candy or collider leaves the machine
    // and count as they were.
    BoxCollider2D* boxes[kCandies];
    for (int i = 0; i < kCandies; ++i) {
        // Item 0 is the machine, so candy 0 is item 1 and candy 6 is item 7.
        GameObject* candy = item(1 + i);
        if (!candy) return;
        if (!(boxes[i] = candy->GetComponent<BoxCollider2D>())) {
            Debug::LogWarning("playroom: candy '" + candy->name + "' has no box collider");
            return;
        }
    }
    if (count == 0) {
        // The -1 repeats the shake without end, so it lasts until the other branch kills it.
        Tween::ShakeRotation(machine->transform(), 2.0f, 10.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
        for (int i = 0; i < kCandies; ++i) {
            boxes[i]->setSharedMaterial(bounce);
            // Local coordinates, so they follow the candy's parent: candy 0 starts at (5, 26) and
            // candy 6 at (-10, 26).
            boxes[i]->transform()->setLocalPosition({kCandyX[i], kCandyY, 0.0f});
        }
        count = 1;
    } else {
        // The shake has to be killed before the angle is reset, or it would go on turning the
        // machine. The kill can catch it at a tilt, hence the reset to zero.
        Tweens::Kill(machine);
        machine->transform()->setLocalEulerAngles({0.0f, 0.0f, 0.0f});
        // Takes away only the bounce material; the candies are not moved back until the next
        // start.
        for (BoxCollider2D* b : boxes) b->clearSharedMaterial();
        count = 0;
    }
}

void playroom::toy_machine() {
    GameObject* arm = item(8);
    // Each lookup depends on the one before, so a non-null rope proves that all three exist, and
    // only the first missing item is warned about.
    GameObject* claw = arm ? item(9) : nullptr;
    GameObject* rope = claw ? item(10) : nullptr;
    if (!rope) return;
    if (count_toy == 0) {
        // Arm and rope draw their durations separately, for example 0.32 and 0.47 seconds, so they
        // need not swing in step. Yoyo takes each back the way it came.
        Tween::LocalRotateTo(arm->transform(), 5.0f, Random::Range(0.3f, 0.5f))
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Yoyo);
        Tween::ScaleTo(claw->transform(), 1.1f, Random::Range(0.5f, 0.8f))
            .SetEase(Ease::OutBack)
            .SetLoops(-1, LoopType::Yoyo);
        Tween::LocalRotateTo(rope->transform(), 5.0f, Random::Range(0.3f, 0.5f))
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Yoyo);
        for (GameObject* o : {arm, claw, rope}) Tweens::Play(o);
        // Only starting the machine is reported.
        report("Claw");
        count_toy = 1;
    } else {
        count_toy = 0;
        // Killed first, since a live tween would overwrite the reset. Arm and rope then lose their
        // turn of up to 5 degrees, and the claw its stretch towards 1.1.
        for (GameObject* o : {arm, claw, rope}) Tweens::Kill(o);
        arm->transform()->setLocalEulerAngles({0.0f, 0.0f, 0.0f});
        rope->transform()->setLocalEulerAngles({0.0f, 0.0f, 0.0f});
        claw->transform()->setLocalScale({1.0f, 1.0f, 0.0f});
    }
}

void playroom::ac_action() {
    GameObject* ac = item(11);
    Image* img = ac ? ac->GetComponent<Image>() : nullptr;
    ParticleSystem* ps = ac_p.get();
    if (!img || !ps) {
        // When the item itself is missing, item() has already warned, so this covers only a
        // missing image or ac_p.
        if (ac) Debug::LogWarning("playroom: the air conditioner needs an image and ac_p");
        return;
    }
    AudioSource* audio = ps->GetComponent<AudioSource>();
    // Any sprite but acoff counts as running. Start() sets none, so the sprite the image already
    // has decides what the first press does.
    if (img->sprite == acoff) {
        ps->Play();
        if (audio) audio->Play();
        img->sprite = acon;
    } else {
        ps->Stop();
        if (audio) audio->Stop();
        img->sprite = acoff;
    }
}

void playroom::bubblebottleach() { report("Bubble Bottle"); }

PW_REGISTER(playroom) {
    t.field("count", &playroom::count)
        .field("count_toy", &playroom::count_toy)
        .field("items", &playroom::items)
        .field("bounce", &playroom::bounce)
        .field("acon", &playroom::acon)
        .field("acoff", &playroom::acoff)
        .field("ac_p", &playroom::ac_p)
        .field("catstand", &playroom::catstand)
        .field("catsit", &playroom::catsit)
        .method("candy_machine", &playroom::candy_machine)
        .method("toy_machine", &playroom::toy_machine)
        .method("ac_action", &playroom::ac_action)
        .method("bubblebottleach", &playroom::bubblebottleach)
        .state("_instance", [](const playroom&) { return WriteCtx{}.ref(playroom::Instance().get()); });
}

// The drag rules that read this place's pictures; their orders slot them into the sequence of the
// generic rules in interaction/DropRules.cpp.
namespace {

using Ctx = DropRules::Ctx;
using Step = DropRules::Step;

// The lambda reads Instance() when the rule runs, so it uses the play room started last; a null
// from place() leaves the cat's picture alone.
const DropRules::Registration pickUpCat{
    Step::PickUpFirst, 150, DropRules::namedIn("cat", "play room", [](const Ctx& c) {
        if (auto* p = c.place(playroom::Instance(), "playroom")) c.showSprite(p->catstand, "catstand", true);
    })};

// The counterpart of pickUpCat: the drop asks for catsit where the pick-up asked for catstand.
const DropRules::Registration dropCat{
    Step::Drop, 10, DropRules::namedIn("cat", "play room", [](const Ctx& c) {
        if (auto* p = c.place(playroom::Instance(), "playroom")) c.showSprite(p->catsit, "catsit", true);
    })};

}  // namespace

}  // namespace pw
