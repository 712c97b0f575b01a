/*
 * Reads JSON scripts and plays them into the running game, and records a window session in the
 * same form. Script::parse checks the document and sorts its events into two queues, one by time
 * and one by frame number. Script::apply must be called once before each frame: it finishes
 * earlier taps and drags, then runs the events that are due, which reach the game through the
 * input system and other platform calls. An event that fails is logged and counted, and the script
 * goes on. On the recording side ScriptRecorder::beginFrame has to come before a frame's input,
 * because events are numbered by the frames counted so far.
 */
#include "Script.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/audio/Microphone.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/services/Application.h"
#include "platform/services/ServiceSettings.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw::app {

using nlohmann::json;

// The action names that parse accepts; a new one also needs a branch in Script::run. "wait" has
// none there: it does nothing when its time comes, but until then finished() stays false.
static const char* kKinds[] = {"press",  "move",      "release", "tap",   "drag",  "call", "setPref",
                                "deletePref", "wait", "microphone", "mouseMove", "mouseButton", "touch", "scroll", "key",
                                "focus", "services"};

namespace {

constexpr long long kIntMin = std::numeric_limits<int>::min(), kIntMax = std::numeric_limits<int>::max();

// Key names as a recording writes them, in KeyCode order from Space.
const char* const kKeyNames[] = {
    "Space", "Escape", "Return", "Backspace", "Tab", "Delete", "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
// Code 0 has no name, so the table is one shorter than the count of codes. This stops the build
// when a key is added without a name, but it cannot notice names in the wrong order.
static_assert(std::size(kKeyNames) == kKeyCodeCount - 1);

// The position in this list is cast to and from TouchPhase, so the order must stay that of the
// enum.
const char* const kPhaseNames[] = {"began", "moved", "stationary", "ended", "canceled"};

int keyFromName(const std::string& n) {
    // The index is moved up by one to skip the nameless code 0: "Space" gives 1 and "Escape" gives
    // 2. ScriptRecorder::input takes the one off again.
    for (size_t i = 0; i < std::size(kKeyNames); ++i)
        if (n == kKeyNames[i]) return int(i) + 1;
    return -1;
}

int phaseFromName(const std::string& n) {
    for (size_t i = 0; i < std::size(kPhaseNames); ++i)
        if (n == kPhaseNames[i]) return int(i);
    return -1;
}

bool isPair(const json& j) { return j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number(); }

// Raw input events must be exact: their shape is checked when the script is read.
void checkRaw(const std::string& kind, const json& b, int finger, const std::function<void(const std::string&)>& bad) {
    // The callback throws, so the first problem found is the one reported. Kinds without a branch
    // here, such as "call" and "setPref", show a wrong body only when they run, as a failed event.
    if (kind == "mouseMove" || kind == "scroll") {
        if (!isPair(b)) bad("\"" + kind + "\" is [x, y]");
    } else if (kind == "mouseButton") {
        long long button = 0;
        if (!b.is_object() || !b.contains("button") || !intIn(b["button"], 0, InputSystem::kMouseButtons - 1, button) ||
            !b.contains("down") || !b["down"].is_boolean())
            bad("\"mouseButton\" is {\"button\": 0 to 4, \"down\": true or false}");
    } else if (kind == "touch") {
        // A negative finger means that the event named none, as parse accepts ids from 0 upwards.
        if (finger < 0) bad("\"touch\" needs a \"finger\"");
        if (!b.is_object() || !b.contains("phase") || !b["phase"].is_string() ||
            phaseFromName(b["phase"].get<std::string>()) < 0)
            bad("\"touch\" needs a \"phase\": began, moved, stationary, ended or canceled");
        // Null is allowed because a recording writes it for a position that is not finite.
        if (!b.contains("screen") || !(b["screen"].is_null() || isPair(b["screen"])))
            bad("\"touch\" needs a \"screen\": [x, y] or null");
    } else if (kind == "microphone") {
        // The test for a negative value covers both numbers; volume has an upper limit of 1 as
        // well, while tone has none.
        auto number = [&](const char* k) { return b.contains(k) && b[k].is_number() && b[k].get<double>() >= 0; };
        if (!b.is_object() || !number("tone") || !number("volume") || b["volume"].get<double>() > 1)
            bad("\"microphone\" is {\"tone\": Hz, \"volume\": 0 to 1}");
    } else if (kind == "focus") {
        if (!b.is_boolean()) bad("\"focus\" is true (the app has the focus) or false");
    } else if (kind == "services") {
        if (!b.is_object()) bad("\"services\" is an object of service settings sections");
    } else if (kind == "key") {
        if (!b.is_object() || !b.contains("key") || !b["key"].is_string() || keyFromName(b["key"].get<std::string>()) < 0)
            bad("\"key\" needs a known \"key\" name");
        if (!b.contains("down") || !b["down"].is_boolean()) bad("\"key\" needs \"down\": true or false");
    }
}

}  // namespace

// Throws if the target has none of the three forms. parse uses it to refuse a bad point before the
// run starts, and resolvePoint repeats it because it can also be called by itself.
void checkPoint(const json& target) {
    const bool ok = target.is_object() &&
                    ((target.contains("screen") && isPair(target["screen"])) ||
                     (target.contains("world") && isPair(target["world"])) ||
                     (target.contains("object") && target["object"].is_string()));
    if (!ok) throw std::runtime_error("a point is {\"screen\": [x, y]}, {\"world\": [x, y]} or {\"object\": name}");
}

namespace {

Vec2 pairOf(const json& j) {
    // The counterpart of pairJson: JSON has no way to write NaN, so null stands for it.
    if (j.is_null()) return {NAN, NAN};
    return {j[0].get<float>(), j[1].get<float>()};
}

json pairJson(Vec2 v) {
    // One coordinate that is not finite turns the whole pair into null, so the other one is not
    // kept and both are read back as NaN.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return nullptr;
    return json::array({v.x, v.y});
}

}  // namespace

// Throws at the first thing that is wrong, so a caller never gets half a script. Apart from
// "events", the top-level entries may be left out.
Script Script::parse(const json& j) {
    Script s;
    if (!j.is_object() || !j.contains("events") || !j["events"].is_array())
        throw std::runtime_error("a script is {\"events\": [...]}");
    if (j.contains("frames")) {
        const json& f = j["frames"];
        if (!f.is_array()) throw std::runtime_error("\"frames\" is a list of frame times in seconds");
        for (size_t i = 0; i < f.size(); ++i) {
            // A window frame can be long (a stall, a synchronous load): any finite time from 0 is kept.
            if (!f[i].is_number() || !(f[i].get<double>() >= 0) || f[i].get<double>() > 3600)
                throw std::runtime_error("frames " + std::to_string(i) + ": a frame time is seconds from 0 to 3600");
            s.frames_.push_back(f[i].get<double>());
        }
    }
    if (j.contains("seed")) {
        long long seed = 0;
        // An absent seed leaves seed_ unset, which is how runMain knows that it should keep its
        // own.
        if (!intIn(j["seed"], 0, std::numeric_limits<unsigned>::max(), seed))
            throw std::runtime_error("\"seed\" is a whole number from 0 to " + std::to_string(std::numeric_limits<unsigned>::max()));
        s.seed_ = unsigned(seed);
    }
    if (j.contains("scene")) {
        if (!j["scene"].is_string()) throw std::runtime_error("\"scene\" is a scene name");
        s.scene_ = j["scene"].get<std::string>();
    }
    if (j.contains("prefs")) {
        if (!j["prefs"].is_object()) throw std::runtime_error("\"prefs\" is {key: {\"type\": ..., \"value\": ...}}");
        for (auto it = j["prefs"].begin(); it != j["prefs"].end(); ++it) {
            const json& v = it.value();
            // A missing or wrongly shaped type becomes an empty text, which matches none of the
            // three kinds below and so leads to the same error.
            const std::string type = v.is_object() && v.contains("type") && v["type"].is_string() ? v["type"].get<std::string>() : "";
            long long n = 0;
            const bool ok = v.is_object() && v.contains("value") &&
                            ((type == "int" && intIn(v["value"], kIntMin, kIntMax, n)) ||
                             (type == "float" && v["value"].is_number()) || (type == "string" && v["value"].is_string()));
            if (!ok) throw std::runtime_error("prefs \"" + it.key() + "\": {\"type\": int, float or string, \"value\": ...}");
        }
        // Kept as JSON in its checked form; applyStartPrefs in the runner reads it later without
        // testing it again.
        s.prefs_ = j["prefs"];
    }
    for (size_t i = 0; i < j["events"].size(); ++i) {
        const json& e = j["events"][i];
        // Always throws, so the code after a call to it can rely on the condition just tested.
        // Events are numbered from 0 in the order of the file, before sorting.
        auto bad = [&](const std::string& why) { throw std::runtime_error("event " + std::to_string(i) + ": " + why); };
        if (!e.is_object()) bad("an event is an object");
        const bool timed = e.contains("t"), framed = e.contains("frame");
        // Equal flags cover both mistakes at once: neither given and both given.
        if (timed == framed) bad("needs a time \"t\" or a \"frame\", not both");
        if (timed && !e["t"].is_number()) bad("\"t\" is a number");
        long long frame = 0;
        if (framed && !intIn(e["frame"], 0, std::numeric_limits<long>::max(), frame)) bad("\"frame\" is a whole number from 0");
        ScriptEvent ev;
        if (timed) ev.t = e["t"].get<double>();
        if (framed) ev.frame = long(frame);
        // Any key that is not a time, a frame or a finger is taken for the action, so a misspelt
        // key is refused and not ignored.
        for (auto it = e.begin(); it != e.end(); ++it) {
            if (it.key() == "t" || it.key() == "frame") continue;
            if (it.key() == "finger") {
                long long finger = 0;
                if (!intIn(it.value(), 0, kIntMax, finger)) bad("\"finger\" is an id from 0");
                ev.finger = int(finger);
                continue;
            }
            if (std::find(std::begin(kKinds), std::end(kKinds), it.key()) == std::end(kKinds))
                bad("unknown action \"" + it.key() + "\"");
            // A second action would overwrite the first, and their order could not be told from an
            // object's keys.
            if (!ev.kind.empty()) bad("one action per event");
            ev.kind = it.key();
            ev.body = it.value();
        }
        if (ev.kind.empty()) bad("no action");
        checkRaw(ev.kind, ev.body, ev.finger, bad);
        try {
            // Just the form of a point is checked here. Whether a named object exists is known
            // only when the event runs, because the scene can change until then.
            if (ev.kind == "press" || ev.kind == "move" || ev.kind == "release" || ev.kind == "tap") checkPoint(ev.body);
            if (ev.kind == "drag") {
                if (!ev.body.is_object() || !ev.body.contains("from") || !ev.body.contains("to"))
                    bad("\"drag\" needs \"from\" and \"to\" points");
                checkPoint(ev.body["from"]);
                checkPoint(ev.body["to"]);
            }
        } catch (const std::runtime_error& pointError) {
            bad(pointError.what());
        }
        (framed ? s.framed_ : s.events_).push_back(std::move(ev));
    }
    // The sort is stable, so events at the same moment keep their order in the file: a press and a
    // release both at t=1 must not change places. The same holds for events of one frame below.
    std::stable_sort(s.events_.begin(), s.events_.end(), [](auto& a, auto& b) { return a.t < b.t; });
    std::stable_sort(s.framed_.begin(), s.framed_.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    return s;
}

Script Script::load(const std::string& path) {
    json j;
    std::string err;
    if (!readJsonFile(path, j, err)) throw std::runtime_error(err);
    try {
        // Errors from parse do not know the file, so the path is put in front of them. An error
        // from readJsonFile is passed on as it is.
        return parse(j);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

// Gives the screen position as it is at the moment of the call, so an object that moves is hit
// where it is when the event runs. Throws if the object or the camera is missing.
Vec2 resolvePoint(const json& target) {
    checkPoint(target);
    // Screen points are returned unchanged and need no camera, so they also work in a scene
    // without one.
    if (target.contains("screen")) return {target["screen"][0].get<float>(), target["screen"][1].get<float>()};
    Vec3 world;
    if (target.contains("world")) {
        // World points are given in two numbers and lie on the plane z = 0.
        world = {target["world"][0].get<float>(), target["world"][1].get<float>(), 0};
    } else if (target.contains("object")) {
        GameObject* g = GameObject::Find(target["object"].get<std::string>());
        if (!g) throw std::runtime_error("no active object named \"" + target["object"].get<std::string>() + "\"");
        // The aim is the position of the object's transform, which need not be the middle of what
        // is drawn.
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
    // Without a finger the event plays the mouse with button 0. The move goes first, so that the
    // button goes down or up at the new position and not at the old one.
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
    // Whole numbers are tried before the general number test, which they would pass too: 3 becomes
    // an int and 2.5 a float.
    if (long long n = 0; intIn(a, kIntMin, kIntMax, n)) return int(n);
    // A whole number too large for int, such as 3000000000, is an error here; without this line it
    // would go on as a rounded float.
    if (a.is_number_integer()) throw std::runtime_error("an int argument is out of range");
    if (a.is_number()) return a.get<float>();
    if (a.is_string()) return a.get<std::string>();
    if (a.is_object() && a.contains("object")) return Handle<Object>(GameObject::Find(a["object"].get<std::string>()));
    throw std::runtime_error("an argument is a number, string, bool or {\"object\": name}");
}

// The order is fixed: releases owed from the last call, then running drags, then new events. A tap
// or drag begun in this call is thus continued in the next one at the earliest.
void Script::apply(double now, long frame) {
    // Ends the taps of the previous call, so the game has had a frame with the pointer down. Since
    // it happens before new events, the same finger can tap again in this frame.
    for (auto& [finger, p] : pendingRelease_) pointer(finger, TouchPhase::Ended, p);
    pendingRelease_.clear();
    for (Drag& d : drags_) {
        // Finished drags stay in the list and are skipped; finished() looks at the same flag.
        if (d.released) continue;
        // A drag of 0.5 s begun at 1.0 is halfway at 1.25 and done at 1.5. A duration of zero or
        // less counts as done at once, which also avoids dividing by zero.
        double k = d.duration <= 0 ? 1.0 : std::min(1.0, (now - d.start) / d.duration);
        Vec2 p = Vec2::Lerp(d.from, d.to, float(k));
        if (k >= 1.0) {
            // The last move puts the pointer exactly on the end point before it is let go, even if
            // a long frame jumped over the rest of the way.
            pointer(d.finger, TouchPhase::Moved, p);
            pointer(d.finger, TouchPhase::Ended, p);
            d.released = true;
        } else {
            pointer(d.finger, TouchPhase::Moved, p);
        }
    }
    while (frame >= 0 && nextFramed_ < framed_.size() && framed_[nextFramed_].frame <= frame) run(framed_[nextFramed_++], now);
    while (next_ < events_.size() && events_[next_].t <= now + 1e-9) run(events_[next_++], now);
}

// Everything thrown below is caught here, so a missing object or a wrong body costs this one event
// and not the run. The count decides the exit status of a headless run.
void Script::run(const ScriptEvent& e, double now) {
    InputSystem& in = InputSystem::get();
    try {
        // Kinds that a recording writes go in through pushRaw with their stored values. press,
        // move, release, tap and drag go through pointer and may aim at objects or world points.
        if (e.kind == "mouseMove") in.pushRaw({RawInput::Kind::MouseMove, 0, false, TouchPhase::Began, pairOf(e.body)});
        else if (e.kind == "scroll") in.pushRaw({RawInput::Kind::Scroll, 0, false, TouchPhase::Began, pairOf(e.body)});
        else if (e.kind == "mouseButton")
            in.pushRaw({RawInput::Kind::MouseButton, e.body["button"].get<int>(), e.body["down"].get<bool>(), TouchPhase::Began, {}});
        else if (e.kind == "touch")
            in.pushRaw({RawInput::Kind::Touch, e.finger, false,
                        static_cast<TouchPhase>(phaseFromName(e.body["phase"].get<std::string>())), pairOf(e.body["screen"])});
        else if (e.kind == "key")
            in.pushRaw({RawInput::Kind::Key, keyFromName(e.body["key"].get<std::string>()), e.body["down"].get<bool>(),
                        TouchPhase::Began, {}});
        else if (e.kind == "press") pointer(e.finger, TouchPhase::Began, resolvePoint(e.body));
        else if (e.kind == "move") pointer(e.finger, TouchPhase::Moved, resolvePoint(e.body));
        else if (e.kind == "release") pointer(e.finger, TouchPhase::Ended, resolvePoint(e.body));
        else if (e.kind == "tap") {
            Vec2 p = resolvePoint(e.body);
            pointer(e.finger, TouchPhase::Began, p);
            // The release is kept for the next call and uses this same point, even if the object
            // has moved by then.
            pendingRelease_.push_back({e.finger, p});
        } else if (e.kind == "drag") {
            Vec2 from = resolvePoint(e.body.at("from"));
            Vec2 to = resolvePoint(e.body.at("to"));
            pointer(e.finger, TouchPhase::Began, from);
            // The drag starts at the current time, not at the event's own t, so an event picked up
            // late by a long frame still takes its full duration. Without a duration it takes 0.5
            // s.
            drags_.push_back({e.finger, from, to, now, e.body.value("duration", 0.5)});
        } else if (e.kind == "call") {
            std::string name = e.body.at("object").get<std::string>();
            std::string method = e.body.at("method").get<std::string>();
            GameObject* g = GameObject::Find(name);
            if (!g) throw std::runtime_error("no active object named \"" + name + "\"");
            // A missing "arg" becomes a JSON null, which argValue turns into an empty Value.
            g->SendMessage(method, argValue(e.body.value("arg", json())));
        } else if (e.kind == "setPref") {
            std::string key = e.body.at("key").get<std::string>();
            // If several values are given, "int" is taken before "float" and "float" before
            // "string".
            if (long long n = 0; e.body.contains("int")) {
                if (!intIn(e.body["int"], kIntMin, kIntMax, n)) throw std::runtime_error("setPref \"int\" is out of int range");
                PlayerPrefs::SetInt(key, int(n));
            } else if (e.body.contains("float")) PlayerPrefs::SetFloat(key, e.body["float"].get<float>());
            else if (e.body.contains("string")) PlayerPrefs::SetString(key, e.body["string"].get<std::string>());
            else throw std::runtime_error("setPref needs \"int\", \"float\" or \"string\"");
        } else if (e.kind == "deletePref") {
            PlayerPrefs::DeleteKey(e.body.get<std::string>());
        } else if (e.kind == "focus") {
            Application::setFocused(e.body.get<bool>());
        } else if (e.kind == "services") {
            // Sections named here replace the current ones from now on.
            if (!ServiceSettings::apply(e.body, "script at t=" + std::to_string(e.t)))
                throw std::runtime_error("unusable service settings (see the warning)");
        } else if (e.kind == "microphone") {
            // From now on the microphone hears this tone (volume 0: silence), whatever is recording.
            const double hz = e.body["tone"].get<double>(), volume = e.body["volume"].get<double>();
            // The numbers are captured by copy because the source goes on being used after this
            // event is done. i counts samples, 44100 to the second, so a tone of 441 Hz repeats
            // every 100 samples.
            Microphone::setFakeSource([hz, volume](int i) {
                return float(volume * std::sin(2.0 * 3.14159265358979 * hz * double(i) / 44100.0));
            });
        }
    } catch (const std::exception& ex) {
        ++failed_;
        Log::error("script at t=" + std::to_string(e.t) + " (" + e.kind + "): " + ex.what());
    }
}

bool Script::finished() const {
    // An owed release counts as unfinished, so a script whose last event is a tap needs one more
    // call to apply.
    if (next_ < events_.size() || nextFramed_ < framed_.size() || !pendingRelease_.empty()) return false;
    for (auto& d : drags_)
        if (!d.released) return false;
    return true;
}

// ---------------- recording ----------------

ScriptRecorder::ScriptRecorder(unsigned seed, std::string scene, json prefsAtStart)
    : seed_(seed), scene_(std::move(scene)), prefs_(std::move(prefsAtStart)) {}

// The step is stored as the engine receives it, and its place in the list is the frame number that
// a replay uses.
void ScriptRecorder::beginFrame(double dt) { frames_.push_back(dt); }

void ScriptRecorder::input(const RawInput& e) {
    // Events before the first frame are applied in it.
    json j{{"frame", frames_.empty() ? 0 : long(frames_.size() - 1)}};
    // During the third frame the list holds three steps, so the event gets frame 2, the same
    // number that the replay counts from 0.
    switch (e.kind) {
        case RawInput::Kind::MouseMove: j["mouseMove"] = pairJson(e.v); break;
        case RawInput::Kind::Scroll: j["scroll"] = pairJson(e.v); break;
        case RawInput::Kind::MouseButton: j["mouseButton"] = {{"button", e.code}, {"down", e.down}}; break;
        case RawInput::Kind::Touch:
            j["finger"] = e.code;
            j["touch"] = {{"phase", kPhaseNames[static_cast<int>(e.phase)]}, {"screen", pairJson(e.v)}};
            break;
        case RawInput::Kind::Key:
            // A code without a name could not be read back, so such a key is left out of the
            // recording; this also keeps the index below inside the table.
            if (e.code < 1 || e.code >= kKeyCodeCount) return;
            j["key"] = {{"key", kKeyNames[e.code - 1]}, {"down", e.down}};
            break;
    }
    events_.push_back(std::move(j));
}

// The keys are those that Script::parse reads, so a name changed on one side must be changed on
// the other.
json ScriptRecorder::toJson() const {
    return json{{"seed", seed_}, {"scene", scene_}, {"prefs", prefs_}, {"frames", frames_}, {"events", events_}};
}

bool ScriptRecorder::write(const std::string& path, std::string& err) const {
    // Written beside and moved over, so a crash mid-write leaves no half a recording.
    const std::string tmp = path + ".part";
    {
        // The inner block closes the stream before the file is renamed, so what is moved is
        // completely written out.
        std::ofstream out(tmp);
        out << toJson().dump(1) << "\n";
        if (!out) {
            err = "cannot write " + tmp;
            return false;
        }
    }
    std::error_code ec;
    // An existing recording at this path is replaced. If the move fails, the finished ".part" file
    // is left where it is.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        err = "cannot write " + path + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace pw::app
