/*
 * Reacts to what hits this surface, choosing by the other object's tag, name and impact speed.
 * Plates can break, pages stop moving, tissue changes its picture, a ball sounds and characters
 * are let through. Plates, pages and tissue end up tagged "BinItem", which also keeps a plate or
 * page from being handled twice. Broken looks come from another component through PlaceSprite,
 * which finds them by registered names rather than by including its class.
 */
#include "interaction/measureforce.h"

#include "platform/audio/AudioField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"
#include "shell/AchievementUpdater.h"
#include "shell/effects/MoveLeftRight.h"

namespace pw {

namespace {

bool isCharacter(const GameObject* o) {
    return o->tag == "Male" || o->tag == "Female" || o->tag == "Boy" || o->tag == "Girl";
}

Transform* firstChild(GameObject* o) {
    Transform* t = o->transform();
    return t->childCount() > 0 ? t->children()[0] : nullptr;
}

// Characters walk through the floor: the box on their first child stops being solid.
void letCharacterThrough(GameObject* o, std::set<std::string>& warned) {
    if (!isCharacter(o)) return;
    Transform* child = firstChild(o);
    BoxCollider2D* box = child ? child->gameObject()->GetComponent<BoxCollider2D>() : nullptr;
    // The warning is keyed by object name, so the stay handler does not repeat it at every step.
    if (box) box->setIsTrigger(true);
    else if (warned.insert(o->name).second)
        Debug::LogWarning("measureforce: character '" + o->name + "' has no box collider on its first child");
}

// Index into the school corridor's broken looks by the name of what broke; -1 keeps the picture.
int brokenLook(const std::string& n) {
    if (n == "plate1") return 0;
    // Two plates share a look. Results 0 and 1 mean plates and 2 means eggs, which the points test
    // in OnCollisionEnter2D relies on.
    if (n == "plate2" || n == "plate3") return 1;
    if (n == "egg1" || n == "egg2" || n == "egg3") return 2;
    return -1;
}

void breakEffect(GameObject* o) {
    Transform* child = firstChild(o);
    if (!child) {
        Debug::LogWarning("measureforce: '" + o->name + "' has no first child for its break effect");
        return;
    }
    // Particles and sound sit on the first child and are independent: either may be missing
    // without stopping the other.
    if (auto* ps = child->gameObject()->GetComponent<ParticleSystem>()) ps->Play();
    if (auto* audio = child->gameObject()->GetComponent<AudioSource>()) audio->Play();
}

}  // namespace

// Gets a sprite from the component that a type's static handle points to. The registered state is
// written out as JSON to learn that component's id, the component is found among the live ones,
// and its field is written out to get the sprite's name. Returns null if the type, state, field or
// component is not found, or the field holds no name at index.
const Sprite* measureforce::PlaceSprite(const std::string& type, const std::string& state, const std::string& field,
                                        std::size_t index) {
    const TypeInfo* ti = Registry::find(type);
    if (!ti) return nullptr;
    const TypeInfo::StateField* published = nullptr;
    for (const auto& s : ti->state)
        if (s.name == state) published = &s;
    const auto* f = ti->field(field);
    if (!published || !f) return nullptr;
    // The static reads the same through any live component of the type; none alive means none published.
    const auto& all = detail::allLiveComponents();
    const Component* any = nullptr;
    for (const Component* c : all)
        if (c && &c->typeInfo() == ti) {
            any = c;
            break;
        }
    if (!any) return nullptr;
    // The state must write an object with a "ref" id, as an "instance" state does; anything else
    // ends the search.
    const json ref = published->write(*any, WriteCtx{});
    if (!ref.is_object() || !ref.contains("ref")) return nullptr;
    const auto id = ref["ref"].get<uint64_t>();
    for (const Component* c : all) {
        if (!c || &c->typeInfo() != ti || c->instanceId() != id) continue;
        const json v = f->write(*c, WriteCtx{});
        const json* name = &v;
        // index matters only for list fields; a single sprite ignores it. A list of 2 asked for
        // index 2 gives null.
        if (v.is_array()) {
            if (index >= v.size()) return nullptr;
            name = &v[index];
        }
        if (!name->is_string()) return nullptr;
        const std::string n = name->get<std::string>();
        const Sprite* s = SpriteLibrary::find(n);
        return s ? s : SpriteLibrary::get(n);
    }
    return nullptr;
}

void measureforce::OnCollisionEnter2D(const Collision2D& c) {
    GameObject* o = c.gameObject;
    if (!o) return;
    // The speed it hit with: at the first touch, before the floor has stopped it.
    const float speed = c.relativeVelocity.magnitude();

    // At speed 1 or less the tag stays "plates", so a later, harder hit can still break it.
    if (o->tag == "plates" && speed > 1.0f) {
        Debug::Log("object broken");
        const int look = brokenLook(o->name);
        Image* image = o->GetComponent<Image>();
        if (look >= 0) {
            // Without the corridor's looks the plate still breaks (sound, points, bin tag), keeping its picture.
            const Sprite* broken = PlaceSprite("main_corridor", "instance", "brokenplates", size_t(look));
            if (!broken)
                Debug::LogWarning("measureforce: no broken look " + std::to_string(look) + " for '" + o->name +
                                  "' (the school corridor has not started or lacks it)");
            else if (image) image->sprite = broken;
            breakEffect(o);
            // Plates earn the points and eggs do not: plate3 at speed 1.5 has look 1 and adds 50,
            // while egg1 has look 2 and adds none.
            if (look < 2)
                if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add("Break the Plate", 50.0f);
        }
        // Comes after the sprite swap so that the size fits the broken look.
        if (image) image->SetNativeSize();
        // Applies even to a name with no broken look, so any plate hit this hard is handled once.
        o->tag = "BinItem";
    }
    if (o->tag == "pages") {
        if (auto* mover = o->GetComponent<MoveLeftRight>()) Destroy(mover);
        else Debug::LogWarning("measureforce: pages '" + o->name + "' have no MoveLeftRight to stop");
        o->tag = "BinItem";
    }
    if (o->name == "tissue") {
        o->tag = "BinItem";
        if (auto* image = o->GetComponent<Image>()) image->sprite = paper_roll;
    }
    // Compared as double: a float 0.1 widens to slightly more than 0.1 and so passes.
    if (o->name == "ball" && double(speed) > 0.1) {
        GameObject* source = GameObject::Find("ball_sound");
        if (auto* audio = source ? source->GetComponent<AudioSource>() : nullptr) audio->PlayOneShot(s1);
        else Debug::LogWarning("measureforce: no active \"ball_sound\" with an audio source for the ball's bounce");
    }
    letCharacterThrough(o, warned_);
}

// Repeated while the contact lasts, so a character's box that turns solid again in the meantime is
// opened again.
void measureforce::OnCollisionStay2D(const Collision2D& c) {
    if (c.gameObject) letCharacterThrough(c.gameObject, warned_);
}

PW_REGISTER(measureforce) { t.field("paper_roll", &measureforce::paper_roll).field("s1", &measureforce::s1); }

}  // namespace pw
