// One frame of the football court mid-match: both footballers and the ball in the physics world,
// the computer running by its rule, the clock ticking, the goals and the controls waiting.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "places/school_castle/gameplay_soccer.h"
#include "places/school_castle/soccer_match.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"

using namespace pw;
namespace fs = std::filesystem;

namespace {

void BM_SoccerCourtFrameMidMatch(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("pw_bench_soccer_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Engine::get().reset();
    PrefsStore::global().close();
    PlatformOptions o;
    o.assetsDir = std::string(PW_ASSETS_DIR) + "/../tests/fixtures/places/school_soccer";
    o.dataDir = dir.string();
    initPlatform(o);
    Log::setEcho(false);
    const bool loaded = Engine::get().scenes().loadNow("court").ok;
    const auto matches = FindObjectsOfType<gameplay_soccer>();
    if (!loaded || matches.empty()) {
        state.SkipWithError("the court with its match does not load");
    } else {
        gameplay_soccer* match = matches.front();
        Engine::get().runUntil(Engine::get().time() + 20.0, 0.02);  // kicked off, 14 s played
        for (auto _ : state) {
            match->counter = 60;  // keeps the match from reaching full time however long the run
            Engine::get().runFrame(0.02);
            if (Log::entries().size() > 10000) Log::clear();
        }
        state.SetLabel("court mid-match, clock " + std::to_string(match->counter));
    }
    Engine::get().reset();
    PrefsStore::global().close();
    fs::remove_all(dir);
}
BENCHMARK(BM_SoccerCourtFrameMidMatch)->Unit(benchmark::kMicrosecond);

// The same on the shipped school: the whole scene loaded (nine areas, item bar, characters), the
// court entered by the football button and the match started by the invitation's play button.
void BM_SchoolCourtFrameMidMatch(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("pw_bench_school_court_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Engine::get().reset();
    PrefsStore::global().close();
    PlatformOptions o;
    o.assetsDir = PW_ASSETS_DIR;
    o.dataDir = dir.string();
    initPlatform(o);
    Log::setEcho(false);
    const bool loaded = Engine::get().scenes().loadNow("school").ok;
    Engine::get().runFrames(5, 0.02);
    GameObject* football = GameObject::Find("FootballBtn");
    soccer_match* entry = football ? football->GetComponent<soccer_match>() : nullptr;
    if (entry) entry->loadscene();
    Engine::get().runUntil(Engine::get().time() + 2.0, 0.02);  // the invitation shows after 1 s
    GameObject* play = GameObject::Find("PlayBtn");
    Button* playButton = play ? play->GetComponent<Button>() : nullptr;
    if (playButton) playButton->onClick.Invoke();
    const auto matches = FindObjectsOfType<gameplay_soccer>();
    if (!loaded || !entry || !playButton || matches.empty()) {
        state.SkipWithError("the school's court with its match does not load");
    } else {
        gameplay_soccer* match = matches.front();
        Engine::get().runUntil(Engine::get().time() + 20.0, 0.02);  // kicked off, 14 s played
        for (auto _ : state) {
            match->counter = 60;
            Engine::get().runFrame(0.02);
            if (Log::entries().size() > 10000) Log::clear();
        }
        state.SetLabel("school court mid-match, clock " + std::to_string(match->counter));
    }
    Engine::get().reset();
    PrefsStore::global().close();
    fs::remove_all(dir);
}
BENCHMARK(BM_SchoolCourtFrameMidMatch)->Unit(benchmark::kMicrosecond);

}  // namespace
