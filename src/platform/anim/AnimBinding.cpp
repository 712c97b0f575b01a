/*
 * Connects animation curves to live object properties and writes the blended result once per
 * update. Each distinct binding gets a slot that remembers its object, component and way of
 * writing, and each clip gets a cached list from curve index to slot index. An update runs
 * beginPose, then addClip for each playing clip, then writePose. In between, the values wait in
 * the slots, with a bit mask telling which channels were set. Properties that cannot be found or
 * do not fit are warned about and skipped, so the rest of the clip still plays.
 */
#include "platform/anim/AnimBinding.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace pw {

namespace {

// A function-local static is built on first use, so registrars in other source files can add
// entries during static initialisation in whatever order they run.
std::unordered_map<std::string, AnimProperty>& properties() {
    static std::unordered_map<std::string, AnimProperty> m;
    return m;
}

// Numbers and text count as switches too: a float is on above 0.5, an int when not zero, a string
// when not empty. A value of no listed type is off.
bool truthy(const Value& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* s = std::get_if<std::string>(&v)) return !s->empty();
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
    if (auto* f = std::get_if<float>(&v)) return *f > 0.5f;
    return false;
}

// Transforms and animation players are passed over, so a "Behaviour.enabled" curve does not switch
// off the player that drives it.
Component* firstBehaviour(GameObject* go) {
    for (Component* c : go->components()) {
        const TypeInfo& t = c->typeInfo();
        if (t.isA("Transform") || t.isA("Animator") || t.isA("Animation")) continue;
        return c;
    }
    return nullptr;
}

// Zero means the field has no numeric channels, so only stepped values fit it.
int fieldWidth(const std::string& kind) {
    if (kind == "float" || kind == "int" || kind == "bool") return 1;
    if (kind == "vec2") return 2;
    if (kind == "vec3") return 3;
    if (kind == "color") return 4;
    return 0;
}

}  // namespace

// Adding the same type and property again replaces the accessor. Slots keep raw pointers to these
// entries, which stay valid because unordered_map does not move its elements when it grows.
void AnimProperties::add(const std::string& type, const std::string& property, AnimProperty p) {
    properties()[type + "." + property] = std::move(p);
}

const AnimProperty* AnimProperties::find(const std::string& type, const std::string& property) {
    auto& m = properties();
    auto it = m.find(type + "." + property);
    return it == m.end() ? nullptr : &it->second;
}

// ---------------- targets ----------------

void AnimTargets::reset(GameObject* root, Component* owner) {
    // These containers must be emptied together: byKey_ and clipSlots_ hold indices into slots_,
    // and keepAlive_ protects the clip pointers used as keys.
    root_ = root;
    owner_ = owner;
    slots_.clear();
    byKey_.clear();
    clipSlots_.clear();
    keepAlive_.clear();
}

// One warning per slot, otherwise a broken binding could log again on each update.
void AnimTargets::warn(Slot& s, const std::string& why) {
    if (s.warned) return;
    s.warned = true;
    GameObject* r = root_.get();
    Log::warning("animation on '" + (r ? r->name : std::string("?")) + "': " + why);
}

// Starts from Missing, so every early return leaves a slot that will be skipped. The order of the
// tests sets the priority: object and transform built-ins, then registered accessors, then
// "enabled", then scene-data fields. A registered accessor therefore wins over a field of the same
// name.
bool AnimTargets::resolve(Slot& s) {
    s.kind = Kind::Missing;
    s.go = nullptr;
    s.comp = nullptr;
    GameObject* root = root_.get();
    if (!root) return false;
    GameObject* go = root;
    if (!s.path.empty()) {
        Transform* t = root->transform()->Find(s.path);
        if (!t) {
            warn(s, "no child \"" + s.path + "\" for " + s.type + "." + s.prop);
            return false;
        }
        go = t->gameObject();
    }
    s.go = go;
    const std::string where = s.path.empty() ? std::string("the object") : "\"" + s.path + "\"";
    if (s.type == "GameObject") {
        if (s.prop != "active") {
            warn(s, "objects have no animatable \"" + s.prop + "\" (only \"active\")");
            return false;
        }
        s.kind = Kind::Active;
        s.width = 1;
        s.steps = s.boolish = true;
        return true;
    }
    // A transform property not named here falls through to the component lookup, which is how
    // "RectTransform.anchoredPosition" reaches its registered accessor.
    if (s.type == "Transform" || s.type == "RectTransform") {
        Kind k = Kind::Missing;
        if (s.prop == "localPosition") k = Kind::LocalPosition;
        else if (s.prop == "position") k = Kind::Position;
        else if (s.prop == "localScale") k = Kind::LocalScale;
        else if (s.prop == "localEulerAngles" || s.prop == "localRotation") k = Kind::LocalEuler;
        if (k != Kind::Missing) {
            s.kind = k;
            s.comp = go->transform();
            s.width = 3;
            s.steps = s.boolish = false;
            return true;
        }
    }
    Component* comp = (s.type == "Behaviour" || s.type == "Component") ? firstBehaviour(go) : go->GetComponent(s.type);
    if (!comp) {
        warn(s, where + " has no " + s.type + " for " + s.type + "." + s.prop);
        return false;
    }
    s.comp = comp;
    // The name in the curve is tried first, then the component's own type name, so a curve written
    // for "Behaviour" can still find the accessor of the concrete component.
    const AnimProperty* reg = AnimProperties::find(s.type, s.prop);
    if (!reg) reg = AnimProperties::find(comp->typeName(), s.prop);
    if (reg) {
        s.kind = Kind::Registered;
        s.registered = reg;
        s.width = reg->width;
        s.steps = bool(reg->setStep);
        s.boolish = false;
        return true;
    }
    if (s.prop == "enabled") {
        s.kind = Kind::Enabled;
        s.width = 1;
        s.steps = s.boolish = true;
        return true;
    }
    // A bool field has width 1 and also takes steps, so it can be driven by either kind of curve.
    // Kinds of width 0, such as strings, take steps only.
    if (const auto* f = comp->typeInfo().field(s.prop)) {
        s.kind = Kind::Field;
        s.field = f;
        s.width = fieldWidth(f->kind);
        s.boolish = f->kind == "bool";
        s.steps = s.width == 0 || s.boolish;
        return true;
    }
    warn(s, s.type + " has no animatable property \"" + s.prop + "\"");
    return false;
}

// Curves with the same binding key share a slot, so their channels are gathered into one write.
// Failed lookups keep their slot as well, and later clips with that key get -1 without another
// search. The result is -1 whenever the curve must be ignored.
int AnimTargets::slotOf(const AnimCurve& c) {
    std::string key = c.bindingKey();
    auto it = byKey_.find(key);
    int idx;
    if (it != byKey_.end()) {
        idx = it->second;
    } else {
        idx = int(slots_.size());
        byKey_.emplace(key, idx);
        Slot s;
        s.path = c.path;
        s.type = c.type;
        s.prop = c.property;
        slots_.push_back(std::move(s));
        resolve(slots_.back());
    }
    Slot& s = slots_[idx];
    if (s.kind == Kind::Missing) return -1;
    bool fits;
    if (c.stepped) {
        fits = s.steps;
        if (fits && s.boolish)
            for (const Value& v : c.steps) fits &= v.index() == 0 || std::holds_alternative<bool>(v);
    } else {
        // A single-channel curve needs its channel inside the property: channel 2 fits a vec3 (2 <
        // 3) but not a vec2. A whole-value curve of width 3 likewise fits a vec3 and not a vec2.
        fits = c.channel >= 0 ? c.channel < s.width : (c.width <= s.width && s.width > 0);
    }
    if (!fits) {
        // The warning goes through a copy, so it is neither silenced by the slot's own flag nor
        // uses it up. The slot stays valid for other curves whose keys fit.
        Slot tmp = s;
        tmp.warned = false;
        warn(tmp, "the keys of " + c.type + "." + c.property + (c.path.empty() ? "" : " on \"" + c.path + "\"") +
                      " do not fit the property");
        return -1;
    }
    return idx;
}

// The cache key is the clip's address. Holding the shared_ptr in keepAlive_ stops that address
// from being reused by another clip while the entry exists.
const std::vector<int>& AnimTargets::slotsFor(const std::shared_ptr<const AnimationClip>& clip) {
    auto it = clipSlots_.find(clip.get());
    if (it != clipSlots_.end()) return it->second;
    std::vector<int> map;
    map.reserve(clip->curves.size());
    for (const AnimCurve& c : clip->curves) map.push_back(slotOf(c));
    keepAlive_.push_back(clip);
    return clipSlots_.emplace(clip.get(), std::move(map)).first->second;
}

// The numbers in v are left over from the last update; a channel counts only once its mask bit is
// set again.
void AnimTargets::beginPose() {
    for (Slot& s : slots_) {
        s.mask = 0;
        s.hasStep = false;
    }
}

// The order of calls matters, since each clip blends over what earlier ones left. With 10 in a
// channel, a clip giving 20 at weight 0.25 makes it 10 + (20 - 10) * 0.25 = 12.5.
void AnimTargets::addClip(const std::shared_ptr<const AnimationClip>& clip, float t, float w) {
    if (!clip || w <= 0) return;
    const std::vector<int>& map = slotsFor(clip);
    float buf[4];
    for (size_t i = 0; i < map.size(); ++i) {
        int si = map[i];
        if (si < 0) continue;
        Slot& s = slots_[si];
        const AnimCurve& c = clip->curves[i];
        // Steps cannot be blended: the last clip added with a positive weight wins, however small
        // that weight is.
        if (c.stepped) {
            s.step = c.sampleStep(t);
            s.hasStep = true;
            continue;
        }
        c.sample(t, buf);
        int off = c.channel >= 0 ? c.channel : 0;
        for (int k = 0; k < c.width; ++k) {
            int ch = off + k;
            unsigned bit = 1u << ch;
            // The first clip to touch a channel sets it in full whatever its weight, as there is
            // no earlier value to blend with.
            if (!(s.mask & bit) || w >= 1.0f) s.v[ch] = buf[k];
            else s.v[ch] += (buf[k] - s.v[ch]) * w;
            s.mask |= bit;
        }
    }
}

// Needs a resolved slot whose object, and component where the kind uses one, are alive; writePose
// checks this. Transform, active and enabled values are compared first, so an unchanged pose
// triggers no setter.
void AnimTargets::write(Slot& s) {
    GameObject* go = s.go.get();
    // Axes without a mask bit keep their current value, so a clip that moves only x leaves y and z
    // to whoever else sets them.
    auto merge = [&](Vec3 cur) {
        if (s.mask & 1) cur.x = s.v[0];
        if (s.mask & 2) cur.y = s.v[1];
        if (s.mask & 4) cur.z = s.v[2];
        return cur;
    };
    const bool on = s.hasStep ? truthy(s.step) : s.v[0] > 0.5f;
    switch (s.kind) {
        case Kind::LocalPosition: {
            Transform* t = go->transform();
            Vec3 cur = t->localPosition(), n = merge(cur);
            if (!(n == cur)) t->setLocalPosition(n);
            break;
        }
        case Kind::Position: {
            Transform* t = go->transform();
            Vec3 cur = t->position(), n = merge(cur);
            if (!(n == cur)) t->setPosition(n);
            break;
        }
        case Kind::LocalEuler: {
            Transform* t = go->transform();
            Vec3 cur = t->localEulerAngles(), n = merge(cur);
            if (!(n == cur)) t->setLocalEulerAngles(n);
            break;
        }
        case Kind::LocalScale: {
            Transform* t = go->transform();
            Vec3 cur = t->localScale(), n = merge(cur);
            if (!(n == cur)) t->setLocalScale(n);
            break;
        }
        case Kind::Active:
            if (go->activeSelf() != on) go->SetActive(on);
            break;
        case Kind::Enabled:
            if (Component* c = s.comp.get(); c && c->enabled() != on) c->setEnabled(on);
            break;
        case Kind::Registered: {
            Component* c = s.comp.get();
            if (s.hasStep && s.registered->setStep) {
                s.registered->setStep(c, s.step);
            } else if (s.mask && s.registered->set) {
                // A partial pose is completed from the current value. For a colour of width 4,
                // full is 15; a clip that animates only alpha sets mask 8, so get fills in red,
                // green and blue first. Without a getter the missing channels would be written as
                // 0.
                float cur[4] = {0, 0, 0, 0};
                unsigned full = (1u << s.width) - 1;
                if ((s.mask & full) != full && s.registered->get) s.registered->get(c, cur);
                for (int i = 0; i < s.width; ++i)
                    if (s.mask & (1u << i)) cur[i] = s.v[i];
                s.registered->set(c, cur);
            }
            break;
        }
        case Kind::Field: {
            Component* c = s.comp.get();
            const std::string& kind = s.field->kind;
            json j;
            if (s.boolish) {
                j = on;
            } else if (s.hasStep) {
                if (auto* str = std::get_if<std::string>(&s.step)) j = *str;
                else if (auto* b = std::get_if<bool>(&s.step)) j = *b;
                else j = nullptr;
            } else if (kind == "float") {
                j = s.v[0];
            } else if (kind == "int") {
                // Blended values are rounded to the nearest whole number, halves away from zero:
                // 2.5 becomes 3.
                j = int(std::lround(s.v[0]));
            } else {
                // The current value is written out as JSON and only the animated elements are
                // replaced, which keeps the other channels.
                j = s.field->write(*c, WriteCtx{});
                for (int i = 0; i < s.width && i < int(j.size()); ++i)
                    if (s.mask & (1u << i)) j[i] = s.v[i];
            }
            // The value goes in through the same reader that scene data uses. Object references
            // resolve to null here, and a reader that throws is caught in writePose.
            ReadCtx ctx;
            ctx.file = "animation";
            ctx.resolve = [](const json&, ReadCtx&) -> Object* { return nullptr; };
            s.field->read(*c, j, ctx);
            break;
        }
        case Kind::Missing: break;
    }
}

void AnimTargets::writePose() {
    // By index: a write may switch objects on or off, and their callbacks may do anything.
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.mask && !s.hasStep) continue;
        if (s.kind != Kind::Missing) {
            bool needComp = s.kind == Kind::Enabled || s.kind == Kind::Registered || s.kind == Kind::Field;
            bool ok = s.go.get() && (!needComp || s.comp.get());
            if (!ok) ok = resolve(s);  // the target was destroyed: look again once
            if (ok) {
                try {
                    write(s);
                } catch (const std::exception& e) {
                    // After an exception the slot stays Missing, so it is not tried again until
                    // reset() clears the bindings.
                    warn(s, s.type + "." + s.prop + ": " + e.what());
                    s.kind = Kind::Missing;
                }
            }
        }
        // The size is tested again because a callback during the write may have called reset() and
        // emptied the list. Clearing the marks means a further writePose without new clips writes
        // nothing.
        if (i < slots_.size()) {
            slots_[i].mask = 0;
            slots_[i].hasStep = false;
        }
    }
}

}  // namespace pw
