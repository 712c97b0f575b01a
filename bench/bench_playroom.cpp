// One frame of the play room with its candy machine running: the shake, seven bouncing candies on
// their bodies inside the machine, and the rest of the room. The shipped scene when it has the
// machine, else the test fixture's play room (the label says which).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "places/home_town/playroom.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/storage/PlayerPrefs.h"

using namespace pw;
namespace fs = std::filesystem;

namespace {

bool loadPlayRoom(const std::string& assets, const fs::path& dir) {
    Engine::get().reset();
    PrefsStore::global().close();
    PlatformOptions o;
    o.assetsDir = assets;
    o.dataDir = dir.string();
    initPlatform(o);
    Log::setEcho(false);
    if (!Engine::get().scenes().loadNow("play room").ok) return false;
    Engine::get().runFrames(5, 0.02);
    playroom* room = playroom::Instance().get();
    if (!room || room->items.size() < 8) return false;
    for (int i = 0; i < 8; ++i) {
        GameObject* o2 = room->items[i].get();
        if (!o2 || (i > 0 && !o2->GetComponent<BoxCollider2D>())) return false;
    }
    return true;
}

void BM_PlayRoomFrameWithBouncingCandies(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("pw_bench_playroom_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string source = "shipped";
    if (!loadPlayRoom(PW_ASSETS_DIR, dir)) {
        source = "fixture";
        if (!loadPlayRoom(std::string(PW_ASSETS_DIR) + "/../tests/fixtures/places/hallway", dir)) {
            state.SkipWithError("no play room with a candy machine loads");
            Engine::get().reset();
            fs::remove_all(dir);
            return;
        }
    }
    playroom::Instance()->candy_machine();
    Engine::get().runFrames(25, 0.02);  // the candies are off and bouncing
    for (auto _ : state) {
        Engine::get().runFrame(0.02);
        if (Log::entries().size() > 10000) Log::clear();  // a long run must not grow the log
    }
    state.SetLabel(source + " play room");
    Engine::get().reset();
    PrefsStore::global().close();
    fs::remove_all(dir);
}
BENCHMARK(BM_PlayRoomFrameWithBouncingCandies)->Unit(benchmark::kMicrosecond);

}  // namespace
