#pragma once
// How clips reach the properties they animate. A curve names "Type.property" on the animated object
// or on a child by path; the binding finds the object and component once and writes through:
//   - built in: Transform.localPosition / position / localScale / localEulerAngles (and .x/.y/.z),
//     GameObject.active, <AnyComponent>.enabled ("Behaviour.enabled": the first behaviour);
//   - accessors registered with AnimProperties::add (modules register exact setters, e.g. a clamped
//     fill amount or a sprite by name);
//   - otherwise the component's registered scene-data field of that name (float, int, bool, colour,
//     vec2, vec3, string or sprite name).
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace pw {

struct AnimProperty {
    int width = 0;  // numbers it takes (0: stepped values only)
    std::function<void(Component*, float*)> get;
    std::function<void(Component*, const float*)> set;
    std::function<void(Component*, const Value&)> setStep;  // bool / string (sprite name) / null
};

class AnimProperties {
public:
    static void add(const std::string& type, const std::string& property, AnimProperty p);
    static const AnimProperty* find(const std::string& type, const std::string& property);

    // Helpers for the usual shapes.
    template <class T> static void addColor(const std::string& type, const std::string& prop, Color T::*m) {
        AnimProperty p;
        p.width = 4;
        p.get = [m](Component* c, float* o) {
            const Color& v = static_cast<T*>(c)->*m;
            o[0] = v.r, o[1] = v.g, o[2] = v.b, o[3] = v.a;
        };
        p.set = [m](Component* c, const float* v) { static_cast<T*>(c)->*m = Color{v[0], v[1], v[2], v[3]}; };
        add(type, prop, std::move(p));
    }
    template <class T, class G, class S>
    static void addFloat(const std::string& type, const std::string& prop, G get, S set) {
        AnimProperty p;
        p.width = 1;
        p.get = [get](Component* c, float* o) { o[0] = float((static_cast<T*>(c)->*get)()); };
        p.set = [set](Component* c, const float* v) { (static_cast<T*>(c)->*set)(v[0]); };
        add(type, prop, std::move(p));
    }
};

// The pose of one animated object: every property its clips touch, gathered per update from the
// states that play (blended by weight) and written once.
class AnimTargets {
public:
    void reset(GameObject* root, Component* owner);  // forget bindings (re-resolved on use)
    // Curve index -> slot for a clip; resolves its properties the first time.
    const std::vector<int>& slotsFor(const std::shared_ptr<const AnimationClip>& clip);

    void beginPose();
    // Adds a clip sampled at local time t with weight w (1 replaces; 0..1 blends over what is there).
    void addClip(const std::shared_ptr<const AnimationClip>& clip, float t, float w);
    void writePose();

    size_t slotCount() const { return slots_.size(); }

private:
    enum class Kind { LocalPosition, Position, LocalEuler, LocalScale, Active, Enabled, Registered, Field, Missing };
    struct Slot {
        std::string path, type, prop;
        Kind kind = Kind::Missing;
        int width = 0;
        bool steps = false;  // takes stepped values
        bool boolish = false;
        Handle<GameObject> go;
        Handle<Component> comp;
        const AnimProperty* registered = nullptr;
        const FieldSet<Component>::Field* field = nullptr;
        bool warned = false;
        // This update's pose.
        float v[4]{};
        unsigned mask = 0;
        bool hasStep = false;
        Value step;
    };
    int slotOf(const AnimCurve& c);
    bool resolve(Slot& s);
    void write(Slot& s);
    void warn(Slot& s, const std::string& why);

    Handle<GameObject> root_;
    Handle<Component> owner_;
    std::vector<Slot> slots_;
    std::unordered_map<std::string, int> byKey_;
    std::unordered_map<const AnimationClip*, std::vector<int>> clipSlots_;
    std::vector<std::shared_ptr<const AnimationClip>> keepAlive_;
};

}  // namespace pw
