// Costs of whole scenes: switching into the busiest shipped place with its set-up, the first-house
// scenario through the headless runner, setting up a place full of items, and the tap hit test
// with its render order on an unchanged place of 1,000 objects.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Runner.h"
#include "interaction/DragAndDropTarvo.h"
#include "interaction/GroundDetect.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/TapCallbacks.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/PlayerPrefs.h"

using namespace pw;
namespace fs = std::filesystem;

namespace {

fs::path freshDataDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("pw_bench_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

void endRun(const fs::path& dir) {
    Engine::get().reset();
    PrefsStore::global().close();
    fs::remove_all(dir);
}

// The shipped game from another place into the hall way: the old place torn down, the new one
// built, woken and started, and its first frame.
void BM_PlaceSwitchToHallWay(benchmark::State& state) {
    const fs::path dir = freshDataDir("switch");
    Engine::get().reset();
    PlatformOptions o;
    o.assetsDir = PW_ASSETS_DIR;
    o.dataDir = dir.string();
    initPlatform(o);
    Log::setEcho(false);
    SceneManager& sm = Engine::get().scenes();
    if (!sm.loadNow("play room").ok) {
        state.SkipWithError("the play room does not load");
        endRun(dir);
        return;
    }
    Engine::get().runFrames(5, 0.02);
    for (auto _ : state) {
        sm.loadNow("hall way");
        Engine::get().runFrame(0.02);
        state.PauseTiming();
        sm.loadNow("play room");
        Engine::get().runFrame(0.02);
        Log::clear();
        state.ResumeTiming();
    }
    endRun(dir);
}
BENCHMARK(BM_PlaceSwitchToHallWay)->Unit(benchmark::kMicrosecond);

// tests/scenarios/first_house.json as the runner plays it: from build index 0 to the hall way and
// back, 42 s of frames, with the five dumps of the scenario test.
void BM_FirstHouseScenario(benchmark::State& state) {
    const fs::path dir = freshDataDir("first_house");
    const std::string script = std::string(PW_ASSETS_DIR) + "/../tests/scenarios/first_house.json";
    for (auto _ : state) {
        state.PauseTiming();
        endRun(dir);
        fs::create_directories(dir);
        std::vector<std::string> args = {"playworld", "--headless", "--assets", PW_ASSETS_DIR, "--script", script,
                                         "--seconds", "42", "--dump-at", "5,10,21,28.5,37.5", "--dump",
                                         (dir / "dump.json").string(), "--data-dir", (dir / "data").string(),
                                         "--seed", "12345"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        state.ResumeTiming();
        if (app::runMain(int(argv.size()), argv.data()) != 0) {
            state.SkipWithError("the scenario failed");
            break;
        }
    }
    Log::setEcho(false);
    endRun(dir);
}
BENCHMARK(BM_FirstHouseScenario)->Unit(benchmark::kMillisecond)->Iterations(5);

// A place of N items on the floor, each with its item record, and the drag controller after them
// in creation order: everything created, woken and started.
void BM_SetUpPlaceOfItems(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Engine::get().reset();
        Log::setEcho(false);
        state.ResumeTiming();
        GameObject* items = GameObject::Create("Items");
        for (int i = 0; i < n; ++i) {
            GameObject* it = GameObject::Create("Item" + std::to_string(i), items->transform());
            it->transform()->setPosition({float(i % 40) * 0.4f - 8.0f, float(i / 40 % 20) * 0.4f - 4.0f, 0});
            it->AddComponent<BoxCollider2D>()->setSize({0.3f, 0.3f});
            it->AddComponent<GroundDetect>();
        }
        GameObject::Create("DragController")->AddComponent<DragAndDropTarvo>()->ItemParent = items;
        Engine::get().runStartPoint();
        benchmark::DoNotOptimize(items);
    }
    state.SetComplexityN(n);
    Engine::get().reset();
}
BENCHMARK(BM_SetUpPlaceOfItems)->RangeMultiplier(4)->Range(256, 4096)->Unit(benchmark::kMillisecond)->Complexity();

// 1,000 objects with a sprite and a box each over a 1280x720 screen, in rooms of 50, and a stack
// of eight boxes at the same z under the probe point so that the render order settles the hit.
constexpr Vec2 kProbe{640, 360};

void buildTapPlace() {
    Engine::get().reset();
    Log::setEcho(false);
    InputSystem::get().setScreenSize(1280, 720);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->setPosition({0, 0, -10});
    cam->AddComponent<Camera>()->clearFlags = int(CameraClearFlags::SolidColor);
    GameObject* room = nullptr;
    for (int i = 0; i < 1000; ++i) {
        if (i % 50 == 0) room = GameObject::Create("room" + std::to_string(i / 50));
        GameObject* go = GameObject::Create("item" + std::to_string(i), room->transform());
        const bool stacked = i % 125 == 7;
        const Vec3 at = stacked ? Vec3{0, 0, 0}
                                : Vec3{-8.5f + float(i % 40) * 0.44f, -4.5f + float(i / 40) * 0.37f, float(i % 7) * 0.1f};
        go->transform()->setPosition(at);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = SpriteLibrary::get("bench_item" + std::to_string(i % 60));
        r->sortingOrder = i % 3;
        go->AddComponent<BoxCollider2D>()->setSize({0.4f, 0.35f});
    }
    Engine::get().runFrames(2, 0.02);
    Log::clear();
}

void BM_TapHitUnchangedPlace1000(benchmark::State& state) {
    buildTapPlace();
    if (!TapCallbacks::get().hitAt(kProbe)) {
        state.SkipWithError("nothing under the probe");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(TapCallbacks::get().hitAt(kProbe));
    Engine::get().reset();
}
BENCHMARK(BM_TapHitUnchangedPlace1000)->Unit(benchmark::kMicrosecond);

// Whole frames with the finger held on the stack: the tap phase hit-tests every frame, and the
// render step sorts and ranks every frame.
void BM_FrameHoldingTapUnchangedPlace1000(benchmark::State& state) {
    buildTapPlace();
    InputSystem::get().pushMouseMove(kProbe);
    InputSystem::get().pushMouseButton(0, true);
    Engine::get().runFrames(2, 0.02);
    if (!TapCallbacks::get().downTarget()) {
        state.SkipWithError("the press reached nothing");
        return;
    }
    for (auto _ : state) Engine::get().runFrame(0.02);
    Engine::get().reset();
}
BENCHMARK(BM_FrameHoldingTapUnchangedPlace1000)->Unit(benchmark::kMicrosecond);

}  // namespace
