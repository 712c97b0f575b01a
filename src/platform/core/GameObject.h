#pragma once
// A node of the scene graph: name, tag, layer, active flag, a transform and components.
#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace pw {

class Scene;

class GameObject : public Object {
public:
    // A new object at the root of the active scene (or under `parent`), active, with a plain transform.
    static GameObject* Create(const std::string& name = "New Game Object", Transform* parent = nullptr);
    // The same with another transform type, e.g. "RectTransform" for UI objects.
    static GameObject* Create(const std::string& name, Transform* parent, const std::string& transformType);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    std::string describe() const override;

    int layer() const { return layer_; }
    void setLayer(int l);  // 0..31

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(const std::string& t) const { return tag == t; }
    bool isMarkedForDestroy() const { return destroyMarked_; }

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    // Components in order on the object (the transform is first).
    const std::vector<Component*>& components() const { return components_; }
    template <class T> T* AddComponent();
    Component* AddComponent(const std::string& typeName);  // null (logged) for an unknown type
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    Component* GetComponent(const std::string& typeName) const;

    // Calls a method by name on every component here (disabled ones too); nothing on an inactive object.
    // Returns whether any component received it.
    bool SendMessage(const std::string& method, const Value& arg = {}, bool requireReceiver = true);
    bool BroadcastMessage(const std::string& method, const Value& arg = {}, bool requireReceiver = true);
    bool SendMessageUpwards(const std::string& method, const Value& arg = {}, bool requireReceiver = true);

    // Global lookups over active objects: kept-for-the-run objects first, then the active scene.
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend struct SceneBuilder;
    friend class Component;
    friend class SceneManager;
    GameObject(const std::string& name, std::unique_ptr<Transform> t, Scene* scene);
    Component* addComponentInternal(std::unique_ptr<Component> c, const TypeInfo* type, bool runLifecycle);
    // The registered type of `t` (throws when it is not registered), so AddComponent needs no registry header.
    static const TypeInfo* registeredType(std::type_index t);
    void collectChildren(std::type_index t, bool includeInactive, bool firstOnly, std::vector<Component*>& out) const;

    std::vector<Component*> components_;  // owned
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyMarked_ = false;
    bool isTemplate_ = false;  // lives in the template store, never runs
};

// Rises whenever objects or components come or go, a parent or a sibling order changes, or objects
// become active or inactive: caches of what the hierarchy holds compare it instead of walking it.
uint64_t hierarchyVersion();

// Global lookups by component type, active objects only.
template <class T> T* FindObjectOfType();
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// Deferred destroy (the object lives until the next flush); with a delay, after that many scaled seconds.
void Destroy(GameObject* go, float delay = 0.0f);
void Destroy(Component* c, float delay = 0.0f);
template <class T> void Destroy(const Handle<T>& h, float delay = 0.0f) {
    if (T* p = h.get()) Destroy(p, delay);
}
// Deep copy of an object and its children (see Instantiate rules); Awake/OnEnable run inside the call.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Vec3 position, Transform* parent = nullptr);
template <class T> T* Instantiate(T* componentOfOriginal, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(componentOfOriginal->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}
// Keeps a root object for the rest of the run.
void DontDestroyOnLoad(GameObject* go);
inline void DontDestroyOnLoad(Component* c) { DontDestroyOnLoad(c->gameObject()); }

// ---- templates ----
namespace detail {
template <class T> bool isA(Component* c) { return dynamic_cast<T*>(c) != nullptr; }
const std::vector<Component*>& allLiveComponents();  // creation order, may hold nulls
bool isTemplateObject(const GameObject* go);
void hierarchyChanged();  // called by the object model wherever hierarchyVersion() must rise
}  // namespace detail

template <class T> T* GameObject::AddComponent() {
    return static_cast<T*>(addComponentInternal(std::unique_ptr<Component>(new T()), registeredType(typeid(T)), true));
}
template <class T> T* GameObject::GetComponent() const {
    for (Component* c : components_)
        if (T* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}
template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (Component* c : components_)
        if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}
template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_->children())
        if (T* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return out;
    for (Component* c : components_)
        if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
    for (Transform* ch : transform_->children()) {
        auto sub = ch->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}
template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return go_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return go_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return go_->GetComponentInChildren<T>(inc); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return go_->GetComponentsInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent() const { return go_->GetComponentInParent<T>(); }

template <class T> T* FindObjectOfType() {
    const auto& all = detail::allLiveComponents();
    for (size_t i = 0; i < all.size(); ++i)
        if (Component* c = all[i]; c && c->gameObject()->activeInHierarchy())
            if (T* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    const auto& all = detail::allLiveComponents();
    for (size_t i = 0; i < all.size(); ++i)
        if (Component* c = all[i]; c && (c->gameObject()->activeInHierarchy() ||
                                         (includeInactive && !detail::isTemplateObject(c->gameObject()))))
            if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

}  // namespace pw
