/*
 * Builds scene-graph nodes, switches them on and off, delivers messages by method name and answers
 * global lookups. Creation and SetActive work out whether a node should be active, then leave the
 * switch of its subtree to SceneBuilder. The engine singleton holds the shared state: the scenes,
 * the list of components and the activations put off while another switch runs. Lookups share one
 * walk that prunes inactive branches, while the message methods first collect their receivers as
 * handles, because the game code they call may change the hierarchy.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace pw {

GameObject::GameObject(const std::string& n, std::unique_ptr<Transform> t, Scene* scene) : name(n), scene_(scene) {
    // Must be read before t is moved below, which empties it. components_ owns the transform;
    // transform_ is just a shortcut to it.
    transform_ = t.get();
    // A rect transform keeps its own type: its fields load, copy and dump as such.
    const TypeInfo* ti = Registry::find(std::type_index(typeid(*t)));
    // Falls back to the plain Transform type when the dynamic type is not registered. No lifecycle
    // callback runs from here, and the transform becomes the first entry of components_.
    addComponentInternal(std::move(t), ti ? ti : &Registry::get<Transform>(), false);
}

GameObject::~GameObject() {
    // Deletes in list order, so the transform goes first and a later component's destructor cannot
    // rely on it.
    for (Component* c : components_) delete c;
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) { return Create(name, parent, "Transform"); }

GameObject* GameObject::Create(const std::string& name, Transform* parent, const std::string& transformType) {
    Engine& e = Engine::get();
    Scene* s = parent ? parent->gameObject()->scene() : e.scenes().active();
    const TypeInfo* tt = Registry::find(transformType);
    // The static_cast below rests on this check, since create() returns a plain Component pointer.
    if (!tt || !tt->create || !tt->isA("Transform"))
        throw std::invalid_argument("GameObject::Create: \"" + transformType + "\" is not a transform type");
    std::unique_ptr<Component> tc = tt->create();
    auto* go = new GameObject(name, std::unique_ptr<Transform>(static_cast<Transform*>(tc.release())), s);
    go->transform_->attachTo(parent, -1);
    // A child follows its parent's state, while a root needs a scene that is live. The new object
    // itself starts with activeInHierarchy_ false, so without activateTree it would stay inactive.
    bool active = parent ? parent->gameObject()->activeInHierarchy() : (s && s->live);
    if (active) SceneBuilder::activateTree(go);
    return go;
}

std::string GameObject::describe() const { return "'" + name + "'"; }

void GameObject::setLayer(int l) {
    // A bad value leaves the old layer in place: 32 is logged and refused, 31 is accepted.
    if (l < 0 || l > 31) {
        Log::error("layer " + std::to_string(l) + " out of range 0..31 on '" + name + "'");
        return;
    }
    layer_ = l;
}

void GameObject::SetActive(bool on) {
    Engine& e = Engine::get();
    // While a switch is running nothing changes here, not even activeSelf_, so activeSelf() still
    // gives the old value right after the call.
    if (e.activationDepth > 0) {
        // Applied after the running switch completes.
        e.deferredActivations.push_back({this, on});
        // Pushed in step with the list above, so both lists keep matching indexes. The key records
        // slot and generation, which identify the object even if its address is used again.
        e.deferredActivationIds.push_back(Handle<GameObject>(this).key());
        return;
    }
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    Transform* p = transform_->parent();
    bool parentActive = p ? p->gameObject()->activeInHierarchy() : (scene_ && scene_->live);
    // Example: SetActive(true) on a child of an inactive parent sets activeSelf_, but now stays
    // false, equal to activeInHierarchy_, and the method returns without running a switch.
    bool now = on && parentActive;
    if (now == activeInHierarchy_) return;
    if (now) SceneBuilder::activateTree(this);
    else SceneBuilder::deactivateTree(this);
}

Component* GameObject::addComponentInternal(std::unique_ptr<Component> c, const TypeInfo* type, bool runLifecycle) {
    Component* raw = c.release();
    // Owner and type are set before registration and before any callback, since both may be needed
    // from there on.
    raw->go_ = this;
    raw->type_ = type;
    components_.push_back(raw);
    Engine::get().registerComponent(raw);
    // On an inactive object neither Awake nor OnEnable runs here, and awoken_ stays as it was.
    if (runLifecycle && activeInHierarchy_) {
        Engine& e = Engine::get();
        // Set before the call, so code reached from inside Awake already sees the component as
        // awoken.
        raw->awoken_ = true;
        e.guard(raw, "Awake", [&] { raw->Awake(); });
        // Checked again because Awake may have disabled the component, marked it for destruction
        // or deactivated the object. The pointer is returned in those cases too.
        if (raw->enabled_ && !raw->destroyMarked_ && activeInHierarchy_) {
            raw->enableCalled_ = true;
            e.guard(raw, "OnEnable", [&] { raw->OnEnable(); });
            e.onComponentEnabled(raw);
        }
    }
    return raw;
}

const TypeInfo* GameObject::registeredType(std::type_index t) {
    const TypeInfo* ti = Registry::find(t);
    if (!ti) throw std::logic_error(std::string("component type not registered: ") + t.name());
    return ti;
}

Component* GameObject::AddComponent(const std::string& typeName) {
    const TypeInfo* t = Registry::find(typeName);
    // A type registered without a create function is refused just like an unknown name.
    if (!t || !t->create) {
        Log::error("AddComponent: unknown component type \"" + typeName + "\"");
        return nullptr;
    }
    return addComponentInternal(t->create(), t, true);
}

Component* GameObject::GetComponent(const std::string& typeName) const {
    // A base type's name matches as well, so the first component in list order that is or derives
    // from the named type wins.
    for (Component* c : components_)
        if (c->typeInfo().isA(typeName)) return c;
    return nullptr;
}

static bool sendTo(GameObject* go, const std::string& method, const Value& arg) {
    bool any = false;
    // Snapshot: a receiver may add components.
    std::vector<Handle<Component>> comps(go->components().begin(), go->components().end());
    for (auto& h : comps)
        if (Component* c = h.get())
            if (callMethod(c, method, arg, "SendMessage")) any = true;
    // True means some component has the method; it says nothing about whether the call succeeded.
    return any;
}

bool GameObject::SendMessage(const std::string& method, const Value& arg, bool requireReceiver) {
    // An inactive object returns false without logging, even when a receiver is required.
    if (!activeInHierarchy_) return false;
    bool any = sendTo(this, method, arg);
    if (!any && requireReceiver) Log::error("SendMessage " + method + " has no receiver on '" + name + "'");
    return any;
}

bool GameObject::BroadcastMessage(const std::string& method, const Value& arg, bool requireReceiver) {
    if (!activeInHierarchy_) return false;
    bool any = false;
    std::vector<Handle<GameObject>> order;
    std::vector<Transform*> stack{transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        order.push_back(t->gameObject());
        // Pushed in reverse so that the first child is popped first: for children A, B the stack
        // takes B then A, and A's whole branch comes before B.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    // Activity is tested just before each call, not while collecting. An object switched off or
    // freed by an earlier receiver is skipped, and one switched on by it still gets the message.
    for (auto& h : order)
        if (GameObject* g = h.get(); g && g->activeInHierarchy()) any |= sendTo(g, method, arg);
    if (!any && requireReceiver) Log::error("BroadcastMessage " + method + " has no receiver on '" + name + "'");
    return any;
}

bool GameObject::SendMessageUpwards(const std::string& method, const Value& arg, bool requireReceiver) {
    if (!activeInHierarchy_) return false;
    bool any = false;
    std::vector<Handle<GameObject>> order;
    // Starts with this object and ends at the root, fixing the route before a receiver can change
    // parents.
    for (Transform* t = transform_; t; t = t->parent()) order.push_back(t->gameObject());
    for (auto& h : order)
        if (GameObject* g = h.get(); g && g->activeInHierarchy()) any |= sendTo(g, method, arg);
    if (!any && requireReceiver) Log::error("SendMessageUpwards " + method + " has no receiver on '" + name + "'");
    return any;
}

// Hierarchy order: kept objects first, then the active scene; roots in order, depth-first.
template <class F> static bool walkActive(F&& f) {
    SceneManager& sm = Engine::get().scenes();
    for (Scene* s : {sm.kept(), sm.active()}) {
        if (!s) continue;
        std::vector<Transform*> stack;
        for (auto it = s->roots.rbegin(); it != s->roots.rend(); ++it) stack.push_back((*it)->transform());
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            GameObject* g = t->gameObject();
            // Drops the whole branch, as nothing below an inactive object can be active in the
            // hierarchy.
            if (!g->activeInHierarchy()) continue;
            // A true result from f ends the walk across both scenes.
            if (f(g)) return true;
            for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
        }
    }
    return false;
}

static bool pathMatches(GameObject* g, const std::vector<std::string>& segs, bool rooted) {
    Transform* t = g->transform();
    // Compares from the last segment upwards. For "A/B", g must be named B and its parent A; for
    // "/A/B", A must also have no parent.
    for (size_t i = segs.size(); i-- > 0;) {
        if (!t || t->gameObject()->name != segs[i]) return false;
        t = t->parent();
    }
    return !rooted || t == nullptr;
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    GameObject* found = nullptr;
    // A slash makes the text a path, so an object whose own name contains one cannot be found by
    // that name.
    if (nameOrPath.find('/') == std::string::npos) {
        walkActive([&](GameObject* g) {
            if (g->name == nameOrPath) found = g;
            return found != nullptr;
        });
        return found;
    }
    bool rooted = nameOrPath[0] == '/';
    std::vector<std::string> segs;
    size_t start = rooted ? 1 : 0;
    while (true) {
        size_t s = nameOrPath.find('/', start);
        // Empty segments are kept: "A//B" gives "A", "" and "B", which needs an object with an
        // empty name in between.
        segs.push_back(nameOrPath.substr(start, s == std::string::npos ? std::string::npos : s - start));
        if (s == std::string::npos) break;
        start = s + 1;
    }
    walkActive([&](GameObject* g) {
        if (g->name == segs.back() && pathMatches(g, segs, rooted)) found = g;
        return found != nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    walkActive([&](GameObject* g) {
        if (g->tag == tag) found = g;
        return found != nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    walkActive([&](GameObject* g) {
        if (g->tag == tag) out.push_back(g);
        // Returning false keeps the walk going, so every match is gathered.
        return false;
    });
    return out;
}

void Destroy(GameObject* go, float delay) {
    if (!go) return;
    // A zero or negative delay marks the object at once.
    if (delay > 0) Engine::get().destroyAfter(go, delay);
    else Engine::get().markDestroy(go);
}

void Destroy(Component* c, float delay) {
    if (!c) return;
    // The cast also catches types derived from Transform, so a rect transform is refused too.
    if (dynamic_cast<Transform*>(c)) {
        Log::error("Destroy: a transform cannot be removed from '" + c->gameObject()->name + "'");
        return;
    }
    if (delay > 0) Engine::get().destroyAfter(c, delay);
    else Engine::get().markDestroy(c);
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
    return instantiateCopy(original, parent, false, nullptr);
}
GameObject* Instantiate(GameObject* original, Vec3 position, Transform* parent) {
    // The address is that of a by-value parameter, so it is good only until this call returns.
    return instantiateCopy(original, parent, false, &position);
}

void DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    if (go->transform()->parent()) {
        Log::warning("DontDestroyOnLoad only works for root objects: '" + go->name + "' is a child");
        return;
    }
    Engine::get().scenes().moveToKept(go);
}

namespace {
// Starts at 1, so a cache whose stored version is 0 reads as out of date.
uint64_t g_hierarchyVersion = 1;
}  // namespace

uint64_t hierarchyVersion() { return g_hierarchyVersion; }

namespace detail {
const std::vector<Component*>& allLiveComponents() { return Engine::get().components(); }
// An object without a scene does not count as a template.
bool isTemplateObject(const GameObject* go) { return go->scene() && go->scene()->templates; }
void hierarchyChanged() { ++g_hierarchyVersion; }
}  // namespace detail

}  // namespace pw
