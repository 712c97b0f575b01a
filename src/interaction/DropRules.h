#pragma once
// The per-item rules the drag-and-drop controller runs for an object's name and tag: two groups
// at pick-up, one on every drag frame and one at the drop. Every matching rule runs, in order; a
// few also depend on the loaded scene's name. A rule that needs a place controller which is not
// running, or a child, image, particle system or sound the object lacks, is skipped with one
// warning, and the other rules still run.
//
// The rules live where their data does: the generic ones in DropRules.cpp, a place's own in the
// place's .cpp, each registered with an order so the merged list keeps one fixed sequence.
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace pw {

class DragAndDropTarvo;
struct Sprite;

class DropRules {
public:
    enum class Step { PickUpFirst, PickUpSecond, Drag, Drop };

    // After the hand and the touch offset are set, before the object's physics switch.
    static void PickUpFirst(DragAndDropTarvo& drag, GameObject* obj);
    // After the physics switch and after the former parent is kept in `temp`.
    static void PickUpSecond(DragAndDropTarvo& drag, GameObject* obj);
    // Every drag frame, after `chk` is set.
    static void Drag(DragAndDropTarvo& drag, GameObject* obj);
    // At the drop, after the common reset and the floor-item handling. A rule that takes the
    // object (clears `draggedObject`) ends the list.
    static void Drop(DragAndDropTarvo& drag, GameObject* obj);

    // One warning per controller and key, for scene data a rule cannot use.
    static void Warn(DragAndDropTarvo& drag, const std::string& key, const std::string& text);

    // What one rule works on; lookups that fail warn once and give null, so the rule does what it can.
    struct Ctx {
        DragAndDropTarvo& drag;
        GameObject* obj;

        void warn(const std::string& key, const std::string& text) const;

        Transform* child(int i) const;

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

        GameObject* named(const char* name) const;

        // A rule whose place controller is not running in this scene is skipped; the others still run.
        template <class P> P* place(const Handle<P>& h, const char* label) const {
            if (P* p = h.get()) return p;
            warn(std::string("place:") + label, "Drop rules: no running " + std::string(label) +
                                                    " controller; the rule for '" + obj->name + "' is skipped");
            return nullptr;
        }

        void tilt(float z) const;
        void upright() const;
        // An unset picture (null) warns and leaves the item's own.
        void showSprite(const Sprite* sprite, const char* field, bool nativeSize) const;
        void childParticles(bool play) const;
        void childSound(bool play) const;
        void clip(bool play) const;
        void keepOwnSound() const;
        void scaleNamed(const char* name, Vec3 scale) const;
        void namedParticles(const char* name, bool play) const;
        void imageOn(GameObject* on, bool enabled) const;
    };

    using Effect = void (*)(const Ctx&);

    struct Rule {
        std::vector<std::string> tags;   // any of these tags...
        std::vector<std::string> names;  // ...or any of these names; both empty: every object
        const char* scene = nullptr;     // only in the scene of this name; null: any scene
        Effect effect = nullptr;
    };

    static Rule tag(std::string t, Effect e) { return {{std::move(t)}, {}, nullptr, e}; }
    static Rule named(std::string n, Effect e) { return {{}, {std::move(n)}, nullptr, e}; }
    static Rule namedIn(std::string n, const char* scene, Effect e) { return {{}, {std::move(n)}, scene, e}; }
    static Rule everyObject(Effect e) { return {{}, {}, nullptr, e}; }

    // Rules of a step run by ascending order; equal orders run in the order they were added. Safe
    // to call during static initialisation from any translation unit.
    static void add(Step step, int order, Rule rule);

    // One rule registered from namespace scope: `DropRules::Registration r{DropRules::Step::Drop, 70, rule};`.
    struct Registration {
        Registration(Step step, int order, Rule rule) { add(step, order, std::move(rule)); }
    };
};

}  // namespace pw
