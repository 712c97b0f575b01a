// The stored preferences: a database file of any content opened as the game opens prefs.db at start,
// read, written to and committed, and closed. A damaged file is moved aside and a fresh one started;
// each input gets a clean folder, so those leftovers do not pile up.
#include <filesystem>

#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {
fs::path g_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pwfuzz::startEngine();
    g_dir = fs::path(pwfuzz::scratch()) / "prefs";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fs::remove_all(g_dir);
    fs::create_directories(g_dir);
    const std::string path = pwfuzz::writeInput("prefs/prefs.db", data, size);
    {
        pw::PrefsStore store;
        store.open(path);
        (void)store.toJson();
        store.setInt("fuzz.int", 7);
        store.setFloat("fuzz.float", 0.5f);
        store.setString("fuzz.string", "written");
        store.deleteKey("Coins");
        store.commit();
    }  // closing commits again and lets go of the file
    pw::Log::clear();
    return 0;
}
