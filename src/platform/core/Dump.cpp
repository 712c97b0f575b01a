/*
 * Turns the running engine into one JSON value: the clocks, the object trees of the active scene,
 * the kept trees, the log, the fault count and, last, the sections that modules have registered.
 * dumpWorld hands each root to dumpObject, which recurses through the children and asks every
 * registered writer for its value. A writer or section that throws a standard exception leaves a
 * placeholder text in its own entry, so the rest of the dump still comes out.
 */
#include "platform/core/Dump.h"

#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace pw {

using nlohmann::json;

namespace {
// A local static is built on first use, so a module can register from a static initialiser
// whatever order the files start up in. The map also makes sections run in order of name.
std::map<std::string, std::function<json()>>& sections() {
    static std::map<std::string, std::function<json()>> s;
    return s;
}
json vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }
// Climbs to the root, putting each parent in front: for C under B under A the text goes C, B/C,
// A/B/C.
std::string pathOf(const GameObject* go) {
    std::string p = go->name;
    for (Transform* t = go->transform()->parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
    return p;
}
}  // namespace

// A second registration under the same name replaces the first.
void registerDumpSection(const std::string& name, std::function<json()> fn) { sections()[name] = std::move(fn); }

json dumpObject(const GameObject* go) {
    Transform* t = go->transform();
    json j{{"name", go->name},
           {"path", pathOf(go)},
           {"id", go->instanceId()},
           {"tag", go->tag},
           {"layer", go->layer()},
           {"activeSelf", go->activeSelf()},
           {"activeInHierarchy", go->activeInHierarchy()},
           {"position", vec(t->position())},
           {"localPosition", vec(t->localPosition())},
           {"rotation", t->rotationZ()},
           {"localScale", vec(t->localScale())}};
    WriteCtx w;
    json comps = json::array();
    for (Component* c : go->components()) {
        json cj{{"type", c->typeName()}, {"enabled", c->enabled()}};
        json fields = json::object();
        for (auto& f : c->typeInfo().fields) {
            try {
                fields[f.name] = f.write(*c, w);
            } catch (const std::exception& e) {
                fields[f.name] = std::string("<unreadable: ") + e.what() + ">";
            }
        }
        // State goes into the same object as the fields, so a state entry that shares a field's
        // name replaces that field's value.
        for (auto& f : c->typeInfo().state) {
            try {
                fields[f.name] = f.write(*c, w);
            } catch (const std::exception& e) {
                fields[f.name] = std::string("<unreadable: ") + e.what() + ">";
            }
        }
        if (!fields.empty()) cj["fields"] = fields;
        comps.push_back(cj);
    }
    j["components"] = comps;
    json kids = json::array();
    for (Transform* ch : t->children()) kids.push_back(dumpObject(ch->gameObject()));
    if (!kids.empty()) j["children"] = kids;
    return j;
}

json dumpWorld() {
    Engine& e = Engine::get();
    SceneManager& sm = e.scenes();
    json j;
    j["time"] = Time::time();
    j["realtime"] = Time::realtimeSinceStartup();
    j["frame"] = Time::frameCount();
    j["timeScale"] = Time::timeScale();
    j["scene"] = {{"name", sm.active()->name}, {"buildIndex", sm.active()->buildIndex}};
    json objs = json::array();
    for (GameObject* g : sm.active()->roots) objs.push_back(dumpObject(g));
    j["objects"] = objs;
    json kept = json::array();
    for (GameObject* g : sm.kept()->roots) kept.push_back(dumpObject(g));
    j["kept"] = kept;
    json log = json::array();
    for (auto& l : Log::entries())
        log.push_back({{"frame", l.frame},
                       {"level", l.level == LogLevel::Error ? "error" : l.level == LogLevel::Warning ? "warning" : "info"},
                       {"text", l.text}});
    j["log"] = log;
    j["faults"] = e.faultCount();
    // Runs after the built-in keys are set, so a section named like one of them, such as log,
    // would replace it.
    for (auto& [name, fn] : sections()) {
        try {
            j[name] = fn();
        } catch (const std::exception& ex) {
            j[name] = std::string("<unavailable: ") + ex.what() + ">";
        }
    }
    return j;
}

}  // namespace pw
