// What the core does every frame and at loads: a full frame of updating components with
// routines, copying a template, loading a scene file, a frame's worth of preference writes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/core/Registry.h"

using namespace pw;

namespace {

// Gives each object two kinds of work a frame: a virtual Update and a routine to resume. The
// registration exposes angle by name, which the generated scene file relies on to set it; ticks is
// not registered.
struct Spinner : Component {
    float angle = 0;
    int ticks = 0;
    void Update() override { angle += 90.0f * Time::deltaTime(); }
    Routine Tick() {
        while (true) {
            ++ticks;
            // Hands control back until the next frame; without it the endless loop would never
            // return.
            co_await nextFrame;
        }
    }
};
PW_REGISTER(Spinner) { t.field("angle", &Spinner::angle).routine("Tick", &Spinner::Tick); }

void BM_Frame2000ObjectsWithRoutines(benchmark::State& state) {
    Engine::get().reset();
    GameObject* root = GameObject::Create("root");
    for (int i = 0; i < 2000; ++i) {
        auto* s = GameObject::Create("o" + std::to_string(i), root->transform())->AddComponent<Spinner>();
        s->StartCoroutine(s->Tick(), "Tick");
    }
    Engine::get().runFrames(3, 0.02);
    for (auto _ : state) Engine::get().runFrame(0.02);
    Engine::get().reset();
}
BENCHMARK(BM_Frame2000ObjectsWithRoutines)->Unit(benchmark::kMicrosecond);

void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
    Engine::get().reset();
    GameObject* t = GameObject::Create("template");
    // Switched off before the parts are added, so their Spinners do not run as part of the scene.
    t->SetActive(false);
    for (int i = 0; i < 49; ++i) {
        GameObject* c = GameObject::Create("part" + std::to_string(i), t->transform());
        c->AddComponent<Spinner>();
    }
    std::vector<GameObject*> made;
    for (auto _ : state) {
        made.push_back(Instantiate(t));
        // Copies pile up to 200, about 10,000 objects, and are then removed with the clock
        // stopped. No engine frame runs in this loop, so the queued destroys are flushed by hand,
        // and the list is cleared because its pointers are then dead.
        if (made.size() >= 200) {
            state.PauseTiming();
            for (auto* m : made) Destroy(m);
            Engine::get().flushDestroys();
            made.clear();
            state.ResumeTiming();
        }
    }
    Engine::get().reset();
}
BENCHMARK(BM_Instantiate50ObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_Load2000ObjectSceneFile(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "pw_bench_scene";
    fs::create_directories(dir);
    fs::path file = dir / "big.json";
    {
        nlohmann::json objs = nlohmann::json::array();
        // 200 groups of 9 items make 200 + 1,800 = 2,000 objects, and each item carries a Spinner
        // with its angle set.
        for (int i = 0; i < 200; ++i) {
            nlohmann::json kids = nlohmann::json::array();
            for (int k = 0; k < 9; ++k)
                kids.push_back({{"name", "item" + std::to_string(k)},
                                {"transform", {{"position", {k, i, 0}}}},
                                {"components", {{{"type", "Spinner"}, {"fields", {{"angle", k}}}}}}});
            objs.push_back({{"name", "group" + std::to_string(i)}, {"children", kids}});
        }
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the first load.
        std::ofstream(file) << nlohmann::json{{"objects", objs}}.dump();
    }
    Engine::get().reset();
    for (auto _ : state) {
        LoadResult r = Engine::get().scenes().loadNow(file.string());
        // Without this, loads that fail early would pass for fast ones.
        if (!r.ok) state.SkipWithError(r.error.c_str());
    }
    Engine::get().reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_Load2000ObjectSceneFile)->Unit(benchmark::kMillisecond);

void BM_500PreferenceWritesInOneFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "pw_bench_prefs";
    // Clears what an interrupted run may have left, so the database starts empty.
    fs::remove_all(dir);
    fs::create_directories(dir);
    PrefsStore store;
    store.open((dir / "prefs.db").string());
    int round = 0;
    for (auto _ : state) {
        ++round;
        // Adding the round changes every value each time: p_x7 gets 8 in the first round and 9 in
        // the second. No write repeats the value already stored.
        for (int i = 0; i < 500; ++i) store.setFloat("p_x" + std::to_string(i), float(i + round));
        // One commit covers all 500 writes and is part of the measured time.
        store.commit();
    }
    // The store is closed before its directory is deleted.
    store.close();
    fs::remove_all(dir);
}
BENCHMARK(BM_500PreferenceWritesInOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
