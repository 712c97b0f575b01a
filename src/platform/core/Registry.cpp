/*
 * Finds component types by name or C++ type, and converts JSON, message arguments and event calls
 * to and from typed values. Type descriptions sit in one shared store and are built on first
 * lookup. JSON readers report trouble through the ReadCtx, whose path tells where the data went
 * wrong, and fail() throws; argument conversions throw invalid_argument instead. Messages and
 * event calls on components both end in callMethod, which starts a coroutine or makes a guarded
 * call.
 */
#include "platform/core/Registry.h"

#include <algorithm>

#include <mutex>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace pw {

namespace {
struct Entry {
    std::string name;
    std::type_index type;
    Registry::Describe describe;
    std::unique_ptr<TypeInfo> info;
    bool building = false;
};
struct Store {
    // Owns the entries. They are held by pointer so their addresses stay fixed when the vector
    // grows, as both maps point at them.
    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<std::string, Entry*> byName;
    std::unordered_map<std::type_index, Entry*> byType;
};
Store& store() {
    // Created on first use, so types can be registered from static initialisers in whatever order
    // those run.
    static Store s;
    return s;
}
const TypeInfo* built(Entry* e) {
    if (!e->info) {
        // Reached when describing a type leads back to itself: A looks up B, B looks up A, and A
        // still has no info. Throwing here stops endless recursion.
        if (e->building) throw std::logic_error("registry: base cycle at " + e->name);
        e->building = true;
        auto info = std::make_unique<TypeInfo>();
        e->describe(*info);
        // Stored only after describe has returned, so no lookup sees a half-filled description.
        e->info = std::move(info);
        e->building = false;
    }
    return e->info.get();
}
}  // namespace

void Registry::add(const std::string& name, std::type_index t, Describe d) {
    auto& s = store();
    auto e = std::make_unique<Entry>(Entry{name, t, std::move(d), nullptr});
    // A repeated name now leads to the newest entry, while emplace below keeps the first entry for
    // a repeated C++ type. Both take the raw pointer before e is moved into the store.
    s.byName[name] = e.get();
    s.byType.emplace(t, e.get());
    s.entries.push_back(std::move(e));
}

const TypeInfo* Registry::find(const std::string& name) {
    auto& s = store();
    auto it = s.byName.find(name);
    return it == s.byName.end() ? nullptr : built(it->second);
}

const TypeInfo* Registry::find(std::type_index t) {
    auto& s = store();
    auto it = s.byType.find(t);
    return it == s.byType.end() ? nullptr : built(it->second);
}

std::vector<const TypeInfo*> Registry::all() {
    std::vector<const TypeInfo*> out;
    // Builds each description not yet built, so this can throw where a single lookup would not.
    for (auto& e : store().entries) out.push_back(built(e.get()));
    return out;
}

bool TypeInfo::isA(const std::string& typeName) const {
    if (name == typeName) return true;
    // There is no recursion into the bases, so a more distant ancestor matches only if baseNames
    // lists it as well.
    for (auto& b : baseNames)
        if (b == typeName) return true;
    return false;
}

// ---------------- contexts ----------------

std::string ReadCtx::where() const {
    std::string p;
    // With file "a.json" and path "objects", "3" the result is "a.json: /objects/3"; an empty path
    // gives "a.json: /".
    for (auto& s : path) p += "/" + s;
    return file + ": " + (p.empty() ? "/" : p);
}

// Always throws, which is why callers carry on without a return after it.
void ReadCtx::fail(const std::string& msg) const { throw SceneError(where() + ": " + msg); }

json WriteCtx::ref(const Object* o) const {
    // A null object is written as JSON null, not as an entry with an empty id.
    if (!o) return nullptr;
    return json{{"ref", o->instanceId()}, {"name", o->describe()}};
}

bool intIn(const json& j, long long lo, long long hi, long long& out) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        // Compared as unsigned, because a value above the signed 64-bit maximum would turn
        // negative in a cast. hi < 0 is tested first, since a negative hi cast to unsigned would
        // become a huge limit.
        if (hi < 0 || u > static_cast<std::uint64_t>(hi) || static_cast<long long>(u) < lo) return false;
        out = static_cast<long long>(u);
        return true;
    }
    // Numbers with a fraction part in the JSON, even 3.0, are not integers and are refused. On
    // failure out is left untouched.
    if (!j.is_number_integer()) return false;
    const auto v = j.get<std::int64_t>();
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

std::string jsonExcerpt(const json& j) {
    constexpr size_t kMax = 80;
    // Invalid UTF-8 is replaced instead of making dump throw, so the excerpt cannot hide the error
    // being reported.
    std::string s = j.dump(-1, ' ', false, json::error_handler_t::replace);
    if (s.size() > kMax) {
        s.resize(kMax);
        s += "...";
    }
    return s;
}

namespace detail {

void wrongType(ReadCtx& c, const char* expected, const json& got) {
    c.fail(std::string("expected ") + expected + ", got " + got.type_name() + " " + jsonExcerpt(got));
}

long long readInt(const json& j, ReadCtx& c, const char* expected, long long lo, long long hi) {
    long long v = 0;
    if (intIn(j, lo, hi, v)) return v;
    // Separates the two failures: 3.5 or a string is a wrong type, while an integer such as 300
    // with hi 255 is reported with its range.
    if (!j.is_number_integer()) wrongType(c, expected, j);
    c.fail(std::string("expected ") + expected + " from " + std::to_string(lo) + " to " + std::to_string(hi) +
           ", got " + jsonExcerpt(j));
}

Object* adaptRef(Object* o, std::type_index, const char* wantName, ReadCtx& c, bool wantGo, bool wantTr,
                 Component* (*pick)(GameObject*)) {
    if (wantGo) {
        // A field that wants an object accepts the id of a component and takes the object it sits
        // on.
        if (auto* comp = dynamic_cast<Component*>(o)) return comp->gameObject();
        return o;
    }
    // g becomes the object itself or the owner of the component. A null reference leaves g null,
    // skips both branches below and is returned as null.
    GameObject* g = dynamic_cast<GameObject*>(o);
    if (!g)
        if (auto* comp = dynamic_cast<Component*>(o)) g = comp->gameObject();
    if (wantTr && g) {
        // A reference straight to a transform is kept; anything else on the object leads to that
        // object's transform.
        if (auto* t = dynamic_cast<Transform*>(o)) return t;
        return g->transform();
    }
    if (pick && g) {
        if (Component* direct = dynamic_cast<Component*>(o)) {
            // A component id of the wrong type: look on the same object.
            Component* p = pick(g);
            if (p) return p;
            (void)direct;
        } else if (Component* p = pick(g)) {
            return p;
        }
        c.fail("the referenced object '" + g->name + "' has no component of the field's type");
    }
    return o;
}

Object* objectArg(const Value& v) {
    if (auto* h = std::get_if<Handle<Object>>(&v)) return h->get();
    // An argument that was never given counts as null, and so does a handle whose object is gone.
    // Other kinds throw.
    if (v.index() == 0) return nullptr;
    throw std::invalid_argument("expected an object argument, got " + std::string(argKindName(valueKind(v))));
}

}  // namespace detail

static float numberAt(const json& j, size_t i, ReadCtx& c) {
    // The index must exist; callers check the array size before coming here.
    if (!j[i].is_number()) detail::wrongType(c, "number", j[i]);
    return j[i].get<float>();
}

void FieldCodec<Vec2>::read(const json& j, Vec2& v, ReadCtx& c) {
    // Both numbers are read before v is assigned, so a bad second element throws with v unchanged.
    if (j.is_array() && j.size() == 2) v = {numberAt(j, 0, c), numberAt(j, 1, c)};
    else detail::wrongType(c, "[x, y]", j);
}
void FieldCodec<Vec3>::read(const json& j, Vec3& v, ReadCtx& c) {
    // Two numbers are enough: [1, 2] reads as (1, 2, 0).
    if (j.is_array() && (j.size() == 3 || j.size() == 2))
        v = {numberAt(j, 0, c), numberAt(j, 1, c), j.size() == 3 ? numberAt(j, 2, c) : 0.0f};
    else detail::wrongType(c, "[x, y, z]", j);
}
void FieldCodec<Color>::read(const json& j, Color& v, ReadCtx& c) {
    // Without a fourth number the colour is opaque, with alpha 1.
    if (j.is_array() && (j.size() == 3 || j.size() == 4))
        v = {numberAt(j, 0, c), numberAt(j, 1, c), numberAt(j, 2, c), j.size() == 4 ? numberAt(j, 3, c) : 1.0f};
    else detail::wrongType(c, "[r, g, b, a]", j);
}
void FieldCodec<Rect>::read(const json& j, Rect& v, ReadCtx& c) {
    if (j.is_array() && j.size() == 4) v = {numberAt(j, 0, c), numberAt(j, 1, c), numberAt(j, 2, c), numberAt(j, 3, c)};
    else detail::wrongType(c, "[x, y, width, height]", j);
}

// ---------------- arguments ----------------

int ArgTraits<int>::from(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    // The cast cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&v)) return int(*f);
    if (v.index() == 0) return 0;
    throw std::invalid_argument(std::string("expected an int argument, got ") + argKindName(valueKind(v)));
}
float ArgTraits<float>::from(const Value& v) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    // Int and float convert into each other, so a method taking a float can be sent a plain 3.
    if (auto* i = std::get_if<int>(&v)) return float(*i);
    if (v.index() == 0) return 0.0f;
    throw std::invalid_argument(std::string("expected a float argument, got ") + argKindName(valueKind(v)));
}
bool ArgTraits<bool>::from(const Value& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    // A missing argument reads as false, but numbers are not turned into a bool and throw.
    if (v.index() == 0) return false;
    throw std::invalid_argument(std::string("expected a bool argument, got ") + argKindName(valueKind(v)));
}
std::string ArgTraits<std::string>::from(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (v.index() == 0) return "";
    throw std::invalid_argument(std::string("expected a string argument, got ") + argKindName(valueKind(v)));
}

bool callMethod(Component* c, const std::string& method, const Value& arg, const char* via) {
    const MethodInfo* m = c->typeInfo().method(method);
    // False means only that the method does not exist. Once found, the result is true even if the
    // guarded call fails.
    if (!m) return false;
    if (m->isRoutine) {
        // A routine has to be started as a coroutine by name; it does not go through call().
        c->StartCoroutine(method, arg);
        return true;
    }
    Engine::get().guard(c, method.c_str(), [&] { m->call(c, arg); });
    return true;
}

// ---------------- persistent calls ----------------

void CallList::Invoke() const {
    for (const PersistentCall& pc : calls) {
        Object* o = pc.target.get();
        if (!o) continue;  // target destroyed: skipped
        if (auto* c = dynamic_cast<Component*>(o)) {
            // Looks only at this component, not at its neighbours, as the right one was already
            // chosen by resolveCallTarget when the call was loaded.
            if (!callMethod(c, pc.method, pc.arg, "event"))
                Log::error("event call: " + c->describe() + " has no method \"" + pc.method + "\"");
        } else if (auto* g = dynamic_cast<GameObject*>(o)) {
            if (pc.method == "SetActive") {
                // Without a bool argument the object is switched off. Calls read from JSON do
                // carry one, because SetActive resolves to ArgKind::Bool.
                bool on = false;
                if (auto* b = std::get_if<bool>(&pc.arg)) on = *b;
                g->SetActive(on);
            } else {
                Log::error("event call: objects have no method \"" + pc.method + "\"");
            }
        }
    }
    // Iterates over a copy so that a listener may add or remove listeners; such changes take
    // effect at the next Invoke.
    auto copy = listeners_;
    for (auto& f : copy) Engine::get().guard(nullptr, "event listener", f);
}

ArgKind detail::resolveCallTarget(Object* target, const std::string& method, ReadCtx& c, Handle<Object>& resolved) {
    if (auto* g = dynamic_cast<GameObject*>(target)) {
        // Tested before the components, so on an object target this name means the object's own
        // switch even if a component has a method called the same.
        if (method == "SetActive") {
            resolved = g;
            return ArgKind::Bool;
        }
        for (Component* comp : g->components())
            if (const MethodInfo* m = comp->typeInfo().method(method)) {
                // The stored target becomes the first component that has the method, not the
                // object named in the data.
                resolved = comp;
                return m->arg;
            }
        c.fail("no component on '" + g->name + "' has a method \"" + method + "\"");
    }
    auto* comp = dynamic_cast<Component*>(target);
    // A component target is searched alone; the other components on its object are not tried.
    const MethodInfo* m = comp ? comp->typeInfo().method(method) : nullptr;
    if (!m) c.fail("type " + (comp ? comp->typeName() : std::string("?")) + " has no method \"" + method + "\"");
    resolved = comp;
    return m->arg;
}

ArgKind detail::readCallEntry(const json& e, const std::vector<std::string>& extraKeys, ReadCtx& c,
                              PersistentCall& pc) {
    // Unknown keys are errors, so a misspelt "agr" is reported and not silently ignored. extraKeys
    // holds what the caller reads itself.
    for (auto it = e.begin(); it != e.end(); ++it)
        if (it.key() != "target" && it.key() != "method" &&
            std::find(extraKeys.begin(), extraKeys.end(), it.key()) == extraKeys.end()) {
            ReadCtx::Scope k(c, it.key());
            c.fail("unknown key \"" + it.key() + "\"");
        }
    if (!e.contains("target") || !e.contains("method") || !e["method"].is_string())
        c.fail("a call needs a target and a method");
    pc.method = e["method"].get<std::string>();
    Object* target = nullptr;
    {
        // The inner block ends this scope before "method" is entered; otherwise the error path
        // would read target/method.
        ReadCtx::Scope t(c, "target");
        target = c.resolve(e["target"], c);
        if (!target) c.fail("a call needs a target");
    }
    ReadCtx::Scope m(c, "method");
    return resolveCallTarget(target, pc.method, c, pc.target);
}

Value detail::readConstantArg(ArgKind want, const json& arg, const std::string& method, ReadCtx& c) {
    switch (want) {
        case ArgKind::None:
            // The argument may be absent or null here, but a given value is an error and not
            // dropped.
            if (!arg.is_null()) c.fail("method \"" + method + "\" takes no argument");
            return {};
        case ArgKind::Int:
            return int(detail::readInt(arg, c, "int", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        case ArgKind::Float:
            // Whole JSON numbers pass too, so 2 is a valid float argument, while the int case
            // above refuses 2.0.
            if (!arg.is_number()) detail::wrongType(c, "float", arg);
            return arg.get<float>();
        case ArgKind::String:
            if (!arg.is_string()) detail::wrongType(c, "string", arg);
            return arg.get<std::string>();
        case ArgKind::Bool:
            if (!arg.is_boolean()) detail::wrongType(c, "bool", arg);
            return arg.get<bool>();
        case ArgKind::Object:
            // Null gives an empty handle without calling resolve.
            return Handle<Object>(arg.is_null() ? nullptr : c.resolve(arg, c));
    }
    return {};
}

void FieldCodec<CallList>::read(const json& j, CallList& v, ReadCtx& c) {
    if (!j.is_array()) detail::wrongType(c, "list of calls", j);
    // Only the loaded calls are replaced; listeners added by code stay.
    v.calls.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        ReadCtx::Scope s(c, std::to_string(i));
        const json& e = j[i];
        if (!e.is_object()) detail::wrongType(c, "{target, method, arg}", e);
        PersistentCall pc;
        ArgKind want = detail::readCallEntry(e, {"arg"}, c, pc);
        ReadCtx::Scope a(c, "arg");
        // A missing "arg" is read as null. That suits methods with no argument or an object
        // argument, while an int, float, string or bool method fails with a wrong-type error.
        pc.arg = detail::readConstantArg(want, e.contains("arg") ? e["arg"] : json(), pc.method, c);
        v.calls.push_back(std::move(pc));
    }
}

json FieldCodec<CallList>::write(const CallList& v, const WriteCtx& w) {
    json a = json::array();
    for (auto& pc : v.calls) {
        json e{{"target", w.ref(pc.target.get())}, {"method", pc.method}};
        // A call without an argument matches none of these cases and gets no "arg" key.
        if (auto* h = std::get_if<Handle<Object>>(&pc.arg)) e["arg"] = w.ref(h->get());
        else if (auto* i = std::get_if<int>(&pc.arg)) e["arg"] = *i;
        else if (auto* f = std::get_if<float>(&pc.arg)) e["arg"] = *f;
        else if (auto* s = std::get_if<std::string>(&pc.arg)) e["arg"] = *s;
        else if (auto* b = std::get_if<bool>(&pc.arg)) e["arg"] = *b;
        a.push_back(e);
    }
    // Listeners are functions with no JSON form, so just their number is written, as one last
    // entry.
    if (v.listenerCount()) a.push_back(json{{"listeners", v.listenerCount()}});
    return a;
}

void FieldCodec<CallList>::copy(CallList& d, const CallList& s, const CopyCtx& c) {
    d.calls = s.calls;
    for (auto& pc : d.calls) {
        // Target and object argument both go through the copy's map, so that calls inside a copied
        // tree can point at the copies. Plain values are kept as they are, and listeners are not
        // copied.
        pc.target = Handle<Object>(c.map(pc.target.get()));
        if (auto* h = std::get_if<Handle<Object>>(&pc.arg)) *h = Handle<Object>(c.map(h->get()));
    }
}

}  // namespace pw
