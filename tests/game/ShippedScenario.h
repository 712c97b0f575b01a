/*
 * Runs the game in-process through its headless entry point and turns the dump file it writes into
 * JSON that tests can query. A test passes a script, a run length and a list of dump times to
 * play, picks one dump from the result by time, then reads objects, component fields and
 * preferences out of it by name. The run and the dump share one temporary folder per test, which
 * lives from SetUp to TearDown. Lookups that find no dump, object or component throw, so a
 * misspelt name ends the test instead of comparing an empty value.
 */
#pragma once
// Plays a scenario script on the shipped game through the headless runner and reads its dumps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Runner.h"
#include "platform/Engine.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/DumpQuery.h"

namespace shipped {

using nlohmann::json;
namespace fs = std::filesystem;

inline fs::path scenario(const std::string& file) { return fs::path(PW_TEST_FIXTURES) / "../scenarios" / file; }

class ShippedScenario : public ::testing::Test {
protected:
    fs::path dir;

    // Each derived fixture supplies the stem of its temporary folder; the process id is added to
    // it, so test processes running side by side do not share data.
    virtual const char* folderName() const = 0;

    void SetUp() override {
        pw::Engine::get().reset();
        dir = fs::temp_directory_path() / (std::string(folderName()) + "_" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left, so the first run starts
        // without stored data.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        pw::PrefsStore::global().close();
        // The store and the engine let go before the folder is deleted.
        pw::Engine::get().reset();
        fs::remove_all(dir);
    }

    // Plays a script (from build index 0 unless `extra` names a scene) on the test's data folder;
    // the dumps, one per listed time.
    json play(const fs::path& script, const std::string& seconds, const std::string& dumpAt,
              const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"playworld", "--headless", "--assets", PW_ASSETS_DIR, "--script",
                                         script.string(), "--seconds", seconds, "--data-dir", (dir / "data").string(),
                                         "--dump", (dir / "dump.json").string(), "--dump-at", dumpAt};
        // The extra arguments must go in before argv is built: argv points into the strings of
        // args, and growing the vector later could move them.
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        EXPECT_EQ(pw::app::runMain(int(argv.size()), argv.data()), 0);
        // The data folder is not cleared here, so a second play in the same test starts from what
        // the first one left there.
        pw::PrefsStore::global().close();
        pw::Engine::get().reset();
        std::ifstream in(dir / "dump.json");
        return json::parse(in)["dumps"];
    }
    // The result refers into dumps, which must outlive it. Times are compared with a small
    // tolerance because they are doubles.
    static const json& at(const json& dumps, double t) {
        for (const json& d : dumps)
            if (std::abs(d["at"].get<double>() - t) < 1e-6) return d;
        throw std::runtime_error("no dump at " + std::to_string(t));
    }
    // Kept objects first, as the game finds them.
    static const json& object(const json& dump, const std::string& name) {
        const json* o = dump.contains("kept") ? dumpq::findObject(dump["kept"], name) : nullptr;
        if (!o) o = dumpq::findObject(dump["objects"], name);
        if (!o) throw std::runtime_error("no object " + name + " at " + dump["at"].dump());
        return *o;
    }
    // Returns a copy, taken from the first component of that type. Only a missing type throws; the
    // field name itself must exist.
    static json field(const json& obj, const std::string& type, const std::string& name) {
        for (const json& c : obj["components"])
            if (c["type"] == type) return c["fields"][name];
        throw std::runtime_error("no " + type + " on " + obj["name"].get<std::string>());
    }
    static std::string text(const json& dump, const std::string& name) { return field(object(dump, name), "Text", "text"); }
    static bool shown(const json& dump, const std::string& name) { return object(dump, name)["activeInHierarchy"]; }
    static float scaleX(const json& dump, const std::string& name) { return object(dump, name)["localScale"][0]; }
    static int pref(const json& dump, const std::string& key) {
        const json& p = dump["prefs"];
        // The key is tested first because indexing a const JSON object needs the key to be
        // present; a preference never stored reads as 0.
        return p.contains(key) ? p[key]["value"].get<int>() : 0;
    }
    static void expectQuietRun(const json& dumps) {
        for (const json& d : dumps) {
            EXPECT_EQ(d["faults"], 0) << d["at"];
            for (const json& l : d["log"]) EXPECT_EQ(l["level"], "info") << d["at"] << ": " << l["text"];
        }
    }
    // Started straight in a room, the star bar of the start scene's overlay is missing; nothing
    // else may be reported but the texts a test names.
    static void expectQuietRoom(const json& dumps, const std::vector<std::string>& allowed = {}) {
        for (const json& d : dumps) {
            EXPECT_EQ(d["faults"], 0) << d["at"];
            for (const json& l : d["log"]) {
                const std::string text = l["text"];
                // The star bar message is skipped at whatever level it has, matched by part of its
                // text; the allowed texts must match in full.
                if (l["level"] == "info" || text.find("\"star_bar\"") != std::string::npos) continue;
                if (std::find(allowed.begin(), allowed.end(), text) != allowed.end()) continue;
                ADD_FAILURE() << d["at"] << ": " << text;
            }
        }
    }
    static std::string sprite(const json& d, const std::string& name) { return field(object(d, name), "Image", "sprite"); }
    // The name of the object's parent.
    static std::string parent(const json& d, const std::string& name) {
        const std::string p = object(d, name)["path"];
        // For "A/B/C" this leaves "A/B", and the text after its last slash is "B". For "B/C" it
        // leaves "B", where rfind finds nothing and npos + 1 wraps to 0, so the whole "B" is
        // returned.
        const std::string up = p.substr(0, p.rfind('/'));
        return up.substr(up.rfind('/') + 1);
    }
    static float turn(const json& d, const std::string& name) { return object(d, name)["rotation"]; }
    static bool enabledOn(const json& d, const std::string& name, const std::string& type) {
        for (const json& c : object(d, name)["components"])
            if (c["type"] == type) return c["enabled"];
        throw std::runtime_error("no " + type + " on " + name);
    }
};

}  // namespace shipped
