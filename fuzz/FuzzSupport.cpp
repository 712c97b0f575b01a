#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/core/Time.h"
#include "platform/storage/AppData.h"
#include "platform/storage/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace pwfuzz {

namespace {

void removeScratch() {
    std::error_code ec;
    fs::remove_all(scratch(), ec);
}

std::string makeScratch() {
    const char* tmp = std::getenv("TMPDIR");
    fs::path base = tmp && *tmp ? fs::path(tmp) : fs::path("/dev/shm");
    std::error_code ec;
    if (!fs::is_directory(base, ec)) base = fs::temp_directory_path();
    fs::path dir = base / ("pw_fuzz_" + std::to_string(::getpid()));
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir.string();
}

// A copy the target may add files to, the rest linked: sounds and scenes stay where they are.
// The pictures are left out (sprites.json stays), so sprites are placeholders: decoding art is
// SDL_image's business, and every engine reset would decode each picture again and keep it.
void buildAssets(const fs::path& shipped, const fs::path& dest) {
    fs::create_directories(dest);
    for (const auto& entry : fs::directory_iterator(shipped)) {
        const std::string name = entry.path().filename().string();
        if (name == "templates" || name == "anim") fs::copy(entry.path(), dest / name, fs::copy_options::recursive);
        else if (name != "sprites") fs::create_symlink(entry.path(), dest / name);
    }
    fs::create_directories(dest / "anim");
    fs::create_directories(dest / "sprites");
    if (fs::exists(shipped / "sprites" / "sprites.json"))
        fs::copy_file(shipped / "sprites" / "sprites.json", dest / "sprites" / "sprites.json");
}

}  // namespace

const std::string& scratch() {
    // Never freed: the exit handler that removes the folder runs after static destructors.
    static const std::string* dir = [] {
        auto* d = new std::string(makeScratch());
        std::atexit(removeScratch);
        return d;
    }();
    return *dir;
}

std::string writeInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = (fs::path(scratch()) / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

std::string assetsDir() { return (fs::path(scratch()) / "assets").string(); }

void startEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    // Nothing here opens a window or a sound device, but a stray SDL call must not find a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    pw::Log::setEcho(false);
    buildAssets(PW_ASSETS_DIR, assetsDir());
    pw::AppData::setRoot((fs::path(scratch()) / "data").string());
    resetEngine();
}

void resetEngine() {
    pw::Engine::get().reset();
    // The store was never opened on a file: these only empty memory.
    pw::PrefsStore::global().deleteAll();
    pw::PrefsStore::global().commit();
    pw::Engine::get().scenes().setAssetsRoot(assetsDir());
    pw::Random::InitState(12345);
    pw::Log::clear();
}

std::string hostScene(const std::string& name, const char* json) {
    const std::string path = (fs::path(scratch()) / (name + ".json")).string();
    std::ofstream(path) << json;
    resetEngine();
    pw::LoadResult r = pw::Engine::get().scenes().loadNow(path);
    if (!r.ok) {
        std::fprintf(stderr, "fuzz: the host scene %s does not load any more: %s\n", name.c_str(), r.error.c_str());
        std::abort();
    }
    resetEngine();
    return path;
}

bool loadAndRun(const std::string& path, int frames) {
    if (!pw::Engine::get().scenes().loadNow(path).ok) return false;
    pw::Engine::get().runFrames(frames, 0.02);
    return true;
}

}  // namespace pwfuzz
