// The cost of achievement reports: a minute of one report per physics step (3,000 reports)
// on each path of the service, and one frame's report with the once-a-frame commit to disk.
// A frame budget of about 0.3 ms of game code means a report must stay well under 3 us.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "platform/Engine.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "shell/AchievementManager.h"
#include "shell/AchievementUpdater.h"
#include "shell/MVQ_GameData.h"

using namespace pw;

namespace {

// The service with both notices and 60 registered definitions, the reported one last.
AchievementUpdater* makeService(float target) {
    Engine::get().reset();
    PrefsStore::global().close();
    Log::clear();
    GameObject::Create("GameData")->AddComponent<MVQ_GameData>();
    GameObject* go = GameObject::Create("AchievementService");
    auto* s = go->AddComponent<AchievementUpdater>();
    for (auto* field : {&s->achivementUnlockNotification, &s->achivementUpdateNotification}) {
        GameObject* n = GameObject::Create("Notice", go->transform(), "RectTransform");
        n->SetActive(false);
        auto* note = n->AddComponent<AchivementUnlockNotification>();
        note->descriptionText = GameObject::Create("Text", n->transform(), "RectTransform")->AddComponent<Text>();
        *field = note;
    }
    for (int i = 0; i < 59; ++i) {
        Achievement a;
        a.Key = "Achievement " + std::to_string(i);
        a.TargetProgress = 50;
        AchievementManager::Register(a);
    }
    Achievement swing;
    swing.Key = "Swing";
    swing.TargetProgress = target;
    AchievementManager::Register(swing);
    return s;
}

constexpr int kReports = 3000;  // 50 steps a second for a minute

void runReports(benchmark::State& state, AchievementUpdater* s, const char* key) {
    for (auto _ : state) {
        for (int i = 0; i < kReports; ++i) s->Add(key, 5.0f);
        state.PauseTiming();
        s->dictionaryToQue.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kReports);
    Engine::get().reset();
}

// Below the target: every report is stored and queued for a notice (the dearest path).
void BM_Reports3000Queued(benchmark::State& state) { runReports(state, makeService(1e30f), "Swing"); }
BENCHMARK(BM_Reports3000Queued)->Unit(benchmark::kMicrosecond);

// Unlocked already: stored and nothing else.
void BM_Reports3000AfterUnlock(benchmark::State& state) {
    AchievementUpdater* s = makeService(5.0f);
    s->Add("Swing", 5.0f);
    runReports(state, s, "Swing");
}
BENCHMARK(BM_Reports3000AfterUnlock)->Unit(benchmark::kMicrosecond);

// Not registered: stored only.
void BM_Reports3000Unregistered(benchmark::State& state) { runReports(state, makeService(50.0f), "Television"); }
BENCHMARK(BM_Reports3000Unregistered)->Unit(benchmark::kMicrosecond);

// One report and the end-of-frame commit to a real database, as each frame does it.
void BM_ReportAndFrameCommit(benchmark::State& state) {
    AchievementUpdater* s = makeService(1e30f);
    const auto dir = std::filesystem::temp_directory_path() / ("pw_bench_ach_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    PrefsStore::global().open((dir / "prefs.db").string());
    for (auto _ : state) {
        s->Add("Swing", 5.0f);
        PrefsStore::global().commit();
    }
    PrefsStore::global().close();
    std::filesystem::remove_all(dir);
    Engine::get().reset();
}
BENCHMARK(BM_ReportAndFrameCommit)->Unit(benchmark::kMicrosecond);

}  // namespace
