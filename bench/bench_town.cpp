// One frame of the town's busiest place, the toy house: the train running along the floor with its
// wheels turning, the wall clock's hands going round, and the rest of the room (puzzle, magic box,
// doors, fridges, nursery, characters) standing by.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "places/home_town/Train.h"
#include "places/home_town/WallClock.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/storage/PlayerPrefs.h"

using namespace pw;
namespace fs = std::filesystem;

namespace {

void BM_ToyHouseFrameWithTrainAndClockRunning(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("pw_bench_town_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Engine::get().reset();
    PrefsStore::global().close();
    PlatformOptions o;
    o.assetsDir = PW_ASSETS_DIR;
    o.dataDir = dir.string();
    initPlatform(o);
    Log::setEcho(false);
    const bool loaded = Engine::get().scenes().loadNow("home props").ok;
    Engine::get().runFrames(5, 0.02);
    const auto trains = FindObjectsOfType<Train>();
    const auto clocks = FindObjectsOfType<town::WallClock>();
    if (!loaded || trains.empty() || clocks.empty()) {
        state.SkipWithError("the toy house with its train and clock does not load");
    } else {
        for (Train* t : trains)
            if (!t->IsStart) t->StartTrain();
        for (town::WallClock* c : clocks)
            if (!c->isStart) c->StartClock();
        Engine::get().runFrames(25, 0.02);
        for (auto _ : state) {
            Engine::get().runFrame(0.02);
            if (Log::entries().size() > 10000) Log::clear();  // a long run must not grow the log
        }
        state.SetLabel("toy house, " + std::to_string(trains.size()) + " train(s), " + std::to_string(clocks.size()) + " clock(s)");
    }
    Engine::get().reset();
    PrefsStore::global().close();
    fs::remove_all(dir);
}
BENCHMARK(BM_ToyHouseFrameWithTrainAndClockRunning)->Unit(benchmark::kMicrosecond);

}  // namespace
