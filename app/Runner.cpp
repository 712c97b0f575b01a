#include "Runner.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "Script.h"
#include "platform/Platform.h"
#include "platform/core/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/anim/AnimLibrary.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Application.h"

namespace pw::app {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Options {
    bool headless = false, validate = false, verbose = false, help = false;
    std::string scene, script, dump, dataDir, assets, screenshot;
    double screenshotAt = 2.0;
    std::vector<double> dumpAt;
    double seconds = 10.0, frameDt = 0.02;
    unsigned seed = 12345;
};

const char* kUsage =
    "usage: playworld [--assets DIR] [--data-dir DIR] [--seed N]\n"
    "       playworld --headless --scene NAME|FILE [--script FILE] [--seconds T] [--frame-dt S]\n"
    "                 [--dump FILE] [--dump-at T1,T2,...] [--verbose]\n"
    "       playworld --validate [--assets DIR]\n"
    "       playworld --screenshot FILE.png [--screenshot-at T]   (window mode: capture after T s, then quit)\n"
    "Times are seconds since the start of the run. Without --dump-at the dump holds the final state;\n"
    "with it, {\"dumps\": [...]} holds one dump per listed time.\n";

bool parse(int argc, char** argv, Options& o, std::string& err) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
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
            else if (a == "--screenshot-at") { if (!value(v)) return false; o.screenshotAt = std::stod(v); }
            else if (a == "--seconds") { if (!value(v)) return false; o.seconds = std::stod(v); }
            else if (a == "--frame-dt") { if (!value(v)) return false; o.frameDt = std::stod(v); }
            else if (a == "--seed") { if (!value(v)) return false; o.seed = unsigned(std::stoul(v)); }
            else if (a == "--dump-at") {
                if (!value(v)) return false;
                std::stringstream ss(v);
                std::string item;
                while (std::getline(ss, item, ',')) o.dumpAt.push_back(std::stod(item));
                std::sort(o.dumpAt.begin(), o.dumpAt.end());
            } else {
                err = "unknown option " + a;
                return false;
            }
        } catch (const std::exception&) {
            err = "bad number for " + a + ": " + v;
            return false;
        }
    }
    if (o.frameDt <= 0 || o.frameDt > 1) {
        err = "--frame-dt must be in (0, 1]";
        return false;
    }
    if (o.seconds < 0) {
        err = "--seconds must not be negative";
        return false;
    }
    return true;
}

std::string defaultAssets() {
    if (const char* env = std::getenv("PLAYWORLD_ASSETS")) return env;
    return PW_ASSETS_DIR;
}

bool writeJson(const std::string& path, const json& j) {
    std::ofstream out(path);
    if (!out) {
        std::cerr << "playworld: cannot write " << path << "\n";
        return false;
    }
    out << j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return bool(out);
}

int runValidate(const Options& o) {
    SceneManager& sm = Engine::get().scenes();
    int bad = 0, checked = 0;
    for (const char* sub : {"scenes", "templates"}) {
        fs::path dir = fs::path(sm.assetsRoot()) / sub;
        if (!fs::exists(dir)) continue;
        std::vector<fs::path> files;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".json") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            ++checked;
            LoadResult r = sm.validateFile(f.string(), std::string(sub) == "templates");
            if (!r.ok) {
                ++bad;
                std::cerr << r.error << "\n";
            }
        }
    }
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
    for (size_t i = 0; i < sm.buildList().size(); ++i)
        if (!fs::exists(sm.scenePath(sm.buildList()[i]))) {
            ++bad;
            std::cerr << "build list: scene " << i << " \"" << sm.buildList()[i] << "\" has no file\n";
        }
    std::cout << checked << " asset files checked, " << bad << " with errors\n";
    return bad ? 1 : 0;
}

int runHeadless(const Options& o) {
    Engine& e = Engine::get();
    Script script;
    if (!o.script.empty()) {
        try {
            script = Script::load(o.script);
        } catch (const std::exception& ex) {
            std::cerr << "playworld: " << ex.what() << "\n";
            return 2;
        }
    }
    std::string scene = o.scene;
    if (scene.empty()) {
        const auto& b = e.scenes().buildList();
        if (b.empty()) {
            std::cerr << "playworld: no --scene and an empty build list\n";
            return 2;
        }
        scene = b[0];
    }
    LoadResult r = e.scenes().loadNow(scene);
    if (!r.ok) {
        std::cerr << "playworld: " << r.error << "\n";
        return 2;
    }
    json dumps = json::array();
    size_t nextDump = 0;
    // Frame times are summed in double; the loop stops at the first frame at or past the end.
    while (e.realtime() + 1e-9 < o.seconds) {
        script.apply(e.realtime());
        e.runFrame(o.frameDt);
        while (nextDump < o.dumpAt.size() && e.realtime() + 1e-9 >= o.dumpAt[nextDump]) {
            json d = dumpWorld();
            d["at"] = o.dumpAt[nextDump++];
            dumps.push_back(d);
        }
    }
    shutdownPlatform();
    if (!o.dump.empty()) {
        json out = o.dumpAt.empty() ? dumpWorld() : json{{"dumps", dumps}};
        if (!writeJson(o.dump, out)) return 2;
    }
    return 0;
}

int runWindow(const Options& o) {
    RenderSystem& rs = RenderSystem::get();
    if (!rs.openWindow("playworld", 1280, 720)) {
        std::cerr << "playworld: cannot open a window (try --headless)\n";
        return 2;
    }
    AudioSystem::get().openDevice();
    Engine& e = Engine::get();
    const auto& b = e.scenes().buildList();
    std::string scene = !o.scene.empty() ? o.scene : (b.empty() ? "" : b[0]);
    if (scene.empty() || !e.scenes().loadNow(scene).ok) std::cerr << "playworld: no start scene\n";
    using clock = std::chrono::steady_clock;
    auto start = clock::now(), last = start;
    const auto frame = std::chrono::microseconds(20000);  // 50 Hz
    bool shot = false;
    while (!InputSystem::get().quitRequested() && !Application::quitRequested()) {
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        e.runFrame(dt);
        rs.present();
        double elapsed = std::chrono::duration<double>(now - start).count();
        if (!o.screenshot.empty() && !shot && elapsed >= o.screenshotAt) {
            shot = true;
            if (!rs.capture(o.screenshot)) std::cerr << "playworld: screenshot failed\n";
            break;
        }
        auto spent = clock::now() - now;
        if (spent < frame) std::this_thread::sleep_for(frame - spent);
    }
    shutdownPlatform();
    AudioSystem::get().closeDevice();
    rs.closeWindow();
    return 0;
}

}  // namespace

int runMain(int argc, char** argv) {
    Options o;
    std::string err;
    if (!parse(argc, argv, o, err)) {
        std::cerr << "playworld: " << err << "\n" << kUsage;
        return 2;
    }
    if (o.help) {
        std::cout << kUsage;
        return 0;
    }
    Log::setEcho(o.verbose || (!o.headless && !o.validate));
    PlatformOptions po;
    po.assetsDir = o.assets.empty() ? defaultAssets() : o.assets;
    po.dataDir = o.dataDir;
    po.seed = o.seed;
    if (o.validate) {
        Engine::get().scenes().setAssetsRoot(po.assetsDir);
        return runValidate(o);
    }
    initPlatform(po);
    return o.headless ? runHeadless(o) : runWindow(o);
}

}  // namespace pw::app
