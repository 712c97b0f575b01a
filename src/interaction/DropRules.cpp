/*
 * Runs small effects for the object in the hand, picked by its tag, its name and the active scene.
 * Each step has its own list of numbered rules, filled here and through add, and sorted when a run
 * finds it changed. The four entry points pass the step to run, which walks the list in order,
 * calls the matching effects with a Ctx, and stops once the controller's draggedObject is no
 * longer that object. Many drop rules undo what a pick-up rule did to the same item, so a change
 * to one usually needs a look at the other.
 */
#include "interaction/DropRules.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "interaction/DragAndDropTarvo.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace pw {

void DropRules::Warn(DragAndDropTarvo& drag, const std::string& key, const std::string& text) {
    drag.warnOnce("rules:" + key, text);
}

using Ctx = DropRules::Ctx;

// The object's name becomes part of the key, so two items with the same fault each get their
// warning: a missing child 0 on \"seeds\" ends up under \"rules:child0:seeds\".
void Ctx::warn(const std::string& key, const std::string& text) const {
    DropRules::Warn(drag, key + ":" + obj->name, text);
}

// Only the upper bound is tested, so callers must pass an index of zero or more.
Transform* Ctx::child(int i) const {
    Transform* t = obj->transform();
    if (i < t->childCount()) return t->children()[static_cast<size_t>(i)];
    warn("child" + std::to_string(i),
         "Drop rules: '" + obj->name + "' has no child " + std::to_string(i) + "; that part of its rule is skipped");
    return nullptr;
}

GameObject* Ctx::named(const char* name) const {
    if (GameObject* go = GameObject::Find(name)) return go;
    warn(std::string("find:") + name,
         std::string("Drop rules: no active object \"") + name + "\" for '" + obj->name + "'; skipped");
    return nullptr;
}

// Sets the angle instead of adding to it, so repeated pick-ups do not build up a tilt, and upright
// needs no memory of the angle used. The local x and y angles become zero as well.
void Ctx::tilt(float z) const { obj->transform()->setLocalEulerAngles({0, 0, z}); }
void Ctx::upright() const { tilt(0.0f); }

void Ctx::showSprite(const Sprite* sprite, const char* field, bool nativeSize) const {
    Image* image = part<Image>(obj, "Image");
    if (!image) return;
    // An unset picture in the scene data would leave the item blank; it keeps the one it has.
    if (!sprite) {
        warn(std::string("sprite:") + field,
             std::string("Drop rules: the place's ") + field + " is not set; '" + obj->name + "' keeps its picture");
        return;
    }
    image->sprite = sprite;
    if (nativeSize) image->SetNativeSize();
}

void Ctx::childParticles(bool play) const {
    if (auto* ps = onChild<ParticleSystem>(0, "ParticleSystem")) play ? ps->Play() : ps->Stop();
}
void Ctx::childSound(bool play) const {
    if (auto* audio = onChild<AudioSource>(0, "AudioSource")) play ? audio->Play() : audio->Stop();
}
void Ctx::clip(bool play) const {
    if (auto* anim = part<Animation>(obj, "Animation")) {
        if (play) anim->Play();
        else anim->Stop();
    }
}
// Called on every drag frame, so the isPlaying test starts the sound only when it is silent. An
// object without an audio source is passed over with no warning.
void Ctx::keepOwnSound() const {
    if (auto* audio = obj->GetComponent<AudioSource>(); audio && !audio->isPlaying()) audio->Play();
}
void Ctx::scaleNamed(const char* name, Vec3 scale) const {
    if (GameObject* go = named(name)) go->transform()->setLocalScale(scale);
}
// A failed name lookup hands null to part, which returns null without a second warning.
void Ctx::namedParticles(const char* name, bool play) const {
    if (auto* ps = part<ParticleSystem>(named(name), "ParticleSystem")) play ? ps->Play() : ps->Stop();
}
void Ctx::imageOn(GameObject* on, bool enabled) const {
    if (auto* image = part<Image>(on, "Image")) image->setEnabled(enabled);
}

namespace {

using Rule = DropRules::Rule;
using Step = DropRules::Step;
constexpr auto tag = &DropRules::tag;
constexpr auto named = &DropRules::named;
constexpr auto everyObject = &DropRules::everyObject;

struct Entry {
    int order;
    Rule rule;
};

struct StepList {
    std::vector<Entry> entries;
    bool dirty = true;  // place rules arrive in link order; sorted before the first run
};

// The rules that need no place, each numbered by its position in the merged sequence; the places
// register theirs into the gaps (see the end of each place's .cpp).
std::vector<Entry> pickUpFirstRules() {
    return {
        {0,
         tag("Fire",
             [](const Ctx& c) {
                 c.clip(true);
                 if (Transform* flame = c.child(0)) flame->setRotationZ(-20.0f);
             })},
        {10,
         named("air_pump",
               [](const Ctx& c) {
                   Transform* pipe = c.child(0);
                   if (!pipe) return;
                   // Replaces the swing of the last pick-up, which the drop only paused.
                   Tween::RotateTo(pipe, -30.0f, 0.5f)
                       .SetEase(Ease::Linear)
                       .SetLoops(-1, LoopType::Yoyo)
                       .ReplaceSameKind();
                   Tweens::Play(pipe->gameObject());
               })},
        {20,
         named("seeds",
               [](const Ctx& c) {
                   Debug::Log("in seeds");
                   c.tilt(50.0f);
                   c.childParticles(true);
                   c.childSound(true);
               })},
        {30,
         named("shower_pot",
               [](const Ctx& c) {
                   Debug::Log("in pot shower");
                   c.childParticles(true);
                   c.childSound(true);
               })},
        {160,
         named("kattle",
               [](const Ctx& c) {
                   c.tilt(50.0f);
                   c.childParticles(true);
               })},
        {170, named("magicwand", [](const Ctx& c) { c.childParticles(true); })},
    };
}

std::vector<Entry> pickUpSecondRules() {
    return {
        {0,
         named("hammer",
               [](const Ctx& c) {
                   Transform* t = c.obj->transform();
                   // A loop count of -1 with Yoyo swings the hammer to and fro without an end of
                   // its own; the drop rule for \"hammer\" pauses it. Since a paused swing can
                   // still exist at the next pick-up, ReplaceSameKind takes its place.
                   Tween::LocalRotateTo(t, 50.0f, 0.5f)
                       .SetEase(Ease::InBounce)
                       .SetLoops(-1, LoopType::Yoyo)
                       .ReplaceSameKind();
                   Tweens::Play(c.obj);
               })},
        {10,
         tag("Towel",
             [](const Ctx& c) {
                 // Turns the rack's own image off and its child 0 on while the towel is away; the
                 // Towel rule of the drop reverses each switch. The towel's image is turned on
                 // even when no rack is found.
                 if (GameObject* rack = c.drag.pickedFromParent()) {
                     c.imageOn(rack, false);
                     Transform* r = rack->transform();
                     if (r->childCount() > 0) c.imageOn(r->children()[0]->gameObject(), true);
                     else c.warn("rackchild", "Drop rules: the rack '" + rack->name + "' has no child 0 to show");
                 } else {
                     c.warn("rack", "Drop rules: towel '" + c.obj->name + "' was not hanging on a rack");
                 }
                 c.imageOn(c.obj, true);
             })},
        {20, named("perfume", [](const Ctx& c) { c.namedParticles("spray_p", true); })},
        {30,
         named("water_pot",
               [](const Ctx& c) {
                   c.tilt(-60.0f);
                   c.childParticles(true);
               })},
        {40,
         named("Dryer",
               [](const Ctx& c) {
                   c.childParticles(true);
                   if (c.obj->tag == "Player") {
                       Debug::Log("Pick");
                       Transform* t = c.obj->transform();
                       t->setLocalRotationZ(t->localRotationZ() + 180.0f);
                   }
               })},
        {50, named("plus", [](const Ctx& c) { c.scaleNamed("indicate_plus", {1, 1, 0}); })},
        {60, named("key", [](const Ctx& c) { c.scaleNamed("indicate_key", {1, 1, 0}); })},
        {70, {{"Spray"}, {"Hammer"}, nullptr, [](const Ctx& c) { c.clip(true); }}},
        {80,
         named("WaterCannon",
               [](const Ctx& c) {
                   c.tilt(30.0f);
                   c.childParticles(true);
               })},
        {90, named("CoffeeJug", [](const Ctx& c) { c.tilt(60.0f); })},
    };
}

std::vector<Entry> dragRules() {
    return {
        {0, named("ToothBursh", [](const Ctx& c) { c.keepOwnSound(); })},
        {10, named("Hair Dryer", [](const Ctx& c) { c.keepOwnSound(); })},
    };
}

std::vector<Entry> dropRules() {
    return {
        {20,
         tag("Fire",
             [](const Ctx& c) {
                 c.clip(false);
                 // The two children are looked up separately, so a missing flame does not keep the
                 // glow from being hidden.
                 if (Transform* flame = c.child(0)) flame->setRotationZ(8.514f);
                 if (Transform* glow = c.child(1)) glow->setLocalScale({0, 0, 0});
             })},
        {30,
         named("air_pump",
               [](const Ctx& c) {
                   if (Transform* pipe = c.child(0)) {
                       Tweens::Pause(pipe->gameObject());
                       // The pause leaves the pipe at whatever angle the swing had reached, so the
                       // angle is reset by hand after it.
                       pipe->setLocalEulerAngles({0, 0, 0});
                   }
               })},
        {50,
         everyObject([](const Ctx& c) {
             // This runs for every dropped object, where having no box collider is ordinary, so it
             // asks for the component directly instead of through part, which would warn.
             if (auto* box = c.obj->GetComponent<BoxCollider2D>()) box->setIsTrigger(false);
         })},
        {60,
         named("Dryer",
               [](const Ctx& c) {
                   c.childParticles(false);
                   if (c.obj->tag == "Player") Debug::Log("drop");
               })},
        {100,
         named("ball",
               [](const Ctx& c) {
                   auto* body = c.part<Rigidbody2D>(c.obj, "Rigidbody2D");
                   if (!body) return;
                   // The angle is in degrees while cos and sin take radians. The two vectors are
                   // the ball's own axes in world space: at 90 degrees right is (0, 1) and up is
                   // (-1, 0), so sideways mouse movement pushes the ball along world y. A \"Mouse
                   // X\" value of 0.5 gives a force of 75.
                   float a = c.obj->transform()->rotationZ() * Mathf::Deg2Rad;
                   Vec2 right{std::cos(a), std::sin(a)};
                   Vec2 up{-std::sin(a), std::cos(a)};
                   body->AddForce(right * (Input::GetAxis("Mouse X") * 150.0f));
                   body->AddForce(up * (Input::GetAxis("Mouse Y") * 150.0f));
               })},
        {110,
         named("shower_pot",
               [](const Ctx& c) {
                   c.childParticles(false);
                   c.childSound(false);
               })},
        {120,
         named("seeds",
               [](const Ctx& c) {
                   c.upright();
                   c.childParticles(false);
                   c.childSound(false);
               })},
        {190, named("hammer", [](const Ctx& c) { Tweens::Pause(c.obj); })},
        {200, named("perfume", [](const Ctx& c) { c.namedParticles("spray_p", false); })},
        {210,
         named("water_pot",
               [](const Ctx& c) {
                   c.upright();
                   c.childParticles(false);
               })},
        {220, named("magicwand", [](const Ctx& c) { c.childParticles(false); })},
        {230, {{"Spray"}, {"Hammer"}, nullptr, [](const Ctx& c) { c.clip(false); }}},
        {240,
         named("WaterCannon",
               [](const Ctx& c) {
                   c.upright();
                   c.childParticles(false);
               })},
        {250,
         named("kattle",
               [](const Ctx& c) {
                   c.upright();
                   c.childParticles(false);
               })},
        {260, named("plus", [](const Ctx& c) { c.scaleNamed("indicate_plus", {0, 0, 0}); })},
        {270, named("key", [](const Ctx& c) { c.scaleNamed("indicate_key", {0, 0, 0}); })},
        {280, named("CoffeeJug", [](const Ctx& c) { c.upright(); })},
        {290, named("Net", [](const Ctx& c) { c.tilt(-60.0f); })},
        {300,
         named("Garoo",
               [](const Ctx& c) {
                   if (auto* ps = c.onChild<ParticleSystem>(0, "ParticleSystem"); ps && ps->isPlaying()) ps->Stop();
               })},
        {310,
         everyObject([](const Ctx& c) {
             // Also ends the sound that keepOwnSound started during the drag. It comes before the
             // Towel rule, which can end the list, so a towel's sound is stopped too.
             if (auto* audio = c.obj->GetComponent<AudioSource>(); audio && audio->isPlaying()) audio->Stop();
         })},
        {320,
         tag("Towel",
             [](const Ctx& c) {
                 GameObject* rack = c.drag.pickedFromParent();
                 // With its rack gone the towel simply stays where it was let go.
                 if (!rack) {
                     c.warn("rack", "Drop rules: towel '" + c.obj->name + "' has no rack to go back to; left where it fell");
                     return;
                 }
                 Transform* t = c.obj->transform();
                 // Hanging the towel under its own descendant would close a loop in the hierarchy.
                 // The test comes before any image, body or parent is changed, so leaving here
                 // keeps the towel as it was.
                 if (rack->transform()->IsChildOf(t)) {
                     c.warn("rackloop", "Drop rules: towel '" + c.obj->name + "' holds its own rack; left where it fell");
                     return;
                 }
                 c.imageOn(rack, true);
                 Transform* r = rack->transform();
                 if (r->childCount() > 0) c.imageOn(r->children()[0]->gameObject(), false);
                 else c.warn("rackchild", "Drop rules: the rack '" + rack->name + "' has no child 0 to hide");
                 c.imageOn(c.obj, false);
                 if (auto* body = c.part<Rigidbody2D>(c.obj, "Rigidbody2D")) {
                     // Without gravity and speed the body does not pull the towel off the place it
                     // is given below.
                     body->setGravityScale(0.0f);
                     body->setVelocity({0, 0});
                 }
                 t->SetParent(r, true);
                 // Must follow SetParent, because the 30 units are measured from the rack: set
                 // earlier, they would be relative to the former parent.
                 t->setLocalPosition({0, 30, 0});
                 // Takes the towel out of the hand, which makes run stop before the next rule;
                 // rules ordered after 320 do not run for a towel that was hung up.
                 c.drag.draggedObject = nullptr;
             })},
        {330,
         {{"plates"}, {"egg1", "egg2", "egg3"}, nullptr,
          [](const Ctx& c) {
              // Replaces the velocity the object had, so it starts straight down at 20 units per
              // second. Either the tag or one of the three names is enough to get here.
              if (auto* body = c.part<Rigidbody2D>(c.obj, "Rigidbody2D")) body->setVelocity({0, -20});
          }}},
    };
}

// Built on first use, so places registering from their own static initialisers find it ready.
StepList& listOf(Step step) {
    // The lists stand in the order of the enumerators of Step, since the step's number is the
    // index. A new step needs its list at the same position.
    static StepList lists[] = {{pickUpFirstRules()}, {pickUpSecondRules()}, {dragRules()}, {dropRules()}};
    return lists[static_cast<int>(step)];
}

bool matches(const Rule& r, const GameObject* obj, const std::string& scene) {
    // The scene is tested first, so it also limits a rule that has no tags and no names. After
    // that tags and names are alternatives: a rule with tag \"Spray\" and name \"Hammer\" takes an
    // object that has either one.
    if (r.scene && scene != r.scene) return false;
    if (r.tags.empty() && r.names.empty()) return true;
    for (const std::string& t : r.tags)
        if (obj->tag == t) return true;
    for (const std::string& n : r.names)
        if (obj->name == n) return true;
    return false;
}

// Each rule runs on its own, so one that faults leaves the rest of the list and the controller whole.
void run(Step step, DragAndDropTarvo& drag, GameObject* obj, const char* label) {
    StepList& list = listOf(step);
    if (list.dirty) {
        // The sort has to be stable, because rules with equal order numbers must keep the order in
        // which they were added.
        std::stable_sort(list.entries.begin(), list.entries.end(),
                         [](const Entry& a, const Entry& b) { return a.order < b.order; });
        // Cleared before the loop, so a rule added by a running effect sets it again. Such a rule
        // sits at the back of the list, is tried at the end of this pass unless the pass stops
        // early, and gets its sorted place at the next run.
        list.dirty = false;
    }
    // Read once per run, so all rules of the pass are matched against the same scene name, even if
    // one of them starts a scene change.
    const std::string scene = SceneManager::GetActiveScene().name;
    Ctx c{drag, obj};
    // By index, and the effect taken out first: a rule that adds a rule must not pull the list away.
    for (size_t i = 0; i < list.entries.size(); ++i) {
        // Tested before the first rule too, so the caller must have set draggedObject to this
        // object already; for any other object nothing runs.
        if (drag.draggedObject.get() != obj) return;  // taken out of the hand
        const Rule& r = list.entries[i].rule;
        if (!matches(r, obj, scene)) continue;
        DropRules::Effect effect = r.effect;
        Engine::get().guard(&drag, label, [&] { effect(c); });
    }
}

}  // namespace

void DropRules::add(Step step, int order, Rule rule) {
    StepList& list = listOf(step);
    list.entries.push_back({order, std::move(rule)});
    // Only marks the list; the sort waits for the next run, so a batch of registrations costs one
    // sort.
    list.dirty = true;
}

void DropRules::PickUpFirst(DragAndDropTarvo& drag, GameObject* obj) {
    // A null object ends here, because matching reads its tag and name and the warnings use its
    // name.
    if (obj) run(Step::PickUpFirst, drag, obj, "PickUp rules");
}

void DropRules::PickUpSecond(DragAndDropTarvo& drag, GameObject* obj) {
    // Both pick-up groups pass the same label to guard, so the label alone does not tell which
    // group a faulting rule came from.
    if (obj) run(Step::PickUpSecond, drag, obj, "PickUp rules");
}

void DropRules::Drag(DragAndDropTarvo& drag, GameObject* obj) {
    if (obj) run(Step::Drag, drag, obj, "Drag rules");
}

void DropRules::Drop(DragAndDropTarvo& drag, GameObject* obj) {
    // The controller has to call this before it clears draggedObject, otherwise run returns at
    // once and the tilts, particles and sounds from the pick-up stay on.
    if (obj) run(Step::Drop, drag, obj, "Drop rules");
}

}  // namespace pw
