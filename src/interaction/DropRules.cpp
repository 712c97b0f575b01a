#include "interaction/DropRules.h"

#include <cmath>
#include <vector>

#include "interaction/DragAndDropTarvo.h"
#include "places/home_town/bathroom1.h"
#include "places/home_town/bathroom2.h"
#include "places/home_town/hallway.h"
#include "places/home_town/kitchens.h"
#include "places/home_town/playroom.h"
#include "places/school_castle/playground.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Image.h"

namespace pw {

void DropRules::Warn(DragAndDropTarvo& drag, const std::string& key, const std::string& text) {
    drag.warnOnce("rules:" + key, text);
}

namespace {

// What one rule works on; lookups that fail warn once and give null, so the rule does what it can.
struct Ctx {
    DragAndDropTarvo& drag;
    GameObject* obj;

    void warn(const std::string& key, const std::string& text) const {
        DropRules::Warn(drag, key + ":" + obj->name, text);
    }

    Transform* child(int i) const {
        Transform* t = obj->transform();
        if (i < t->childCount()) return t->children()[static_cast<size_t>(i)];
        warn("child" + std::to_string(i),
             "Drop rules: '" + obj->name + "' has no child " + std::to_string(i) + "; that part of its rule is skipped");
        return nullptr;
    }

    template <class T> T* part(GameObject* on, const char* type) const {
        if (!on) return nullptr;
        if (T* c = on->GetComponent<T>()) return c;
        warn(std::string(type) + ":" + on->name,
             "Drop rules: '" + on->name + "' has no " + type + " for the rule of '" + obj->name + "'; skipped");
        return nullptr;
    }
    template <class T> T* onChild(int i, const char* type) const {
        Transform* c = child(i);
        return c ? part<T>(c->gameObject(), type) : nullptr;
    }

    GameObject* named(const char* name) const {
        if (GameObject* go = GameObject::Find(name)) return go;
        warn(std::string("find:") + name,
             std::string("Drop rules: no active object \"") + name + "\" for '" + obj->name + "'; skipped");
        return nullptr;
    }

    // A rule whose place controller is not running in this scene is skipped; the others still run.
    template <class P> P* place(const Handle<P>& h, const char* label) const {
        if (P* p = h.get()) return p;
        warn(std::string("place:") + label, "Drop rules: no running " + std::string(label) + " controller; the rule for '" +
                                                obj->name + "' is skipped");
        return nullptr;
    }

    void tilt(float z) const { obj->transform()->setLocalEulerAngles({0, 0, z}); }
    void upright() const { tilt(0.0f); }

    void showSprite(const Sprite* sprite, const char* field, bool nativeSize) const {
        Image* image = part<Image>(obj, "Image");
        if (!image) return;
        // An unset picture in the scene data would leave the item blank; it keeps the one it has.
        if (!sprite) {
            warn(std::string("sprite:") + field, std::string("Drop rules: the place's ") + field +
                                                     " is not set; '" + obj->name + "' keeps its picture");
            return;
        }
        image->sprite = sprite;
        if (nativeSize) image->SetNativeSize();
    }

    void childParticles(bool play) const {
        if (auto* ps = onChild<ParticleSystem>(0, "ParticleSystem")) play ? ps->Play() : ps->Stop();
    }
    void childSound(bool play) const {
        if (auto* audio = onChild<AudioSource>(0, "AudioSource")) play ? audio->Play() : audio->Stop();
    }
    void clip(bool play) const {
        if (auto* anim = part<Animation>(obj, "Animation")) {
            if (play) anim->Play();
            else anim->Stop();
        }
    }
    void keepOwnSound() const {
        if (auto* audio = obj->GetComponent<AudioSource>(); audio && !audio->isPlaying()) audio->Play();
    }
    void scaleNamed(const char* name, Vec3 scale) const {
        if (GameObject* go = named(name)) go->transform()->setLocalScale(scale);
    }
    void namedParticles(const char* name, bool play) const {
        if (auto* ps = part<ParticleSystem>(named(name), "ParticleSystem")) play ? ps->Play() : ps->Stop();
    }
    void imageOn(GameObject* on, bool enabled) const {
        if (auto* image = part<Image>(on, "Image")) image->setEnabled(enabled);
    }
};

using Effect = void (*)(const Ctx&);

struct Rule {
    std::vector<std::string> tags;   // any of these tags...
    std::vector<std::string> names;  // ...or any of these names; both empty: every object
    const char* scene;               // only in the scene of this name; null: any scene
    Effect effect;
};

Rule tag(std::string t, Effect e) { return {{std::move(t)}, {}, nullptr, e}; }
Rule named(std::string n, Effect e) { return {{}, {std::move(n)}, nullptr, e}; }
Rule namedIn(std::string n, const char* scene, Effect e) { return {{}, {std::move(n)}, scene, e}; }
Rule everyObject(Effect e) { return {{}, {}, nullptr, e}; }

bool matches(const Rule& r, const GameObject* obj, const std::string& scene) {
    if (r.scene && scene != r.scene) return false;
    if (r.tags.empty() && r.names.empty()) return true;
    for (const std::string& t : r.tags)
        if (obj->tag == t) return true;
    for (const std::string& n : r.names)
        if (obj->name == n) return true;
    return false;
}

// Each rule runs on its own, so one that faults leaves the rest of the list and the controller whole.
void run(const std::vector<Rule>& rules, DragAndDropTarvo& drag, GameObject* obj, const char* step) {
    const std::string scene = SceneManager::GetActiveScene().name;
    Ctx c{drag, obj};
    for (const Rule& r : rules) {
        if (drag.draggedObject.get() != obj) return;  // taken out of the hand
        if (!matches(r, obj, scene)) continue;
        Engine::get().guard(&drag, step, [&] { r.effect(c); });
    }
}

const std::vector<Rule>& pickUpFirstRules() {
    static const std::vector<Rule> rules = {
        tag("Fire",
            [](const Ctx& c) {
                c.clip(true);
                if (Transform* flame = c.child(0)) flame->setRotationZ(-20.0f);
            }),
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
              }),
        named("seeds",
              [](const Ctx& c) {
                  Debug::Log("in seeds");
                  c.tilt(50.0f);
                  c.childParticles(true);
                  c.childSound(true);
              }),
        named("shower_pot",
              [](const Ctx& c) {
                  Debug::Log("in pot shower");
                  c.childParticles(true);
                  c.childSound(true);
              }),
        named("pink",
              [](const Ctx& c) {
                  if (auto* p = c.place(playground::instance, "playground")) c.showSprite(p->pinkopen, "pinkopen", true);
              }),
        named("yellow",
              [](const Ctx& c) {
                  if (auto* p = c.place(playground::instance, "playground"))
                      c.showSprite(p->yellowopen, "yellowopen", true);
              }),
        named("white",
              [](const Ctx& c) {
                  if (auto* p = c.place(playground::instance, "playground"))
                      c.showSprite(p->whiteopen, "whiteopen", true);
              }),
        tag("OvenItem",
            [](const Ctx& c) {
                kitchens* k = c.place(kitchens::Instance(), "kitchens");
                if (!k) return;
                Image* oven = k->OvenIndicator.get();
                if (!oven) {
                    c.warn("OvenIndicator", "Drop rules: kitchens has no OvenIndicator; '" + c.obj->name + "' shows none");
                    return;
                }
                if (oven->gameObject()->activeSelf()) return;
                oven->gameObject()->SetActive(true);
                if (Image* onOven = k->OvenitemIndicator.get()) onOven->gameObject()->SetActive(false);
                else c.warn("OvenitemIndicator", "Drop rules: kitchens has no OvenitemIndicator to hide");
            }),
        namedIn("cat", "hall way",
                [](const Ctx& c) {
                    if (auto* p = c.place(hallway::Instance(), "hallway")) c.showSprite(p->catstand, "catstand", true);
                }),
        namedIn("kapra1", "bathroom1",
                [](const Ctx& c) {
                    if (auto* p = c.place(bathroom1::Instance(), "bathroom1"))
                        c.showSprite(p->kapra1open, "kapra1open", false);
                }),
        namedIn("kapra1", "bathroom2",
                [](const Ctx& c) {
                    if (auto* p = c.place(bathroom2::Instance(), "bathroom2"))
                        c.showSprite(p->kapra1open, "kapra1open", false);
                }),
        named("kapra2",
              [](const Ctx& c) {
                  if (auto* p = c.place(bathroom1::Instance(), "bathroom1"))
                      c.showSprite(p->kapra2open, "kapra2open", false);
              }),
        namedIn("towel", "bathroom1",
                [](const Ctx& c) {
                    if (auto* p = c.place(bathroom1::Instance(), "bathroom1"))
                        c.showSprite(p->towelopen, "towelopen", false);
                }),
        namedIn("towel", "bathroom2",
                [](const Ctx& c) {
                    if (auto* p = c.place(bathroom2::Instance(), "bathroom2"))
                        c.showSprite(p->towelopen, "towelopen", false);
                }),
        named("kapra3",
              [](const Ctx& c) {
                  if (auto* p = c.place(bathroom1::Instance(), "bathroom1"))
                      c.showSprite(p->kapra3open, "kapra3open", false);
              }),
        namedIn("cat", "play room",
                [](const Ctx& c) {
                    if (auto* p = c.place(playroom::Instance(), "playroom")) c.showSprite(p->catstand, "catstand", true);
                }),
        named("kattle",
              [](const Ctx& c) {
                  c.tilt(50.0f);
                  c.childParticles(true);
              }),
        named("magicwand", [](const Ctx& c) { c.childParticles(true); }),
    };
    return rules;
}

const std::vector<Rule>& pickUpSecondRules() {
    static const std::vector<Rule> rules = {
        named("hammer",
              [](const Ctx& c) {
                  Transform* t = c.obj->transform();
                  Tween::LocalRotateTo(t, 50.0f, 0.5f)
                      .SetEase(Ease::InBounce)
                      .SetLoops(-1, LoopType::Yoyo)
                      .ReplaceSameKind();
                  Tweens::Play(c.obj);
              }),
        tag("Towel",
            [](const Ctx& c) {
                if (GameObject* rack = c.drag.pickedFromParent()) {
                    c.imageOn(rack, false);
                    Transform* r = rack->transform();
                    if (r->childCount() > 0) c.imageOn(r->children()[0]->gameObject(), true);
                    else c.warn("rackchild", "Drop rules: the rack '" + rack->name + "' has no child 0 to show");
                } else {
                    c.warn("rack", "Drop rules: towel '" + c.obj->name + "' was not hanging on a rack");
                }
                c.imageOn(c.obj, true);
            }),
        named("perfume", [](const Ctx& c) { c.namedParticles("spray_p", true); }),
        named("water_pot",
              [](const Ctx& c) {
                  c.tilt(-60.0f);
                  c.childParticles(true);
              }),
        named("Dryer",
              [](const Ctx& c) {
                  c.childParticles(true);
                  if (c.obj->tag == "Player") {
                      Debug::Log("Pick");
                      Transform* t = c.obj->transform();
                      t->setLocalRotationZ(t->localRotationZ() + 180.0f);
                  }
              }),
        named("plus", [](const Ctx& c) { c.scaleNamed("indicate_plus", {1, 1, 0}); }),
        named("key", [](const Ctx& c) { c.scaleNamed("indicate_key", {1, 1, 0}); }),
        {{"Spray"}, {"Hammer"}, nullptr, [](const Ctx& c) { c.clip(true); }},
        named("WaterCannon",
              [](const Ctx& c) {
                  c.tilt(30.0f);
                  c.childParticles(true);
              }),
        named("CoffeeJug", [](const Ctx& c) { c.tilt(60.0f); }),
    };
    return rules;
}

const std::vector<Rule>& dragRules() {
    static const std::vector<Rule> rules = {
        named("ToothBursh", [](const Ctx& c) { c.keepOwnSound(); }),
        named("Hair Dryer", [](const Ctx& c) { c.keepOwnSound(); }),
    };
    return rules;
}

const std::vector<Rule>& dropRules() {
    static const std::vector<Rule> rules = {
        namedIn("cat", "hall way",
                [](const Ctx& c) {
                    if (auto* p = c.place(hallway::Instance(), "hallway")) c.showSprite(p->catsit, "catsit", true);
                }),
        namedIn("cat", "play room",
                [](const Ctx& c) {
                    if (auto* p = c.place(playroom::Instance(), "playroom")) c.showSprite(p->catsit, "catsit", true);
                }),
        tag("Fire",
            [](const Ctx& c) {
                c.clip(false);
                if (Transform* flame = c.child(0)) flame->setRotationZ(8.514f);
                if (Transform* glow = c.child(1)) glow->setLocalScale({0, 0, 0});
            }),
        named("air_pump",
              [](const Ctx& c) {
                  if (Transform* pipe = c.child(0)) {
                      Tweens::Pause(pipe->gameObject());
                      pipe->setLocalEulerAngles({0, 0, 0});
                  }
              }),
        tag("OvenItem",
            [](const Ctx& c) {
                kitchens* k = c.place(kitchens::Instance(), "kitchens");
                if (!k) return;
                if (Image* oven = k->OvenIndicator.get()) oven->gameObject()->SetActive(false);
                else c.warn("OvenIndicator", "Drop rules: kitchens has no OvenIndicator to hide");
            }),
        everyObject([](const Ctx& c) {
            if (auto* box = c.obj->GetComponent<BoxCollider2D>()) box->setIsTrigger(false);
        }),
        named("Dryer",
              [](const Ctx& c) {
                  c.childParticles(false);
                  if (c.obj->tag == "Player") Debug::Log("drop");
              }),
        named("pink",
              [](const Ctx& c) {
                  if (auto* p = c.place(playground::instance, "playground")) c.showSprite(p->pinkroll, "pinkroll", true);
              }),
        named("yellow",
              [](const Ctx& c) {
                  if (auto* p = c.place(playground::instance, "playground"))
                      c.showSprite(p->yellowroll, "yellowroll", true);
              }),
        named("white",
              [](const Ctx& c) {
                  if (auto* p = c.place(playground::instance, "playground"))
                      c.showSprite(p->whiteroll, "whiteroll", true);
              }),
        named("ball",
              [](const Ctx& c) {
                  auto* body = c.part<Rigidbody2D>(c.obj, "Rigidbody2D");
                  if (!body) return;
                  float a = c.obj->transform()->rotationZ() * Mathf::Deg2Rad;
                  Vec2 right{std::cos(a), std::sin(a)};
                  Vec2 up{-std::sin(a), std::cos(a)};
                  body->AddForce(right * (Input::GetAxis("Mouse X") * 150.0f));
                  body->AddForce(up * (Input::GetAxis("Mouse Y") * 150.0f));
              }),
        named("shower_pot",
              [](const Ctx& c) {
                  c.childParticles(false);
                  c.childSound(false);
              }),
        named("seeds",
              [](const Ctx& c) {
                  c.upright();
                  c.childParticles(false);
                  c.childSound(false);
              }),
        namedIn("kapra1", "bathroom1",
                [](const Ctx& c) {
                    if (auto* p = c.place(bathroom1::Instance(), "bathroom1"))
                        c.showSprite(p->kapra1close, "kapra1close", false);
                }),
        namedIn("kapra1", "bathroom2",
                [](const Ctx& c) {
                    if (auto* p = c.place(bathroom2::Instance(), "bathroom2"))
                        c.showSprite(p->kapra1close, "kapra1close", false);
                }),
        named("kapra2",
              [](const Ctx& c) {
                  if (auto* p = c.place(bathroom1::Instance(), "bathroom1"))
                      c.showSprite(p->kapra2close, "kapra2close", false);
              }),
        namedIn("towel", "bathroom1",
                [](const Ctx& c) {
                    if (auto* p = c.place(bathroom1::Instance(), "bathroom1"))
                        c.showSprite(p->towelclose, "towelclose", false);
                }),
        namedIn("towel", "bathroom2",
                [](const Ctx& c) {
                    if (auto* p = c.place(bathroom2::Instance(), "bathroom2"))
                        c.showSprite(p->towelclose, "towelclose", false);
                }),
        named("kapra3",
              [](const Ctx& c) {
                  if (auto* p = c.place(bathroom1::Instance(), "bathroom1"))
                      c.showSprite(p->kapra3close, "kapra3close", false);
              }),
        named("hammer", [](const Ctx& c) { Tweens::Pause(c.obj); }),
        named("perfume", [](const Ctx& c) { c.namedParticles("spray_p", false); }),
        named("water_pot",
              [](const Ctx& c) {
                  c.upright();
                  c.childParticles(false);
              }),
        named("magicwand", [](const Ctx& c) { c.childParticles(false); }),
        {{"Spray"}, {"Hammer"}, nullptr, [](const Ctx& c) { c.clip(false); }},
        named("WaterCannon",
              [](const Ctx& c) {
                  c.upright();
                  c.childParticles(false);
              }),
        named("kattle",
              [](const Ctx& c) {
                  c.upright();
                  c.childParticles(false);
              }),
        named("plus", [](const Ctx& c) { c.scaleNamed("indicate_plus", {0, 0, 0}); }),
        named("key", [](const Ctx& c) { c.scaleNamed("indicate_key", {0, 0, 0}); }),
        named("CoffeeJug", [](const Ctx& c) { c.upright(); }),
        named("Net", [](const Ctx& c) { c.tilt(-60.0f); }),
        named("Garoo",
              [](const Ctx& c) {
                  if (auto* ps = c.onChild<ParticleSystem>(0, "ParticleSystem"); ps && ps->isPlaying()) ps->Stop();
              }),
        everyObject([](const Ctx& c) {
            if (auto* audio = c.obj->GetComponent<AudioSource>(); audio && audio->isPlaying()) audio->Stop();
        }),
        tag("Towel",
            [](const Ctx& c) {
                GameObject* rack = c.drag.pickedFromParent();
                // With its rack gone the towel simply stays where it was let go.
                if (!rack) {
                    c.warn("rack", "Drop rules: towel '" + c.obj->name + "' has no rack to go back to; left where it fell");
                    return;
                }
                Transform* t = c.obj->transform();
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
                    body->setGravityScale(0.0f);
                    body->setVelocity({0, 0});
                }
                t->SetParent(r, true);
                t->setLocalPosition({0, 30, 0});
                c.drag.draggedObject = nullptr;
            }),
        {{"plates"}, {"egg1", "egg2", "egg3"}, nullptr,
         [](const Ctx& c) {
             if (auto* body = c.part<Rigidbody2D>(c.obj, "Rigidbody2D")) body->setVelocity({0, -20});
         }},
    };
    return rules;
}

}  // namespace

void DropRules::PickUpFirst(DragAndDropTarvo& drag, GameObject* obj) {
    if (obj) run(pickUpFirstRules(), drag, obj, "PickUp rules");
}

void DropRules::PickUpSecond(DragAndDropTarvo& drag, GameObject* obj) {
    if (obj) run(pickUpSecondRules(), drag, obj, "PickUp rules");
}

void DropRules::Drag(DragAndDropTarvo& drag, GameObject* obj) {
    if (obj) run(dragRules(), drag, obj, "Drag rules");
}

void DropRules::Drop(DragAndDropTarvo& drag, GameObject* obj) {
    if (obj) run(dropRules(), drag, obj, "Drop rules");
}

}  // namespace pw
