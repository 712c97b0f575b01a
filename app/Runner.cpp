/*
 * Runs the program from its command line: the arguments become Options, and runMain then validates
 * the assets, plays a headless run or opens a window. The two playing modes share the set-up in
 * runMain, where the seed is settled before the platform starts and the service settings are
 * loaded after it. A headless run feeds script events into the engine before each frame and
 * gathers dumps of the world; a window run is paced by the real clock and can record its input as
 * such a script. Status 0 is success, 1 means failed checks or failed script events, and 2 means
 * that the run could not be set up or its output not written.
 */
#include "Runner.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <set>
#include <optional>
#include <sstream>
#include <thread>

#include "Script.h"
#include "platform/Platform.h"
#include "platform/core/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/AssetPath.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/anim/AnimLibrary.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Microphone.h"
#include "platform/core/DateTime.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/services/AdTypes.h"
#include "platform/services/Application.h"
#include "platform/services/ServiceSettings.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw::app {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The two Given flags tell a typed value from the default, which matters where a recording brings
// its own seed or its own length.
struct Options {
    bool headless = false, validate = false, verbose = false, help = false;
    bool seedGiven = false, secondsGiven = false;
    std::string scene, script, dump, dataDir, assets, screenshot, record, services;
    std::optional<int64_t> clockTicks;  // --clock: the wall clock pinned there (universal time)
    double screenshotAt = 2.0;
    // Ascending once parse has returned true; runHeadless walks the list with a single index and
    // depends on that order.
    std::vector<double> dumpAt;
    double seconds = 10.0, frameDt = 0.02;
    unsigned seed = 12345;
};

const char* kUsage =
    "usage: playworld [--assets DIR] [--data-dir DIR] [--seed N] [--scene NAME] [--record FILE] [--dump FILE]\n"
    "                 [--services FILE]\n"
    "       playworld --headless --scene NAME|FILE [--script FILE] [--seconds T] [--frame-dt S]\n"
    "                 [--dump FILE] [--dump-at T1,T2,...] [--clock YYYY-MM-DDTHH:MM:SS] [--verbose]\n"
    "       playworld --validate [--assets DIR]\n"
    "       playworld --screenshot FILE.png [--screenshot-at T]   (window mode: capture after T s, then quit)\n"
    "Times are seconds since the start of the run. Without --dump-at the dump holds the final state;\n"
    "with it, {\"dumps\": [...]} holds one dump per listed time. In window mode --dump is written at exit.\n"
    "--record writes the window session as a script: --headless --script FILE replays it frame for frame\n"
    "(its seed, start scene and starting preferences too, unless --seed or --scene is given).\n"
    "--clock starts a headless run's wall clock at that universal time; it moves on with the run.\n"
    "--services reads the simulated services' settings (ads, ping, remote settings...) from FILE\n"
    "instead of the assets' services.json.\n";

// The whole text must be the number: "1.5x" and "" are refused, not read as far as they go.
double number(const std::string& v) {
    // Text that does not start as a number makes stod throw, which parse turns into its message.
    // Words such as "nan" and "inf" do get through here and are stopped by the range checks in
    // parse.
    size_t used = 0;
    const double d = std::stod(v, &used);
    if (used != v.size()) throw std::invalid_argument(v);
    return d;
}

unsigned seedNumber(const std::string& v) {
    // stoull would take "-1" and wrap it to a huge value, and would skip leading spaces, so
    // everything but digits is refused first.
    if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) throw std::invalid_argument(v);
    const unsigned long long n = std::stoull(v);
    // 4294967295 passes and 4294967296 is refused; without this test the cast below would quietly
    // turn the latter into 0.
    if (n > std::numeric_limits<unsigned>::max()) throw std::out_of_range(v);
    return unsigned(n);
}

// On false, err holds the message and o may be partly filled, so the caller must not use it. A
// repeated option overwrites its earlier value, except --dump-at, which adds to the list.
bool parse(int argc, char** argv, Options& o, std::string& err) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves the loop's own index past it, so that it is not
        // read as an option. Whatever follows is taken as it stands, even if it begins with
        // dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                err = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        try {
            if (a == "--headless") o.headless = true;
            else if (a == "--validate") o.validate = true;
            else if (a == "--verbose") o.verbose = true;
            else if (a == "--help" || a == "-h") o.help = true;
            else if (a == "--scene") { if (!value(o.scene)) return false; }
            else if (a == "--script") { if (!value(o.script)) return false; }
            else if (a == "--dump") { if (!value(o.dump)) return false; }
            else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
            else if (a == "--assets") { if (!value(o.assets)) return false; }
            else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
            else if (a == "--record") { if (!value(o.record)) return false; }
            else if (a == "--services") { if (!value(o.services)) return false; }
            else if (a == "--screenshot-at") { if (!value(v)) return false; o.screenshotAt = number(v); }
            else if (a == "--seconds") { if (!value(v)) return false; o.seconds = number(v); o.secondsGiven = true; }
            else if (a == "--frame-dt") { if (!value(v)) return false; o.frameDt = number(v); }
            else if (a == "--seed") { if (!value(v)) return false; o.seed = seedNumber(v); o.seedGiven = true; }
            else if (a == "--clock") {
                if (!value(v)) return false;
                int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
                // Catches one character too many: sscanf returns 6 for "2026-03-07T09:05:03" but 7
                // for the same text with a "Z" after it, so exactly 6 means that nothing follows
                // the seconds.
                char tail = 0;
                std::optional<DateTime> when;
                if (std::sscanf(v.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &sec, &tail) == 6)
                    when = DateTime::FromCivil(y, mo, d, h, mi, sec, DateTimeKind::Utc);
                // Still empty when the text did not have the right form, as the assignment above
                // was then skipped.
                if (!when) {
                    err = "--clock is a date and time like 2026-03-07T09:05:03, not \"" + v + "\"";
                    return false;
                }
                o.clockTicks = when->ticks;
            }
            else if (a == "--dump-at") {
                if (!value(v)) return false;
                // A comma at the end adds nothing, so "1,2," gives two times. An empty item in the
                // middle, as in "1,,2", reaches number as "" and is refused.
                std::stringstream ss(v);
                std::string item;
                while (std::getline(ss, item, ',')) o.dumpAt.push_back(number(item));
            } else {
                err = "unknown option " + a;
                return false;
            }
        } catch (const std::exception&) {
            // Both a malformed number and one out of range end here. For --dump-at the message
            // quotes the whole list, not the single item that failed.
            err = "bad number for " + a + ": \"" + v + "\"" + (a == "--seed" ? " (a whole number from 0 to 4294967295)" : "");
            return false;
        }
    }
    // Written so that NaN fails every check.
    if (!(o.frameDt >= 1e-4 && o.frameDt <= 1)) {
        err = "--frame-dt must be from 0.0001 to 1 seconds";
        return false;
    }
    if (!(o.seconds >= 0 && o.seconds <= 1e6)) {
        err = "--seconds must be from 0 to 1000000";
        return false;
    }
    if (!(o.screenshotAt >= 0 && o.screenshotAt <= 1e6)) {
        err = "--screenshot-at must be from 0 to 1000000 seconds";
        return false;
    }
    for (double t : o.dumpAt)
        if (!(t >= 0 && t <= 1e6)) {
            err = "--dump-at times must be from 0 to 1000000 seconds";
            return false;
        }
    // The times may be typed in any order, but runHeadless compares just the next one with the
    // clock, so an unsorted list would hold back the earlier times behind a later one.
    std::sort(o.dumpAt.begin(), o.dumpAt.end());
    // Combinations are judged after the whole line has been read, so --clock may stand before or
    // after --headless.
    if (o.clockTicks && !o.headless) {
        err = "--clock is for headless runs";
        return false;
    }
    if (!o.record.empty() && o.headless) {
        err = "--record is for window sessions (a headless run is already a script)";
        return false;
    }
    return true;
}

std::string defaultAssets() {
    // The environment variable wins over the built-in folder as soon as it is set, even to an
    // empty text. The --assets option comes before both, since runMain asks here only without it.
    if (const char* env = std::getenv("PLAYWORLD_ASSETS")) return env;
    return PW_ASSETS_DIR;
}

bool writeJson(const std::string& path, const json& j) {
    std::ofstream out(path);
    if (!out) {
        std::cerr << "playworld: cannot write " << path << "\n";
        return false;
    }
    // Text that is not valid UTF-8 would make dump throw; with the replace handler the bad bytes
    // become replacement characters and the file is still written.
    out << j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return bool(out);
}

// ----- art and sound checks for --validate: warnings that leave the exit status alone -----

// What the scene data names: every string in a component's fields (a drawing named by any of
// them is in use) and the sounds, with the first file naming each.
struct NamedInData {
    std::set<std::string> strings;
    std::map<std::string, std::string> sounds;
};

// Goes down through lists and objects at any depth. Of an object it takes the values, not the
// keys.
void stringsIn(const json& v, std::set<std::string>& out) {
    if (v.is_string()) out.insert(v.get<std::string>());
    else if (v.is_array() || v.is_object())
        for (const json& e : v) stringsIn(e, out);
}

// A list field holds sounds when its reader asks for a sound name: a list of one number fails
// with the element's expected kind, and reads nothing into the scratch component.
bool holdsSounds(const TypeInfo& type, const FieldSet<Component>::Field& field) {
    // Asking means creating a component and catching an exception, so the answer is kept for the
    // life of the process under the type and field names.
    static std::map<std::pair<std::string, std::string>, bool> known;
    const auto key = std::make_pair(type.name, field.name);
    if (auto it = known.find(key); it != known.end()) return it->second;
    bool sounds = false;
    // A type that cannot be created cannot be asked, and its lists count as holding no sounds.
    if (type.create) {
        std::unique_ptr<Component> scratch = type.create();
        ReadCtx ctx;
        try {
            field.read(*scratch, json::array({0}), ctx);
        } catch (const std::exception& e) {
            // This depends on the wording of the reader's error. If that message changes, lists of
            // sounds are no longer recognised and their missing files go unreported, so the two
            // texts must be changed together.
            sounds = std::string(e.what()).find("expected sound name") != std::string::npos;
        }
    }
    return known[key] = sounds;
}

// Searches the whole document, because components can sit at any depth. An object counts as one
// when it has a "type" string and a "fields" object.
void namedIn(const json& v, const std::string& file, NamedInData& out) {
    if (v.is_array()) {
        for (const json& e : v) namedIn(e, file, out);
        return;
    }
    if (!v.is_object()) return;
    if (v.contains("type") && v["type"].is_string() && v.contains("fields") && v["fields"].is_object()) {
        // For an unregistered type the strings are still collected, so its drawings count as used,
        // but no sounds are, as the kinds of its fields are unknown.
        const TypeInfo* type = Registry::find(v["type"].get<std::string>());
        for (auto it = v["fields"].begin(); it != v["fields"].end(); ++it) {
            stringsIn(it.value(), out.strings);
            const auto* field = type ? type->field(it.key()) : nullptr;
            if (!field) continue;
            const json& val = it.value();
            std::vector<std::string> names;
            if (field->kind == "sound" && val.is_string()) names.push_back(val.get<std::string>());
            else if (field->kind == "list" && val.is_array() && !val.empty() && holdsSounds(*type, *field))
                for (const json& e : val)
                    if (e.is_string()) names.push_back(e.get<std::string>());
            // An empty name asks for no file. emplace leaves an existing entry alone, which keeps
            // the first file that named the sound.
            for (const std::string& n : names)
                if (!n.empty()) out.sounds.emplace(n, file);
        }
    }
    // The search goes on inside a component as well, so that one nested in another's fields is
    // found too.
    for (const json& e : v) namedIn(e, file, out);
}

bool soundFileExists(const std::string& name) {
    // A text that does not pass as an asset name is reported as having no file, and is never
    // joined to the sound folder's path.
    if (!isAssetName(name)) return false;
    std::error_code ec;
    // The ending is added to the name, not put in place of a part after a dot: "hit.soft" is
    // looked for as "hit.soft.wav".
    for (const char* ext : {".wav", ".ogg", ".mp3"})
        if (fs::is_regular_file(fs::path(AudioLibrary::root()) / (name + ext), ec)) return true;
    return false;
}

// Sprites declared without a picture, sounds named without a file, and pictures nothing names.
void warnAboutArt(const std::vector<fs::path>& dataFiles) {
    NamedInData named;
    for (const fs::path& f : dataFiles) {
        std::string err;
        json doc;
        // A file that cannot be read is passed over without a word, since runValidate has already
        // put the same files through validateFile.
        if (readJsonFile(f.string(), doc, err)) namedIn(doc, f.filename().string(), named);
    }
    // These names come from code and not from scene data, so without this step their drawings
    // would be listed as unused.
    for (const std::string& n : adStandInSprites()) named.strings.insert(n);
    const std::string sprites = SpriteLibrary::root();
    for (const SpriteLibrary::Declared& d : SpriteLibrary::declared())
        if (SpriteLibrary::pictureFile(d.name).empty())
            Log::warning("sprite \"" + d.name + "\" is declared in sprites.json but has no drawing (" + d.name +
                         ".svg) or picture in " + sprites + (d.stillToDraw ? " (marked still to draw)" : ""));
    for (const auto& [name, file] : named.sounds)
        if (!soundFileExists(name))
            Log::warning("sound \"" + name + "\" (named in " + file + ") has no file in " + AudioLibrary::root());
    // The error code versions of the file calls are used so that a folder or entry that cannot be
    // read does not end the check with an exception.
    std::error_code ec;
    std::vector<fs::path> pictures;
    if (fs::is_directory(sprites, ec))
        for (const auto& e : fs::directory_iterator(sprites, ec)) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file(ec) && (ext == ".svg" || ext == ".png" || ext == ".jpg" || ext == ".jpeg"))
                pictures.push_back(e.path());
        }
    // Directory order is unspecified; sorting gives the same list of warnings on every machine.
    std::sort(pictures.begin(), pictures.end());
    // Matched by file name without its ending: "coin.png" is in use if some component field holds
    // exactly "coin".
    for (const fs::path& p : pictures)
        if (!named.strings.count(p.stem().string()))
            Log::warning("drawing " + p.filename().string() + " is used by no scene or template");
}

// Goes on after a bad file, so one run lists the errors of every file it checks. Without the
// assets folder or build.json it stops at once, with the same status 1 as for bad assets.
int runValidate(const Options& o) {
    SceneManager& sm = Engine::get().scenes();
    std::error_code ec;
    if (!fs::is_directory(sm.assetsRoot(), ec)) {
        std::cerr << "playworld: no assets folder at " << sm.assetsRoot() << "\n";
        return 1;
    }
    if (!fs::is_regular_file(fs::path(sm.assetsRoot()) / "build.json", ec)) {
        std::cerr << "playworld: " << (fs::path(sm.assetsRoot()) / "build.json").string() << ": no build list\n";
        return 1;
    }
    int bad = 0, checked = 0;
    // Gathers scenes and templates for warnAboutArt, which reads them again for the names they
    // use.
    std::vector<fs::path> dataFiles;
    for (const char* sub : {"scenes", "templates"}) {
        fs::path dir = fs::path(sm.assetsRoot()) / sub;
        if (!fs::exists(dir)) continue;
        std::vector<fs::path> files;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".json") files.push_back(e.path());
        // Sorted within each folder, so errors come out in the same order from run to run.
        std::sort(files.begin(), files.end());
        dataFiles.insert(dataFiles.end(), files.begin(), files.end());
        for (auto& f : files) {
            ++checked;
            LoadResult r = sm.validateFile(f.string(), std::string(sub) == "templates");
            if (!r.ok) {
                ++bad;
                std::cerr << r.error << "\n";
            }
        }
    }
    // Animation files have their own validator and are not added to dataFiles, so a drawing named
    // just in one of them does not count as used.
    fs::path anim = fs::path(sm.assetsRoot()) / "anim";
    if (fs::exists(anim)) {
        std::vector<fs::path> files;
        for (auto& e : fs::directory_iterator(anim))
            if (e.path().extension() == ".json") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            ++checked;
            LoadResult r = AnimLibrary::validateFile(f.string());
            if (!r.ok) {
                ++bad;
                std::cerr << r.error << "\n";
            }
        }
    }
    // A name in the build list without a file is an error even when each file present is valid.
    // The list's index is printed because it tells apart entries with the same name.
    for (size_t i = 0; i < sm.buildList().size(); ++i)
        if (!fs::exists(sm.scenePath(sm.buildList()[i]))) {
            ++bad;
            std::cerr << "build list: scene " << i << " \"" << sm.buildList()[i] << "\" has no file\n";
        }
    if (sm.buildList().empty()) {
        ++bad;
        std::cerr << "build list: no scenes\n";
    }
    warnAboutArt(dataFiles);
    std::cout << checked << " asset files checked, " << bad << " with errors\n";
    // Without this, folders with no JSON files in them could pass with 0 errors as long as the
    // build list was in order.
    if (checked == 0) {
        std::cerr << "playworld: nothing to check under " << sm.assetsRoot() << "\n";
        return 1;
    }
    return bad ? 1 : 0;
}

// The recording's preferences at its start replace the store's, so the replay starts where it did.
void applyStartPrefs(const json& prefs) {
    // Null means that the script brought no preferences, and the store keeps its own. An empty
    // object is different: it clears the store.
    if (prefs.is_null()) return;
    PrefsStore& store = PrefsStore::global();
    store.deleteAll();
    for (auto it = prefs.begin(); it != prefs.end(); ++it) {
        const json& v = it.value();
        // Nothing is checked again here, because Script::parse has refused any type but int, float
        // and string and any value that does not fit. The last branch below is therefore the
        // string case.
        const std::string type = v["type"].get<std::string>();
        if (type == "int") store.setInt(it.key(), v["value"].get<int>());
        else if (type == "float") store.setFloat(it.key(), v["value"].get<float>());
        else store.setString(it.key(), v["value"].get<std::string>());
    }
    store.commit();
}

// The typed scene comes first, then the script's, then the first in the build list. The result is
// empty when none of them gives a name, and both callers test for that.
std::string startScene(const Options& o, const Script& script) {
    if (!o.scene.empty()) return o.scene;
    if (!script.scene().empty()) return script.scene();
    const auto& b = Engine::get().scenes().buildList();
    return b.empty() ? "" : b[0];
}

int runHeadless(const Options& o, const Script& loaded) {
    Engine& e = Engine::get();
    // No sound device is opened headless: the microphone is a scripted source, silent by default.
    Microphone::setFakeSource([](int) { return 0.0f; });
    // The pinned clock belongs to the whole process, so a destructor releases it: each return
    // below, including the early ones, leaves the real clock in place for a later run.
    struct ClockPin {
        explicit ClockPin(const std::optional<int64_t>& at) : on(at.has_value()) {
            if (on) WallClock::pin(*at, 0);
        }
        ~ClockPin() {
            if (on) WallClock::unpin();
        }
        bool on;
    } clockPin(o.clockTicks);
    // Applying events moves the script's position forward, so the run works on its own copy and
    // the loaded script stays at its start.
    Script script = loaded;
    // This comes before the scene is loaded, so that code which reads preferences while loading
    // finds the recorded ones.
    applyStartPrefs(script.prefs());
    std::string scene = startScene(o, script);
    if (scene.empty()) {
        std::cerr << "playworld: no --scene and an empty build list\n";
        return 2;
    }
    LoadResult r = e.scenes().loadNow(scene);
    if (!r.ok) {
        std::cerr << "playworld: " << r.error << "\n";
        return 2;
    }
    json dumps = json::array();
    // Moves forward through the sorted times. A time that the run never reaches gets no entry, so
    // "dumps" can be shorter than the list asked for.
    size_t nextDump = 0;
    long frame = 0;
    auto runOne = [&](double dt) {
        // Events go in before the frame runs, so the frame sees them as its input. They are judged
        // by the time at the frame's start, and frames count from 0, as they do in a recording.
        script.apply(e.realtime(), frame++);
        e.runFrame(dt);
        // One long frame can pass several times, hence a loop. With frames of 0.02 s, a dump for
        // 0.05 shows the state at 0.06, the first frame end not before it; the small margin stops
        // rounding in the sum from costing an extra frame.
        while (nextDump < o.dumpAt.size() && e.realtime() + 1e-9 >= o.dumpAt[nextDump]) {
            json d = dumpWorld();
            // The entry carries the time asked for, not the slightly later one at which the state
            // was taken.
            d["at"] = o.dumpAt[nextDump++];
            dumps.push_back(d);
        }
    };
    // A recording plays its own frames; --seconds may run on after them.
    for (double dt : script.frames()) runOne(dt);
    // A 3 s recording stops after 3 s although the default length is 10. With --seconds 5 it runs
    // on for 2 s in steps of --frame-dt, and with --seconds 2 it is still played to its end.
    const bool more = script.frames().empty() || o.secondsGiven;
    // Frame times are summed in double; the loop stops at the first frame at or past the end.
    while (more && e.realtime() + 1e-9 < o.seconds) runOne(o.frameDt);
    // The final dump is taken while the preferences store is still open.
    json out = o.dumpAt.empty() ? dumpWorld() : json{{"dumps", dumps}};
    // The dump is already a finished JSON value at this point, so it can be written after the
    // world is gone.
    shutdownPlatform();
    if (!o.dump.empty() && !writeJson(o.dump, out)) return 2;
    // A failed event does not stop the run or keep the dump from being written; it shows in the
    // status, unless writing failed first.
    if (script.failedEvents() > 0) {
        std::cerr << "playworld: " << script.failedEvents() << " of " << script.eventCount()
                  << " script events failed (see the errors above)\n";
        return 1;
    }
    return 0;
}

// The script passed here is always an empty one, as runMain refuses --script outside headless
// runs; the scene therefore comes from --scene or the build list.
int runWindow(const Options& o, const Script& script) {
    RenderSystem& rs = RenderSystem::get();
    if (!rs.openWindow("playworld", 1280, 720)) {
        std::cerr << "playworld: cannot open a window (try --headless)\n";
        return 2;
    }
    AudioSystem::get().openDevice();
    Engine& e = Engine::get();
    const std::string scene = startScene(o, script);
    std::unique_ptr<ScriptRecorder> recorder;
    if (!o.record.empty()) {
        // Made before the scene is loaded, so that it keeps the preferences as they were before
        // any scene code could change them. A replay puts back exactly these.
        recorder = std::make_unique<ScriptRecorder>(o.seed, scene, PrefsStore::global().toJson());
        // The tap holds a plain pointer to the recorder, which this function owns, so it must be
        // taken off before the function returns.
        InputSystem::get().setRawInputTap([r = recorder.get()](const RawInput& ev) { r->input(ev); });
    }
    // A missing or broken start scene is reported, but the window stays open and the loop runs
    // without it.
    if (scene.empty() || !e.scenes().loadNow(scene).ok) std::cerr << "playworld: no start scene\n";
    using clock = std::chrono::steady_clock;
    // Both start equal, so the first frame has a step of almost zero and does not include the time
    // spent loading.
    auto start = clock::now(), last = start;
    const auto frame = std::chrono::microseconds(20000);  // 50 Hz
    bool shot = false;
    // The window's close button (SDL_QUIT) is seen at a frame's input snapshot; that frame still runs.
    while (!InputSystem::get().quitRequested() && !Application::quitRequested()) {
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // The frame must be counted before it runs, since the recorder stamps each input event
        // with the number of the latest frame.
        if (recorder) recorder->beginFrame(dt);
        e.runFrame(dt);
        rs.present();
        double elapsed = std::chrono::duration<double>(now - start).count();
        // Taken after present and at the first frame at or past the chosen time. The loop then
        // ends whether or not the capture worked, and a failed capture does not change the status.
        if (!o.screenshot.empty() && !shot && elapsed >= o.screenshotAt) {
            shot = true;
            if (!rs.capture(o.screenshot)) std::cerr << "playworld: screenshot failed\n";
            break;
        }
        // Sleeps for what is left of the 20 ms: a frame that took 5 ms waits 15. A slower one does
        // not wait at all, and the lost time is not made up but shows as a longer next step.
        auto spent = clock::now() - now;
        if (spent < frame) std::this_thread::sleep_for(frame - spent);
    }
    InputSystem::get().setRawInputTap(nullptr);
    int status = 0;
    // The world must be dumped before the shutdown below takes it down.
    if (!o.dump.empty() && !writeJson(o.dump, dumpWorld())) status = 2;
    shutdownPlatform();
    AudioSystem::get().closeDevice();
    rs.closeWindow();
    if (recorder) {
        std::string err;
        // Written even if the dump failed, so one bad path does not cost the recorded session.
        if (!recorder->write(o.record, err)) {
            std::cerr << "playworld: " << err << "\n";
            status = 2;
        }
    }
    return status;
}

}  // namespace

// The order here matters: options, logging, validation, script, platform, service settings, then
// the run itself.
int runMain(int argc, char** argv) {
    Options o;
    std::string err;
    if (!parse(argc, argv, o, err)) {
        std::cerr << "playworld: " << err << "\n" << kUsage;
        return 2;
    }
    // The whole line has been parsed by now, so a wrong option beside --help is still reported as
    // an error with status 2.
    if (o.help) {
        std::cout << kUsage;
        return 0;
    }
    // Warnings and errors always reach stderr; --verbose (and the window) add the game's own lines.
    if (o.verbose || (!o.headless && !o.validate)) Log::setEcho(true);
    else Log::setEchoFrom(LogLevel::Warning);
    PlatformOptions po;
    po.assetsDir = o.assets.empty() ? defaultAssets() : o.assets;
    po.dataDir = o.dataDir;
    po.seed = o.seed;
    // Checking needs just the assets folder, so it is done without starting the platform; the data
    // folder and the seed play no part in it.
    if (o.validate) {
        Engine::get().scenes().setAssetsRoot(po.assetsDir);
        return runValidate(o);
    }
    // The script is read first: a recording may bring its own seed.
    Script script;
    if (!o.script.empty()) {
        if (!o.headless) {
            std::cerr << "playworld: --script is for headless runs\n" << kUsage;
            return 2;
        }
        try {
            script = Script::load(o.script);
        } catch (const std::exception& ex) {
            std::cerr << "playworld: " << ex.what() << "\n";
            return 2;
        }
        // A typed --seed beats the recording's seed, which beats the default 12345. This has to be
        // settled before initPlatform receives the options.
        if (script.seed() && !o.seedGiven) po.seed = *script.seed();
    }
    initPlatform(po);
    // Each run starts from its own settings: a file given to an earlier run in this process is not kept.
    if (o.services.empty()) {
        // The default settings file may be absent, and the run then goes on without it. A file
        // named with --services must load, or the run ends with status 2.
        if (std::filesystem::exists(ServiceSettings::defaultPath())) ServiceSettings::load(ServiceSettings::defaultPath());
    } else if (!ServiceSettings::load(o.services)) {
        std::cerr << "playworld: cannot use the service settings " << o.services << "\n";
        return 2;
    }
    return o.headless ? runHeadless(o, script) : runWindow(o, script);
}

}  // namespace pw::app
