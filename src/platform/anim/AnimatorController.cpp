/*
 * Turns the JSON of an animator controller into index-based tables, and reads and writes the
 * references that components hold to such controllers. The parse runs in a fixed order:
 * parameters, then for each layer its states, its default state and its transitions, because later
 * parts name earlier ones and are stored as indices into them. Unknown keys, wrong types and
 * unresolved names are reported through the ReadCtx, which is expected not to return from a
 * failure. A reference either carries a name, resolved through AnimLibrary, or owns a controller
 * parsed in place, whose source JSON is kept so that it can be written back.
 */
#include "platform/anim/AnimatorController.h"

#include <cmath>

#include "platform/anim/AnimLibrary.h"

namespace pw {

// 32-bit FNV-1a: xor in a byte, then multiply, with unsigned wraparound. Bytes are read as
// unsigned char so that non-ASCII text hashes alike whether plain char is signed or not. The
// result can be negative, so a sign test can't tell a valid hash from a missing one.
int animatorHash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : s) {
        h ^= ch;
        h *= 16777619u;
    }
    return int(h);
}

// Returns the index of the state, or -1. Names are compared exactly, and parseLayer refuses
// duplicates, so at most one state of a parsed layer matches.
int AnimatorLayer::findState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return int(i);
    return -1;
}

// Accepts the hash of either the short name or the "Layer.State" path. The lowest index wins if
// several states match.
int AnimatorLayer::findState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) return int(i);
    return -1;
}

namespace {

// Needs an object, since iterator keys exist only there; callers test the type first. Refusing
// unknown keys turns a misspelt optional key into an error instead of a silently used default.
void checkKeys(const json& j, std::initializer_list<const char*> allowed, ReadCtx& c) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok |= it.key() == a;
        if (!ok) {
            ReadCtx::Scope s(c, it.key());
            c.fail("unknown key \"" + it.key() + "\"");
        }
    }
}

// Returns a reference into j, not a copy, so j must outlive it. The contains test comes first
// because operator[] on a const object requires the key to exist.
const std::string& str(const json& j, const char* key, ReadCtx& c) {
    ReadCtx::Scope s(c, key);
    if (!j.contains(key)) c.fail(std::string("missing \"") + key + "\"");
    if (!j[key].is_string()) detail::wrongType(c, "string", j[key]);
    return j[key].get_ref<const std::string&>();
}

// Only an absent key gives def; a present key of the wrong type, null included, is an error.
float num(const json& j, const char* key, float def, ReadCtx& c) {
    if (!j.contains(key)) return def;
    ReadCtx::Scope s(c, key);
    if (!j[key].is_number()) detail::wrongType(c, "number", j[key]);
    float v = j[key].get<float>();
    // Tested after narrowing to float, so 1e39, finite as a double, is refused too.
    if (!std::isfinite(v)) c.fail("not a finite number");
    return v;
}

AnimatorParamType paramType(const json& j, ReadCtx& c) {
    if (j == "float") return AnimatorParamType::Float;
    if (j == "int") return AnimatorParamType::Int;
    if (j == "bool") return AnimatorParamType::Bool;
    if (j == "trigger") return AnimatorParamType::Trigger;
    // No return follows, so this relies on fail never returning. A value that isn't a string
    // equals none of the four words and ends here as well.
    c.fail("a parameter type is \"float\", \"int\", \"bool\" or \"trigger\"");
}

// Takes the short form, "float", or the long one, {"type": "float", "default": 1.5}. The short
// form leaves the defaults of AnimatorParam in place.
void addParam(AnimatorController& ac, const std::string& name, const json& param, ReadCtx& c) {
    AnimatorParam p;
    p.name = name;
    if (param.is_string()) {
        p.type = paramType(param, c);
    } else if (param.is_object()) {
        // "name" is allowed because entries of the list form carry their name inside the same
        // object.
        checkKeys(param, {"name", "type", "default"}, c);
        {
            ReadCtx::Scope s(c, "type");
            if (!param.contains("type")) c.fail("a parameter needs a \"type\"");
            // The type must be known before the default is read, as it decides which JSON type and
            // which field the default uses.
            p.type = paramType(param["type"], c);
        }
        if (param.contains("default")) {
            ReadCtx::Scope s(c, "default");
            const json& d = param["default"];
            switch (p.type) {
                case AnimatorParamType::Float:
                    if (!d.is_number()) detail::wrongType(c, "number", d);
                    p.defaultFloat = d.get<float>();
                    break;
                case AnimatorParamType::Int:
                    p.defaultInt =
                        int(detail::readInt(d, c, "int", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
                    break;
                // Bool and Trigger share the boolean default.
                default:
                    if (!d.is_boolean()) detail::wrongType(c, "bool", d);
                    p.defaultBool = d.get<bool>();
                    break;
            }
        }
    } else {
        detail::wrongType(c, "parameter type or {\"type\", \"default\"}", param);
    }
    if (ac.paramIndex.count(name)) c.fail("parameter \"" + name + "\" is declared twice");
    // The index is the size before the push, so the first parameter gets 0. Conditions and speed
    // parameters store this index, so the order of params must not change afterwards.
    ac.paramIndex[name] = int(ac.params.size());
    ac.params.push_back(p);
}

// Resolves the parameter name to its index, so the parameters have to be in ac already. The
// parameter's type then decides which keys are legal.
AnimatorCondition parseCondition(const AnimatorController& ac, const json& j, ReadCtx& c) {
    if (!j.is_object()) detail::wrongType(c, "condition", j);
    checkKeys(j, {"param", "op", "value"}, c);
    AnimatorCondition cond;
    const std::string& pn = str(j, "param", c);
    cond.param = ac.findParam(pn);
    if (cond.param < 0) {
        ReadCtx::Scope s(c, "param");
        c.fail("no parameter named \"" + pn + "\"");
    }
    AnimatorParamType t = ac.params[cond.param].type;
    if (t == AnimatorParamType::Trigger || t == AnimatorParamType::Bool) {
        if (j.contains("op")) {
            ReadCtx::Scope s(c, "op");
            c.fail("triggers and bools take no \"op\"");
        }
        // With no "value" the condition asks for true; {"param": "grounded", "value": false}
        // becomes IfNot.
        cond.op = AnimatorCondition::Op::If;
        if (j.contains("value")) {
            ReadCtx::Scope s(c, "value");
            if (t == AnimatorParamType::Trigger) c.fail("a trigger condition takes no \"value\"");
            if (!j["value"].is_boolean()) detail::wrongType(c, "bool", j["value"]);
            if (!j["value"].get<bool>()) cond.op = AnimatorCondition::Op::IfNot;
        }
        return cond;
    }
    {
        ReadCtx::Scope s(c, "op");
        if (!j.contains("op")) c.fail("an int or float condition needs an \"op\"");
        const json& op = j["op"];
        // Equality is accepted for ints only; "==" on a float matches no branch and reaches the
        // error.
        if (op == "greater" || op == ">") cond.op = AnimatorCondition::Op::Greater;
        else if (op == "less" || op == "<") cond.op = AnimatorCondition::Op::Less;
        else if ((op == "equals" || op == "==") && t == AnimatorParamType::Int) cond.op = AnimatorCondition::Op::Equals;
        else if ((op == "notEqual" || op == "!=") && t == AnimatorParamType::Int) cond.op = AnimatorCondition::Op::NotEqual;
        else c.fail(t == AnimatorParamType::Int ? "op is greater, less, equals or notEqual" : "op is greater or less");
    }
    // Tested here because num would quietly use its default of 0 for a missing value.
    if (!j.contains("value")) c.fail("an int or float condition needs a \"value\"");
    cond.value = num(j, "value", 0, c);
    return cond;
}

// With topLevel set, j is the whole controller object: parse has already checked its keys, and its
// "name" belongs to the controller, so it isn't taken for the layer.
void parseLayer(AnimatorController& ac, AnimatorLayer& L, const json& j, ReadCtx& c, bool topLevel) {
    if (!topLevel) {
        if (!j.is_object()) detail::wrongType(c, "layer", j);
        checkKeys(j, {"name", "weight", "defaultState", "states", "transitions"}, c);
    }
    if (j.contains("name") && !topLevel) L.name = str(j, "name", c);
    // The name must be settled before the states are read, since it goes into their path hashes,
    // as in "Base Layer.Run".
    if (L.name.empty()) L.name = "Base Layer";
    L.weight = num(j, "weight", 1.0f, c);
    {
        ReadCtx::Scope s(c, "states");
        if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
            c.fail("a layer needs a non-empty \"states\" list");
        const json& ss = j["states"];
        for (size_t i = 0; i < ss.size(); ++i) {
            ReadCtx::Scope e(c, std::to_string(i));
            const json& sj = ss[i];
            if (!sj.is_object()) detail::wrongType(c, "state", sj);
            checkKeys(sj, {"name", "clip", "speed", "speedParameter", "loop"}, c);
            AnimatorState st;
            st.name = str(sj, "name", c);
            // The new state isn't in the list yet, so this finds only earlier ones.
            if (L.findState(st.name) >= 0) c.fail("state \"" + st.name + "\" is declared twice");
            st.nameHash = animatorHash(st.name);
            st.fullPathHash = animatorHash(L.name + "." + st.name);
            if (sj.contains("clip")) {
                ReadCtx::Scope cs(c, "clip");
                FieldCodec<ClipRef>::read(sj["clip"], st.clip, c);
            }
            st.speed = num(sj, "speed", 1.0f, c);
            if (sj.contains("speedParameter")) {
                const std::string& pn = str(sj, "speedParameter", c);
                st.speedParam = ac.findParam(pn);
                ReadCtx::Scope sp(c, "speedParameter");
                if (st.speedParam < 0 || ac.params[st.speedParam].type != AnimatorParamType::Float)
                    c.fail("no float parameter named \"" + pn + "\"");
            }
            // The clip's own setting is the default and an explicit "loop" overrides it. A state
            // without a clip doesn't loop unless told to.
            const auto& clip = st.clip.get();
            st.loop = clip && clip->loops();
            if (sj.contains("loop")) {
                ReadCtx::Scope lp(c, "loop");
                if (!sj["loop"].is_boolean()) detail::wrongType(c, "bool", sj["loop"]);
                st.loop = sj["loop"].get<bool>();
            }
            L.states.push_back(std::move(st));
        }
    }
    // One transition list per state, sized once all states are known, so that a state index is
    // valid here too.
    L.fromState.resize(L.states.size());
    L.defaultState = 0;
    if (j.contains("defaultState")) {
        const std::string& d = str(j, "defaultState", c);
        L.defaultState = L.findState(d);
        ReadCtx::Scope s(c, "defaultState");
        if (L.defaultState < 0) c.fail("no state named \"" + d + "\"");
    }
    if (j.contains("transitions")) {
        ReadCtx::Scope s(c, "transitions");
        const json& ts = j["transitions"];
        if (!ts.is_array()) detail::wrongType(c, "list of transitions", ts);
        for (size_t i = 0; i < ts.size(); ++i) {
            ReadCtx::Scope e(c, std::to_string(i));
            const json& tj = ts[i];
            if (!tj.is_object()) detail::wrongType(c, "transition", tj);
            checkKeys(tj, {"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"}, c);
            AnimatorTransition tr;
            const std::string& from = str(tj, "from", c);
            // These words are tested before state names, so a state called "any" can be a target
            // but not a source.
            if (from == "any" || from == "*") {
                tr.from = -1;
            } else {
                tr.from = L.findState(from);
                ReadCtx::Scope f(c, "from");
                if (tr.from < 0) c.fail("no state named \"" + from + "\"");
            }
            const std::string& to = str(tj, "to", c);
            tr.to = L.findState(to);
            {
                ReadCtx::Scope f(c, "to");
                if (tr.to < 0) c.fail("no state named \"" + to + "\"");
            }
            if (tj.contains("conditions")) {
                ReadCtx::Scope cs(c, "conditions");
                if (!tj["conditions"].is_array()) detail::wrongType(c, "list of conditions", tj["conditions"]);
                for (size_t k = 0; k < tj["conditions"].size(); ++k) {
                    ReadCtx::Scope ce(c, std::to_string(k));
                    tr.conditions.push_back(parseCondition(ac, tj["conditions"][k], c));
                }
            }
            // The key's presence sets the flag, so an exitTime of 0 still counts as one.
            if (tj.contains("exitTime")) {
                tr.hasExitTime = true;
                tr.exitTime = num(tj, "exitTime", 1.0f, c);
            }
            // An empty "conditions" list counts as none.
            if (tr.conditions.empty() && !tr.hasExitTime) c.fail("a transition needs conditions or an \"exitTime\"");
            // A negative duration becomes 0: -0.5 is stored as 0.
            tr.duration = std::max(0.0f, num(tj, "duration", 0.0f, c));
            tr.offset = num(tj, "offset", 0.0f, c);
            if (tj.contains("canTransitionToSelf")) {
                ReadCtx::Scope cs(c, "canTransitionToSelf");
                if (!tj["canTransitionToSelf"].is_boolean()) detail::wrongType(c, "bool", tj["canTransitionToSelf"]);
                tr.canTransitionToSelf = tj["canTransitionToSelf"].get<bool>();
            }
            // List order is kept within each source, and any-state transitions are held apart from
            // those of single states.
            if (tr.from < 0) L.anyState.push_back(tr);
            else L.fromState[tr.from].push_back(tr);
        }
    }
}

}  // namespace

// Accepts a "layers" list or, without one, a single layer written directly in the controller
// object; mixing them is refused by the key check. A "name" in the data replaces the argument.
std::shared_ptr<AnimatorController> AnimatorController::parse(const json& j, ReadCtx& c, const std::string& name) {
    if (!j.is_object()) detail::wrongType(c, "animator controller", j);
    auto ac = std::make_shared<AnimatorController>();
    ac->name = name;
    ac->source = j;
    const bool single = !j.contains("layers");
    if (single) checkKeys(j, {"name", "parameters", "defaultState", "states", "transitions", "comment"}, c);
    else checkKeys(j, {"name", "parameters", "layers", "comment"}, c);
    if (j.contains("name")) ac->name = str(j, "name", c);
    if (j.contains("parameters")) {
        ReadCtx::Scope s(c, "parameters");
        const json& ps = j["parameters"];
        if (ps.is_object()) {
            for (auto it = ps.begin(); it != ps.end(); ++it) {
                ReadCtx::Scope e(c, it.key());
                addParam(*ac, it.key(), it.value(), c);
            }
        } else if (ps.is_array()) {
            for (size_t i = 0; i < ps.size(); ++i) {
                ReadCtx::Scope e(c, std::to_string(i));
                if (!ps[i].is_object()) detail::wrongType(c, "parameter", ps[i]);
                addParam(*ac, str(ps[i], "name", c), ps[i], c);
            }
        } else {
            detail::wrongType(c, "parameters", ps);
        }
    }
    if (single) {
        // The layer is filled in place; the reference stays valid because parseLayer doesn't add
        // to ac->layers.
        ac->layers.emplace_back();
        parseLayer(*ac, ac->layers.back(), j, c, true);
    } else {
        ReadCtx::Scope s(c, "layers");
        const json& ls = j["layers"];
        if (!ls.is_array() || ls.empty()) c.fail("\"layers\" must be a non-empty list");
        for (size_t i = 0; i < ls.size(); ++i) {
            ReadCtx::Scope e(c, std::to_string(i));
            ac->layers.emplace_back();
            parseLayer(*ac, ac->layers.back(), ls[i], c, false);
        }
    }
    return ac;
}

// Resolves the name on first use and keeps the result. While the lookup yields null, each call
// tries again. The reference returned is to this object's own member, so it lives no longer than
// the ControllerRef.
const std::shared_ptr<const AnimatorController>& ControllerRef::get() const {
    if (!controller && !name.empty()) controller = AnimLibrary::controller(name);
    return controller;
}

void FieldCodec<ControllerRef>::read(const json& j, ControllerRef& v, ReadCtx& c) {
    // Cleared first, so null or an empty string leaves an empty reference and nothing of the old
    // value survives.
    v = ControllerRef{};
    if (j.is_null()) return;
    if (j.is_string()) {
        v.name = j.get<std::string>();
        if (!v.name.empty()) v.controller = AnimLibrary::controller(v.name);
        return;
    }
    if (j.is_object()) {
        v.controller = AnimatorController::parse(j, c, "");
        // Tells write to put out the whole source, as an inline controller has no name here to
        // refer to.
        v.inlined = true;
        return;
    }
    detail::wrongType(c, "controller name or inline controller", j);
}

// A named controller is written as its name alone, even when loaded; an empty reference becomes
// null, which read accepts.
json FieldCodec<ControllerRef>::write(const ControllerRef& v, const WriteCtx&) {
    if (v.inlined && v.controller) return v.controller->source;
    if (!v.name.empty()) return v.name;
    return nullptr;
}

}  // namespace pw
