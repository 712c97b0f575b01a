/*
 * Turns JSON scene and template documents into object trees, copies such trees, switches objects
 * on and off, and moves the game from one scene to the next. A build works in two passes: it first
 * creates the objects and components and notes their ids, then reads component fields, so a field
 * can refer to something further down the document. Building and copying run no Awake or OnEnable;
 * these come from activateTree once the tree is complete. Scene changes requested by game code are
 * only recorded, and processEndOfFrame carries them out. A new scene is built in full before the
 * old one is torn down, so a document that fails to build leaves the running scene in place.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/AssetPath.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace pw {

namespace fs = std::filesystem;
using nlohmann::json;

// ---------------- activation ----------------

static void applyDeferredActivations() {
    Engine& e = Engine::get();
    while (e.activationDepth == 0 && !e.deferredActivations.empty()) {
        // The lists are moved out before replay, so a request queued by one of these SetActive
        // calls lands in fresh lists and is handled by the next pass of the outer loop.
        auto list = std::move(e.deferredActivations);
        auto ids = std::move(e.deferredActivationIds);
        e.deferredActivations.clear();
        e.deferredActivationIds.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            // Objects are only freed at a destroy flush, never inside a switch, but check anyway.
            GameObject* g = list[i].first;
            Handle<GameObject> h(g);
            if (h && h.key() == ids[i]) g->SetActive(list[i].second);
        }
    }
}

// Works in two passes: the first marks the whole subtree active, the second runs callbacks. An
// Awake on the parent therefore already sees its children as active. The root's own parent is not
// checked here, so callers must know that it is active.
void SceneBuilder::activateTree(GameObject* root) {
    Engine& e = Engine::get();
    std::vector<Handle<GameObject>> order;
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* g = t->gameObject();
        // An object switched off by itself hides its whole subtree, and one that is already active
        // is not entered again. In both cases its children are never pushed.
        if (!g->activeSelf() || g->activeInHierarchy()) continue;
        g->activeInHierarchy_ = true;
        order.push_back(g);
        // Children are pushed in reverse because the stack pops the last one first. With children
        // A, B, C the visit order is A with its subtree, then B, then C.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    if (!order.empty()) detail::hierarchyChanged();
    // While the depth is above zero applyDeferredActivations does nothing, so queued switches wait
    // until the outermost walk has finished.
    ++e.activationDepth;
    for (auto& h : order) {
        GameObject* g = h.get();
        if (!g) continue;
        // Counts by index and reads the size on every turn because Awake or OnEnable may add
        // components, which would invalidate an iterator. Components added that way are reached by
        // this same loop.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i];
            if (!g->activeInHierarchy()) break;
            if (!c->awoken_) {
                // Set before the call, so a nested activation cannot run Awake a second time.
                c->awoken_ = true;
                e.guard(c, "Awake", [&] { c->Awake(); });
            }
            // The conditions are read after Awake, so a component that disables itself or is
            // marked for destruction in its own Awake gets no OnEnable.
            if (c->enabled_ && !c->enableCalled_ && !c->destroyMarked_ && g->activeInHierarchy()) {
                c->enableCalled_ = true;
                e.guard(c, "OnEnable", [&] { c->OnEnable(); });
                e.onComponentEnabled(c);
            }
        }
    }
    --e.activationDepth;
    applyDeferredActivations();
}

// Mirror of activateTree: flags are cleared for the whole subtree first, then callbacks run from
// parent to child. It tests activeInHierarchy rather than activeSelf, since children keep their
// own setting and return with it when the parent is switched on again.
void SceneBuilder::deactivateTree(GameObject* root) {
    Engine& e = Engine::get();
    std::vector<Handle<GameObject>> order;
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* g = t->gameObject();
        if (!g->activeInHierarchy()) continue;
        g->activeInHierarchy_ = false;
        order.push_back(g);
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    if (!order.empty()) detail::hierarchyChanged();
    ++e.activationDepth;
    for (auto& h : order) {
        GameObject* g = h.get();
        if (!g) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i];
            // enableCalled_ pairs the callbacks: OnDisable runs only for a component whose
            // OnEnable was started, and once for each such start.
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                e.guard(c, "OnDisable", [&] { c->OnDisable(); });
            }
            // Outside the test above on purpose: a component that is disabled, and so gets no
            // OnDisable here, may still own running routines.
            e.stopRoutinesOf(c);
        }
    }
    --e.activationDepth;
    applyDeferredActivations();
}

// Frees a tree at once, children first, and calls neither OnDisable nor OnDestroy. It fits objects
// that were never activated, such as templates and failed builds; live objects go through
// markDestroy and flushDestroys instead.
void SceneBuilder::discard(GameObject* go) {
    Engine& e = Engine::get();
    // A copy is needed because each child detaches itself from this object during the recursion,
    // which changes the list being walked.
    std::vector<Transform*> kids(go->transform()->children());
    for (Transform* ch : kids) discard(ch->gameObject());
    go->transform()->detachFromParent();
    for (Component* c : go->components_) e.forgetComponent(c);
    delete go;
}

// ---------------- building from JSON ----------------

namespace {

// A field block put off until every id is known. The fields pointer refers into the caller's
// document, which must stay alive and unchanged until the build ends. The path is kept so that a
// late error still names the right place.
struct PendingFields {
    Component* comp;
    const json* fields;
    std::vector<std::string> path;
};

struct BuildState {
    std::string file;
    Scene* scene;
    // Objects and components share this one map, so an object and a component may not both use id
    // 7. Each build has its own map, so ids inside a template never clash with those of the
    // document that uses it.
    std::unordered_map<int64_t, Object*> ids;
    std::vector<PendingFields> pending;
    std::vector<GameObject*> created;  // roots built
    ReadCtx ctx;
};

const std::vector<std::string> kObjectKeys = {"id", "name", "tag", "layer", "active", "transform", "rect",
                                              "components", "children", "template"};

}  // namespace

struct SceneBuilder::Impl {
static GameObject* instantiate(GameObject* original, Transform* parent, bool keepWorld, const Vec3* position);
// Refuses keys outside the list, so a misspelt key stops the build instead of being silently
// ignored.
static void checkKeys(const json& j, const std::vector<std::string>& allowed, ReadCtx& c) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            ReadCtx::Scope s(c, it.key());
            c.fail("unknown key \"" + it.key() + "\"");
        }
}

// The id is optional; something without one simply cannot be the target of a ref. For a template
// instance only the id given at the point of use is entered, not the ids within the template file.
static void registerId(BuildState& b, const json& j, Object* o) {
    if (!j.contains("id")) return;
    ReadCtx::Scope s(b.ctx, "id");
    if (!j["id"].is_number_integer()) detail::wrongType(b.ctx, "integer id", j["id"]);
    int64_t id = j["id"].get<int64_t>();
    if (!b.ids.emplace(id, o).second) b.ctx.fail("duplicate id " + std::to_string(id));
}

// Only keys that are present are applied. On a template instance, a transform holding just a
// position therefore keeps the template's rotation and scale.
static void readTransform(const json& j, Transform* t, ReadCtx& c) {
    if (!j.is_object()) detail::wrongType(c, "transform object", j);
    checkKeys(j, {"position", "rotation", "scale"}, c);
    if (j.contains("position")) {
        ReadCtx::Scope s(c, "position");
        Vec3 p;
        FieldCodec<Vec3>::read(j["position"], p, c);
        t->setLocalPosition(p);
    }
    if (j.contains("rotation")) {
        ReadCtx::Scope s(c, "rotation");
        // A plain number is a turn about z, the short form for flat scenes: 90 sets only the z
        // rotation, while a Vec3 value sets all the Euler angles.
        if (j["rotation"].is_number()) t->setLocalRotationZ(j["rotation"].get<float>());
        else {
            Vec3 e;
            FieldCodec<Vec3>::read(j["rotation"], e, c);
            t->setLocalEulerAngles(e);
        }
    }
    if (j.contains("scale")) {
        ReadCtx::Scope s(c, "scale");
        Vec3 sc;
        FieldCodec<Vec3>::read(j["scale"], sc, c);
        t->setLocalScale(sc);
    }
}

static GameObject* newObject(const std::string& name, const TypeInfo* transformType, Scene* scene) {
    std::unique_ptr<Component> tc = transformType->create();
    // Ownership passes from the Component pointer to a Transform pointer through an unchecked
    // cast, so transformType must be Transform or a type derived from it.
    std::unique_ptr<Transform> t(static_cast<Transform*>(tc.release()));
    return new GameObject(name, std::move(t), scene);
}

static void buildChildren(BuildState& b, const json& j, GameObject* go) {
    if (!j.contains("children")) return;
    ReadCtx::Scope s(b.ctx, "children");
    if (!j["children"].is_array()) detail::wrongType(b.ctx, "list of objects", j["children"]);
    for (size_t i = 0; i < j["children"].size(); ++i) {
        ReadCtx::Scope e(b.ctx, std::to_string(i));
        buildObject(b, j["children"][i], go->transform());
    }
}

// Shared by fresh objects and template instances. Absent keys leave the present value alone, which
// is what lets an instance override only part of its template.
static void applyCommon(BuildState& b, const json& j, GameObject* go) {
    ReadCtx& c = b.ctx;
    if (j.contains("name")) {
        ReadCtx::Scope s(c, "name");
        if (!j["name"].is_string()) detail::wrongType(c, "string", j["name"]);
        go->name = j["name"].get<std::string>();
    }
    if (j.contains("tag")) {
        ReadCtx::Scope s(c, "tag");
        if (!j["tag"].is_string()) detail::wrongType(c, "string", j["tag"]);
        go->tag = j["tag"].get<std::string>();
    }
    if (j.contains("layer")) {
        ReadCtx::Scope s(c, "layer");
        long long layer = 0;
        if (!intIn(j["layer"], 0, 31, layer)) c.fail("layer must be an integer 0..31");
        go->layer_ = int(layer);
    }
    if (j.contains("active")) {
        ReadCtx::Scope s(c, "active");
        if (!j["active"].is_boolean()) detail::wrongType(c, "bool", j["active"]);
        // Written straight to the field rather than through SetActive, because no callback may run
        // while the tree is half built.
        go->activeSelf_ = j["active"].get<bool>();
    }
    if (j.contains("transform")) {
        ReadCtx::Scope s(c, "transform");
        readTransform(j["transform"], go->transform(), c);
    }
}

// Makes one object and, through buildChildren, everything below it. With a template key the object
// starts as a copy of that template, and the components and children listed here are added to
// those it already has.
static GameObject* buildObject(BuildState& b, const json& j, Transform* parent) {
    ReadCtx& c = b.ctx;
    if (!j.is_object()) detail::wrongType(c, "object", j);
    checkKeys(j, kObjectKeys, c);
    GameObject* go = nullptr;
    if (j.contains("template")) {
        ReadCtx::Scope s(c, "template");
        if (!j["template"].is_string()) detail::wrongType(c, "template name", j["template"]);
        std::string err;
        GameObject* t = Engine::get().scenes().getTemplate(j["template"].get<std::string>(), &err);
        if (!t) c.fail(err);
        go = copyObjectTree(t, b.scene);
    } else {
        // The transform's type has to be settled before construction, since the object is created
        // around it. The mere presence of a rect key selects RectTransform; its values are read in
        // the second pass.
        const TypeInfo* tt = &Registry::get<Transform>();
        if (j.contains("rect")) {
            tt = Registry::find("RectTransform");
            if (!tt) {
                ReadCtx::Scope s(c, "rect");
                c.fail("rect transforms are not available");
            }
        }
        go = newObject("GameObject", tt, b.scene);
    }
    go->scene_ = b.scene;
    // Attached, and listed if it is a root, before anything further is read. If a later key fails,
    // the cleanup in build can then reach this object through its root.
    go->transform()->attachTo(parent, -1);
    if (!parent) b.created.push_back(go);
    registerId(b, j, go);
    applyCommon(b, j, go);
    if (j.contains("rect")) {
        ReadCtx::Scope s(c, "rect");
        b.pending.push_back({go->transform(), &j["rect"], c.path});
    }
    if (j.contains("components")) {
        ReadCtx::Scope s(c, "components");
        const json& comps = j["components"];
        if (!comps.is_array()) detail::wrongType(c, "list of components", comps);
        for (size_t i = 0; i < comps.size(); ++i) {
            ReadCtx::Scope e(c, std::to_string(i));
            const json& cj = comps[i];
            if (!cj.is_object()) detail::wrongType(c, "component", cj);
            checkKeys(cj, {"type", "id", "enabled", "fields"}, c);
            if (!cj.contains("type") || !cj["type"].is_string()) c.fail("a component needs a \"type\"");
            std::string type = cj["type"].get<std::string>();
            const TypeInfo* ti = Registry::find(type);
            if (!ti || !ti->create) {
                ReadCtx::Scope t(c, "type");
                c.fail("unknown component type \"" + type + "\"");
            }
            // Catches derived types as well, so RectTransform is refused here too.
            if (ti->isA("Transform")) {
                ReadCtx::Scope t(c, "type");
                c.fail("an object has exactly one transform; use \"transform\" or \"rect\"");
            }
            Component* comp = go->addComponentInternal(ti->create(), ti, false);
            registerId(b, cj, comp);
            if (cj.contains("enabled")) {
                ReadCtx::Scope en(c, "enabled");
                if (!cj["enabled"].is_boolean()) detail::wrongType(c, "bool", cj["enabled"]);
                comp->enabled_ = cj["enabled"].get<bool>();
            }
            if (cj.contains("fields")) {
                ReadCtx::Scope f(c, "fields");
                b.pending.push_back({comp, &cj["fields"], c.path});
            }
        }
    }
    buildChildren(b, j, go);
    return go;
}

// Turns a reference value into a pointer during the second pass, when the id map is complete. A
// template reference yields the shared template itself, not a copy. The size test refuses extra
// keys next to ref or template.
static Object* resolveRef(BuildState& b, const json& j, ReadCtx& c) {
    if (j.is_null()) return nullptr;
    if (j.is_object() && j.contains("ref") && j.size() == 1) {
        if (!j["ref"].is_number_integer()) detail::wrongType(c, "integer id", j["ref"]);
        auto it = b.ids.find(j["ref"].get<int64_t>());
        if (it == b.ids.end()) c.fail("dangling reference: no object or component has id " + j["ref"].dump());
        return it->second;
    }
    if (j.is_object() && j.contains("template") && j.size() == 1 && j["template"].is_string()) {
        std::string err;
        GameObject* t = Engine::get().scenes().getTemplate(j["template"].get<std::string>(), &err);
        if (!t) c.fail(err);
        return t;
    }
    detail::wrongType(c, "{\"ref\": id}, {\"template\": name} or null", j);
}


// Copies structure and basic settings only, recording each source and its copy in the remap and in
// pairs. Field values wait until the whole tree exists. The awake and enable marks are not carried
// over.
static GameObject* copyTree(GameObject* src, CopyCtx& cc, std::vector<std::pair<Component*, Component*>>& pairs,
                            Scene* scene) {
    const TypeInfo& tt = src->transform()->typeInfo();
    GameObject* dst = newObject(src->name, &tt, scene);
    dst->tag = src->tag;
    dst->layer_ = src->layer_;
    dst->activeSelf_ = src->activeSelf_;
    Transform* st = src->transform();
    Transform* dt = dst->transform();
    dt->localPos_ = st->localPos_;
    dt->localScale_ = st->localScale_;
    dt->localEuler_ = st->localEuler_;
    cc.remap[src] = dst;
    cc.remap[st] = dt;
    pairs.push_back({st, dt});
    // Starts at 1 because slot 0 holds the transform, which newObject has already made and which
    // was paired above.
    for (size_t i = 1; i < src->components_.size(); ++i) {
        Component* sc = src->components_[i];
        if (!sc->type_->create) continue;
        Component* dc = dst->addComponentInternal(sc->type_->create(), sc->type_, false);
        dc->enabled_ = sc->enabled_;
        cc.remap[sc] = dc;
        pairs.push_back({sc, dc});
    }
    for (Transform* ch : st->children()) {
        GameObject* c = copyTree(ch->gameObject(), cc, pairs, scene);
        c->transform()->attachTo(dt, -1);
    }
    return dst;
}

};

// Returns the root objects, not yet activated. On any failure the partly built trees are freed and
// the exception goes on to the caller, so no caller receives half a scene.
std::vector<GameObject*> SceneBuilder::build(const json& doc, const std::string& file, Scene* scene) {
    BuildState b;
    b.file = file;
    b.scene = scene;
    b.ctx.file = file;
    b.ctx.resolve = [&b](const json& j, ReadCtx& c) { return Impl::resolveRef(b, j, c); };
    try {
        if (!doc.is_object()) detail::wrongType(b.ctx, "scene document", doc);
        Impl::checkKeys(doc, {"objects", "comment"}, b.ctx);
        if (!doc.contains("objects") || !doc["objects"].is_array()) b.ctx.fail("a scene needs an \"objects\" list");
        ReadCtx::Scope s(b.ctx, "objects");
        for (size_t i = 0; i < doc["objects"].size(); ++i) {
            ReadCtx::Scope e(b.ctx, std::to_string(i));
            Impl::buildObject(b, doc["objects"][i], nullptr);
        }
        for (auto& p : b.pending) {
            // Puts back the path saved when the block was queued, since the scopes that formed it
            // ended in the first pass.
            b.ctx.path = p.path;
            p.comp->typeInfo();
            FieldSet<Component> set;
            set.fields = p.comp->typeInfo().fields;
            set.readAll(*p.comp, *p.fields, b.ctx);
        }
    } catch (...) {
        for (GameObject* g : b.created) discard(g);
        throw;
    }
    return b.created;
}

GameObject* copyObjectTree(GameObject* original, Scene* scene) {
    CopyCtx cc;
    std::vector<std::pair<Component*, Component*>> pairs;
    GameObject* copy = SceneBuilder::Impl::copyTree(original, cc, pairs, scene);
    // Runs after the full tree is copied so that the remap is complete. If a field on the first
    // child points at the second child, the second child's copy is already known when that field
    // is handled.
    for (auto& [s, d] : pairs)
        for (auto& f : s->typeInfo().fields) f.copy(*d, *s, cc);
    return copy;
}

GameObject* instantiateCopy(GameObject* original, Transform* parent, bool keepWorld, const Vec3* position) {
    return SceneBuilder::Impl::instantiate(original, parent, keepWorld, position);
}

// Without a parent the copy goes into the active scene. Its place is settled before activation, so
// Awake sees the final position; an explicit position is applied last and wins over keepWorld.
GameObject* SceneBuilder::Impl::instantiate(GameObject* original, Transform* parent, bool keepWorld, const Vec3* position) {
    if (!original) throw NullRef("Instantiate: the object to copy is null");
    Engine& e = Engine::get();
    Scene* scene = parent ? parent->gameObject()->scene() : e.scenes().active();
    GameObject* copy = copyObjectTree(original, scene);
    copy->name = original->name + "(Clone)";
    copy->transform()->attachTo(parent, -1);
    copy->transform()->markDirty(true);
    if (keepWorld) copy->transform()->setPosition(original->transform()->position());
    if (position) copy->transform()->setPosition(*position);
    // The copy wakes only if it is switched on itself and its surroundings are active: the parent
    // if there is one, otherwise a live scene. Under an inactive parent it stays asleep until that
    // parent is activated.
    bool active = copy->activeSelf_ && (parent ? parent->gameObject()->activeInHierarchy() : (scene && scene->live));
    if (active) SceneBuilder::activateTree(copy);
    return copy;
}

// ---------------- scene manager ----------------

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>()), kept_(std::make_unique<Scene>()), templates_(std::make_unique<Scene>()) {
    active_->live = true;
    kept_->kept = true;
    kept_->live = true;
    kept_->name = "DontDestroyOnLoad";
    // This scene is never marked live, as templates are only a source for copies.
    templates_->templates = true;
}
SceneManager::~SceneManager() = default;

// Replaces the build list. A missing or unreadable file is logged and is not fatal. If an entry is
// not a string, those before it stay: a bad third entry leaves indexes 0 and 1.
void SceneManager::setAssetsRoot(const std::string& dir) {
    assets_ = dir;
    build_.clear();
    std::ifstream in(fs::path(dir) / "build.json");
    if (!in) {
        Log::warning("no build list at " + (fs::path(dir) / "build.json").string());
        return;
    }
    try {
        json j = json::parse(in);
        for (auto& s : j.at("scenes")) build_.push_back(s.get<std::string>());
    } catch (const std::exception& ex) {
        Log::error("build list " + (fs::path(dir) / "build.json").string() + ": " + ex.what());
    }
}

int SceneManager::buildIndexOf(const std::string& name) const {
    // The index is the position in the build list. For a name listed twice the first position
    // counts.
    for (size_t i = 0; i < build_.size(); ++i)
        if (build_[i] == name) return int(i);
    return -1;
}

std::string SceneManager::scenePath(const std::string& name) const {
    return assetFile((fs::path(assets_) / "scenes").string(), name, ".json");
}

namespace {

// Scenes nest a few dozen levels at most; far deeper input is refused before it can exhaust the stack.
constexpr int kMaxJsonDepth = 256;

// Where the parser is, as a JSON path, so a failure names the value it was reading.
struct JsonPathTracker {
    struct Level {
        bool array;
        size_t index = 0;
        std::string key;
    };
    std::vector<Level> levels;

    std::string where() const {
        std::string p;
        for (const Level& l : levels) p += "/" + (l.array ? std::to_string(l.index) : l.key);
        return p.empty() ? "/" : p;
    }
    // Moves on to the next index when an array element ends. In an object nothing changes, because
    // the next key event overwrites the name.
    void valueDone() {
        if (!levels.empty() && levels.back().array) ++levels.back().index;
    }
    // Keeps one level for each open container. In {"objects":[{"id":1},{"id":X}]}, closing the
    // first element raises the index to 1, so a failure at X is reported as /objects/1/id.
    // Returning true keeps every parsed value.
    bool event(int depth, json::parse_event_t ev, const json& parsed) {
        switch (ev) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                // The outermost container arrives with depth 0, so 256 nested containers pass and
                // the 257th is refused.
                if (depth >= kMaxJsonDepth)
                    throw std::runtime_error("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
                levels.push_back({ev == json::parse_event_t::array_start, 0, {}});
                break;
            case json::parse_event_t::key:
                if (!levels.empty()) levels.back().key = parsed.is_string() ? parsed.get<std::string>() : "?";
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!levels.empty()) levels.pop_back();
                valueDone();
                break;
            case json::parse_event_t::value:
                valueDone();
                break;
        }
        return true;
    }
};

}  // namespace

// Reports failure through the return value and err instead of throwing. Syntax errors are caught
// first because the library's message already carries a text position; the tracker supplies the
// place for the others.
bool parseJsonText(const std::string& text, const std::string& file, json& out, std::string& err) {
    JsonPathTracker at;
    try {
        out = json::parse(text, [&](int depth, json::parse_event_t ev, json& parsed) { return at.event(depth, ev, parsed); });
    } catch (const json::parse_error& e) {
        err = file + ": broken JSON: " + e.what();
        return false;
    } catch (const std::exception& e) {
        // A number too large for a double, or nesting too deep: say where it is.
        err = file + ": " + at.where() + ": " + e.what();
        return false;
    }
    return true;
}

bool readJsonFile(const std::string& path, json& out, std::string& err) {
    std::ifstream in(path);
    if (!in) {
        err = path + ": cannot open the file";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parseJsonText(ss.str(), path, out, err);
}

// Returns the one shared instance of a template, building it on first use. Callers copy it rather
// than place it in a scene. Failures are not cached, so a later call reads the file again. The
// error pointer may be null.
GameObject* SceneManager::getTemplate(const std::string& name, std::string* error) {
    auto it = templateCache_.find(name);
    if (it != templateCache_.end()) return it->second;
    auto fail = [&](const std::string& why) -> GameObject* {
        if (error) *error = why;
        return nullptr;
    };
    const std::string path = assetFile((fs::path(assets_) / "templates").string(), name, ".json");
    if (path.empty()) return fail("template \"" + name + "\": not a name inside the templates folder");
    // A template is cached only once built, so one that includes itself would recurse forever.
    if (std::find(templatesBuilding_.begin(), templatesBuilding_.end(), name) != templatesBuilding_.end()) {
        // If A includes B and B includes A, the inner request for A finds it in the list and the
        // message shows "A" -> "B" -> "A".
        std::string chain;
        for (const std::string& n : templatesBuilding_) chain += "\"" + n + "\" -> ";
        return fail("template \"" + name + "\" includes itself: " + chain + "\"" + name + "\"");
    }
    json doc;
    std::string err;
    if (!readJsonFile(path, doc, err)) return fail("template \"" + name + "\": " + err);
    templatesBuilding_.push_back(name);
    struct Pop {
        std::vector<std::string>& v;
        ~Pop() { v.pop_back(); }
    } pop{templatesBuilding_};
    // From here on the name leaves the list through Pop on every way out, including an exception
    // that the handler below does not catch.
    try {
        auto roots = SceneBuilder::build(doc, path, templates_.get());
        if (roots.size() != 1) {
            for (GameObject* g : roots) SceneBuilder::discard(g);
            return fail(path + ": a template must hold exactly one root object");
        }
        std::vector<Transform*> stack{roots[0]->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->isTemplate_ = true;
            for (Transform* c : t->children()) stack.push_back(c);
        }
        templateCache_[name] = roots[0];
        return roots[0];
    } catch (const SceneError& e) {
        return fail(e.what());
    }
}

// Performs a real build into a scratch scene and throws the result away. Nothing is activated, so
// no component callback runs, but templates named by the document are loaded into the cache.
LoadResult SceneManager::validateFile(const std::string& path, bool isTemplate) {
    json doc;
    std::string err;
    if (!readJsonFile(path, doc, err)) return {false, err};
    Scene scratch;
    try {
        auto roots = SceneBuilder::build(doc, path, &scratch);
        if (isTemplate && roots.size() != 1) {
            for (GameObject* g : roots) SceneBuilder::discard(g);
            return {false, path + ": a template must hold exactly one root object"};
        }
        for (GameObject* g : roots) SceneBuilder::discard(g);
    } catch (const SceneError& e) {
        return {false, e.what()};
    }
    return {};
}

// A file path is the runner's or a test's choice; scene data only ever names scenes.
LoadResult SceneManager::loadNow(const std::string& nameOrPath) {
    // The length test means that ".json" alone counts as a scene name. "Menu" is looked up in the
    // scenes folder, while "levels/a.json" is used as the path it is.
    const bool file = nameOrPath.size() > 5 && nameOrPath.ends_with(".json");
    return switchTo(file ? nameOrPath : scenePath(nameOrPath), nameOrPath, nullptr);
}

// Everything that can be refused happens before SceneUnloading: path check, reading and building.
// After that hook the switch goes through to the end. A preparsed document saves reading the file
// again.
LoadResult SceneManager::switchTo(const std::string& path, const std::string& name, const json* preparsed) {
    if (path.empty()) {
        const std::string err = "scene \"" + name + "\": not a name inside the scenes folder";
        Log::error("scene not loaded: " + err);
        return {false, err};
    }
    json doc;
    if (preparsed) doc = *preparsed;
    else {
        std::string err;
        if (!readJsonFile(path, doc, err)) {
            Log::error("scene not loaded: " + err);
            return {false, err};
        }
    }
    auto next = std::make_unique<Scene>();
    next->path = path;
    next->name = fs::path(path).stem().string();
    next->buildIndex = buildIndexOf(next->name);
    try {
        SceneBuilder::build(doc, path, next.get());
    } catch (const SceneError& e) {
        Log::error(std::string("scene not loaded: ") + e.what());
        return {false, e.what()};
    }
    Engine& e = Engine::get();
    e.runHooks(Hook::SceneUnloading);
    // Old scene: every object but the kept ones, all OnDisable first, then OnDestroy.
    for (GameObject* g : std::vector<GameObject*>(active_->roots)) e.markDestroy(g);
    // Must finish before active_ is replaced, so that the old objects' callbacks still run while
    // their own scene is the active one.
    e.flushDestroys();
    active_ = std::move(next);
    // Set before any Awake, so a parentless copy made in Awake joins the new scene and is
    // activated at once.
    active_->live = true;
    detail::hierarchyChanged();
    // Walks a copy because Awake may add or remove roots. The handle test skips a root that an
    // earlier one destroyed; roots spawned meanwhile are not in the copy and are activated by
    // instantiate.
    for (GameObject* g : std::vector<GameObject*>(active_->roots))
        if (Handle<GameObject>(g) && g->activeSelf()) SceneBuilder::activateTree(g);
    e.runHooks(Hook::SceneLoaded);
    e.runStartPoint();
    return {};
}

// Cuts the object loose from any parent and changes the scene of its whole subtree. No callback
// runs here, and the object then survives switchTo, which destroys only the active scene's roots.
void SceneManager::moveToKept(GameObject* root) {
    if (root->scene() == kept_.get()) return;
    root->transform()->detachFromParent();
    root->transform()->setSceneRecursive(kept_.get());
    kept_->roots.push_back(root);
    detail::hierarchyChanged();
}

static std::string nameForIndex(int idx) {
    const auto& b = Engine::get().scenes().buildList();
    if (idx < 0 || idx >= int(b.size())) return "";
    return b[idx];
}

// Only stores the name; the switch comes in processEndOfFrame, so the caller's code runs on in the
// old scene. A second call in the same frame replaces the first. A listed name is accepted without
// looking for its file.
void SceneManager::LoadScene(const std::string& name) {
    SceneManager& sm = Engine::get().scenes();
    if (sm.buildIndexOf(name) < 0 && !fs::exists(sm.scenePath(name))) {
        Log::error("Scene '" + name + "' couldn't be loaded because it has not been added to the build list");
        return;
    }
    sm.pendingSync_ = name;
}

void SceneManager::LoadScene(int buildIndex) {
    std::string n = nameForIndex(buildIndex);
    if (n.empty()) {
        Log::error("Cannot load scene: invalid build index " + std::to_string(buildIndex));
        return;
    }
    LoadScene(n);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    SceneManager& sm = Engine::get().scenes();
    if (sm.buildIndexOf(name) < 0 && !fs::exists(sm.scenePath(name))) {
        Log::error("Scene '" + name + "' couldn't be loaded because it has not been added to the build list");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->scene = name;
    // The frame is noted so that processEndOfFrame leaves the request alone until a later frame:
    // one made in frame 10 is first handled at the end of frame 11.
    op->requestFrame = Engine::get().frameCount();
    sm.asyncQueue_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    std::string n = nameForIndex(buildIndex);
    if (n.empty()) {
        Log::error("Cannot load scene: invalid build index " + std::to_string(buildIndex));
        return nullptr;
    }
    return LoadSceneAsync(n);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    SceneManager& sm = Engine::get().scenes();
    if (sm.active_->name != name) {
        Log::error("Unload scene: scene '" + name + "' is not loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->kind_ = AsyncOperation::Kind::Unload;
    op->scene = name;
    op->requestFrame = Engine::get().frameCount();
    sm.asyncQueue_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    return UnloadSceneAsync(nameForIndex(buildIndex));
}

Scene& SceneManager::GetActiveScene() { return *Engine::get().scenes().active_; }
int SceneManager::sceneCountInBuildSettings() { return int(Engine::get().scenes().build_.size()); }

// Works through the async queue in order, then the plain LoadScene request. That request is
// reached even when a held load has stopped the queue.
void SceneManager::processEndOfFrame() {
    int frame = Engine::get().frameCount();
    // The async queue: a held load stalls everything behind it.
    while (!asyncQueue_.empty()) {
        auto op = asyncQueue_.front();
        if (op->kind_ == AsyncOperation::Kind::Unload) {
            if (op->requestFrame >= frame) break;
            if (active_->name == op->scene)
                Log::warning("Unloading the last loaded scene '" + op->scene + "' is not supported");
            op->progress_ = 1.0f;
            op->done_ = true;
            asyncQueue_.erase(asyncQueue_.begin());
            continue;
        }
        // Progress doubles as the state of a load: below 0.9 the file is still to be read, at 0.9
        // the document is parsed and waits for allowSceneActivation, and 1.0 means finished. A
        // held load is thus read only once.
        if (op->progress_ < 0.9f) {
            if (op->requestFrame >= frame) break;
            json doc;
            std::string err;
            if (!readJsonFile(scenePath(op->scene), doc, err)) {
                Log::error("scene not loaded: " + err);
                // A load whose file cannot be read is still marked as done, so code waiting for it
                // goes on and the queue moves to the next entry.
                op->progress_ = 1.0f;
                op->done_ = true;
                asyncQueue_.erase(asyncQueue_.begin());
                continue;
            }
            op->data = std::make_shared<json>(std::move(doc));
            op->progress_ = 0.9f;
        }
        if (!op->allowSceneActivation) break;
        // The local op keeps the operation alive after it leaves the queue. Removing it first
        // means that loads queued by the new scene's Awake find the queue already advanced.
        asyncQueue_.erase(asyncQueue_.begin());
        switchTo(scenePath(op->scene), op->scene, op->data.get());
        op->data.reset();
        op->progress_ = 1.0f;
        op->done_ = true;
        break;  // one switch a frame
    }
    if (!pendingSync_.empty()) {
        // Taken out and cleared before the switch, so a LoadScene call made by the new scene's
        // Awake is kept for the next frame instead of being wiped.
        std::string n = std::move(pendingSync_);
        pendingSync_.clear();
        switchTo(scenePath(n), n, nullptr);
    }
}

// Empties the manager for a fresh run, including kept objects and templates, but leaves the assets
// folder and build list as they are.
void SceneManager::clearAll() {
    Engine& e = Engine::get();
    for (Scene* s : {active_.get(), kept_.get()})
        for (GameObject* g : std::vector<GameObject*>(s->roots)) e.markDestroy(g);
    e.flushDestroys();
    // Templates go after the flush, so an OnDestroy that still uses one finds it alive. They were
    // never activated, so discard suffices.
    for (auto& [n, g] : templateCache_) SceneBuilder::discard(g);
    templateCache_.clear();
    templates_->roots.clear();
    active_ = std::make_unique<Scene>();
    active_->live = true;
    // Cleared last, which also drops any load requested by the callbacks run above.
    pendingSync_.clear();
    asyncQueue_.clear();
}

}  // namespace pw
