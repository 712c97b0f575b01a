#pragma once
// Per component type: its serialized fields under their exact names and its methods
// callable by name. Scene loading, copying, messages, delayed calls, routines by name,
// button bindings, animation events, the state dump and validation all go through it.
//
// Registration sits next to the class, one line a field or method:
//
//   PW_REGISTER(SeedPot) {
//       t.field("growTime", &SeedPot::growTime)
//        .method("Water", &SeedPot::Water)
//        .routine("Grow", &SeedPot::Grow);
//   }
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/core/Value.h"

namespace pw {

using json = nlohmann::json;

// ---------- contexts ----------
struct ReadCtx {
    std::string file;
    std::vector<std::string> path;  // JSON path segments of the value being read
    // Resolves {"ref": id} (and other reference forms) to an object; throws SceneError when dangling.
    std::function<Object*(const json&, ReadCtx&)> resolve;
    std::string where() const;  // "file: /a/b/c"
    [[noreturn]] void fail(const std::string& msg) const;
    struct Scope {
        ReadCtx& c;
        Scope(ReadCtx& ctx, std::string seg) : c(ctx) { c.path.push_back(std::move(seg)); }
        ~Scope() { c.path.pop_back(); }
    };
};

struct CopyCtx {
    std::unordered_map<const Object*, Object*> remap;
    template <class T> T* map(T* o) const {
        if (!o) return nullptr;
        auto it = remap.find(o);
        return it == remap.end() ? o : static_cast<T*>(it->second);
    }
};

struct WriteCtx {
    json ref(const Object* o) const;  // {"ref": instanceId, "name": ...} or null
};

// ---------- field codecs ----------
template <class F, class = void> struct FieldCodec;  // undefined: a field type the registry cannot store

template <class S> struct StructFields;  // specialise to make a plain struct a field type

// An integer of JSON in [lo, hi], range-checked before any narrowing; false for anything else.
bool intIn(const json& j, long long lo, long long hi, long long& out);
// A value cut to a short excerpt for a message: a whole file must not land in one error line.
std::string jsonExcerpt(const json& j);

namespace detail {
[[noreturn]] void wrongType(ReadCtx& c, const char* expected, const json& got);
// An integer in [lo, hi], or a failure naming what was expected.
long long readInt(const json& j, ReadCtx& c, const char* expected, long long lo, long long hi);
Object* adaptRef(Object* o, std::type_index want, const char* wantName, ReadCtx& c, bool wantGameObject,
                 bool wantTransform, Component* (*pick)(GameObject*));
}  // namespace detail

template <> struct FieldCodec<bool> {
    static constexpr const char* kind = "bool";
    static void read(const json& j, bool& v, ReadCtx& c) {
        if (j.is_boolean()) v = j.get<bool>();
        else if (long long n; intIn(j, 0, 1, n)) v = n == 1;
        else detail::wrongType(c, kind, j);
    }
    static json write(const bool& v, const WriteCtx&) { return v; }
    static void copy(bool& d, const bool& s, const CopyCtx&) { d = s; }
};
template <> struct FieldCodec<int> {
    static constexpr const char* kind = "int";
    static void read(const json& j, int& v, ReadCtx& c) {
        v = int(detail::readInt(j, c, kind, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    static json write(const int& v, const WriteCtx&) { return v; }
    static void copy(int& d, const int& s, const CopyCtx&) { d = s; }
};
template <> struct FieldCodec<float> {
    static constexpr const char* kind = "float";
    static void read(const json& j, float& v, ReadCtx& c) {
        if (j.is_number()) v = j.get<float>();
        else detail::wrongType(c, kind, j);
    }
    static json write(const float& v, const WriteCtx&) { return v; }
    static void copy(float& d, const float& s, const CopyCtx&) { d = s; }
};
template <> struct FieldCodec<std::string> {
    static constexpr const char* kind = "string";
    static void read(const json& j, std::string& v, ReadCtx& c) {
        if (j.is_string()) v = j.get<std::string>();
        else detail::wrongType(c, kind, j);
    }
    static json write(const std::string& v, const WriteCtx&) { return v; }
    static void copy(std::string& d, const std::string& s, const CopyCtx&) { d = s; }
};
template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* kind = "enum";
    static void read(const json& j, E& v, ReadCtx& c) {
        v = static_cast<E>(
            detail::readInt(j, c, "enum (int)", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    static json write(const E& v, const WriteCtx&) { return static_cast<int>(v); }
    static void copy(E& d, const E& s, const CopyCtx&) { d = s; }
};
template <> struct FieldCodec<Vec2> {
    static constexpr const char* kind = "vec2";
    static void read(const json& j, Vec2& v, ReadCtx& c);
    static json write(const Vec2& v, const WriteCtx&) { return json::array({v.x, v.y}); }
    static void copy(Vec2& d, const Vec2& s, const CopyCtx&) { d = s; }
};
template <> struct FieldCodec<Vec3> {
    static constexpr const char* kind = "vec3";
    static void read(const json& j, Vec3& v, ReadCtx& c);
    static json write(const Vec3& v, const WriteCtx&) { return json::array({v.x, v.y, v.z}); }
    static void copy(Vec3& d, const Vec3& s, const CopyCtx&) { d = s; }
};
template <> struct FieldCodec<Color> {
    static constexpr const char* kind = "color";
    static void read(const json& j, Color& v, ReadCtx& c);
    static json write(const Color& v, const WriteCtx&) { return json::array({v.r, v.g, v.b, v.a}); }
    static void copy(Color& d, const Color& s, const CopyCtx&) { d = s; }
};
template <> struct FieldCodec<Rect> {
    static constexpr const char* kind = "rect";
    static void read(const json& j, Rect& v, ReadCtx& c);
    static json write(const Rect& v, const WriteCtx&) { return json::array({v.x, v.y, v.width, v.height}); }
    static void copy(Rect& d, const Rect& s, const CopyCtx&) { d = s; }
};

// References to objects and components: {"ref": id} in scene data, null for none.
template <class T> struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static constexpr const char* kind = "ref";
    static void read(const json& j, Handle<T>& v, ReadCtx& c) {
        if (j.is_null()) { v = nullptr; return; }
        Object* o = c.resolve(j, c);
        if (!o) { v = nullptr; return; }
        constexpr bool wantGo = std::is_same_v<T, GameObject>;
        constexpr bool wantTr = std::is_base_of_v<Transform, T>;
        Component* (*pick)(GameObject*) = nullptr;
        if constexpr (std::is_base_of_v<Component, T>)
            pick = [](GameObject* g) -> Component* { return g->GetComponent<T>(); };
        o = detail::adaptRef(o, typeid(T), typeid(T).name(), c, wantGo, wantTr, pick);
        T* t = dynamic_cast<T*>(o);
        if (!t) c.fail(std::string("reference is not of the expected type"));
        v = t;
    }
    static json write(const Handle<T>& v, const WriteCtx& w) { return w.ref(v.get()); }
    static void copy(Handle<T>& d, const Handle<T>& s, const CopyCtx& c) { d = c.map(s.get()); }
};

template <class F> struct FieldCodec<std::vector<F>> {
    static constexpr const char* kind = "list";
    static void read(const json& j, std::vector<F>& v, ReadCtx& c) {
        if (!j.is_array()) detail::wrongType(c, "list", j);
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ReadCtx::Scope s(c, std::to_string(i));
            FieldCodec<F>::read(j[i], v[i], c);
        }
    }
    static json write(const std::vector<F>& v, const WriteCtx& w) {
        json a = json::array();
        for (const F& e : v) a.push_back(FieldCodec<F>::write(e, w));
        return a;
    }
    static void copy(std::vector<F>& d, const std::vector<F>& s, const CopyCtx& c) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<F>::copy(d[i], s[i], c);
    }
};

// A field list over some owner type (a component or a plain struct).
template <class Owner> struct FieldSet {
    struct Field {
        std::string name;
        std::string kind;
        std::function<void(Owner&, const json&, ReadCtx&)> read;
        std::function<json(const Owner&, const WriteCtx&)> write;
        std::function<void(Owner&, const Owner&, const CopyCtx&)> copy;
    };
    std::vector<Field> fields;
    template <class F> void add(const std::string& name, F Owner::*m) {
        fields.push_back({name, FieldCodec<F>::kind,
                          [m](Owner& o, const json& j, ReadCtx& c) { FieldCodec<F>::read(j, o.*m, c); },
                          [m](const Owner& o, const WriteCtx& w) { return FieldCodec<F>::write(o.*m, w); },
                          [m](Owner& d, const Owner& s, const CopyCtx& c) { FieldCodec<F>::copy(d.*m, s.*m, c); }});
    }
    const Field* find(const std::string& n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    void readAll(Owner& o, const json& j, ReadCtx& c, bool strict = true) const {
        if (!j.is_object()) detail::wrongType(c, "object of fields", j);
        for (auto it = j.begin(); it != j.end(); ++it) {
            ReadCtx::Scope s(c, it.key());
            const Field* f = find(it.key());
            if (!f) {
                if (strict) c.fail("unknown field \"" + it.key() + "\"");
                continue;
            }
            f->read(o, it.value(), c);
        }
    }
    json writeAll(const Owner& o, const WriteCtx& w) const {
        json j = json::object();
        for (auto& f : fields) j[f.name] = f.write(o, w);
        return j;
    }
    void copyAll(Owner& d, const Owner& s, const CopyCtx& c) const {
        for (auto& f : fields) f.copy(d, s, c);
    }
};

template <class S> struct FieldCodec<S, std::void_t<decltype(StructFields<S>::fields)>> {
    static constexpr const char* kind = "struct";
    static const FieldSet<S>& set() {
        static FieldSet<S> fs = [] {
            FieldSet<S> f;
            StructFields<S>::fields(f);
            return f;
        }();
        return fs;
    }
    static void read(const json& j, S& v, ReadCtx& c) { set().readAll(v, j, c); }
    static json write(const S& v, const WriteCtx& w) { return set().writeAll(v, w); }
    static void copy(S& d, const S& s, const CopyCtx& c) { set().copyAll(d, s, c); }
};

// ---------- methods ----------
template <class A, class = void> struct ArgTraits;
template <> struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int from(const Value& v);
};
template <> struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float from(const Value& v);
};
template <> struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool from(const Value& v);
};
template <> struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::string from(const Value& v);
};
namespace detail {
Object* objectArg(const Value& v);
}
template <class T> struct ArgTraits<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static constexpr ArgKind kind = ArgKind::Object;
    static T* from(const Value& v) {
        Object* o = detail::objectArg(v);
        if (!o) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
        } else if constexpr (std::is_base_of_v<Component, T>) {
            if (auto* g = dynamic_cast<GameObject*>(o)) return g->GetComponent<T>();
            if (auto* c = dynamic_cast<Component*>(o); c && !dynamic_cast<T*>(c)) return c->GetComponent<T>();
        }
        return dynamic_cast<T*>(o);
    }
};
template <class T> struct ArgTraits<Handle<T>> {
    static constexpr ArgKind kind = ArgKind::Object;
    static Handle<T> from(const Value& v) { return Handle<T>(ArgTraits<T*>::from(v)); }
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    bool isRoutine = false;
    std::function<void(Component*, const Value&)> call;        // plain methods; routines start on the component
    std::function<Routine(Component*, const Value&)> routine;  // routine methods
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<FieldSet<Component>::Field> fields;
    // Working state the dump shows but scene data never sets and copies never carry.
    struct StateField {
        std::string name;
        std::function<json(const Component&, const WriteCtx&)> write;
    };
    std::vector<StateField> state;
    std::map<std::string, MethodInfo> methods;
    std::vector<std::string> baseNames;
    uint8_t contactHandlers = kAllHandlers;  // ContactHandler bits the class overrides
    const MethodInfo* method(const std::string& n) const {
        auto it = methods.find(n);
        return it == methods.end() ? nullptr : &it->second;
    }
    const FieldSet<Component>::Field* field(const std::string& n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    bool isA(const std::string& typeName) const;
};

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    // The member may sit in a base class of T (an interface that carries data).
    template <class F, class B> TypeBuilder& field(const std::string& name, F B::*member) {
        static_assert(std::is_base_of_v<B, T>);
        F T::*m = member;
        FieldSet<T> tmp;
        tmp.add(name, m);
        auto& f = tmp.fields.back();
        info_.fields.push_back({f.name, f.kind,
                                [r = f.read](Component& o, const json& j, ReadCtx& c) { r(static_cast<T&>(o), j, c); },
                                [w = f.write](const Component& o, const WriteCtx& c) {
                                    return w(static_cast<const T&>(o), c);
                                },
                                [cp = f.copy](Component& d, const Component& s, const CopyCtx& c) {
                                    cp(static_cast<T&>(d), static_cast<const T&>(s), c);
                                }});
        return *this;
    }
    // A private working field, for the state dump only (scene data cannot set it, copies start fresh).
    template <class F, class B> TypeBuilder& state(const std::string& name, F B::*m) {
        static_assert(std::is_base_of_v<B, T>);
        info_.state.push_back({name, [m](const Component& o, const WriteCtx& w) {
                                   return FieldCodec<F>::write(static_cast<const T&>(o).*m, w);
                               }});
        return *this;
    }
    // Working state read through a function (a computed value, or a type without a field codec).
    template <class Fn> TypeBuilder& state(const std::string& name, Fn fn) requires std::is_invocable_v<Fn, const T&> {
        info_.state.push_back({name, [fn](const Component& o, const WriteCtx&) {
                                   return json(fn(static_cast<const T&>(o)));
                               }});
        return *this;
    }
    template <class B> TypeBuilder& method(const std::string& name, void (B::*fn)()) {
        static_assert(std::is_base_of_v<B, T>);
        info_.methods[name] = {name, ArgKind::None, false,
                               [fn](Component* c, const Value&) { (static_cast<T*>(c)->*fn)(); }, {}};
        return *this;
    }
    template <class B, class A> TypeBuilder& method(const std::string& name, void (B::*fn)(A)) {
        static_assert(std::is_base_of_v<B, T>);
        using Arg = std::remove_cvref_t<A>;
        info_.methods[name] = {name, ArgTraits<Arg>::kind, false,
                               [fn](Component* c, const Value& v) { (static_cast<T*>(c)->*fn)(ArgTraits<Arg>::from(v)); },
                               {}};
        return *this;
    }
    template <class B> TypeBuilder& routine(const std::string& name, Routine (B::*fn)()) {
        static_assert(std::is_base_of_v<B, T>);
        info_.methods[name] = {name, ArgKind::None, true, {},
                               [fn](Component* c, const Value&) { return (static_cast<T*>(c)->*fn)(); }};
        return *this;
    }
    template <class B, class A> TypeBuilder& routine(const std::string& name, Routine (B::*fn)(A)) {
        static_assert(std::is_base_of_v<B, T>);
        using Arg = std::remove_cvref_t<A>;
        info_.methods[name] = {name, ArgTraits<Arg>::kind, true, {}, [fn](Component* c, const Value& v) {
                                   return (static_cast<T*>(c)->*fn)(ArgTraits<Arg>::from(v));
                               }};
        return *this;
    }
    // Inherit the fields and methods of a registered base class.
    template <class B> TypeBuilder& base();

private:
    TypeInfo& info_;
};

class Registry {
public:
    static const TypeInfo* find(const std::string& name);
    static const TypeInfo* find(std::type_index t);
    template <class T> static const TypeInfo& get() {
        const TypeInfo* ti = find(typeid(T));
        if (!ti) throw std::logic_error(std::string("component type not registered: ") + typeid(T).name());
        return *ti;
    }
    static std::vector<const TypeInfo*> all();

    using Describe = std::function<void(TypeInfo&)>;
    static void add(const std::string& name, std::type_index t, Describe d);
};

namespace detail {
// A class that leaves a handler alone inherits Component's, and naming it through the class
// gives a Component member pointer; an override (its own or a base's) gives another type. A name
// that cannot be taken (an overload set) counts as a handler, which only costs time.
template <class M>
constexpr bool isComponentsOwnHandler = std::is_same_v<M, void (Component::*)(Collider2D*)> ||
                                        std::is_same_v<M, void (Component::*)(const Collision2D&)>;
template <class T> constexpr uint8_t contactHandlersOfType() {
    uint8_t m = 0;
    if constexpr (!requires { requires isComponentsOwnHandler<decltype(&T::OnTriggerEnter2D)>; }) m |= kTriggerEnter;
    if constexpr (!requires { requires isComponentsOwnHandler<decltype(&T::OnTriggerStay2D)>; }) m |= kTriggerStay;
    if constexpr (!requires { requires isComponentsOwnHandler<decltype(&T::OnTriggerExit2D)>; }) m |= kTriggerExit;
    if constexpr (!requires { requires isComponentsOwnHandler<decltype(&T::OnCollisionEnter2D)>; }) m |= kCollisionEnter;
    if constexpr (!requires { requires isComponentsOwnHandler<decltype(&T::OnCollisionStay2D)>; }) m |= kCollisionStay;
    if constexpr (!requires { requires isComponentsOwnHandler<decltype(&T::OnCollisionExit2D)>; }) m |= kCollisionExit;
    return m;
}
}  // namespace detail

template <class T> struct Registrar {
    Registrar(const char* name, void (*describe)(TypeBuilder<T>&)) {
        Registry::add(name, typeid(T), [name, describe](TypeInfo& info) {
            info.name = name;
            info.type = typeid(T);
            info.contactHandlers = detail::contactHandlersOfType<T>();
            if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::unique_ptr<Component>(new T()); };
            TypeBuilder<T> b(info);
            describe(b);
        });
    }
};

template <class T> template <class B> TypeBuilder<T>& TypeBuilder<T>::base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo& bi = Registry::get<B>();
    for (auto& f : bi.fields) info_.fields.push_back(f);
    for (auto& f : bi.state) info_.state.push_back(f);
    for (auto& [n, m] : bi.methods) info_.methods.emplace(n, m);
    info_.baseNames.push_back(bi.name);
    for (auto& n : bi.baseNames) info_.baseNames.push_back(n);
    return *this;
}


// ---------- persistent calls (button bindings and other wired events) ----------
struct PersistentCall {
    Handle<Object> target;  // a component, or an object for its built-in methods (SetActive)
    std::string method;
    Value arg;
};

namespace detail {
// A wired call's target: an object means the first of its components with that method (or its
// own SetActive). Returns the method's argument kind; fails with the JSON path when there is none.
ArgKind resolveCallTarget(Object* target, const std::string& method, ReadCtx& c, Handle<Object>& resolved);
// Reads a wired call's "target" and "method" (keys other than those and `extraKeys` are refused)
// into `pc`, and returns the method's argument kind.
ArgKind readCallEntry(const json& e, const std::vector<std::string>& extraKeys, ReadCtx& c, PersistentCall& pc);
// A wired call's constant argument, checked against the method's argument kind.
Value readConstantArg(ArgKind want, const json& arg, const std::string& method, ReadCtx& c);
}  // namespace detail

class CallList {
public:
    std::vector<PersistentCall> calls;
    // Scene-data calls first, in list order, then listeners in the order added.
    void Invoke() const;
    void AddListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<std::function<void()>> listeners_;
};

template <> struct FieldCodec<CallList> {
    static constexpr const char* kind = "calls";
    static void read(const json& j, CallList& v, ReadCtx& c);
    static json write(const CallList& v, const WriteCtx& w);
    static void copy(CallList& d, const CallList& s, const CopyCtx& c);
};


// Calls a registered method by name on one component through the fault barrier.
// Returns false when the component has no such method.
bool callMethod(Component* c, const std::string& method, const Value& arg, const char* via);

}  // namespace pw

#define PW_CONCAT_(a, b) a##b
#define PW_CONCAT(a, b) PW_CONCAT_(a, b)
#define PW_REGISTER(T)                                                                 \
    static void PW_CONCAT(pwDescribe_, T)(::pw::TypeBuilder<T> & t);                   \
    static const ::pw::Registrar<T> PW_CONCAT(pwRegistrar_, T)(#T, &PW_CONCAT(pwDescribe_, T)); \
    static void PW_CONCAT(pwDescribe_, T)(::pw::TypeBuilder<T> & t)
