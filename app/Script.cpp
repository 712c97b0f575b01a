#include "Script.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw::app {

using nlohmann::json;

static const char* kKinds[] = {"press", "move", "release", "tap", "drag", "call", "setPref", "deletePref", "wait"};

Script Script::parse(const json& j) {
    Script s;
    if (!j.is_object() || !j.contains("events") || !j["events"].is_array())
        throw std::runtime_error("a script is {\"events\": [...]}");
    for (size_t i = 0; i < j["events"].size(); ++i) {
        const json& e = j["events"][i];
        auto bad = [&](const std::string& why) { throw std::runtime_error("event " + std::to_string(i) + ": " + why); };
        if (!e.is_object() || !e.contains("t") || !e["t"].is_number()) bad("needs a time \"t\"");
        ScriptEvent ev;
        ev.t = e["t"].get<double>();
        for (auto it = e.begin(); it != e.end(); ++it) {
            if (it.key() == "t") continue;
            if (it.key() == "finger") {
                if (!it.value().is_number_integer() || it.value().get<int>() < 0) bad("\"finger\" is an id from 0");
                ev.finger = it.value().get<int>();
                continue;
            }
            if (std::find(std::begin(kKinds), std::end(kKinds), it.key()) == std::end(kKinds))
                bad("unknown action \"" + it.key() + "\"");
            if (!ev.kind.empty()) bad("one action per event");
            ev.kind = it.key();
            ev.body = it.value();
        }
        if (ev.kind.empty()) bad("no action");
        s.events_.push_back(std::move(ev));
    }
    std::stable_sort(s.events_.begin(), s.events_.end(), [](auto& a, auto& b) { return a.t < b.t; });
    return s;
}

Script Script::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot open the script");
    try {
        return parse(json::parse(in));
    } catch (const json::parse_error& e) {
        throw std::runtime_error(path + ": broken JSON: " + e.what());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

Vec2 resolvePoint(const json& target) {
    if (target.contains("screen")) return {target["screen"][0].get<float>(), target["screen"][1].get<float>()};
    Vec3 world;
    if (target.contains("world")) {
        world = {target["world"][0].get<float>(), target["world"][1].get<float>(), 0};
    } else if (target.contains("object")) {
        GameObject* g = GameObject::Find(target["object"].get<std::string>());
        if (!g) throw std::runtime_error("no active object named \"" + target["object"].get<std::string>() + "\"");
        world = g->transform()->position();
    } else {
        throw std::runtime_error("a point is {\"screen\": [x, y]}, {\"world\": [x, y]} or {\"object\": name}");
    }
    Camera* cam = Camera::main();
    if (!cam) throw std::runtime_error("world points need a main camera in the scene");
    Vec3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

static void pointer(int finger, TouchPhase phase, Vec2 p) {
    InputSystem& in = InputSystem::get();
    if (finger < 0) {
        in.pushMouseMove(p);
        if (phase == TouchPhase::Began) in.pushMouseButton(0, true);
        if (phase == TouchPhase::Ended) in.pushMouseButton(0, false);
    } else {
        in.pushTouch(finger, phase, p);
    }
}

static Value argValue(const json& a) {
    if (a.is_null()) return {};
    if (a.is_boolean()) return a.get<bool>();
    if (a.is_number_integer()) return a.get<int>();
    if (a.is_number()) return a.get<float>();
    if (a.is_string()) return a.get<std::string>();
    if (a.is_object() && a.contains("object")) return Handle<Object>(GameObject::Find(a["object"].get<std::string>()));
    throw std::runtime_error("an argument is a number, string, bool or {\"object\": name}");
}

void Script::apply(double now) {
    for (auto& [finger, p] : pendingRelease_) pointer(finger, TouchPhase::Ended, p);
    pendingRelease_.clear();
    for (Drag& d : drags_) {
        if (d.released) continue;
        double k = d.duration <= 0 ? 1.0 : std::min(1.0, (now - d.start) / d.duration);
        Vec2 p = Vec2::Lerp(d.from, d.to, float(k));
        if (k >= 1.0) {
            pointer(d.finger, TouchPhase::Moved, p);
            pointer(d.finger, TouchPhase::Ended, p);
            d.released = true;
        } else {
            pointer(d.finger, TouchPhase::Moved, p);
        }
    }
    while (next_ < events_.size() && events_[next_].t <= now + 1e-9) {
        const ScriptEvent& e = events_[next_++];
        try {
            if (e.kind == "press") pointer(e.finger, TouchPhase::Began, resolvePoint(e.body));
            else if (e.kind == "move") pointer(e.finger, TouchPhase::Moved, resolvePoint(e.body));
            else if (e.kind == "release") pointer(e.finger, TouchPhase::Ended, resolvePoint(e.body));
            else if (e.kind == "tap") {
                Vec2 p = resolvePoint(e.body);
                pointer(e.finger, TouchPhase::Began, p);
                pendingRelease_.push_back({e.finger, p});
            } else if (e.kind == "drag") {
                Vec2 from = resolvePoint(e.body.at("from"));
                Vec2 to = resolvePoint(e.body.at("to"));
                pointer(e.finger, TouchPhase::Began, from);
                drags_.push_back({e.finger, from, to, now, e.body.value("duration", 0.5)});
            } else if (e.kind == "call") {
                std::string name = e.body.at("object").get<std::string>();
                std::string method = e.body.at("method").get<std::string>();
                GameObject* g = GameObject::Find(name);
                if (!g) throw std::runtime_error("no active object named \"" + name + "\"");
                g->SendMessage(method, argValue(e.body.value("arg", json())));
            } else if (e.kind == "setPref") {
                std::string key = e.body.at("key").get<std::string>();
                if (e.body.contains("int")) PlayerPrefs::SetInt(key, e.body["int"].get<int>());
                else if (e.body.contains("float")) PlayerPrefs::SetFloat(key, e.body["float"].get<float>());
                else if (e.body.contains("string")) PlayerPrefs::SetString(key, e.body["string"].get<std::string>());
                else throw std::runtime_error("setPref needs \"int\", \"float\" or \"string\"");
            } else if (e.kind == "deletePref") {
                PlayerPrefs::DeleteKey(e.body.get<std::string>());
            }
        } catch (const std::exception& ex) {
            Log::error("script at t=" + std::to_string(e.t) + " (" + e.kind + "): " + ex.what());
        }
    }
}

bool Script::finished() const {
    if (next_ < events_.size() || !pendingRelease_.empty()) return false;
    for (auto& d : drags_)
        if (!d.released) return false;
    return true;
}

}  // namespace pw::app
