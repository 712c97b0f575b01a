#pragma once
// The behaviour base: every component of an object derives from it and overrides
// the callbacks it needs. Engine components (colliders, images, ...) derive from it too.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Value.h"

namespace pw {

class GameObject;
class Transform;
struct TypeInfo;
class Routine;
struct RoutineState;
class Collider2D;
struct Collision2D;
struct InvokeRecord;

// The contact handlers a component's class overrides, one bit each; the physics layer makes
// events only for the handlers some component on the object has.
enum ContactHandler : uint8_t {
    kTriggerEnter = 1,
    kTriggerStay = 2,
    kTriggerExit = 4,
    kCollisionEnter = 8,
    kCollisionStay = 16,
    kCollisionExit = 32,
    kAllHandlers = 63
};

// A started routine; empty when the start did nothing. Stays valid (reads finished) after it ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : s_(std::move(s)) {}
    bool empty() const { return s_.expired() && !started_; }
    bool running() const;
    explicit operator bool() const { return !s_.expired(); }
    std::shared_ptr<RoutineState> state() const { return s_.lock(); }

private:
    std::weak_ptr<RoutineState> s_;
    bool started_ = false;
    friend class Component;
};

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return go_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;
    std::string describe() const override;
    const TypeInfo& typeInfo() const { return *type_; }
    const std::string& typeName() const;

    // Enabled flag. Switching it calls OnEnable/OnDisable when the object is active.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool isMarkedForDestroy() const { return destroyMarked_; }

    // Lookups on the same object, its children and parents.
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { noUpdate_ = true; }
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts (delivered after each physics step).
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerStay2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}
    virtual void OnCollisionEnter2D(const Collision2D& c) {}
    virtual void OnCollisionStay2D(const Collision2D& c) {}
    virtual void OnCollisionExit2D(const Collision2D& c) {}

    // Taps on the object's collider.
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseExit() {}

    // Routines. A start on an inactive object logs an error and returns an empty handle.
    RoutineHandle StartCoroutine(Routine r, const std::string& name = "");
    RoutineHandle StartCoroutine(const std::string& methodName, const Value& arg = {});
    void StopCoroutine(const RoutineHandle& h);
    void StopCoroutine(const std::string& methodName);
    void StopAllCoroutines();
    int runningRoutineCount() const;

    // Delayed calls by method name; they fire even while the object is inactive.
    void Invoke(const std::string& methodName, float delay);
    void InvokeRepeating(const std::string& methodName, float first, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& methodName);
    bool IsInvoking(const std::string& methodName) const;
    bool IsInvoking() const;

    // Messages by name to this component's object.
    void SendMessage(const std::string& methodName, const Value& arg = {}, bool requireReceiver = true) const;

private:
    friend class GameObject;
    friend class Engine;
    friend class Registry;
    friend class Scheduler;
    friend struct SceneBuilder;
    GameObject* go_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;   // OnEnable ran and OnDisable is owed
    bool destroyMarked_ = false;
    bool inStartList_ = false;
    bool noUpdate_ = false, noFixedUpdate_ = false, noLateUpdate_ = false;
    uint64_t order_ = 0;  // creation order
    size_t allIndex_ = 0; // slot in the engine's creation-order list
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<std::shared_ptr<InvokeRecord>> invokes_;
    void pruneRoutines();
};

using Behaviour = Component;

}  // namespace pw
