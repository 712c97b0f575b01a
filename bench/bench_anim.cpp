// What animation costs a frame: a place full of looping tweens, and its animated props.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/anim/AnimLibrary.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"

using namespace pw;
using nlohmann::json;

namespace {

// Listener for the event in the idle clip. The clip gives its function only as the string "Tick",
// so the method has to be registered under that same name.
struct BenchEars : Component {
    int heard = 0;
    void Tick() { ++heard; }
};
PW_REGISTER(BenchEars) { t.method("Tick", &BenchEars::Tick); }

// 2,000 endless tweens of the kinds the places use, on 500 objects.
void makeTweens() {
    // Starts from an empty engine, so that what another benchmark made does not add to the load.
    Engine::get().reset();
    GameObject* root = GameObject::Create("root");
    for (int i = 0; i < 500; ++i) {
        Transform* t = GameObject::Create("o" + std::to_string(i), root->transform())->transform();
        // The duration grows with the index, from 1.0 second for object 0 to 5.99 for object 499,
        // so the moves drift apart instead of all turning round in the same frame.
        Tween::LocalMoveX(t, 5.0f, 1.0f + 0.01f * float(i)).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
        Tween::RotateBy(t, -360.0f, 65.0f).SetSpeedBased().SetLoops(-1).SetEase(Ease::Linear);
        Tween::ScaleTo(t, 1.06f, 0.3f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutElastic);
        Tween::ShakeRotation(t, 0.5f, 5.0f).SetLoops(-1, LoopType::Yoyo);
    }
    // Two frames run before any timing, which keeps first-frame work out of the figures.
    Engine::get().runFrames(2, 0.02);
}

// Times the tween pass by itself. Every tween loops without end, so the load stays at 4 on each of
// 500 objects, which is the 2,000 items counted for each iteration.
void BM_Advance2000Tweens(benchmark::State& state) {
    makeTweens();
    for (auto _ : state) Tweens::Update();
    state.SetItemsProcessed(state.iterations() * 2000);
    Engine::get().reset();
}
BENCHMARK(BM_Advance2000Tweens)->Unit(benchmark::kMicrosecond);

// The same tweens within whole engine frames; the gap to the benchmark above shows what the rest
// of a frame adds.
void BM_FrameWith2000Tweens(benchmark::State& state) {
    makeTweens();
    for (auto _ : state) Engine::get().runFrame(0.02);
    Engine::get().reset();
}
BENCHMARK(BM_FrameWith2000Tweens)->Unit(benchmark::kMicrosecond);

// 300 props: a looping idle with a blink child and an event, a trigger into a one-shot.
std::vector<Animator*> makeAnimators() {
    Engine::get().reset();
    // In these brace lists, a list made up of pairs that each start with a string becomes a JSON
    // object, and other lists become arrays. So {0.5, 0.2} stays an array of time and value, and
    // one more pair of braces makes a list of one event. The three curves drive a number, a vector
    // and a flag; the flag goes off at 0.9 of a 1 second loop, a short blink.
    json idle = {{"length", 1.0},
                 {"loop", true},
                 {"curves",
                  {{{"property", "Transform.localPosition.y"}, {"keys", {{0, 0}, {0.5, 0.2}, {1, 0}}}},
                   {{"property", "Transform.localScale"}, {"keys", {{0, {1, 1, 0}}, {0.5, {1.05, 0.95, 0}}, {1, {1, 1, 0}}}}},
                   {{"property", "eyes:GameObject.active"}, {"keys", {{0, true}, {0.9, false}}}}}},
                 {"events", {{{"time", 0.5}, {"function", "Tick"}}}}};
    json hop = {{"length", 0.4},
                {"curves", {{{"property", "Transform.localEulerAngles.z"}, {"keys", {{0, 0}, {0.2, 15}, {0.4, 0}}}}}}};
    // Idle goes to Hop on the trigger. The way back has no condition, only an exit time, so a hop
    // ends by itself and the next trigger can start another.
    auto ctrl = AnimLibrary::addController(
        "bench", {{"parameters", {{"hop", "trigger"}}},
                  {"states", {{{"name", "Idle"}, {"clip", idle}}, {{"name", "Hop"}, {"clip", hop}}}},
                  {"transitions",
                   {{{"from", "Idle"}, {"to", "Hop"}, {"conditions", {{{"param", "hop"}}}}, {"duration", 0.1}},
                    {{"from", "Hop"}, {"to", "Idle"}, {"exitTime", 1.0}}}}});
    std::vector<Animator*> out;
    GameObject* root = GameObject::Create("root");
    for (int i = 0; i < 300; ++i) {
        GameObject* g = GameObject::Create("prop" + std::to_string(i), root->transform());
        // The child's name must match the "eyes:" prefix of the idle clip's third curve.
        GameObject::Create("eyes", g->transform());
        g->AddComponent<BenchEars>();
        auto* a = g->AddComponent<Animator>();
        a->setController(ctrl);
        out.push_back(a);
    }
    Engine::get().runFrames(2, 0.02);
    return out;
}

void BM_Evaluate300Animators(benchmark::State& state) {
    auto animators = makeAnimators();
    int frame = 0;
    for (auto _ : state) {
        // Every 25th pass, half a second of clip time at 0.02 a pass, sets the trigger on props 0,
        // 3, 6 and so on, 100 of the 300. The hop clip lasts 0.4 seconds, so the load mixes
        // idling, blending and hopping props.
        if (++frame % 25 == 0)
            for (size_t i = 0; i < animators.size(); i += 3) animators[i]->SetTrigger("hop");
        for (Animator* a : animators) a->Evaluate(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * 300);
    Engine::get().reset();
}
BENCHMARK(BM_Evaluate300Animators)->Unit(benchmark::kMicrosecond);

void BM_Evaluate300ClipPlayers(benchmark::State& state) {
    Engine::get().reset();
    auto clip = AnimLibrary::addClip(
        "spin", {{"length", 0.5},
                 {"wrapMode", "pingpong"},
                 {"curves",
                  {{{"property", "Transform.localEulerAngles.z"}, {"keys", {{0, -5}, {0.5, 5}}}},
                   {{"property", "Transform.localPosition"}, {"keys", {{0, {0, 0, 0}}, {0.5, {0, 1, 0}}}}}}}});
    std::vector<Animation*> players;
    GameObject* root = GameObject::Create("root");
    for (int i = 0; i < 300; ++i) {
        auto* p = GameObject::Create("fan" + std::to_string(i), root->transform())->AddComponent<Animation>();
        p->AddClip(clip, "spin");
        p->Play("spin");
        players.push_back(p);
    }
    Engine::get().runFrames(2, 0.02);
    for (auto _ : state)
        for (Animation* p : players) p->Evaluate(0.02f);
    state.SetItemsProcessed(state.iterations() * 300);
    Engine::get().reset();
}
BENCHMARK(BM_Evaluate300ClipPlayers)->Unit(benchmark::kMicrosecond);

}  // namespace
