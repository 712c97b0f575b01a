// Physics costs per frame: a busy step with trigger churn, the pick-up ray cast, and delivering
// the contacts of many touching pairs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/core/Registry.h"

namespace {

using namespace pw;

// Each benchmark clears the engine, builds its own scene, runs some untimed frames, then times
// single frames or ray casts and clears the engine again. The two step benchmarks take their
// results from static totals that every counting component adds to, so the totals must be zeroed
// between the warm-up and the timed loop. Trigger and collision callbacks feed the same totals.
struct PhysBenchCounter : Component {
    static inline long enters = 0, exits = 0, stays = 0;
    void OnTriggerEnter2D(Collider2D*) override { ++enters; }
    void OnTriggerStay2D(Collider2D*) override { ++stays; }
    void OnTriggerExit2D(Collider2D*) override { ++exits; }
    void OnCollisionEnter2D(const Collision2D&) override { ++enters; }
    void OnCollisionStay2D(const Collision2D&) override { ++stays; }
    void OnCollisionExit2D(const Collision2D&) override { ++exits; }
};
PW_REGISTER(PhysBenchCounter) {}

// Steers every item around its own small circle, so items keep crossing zone borders.
struct PhysBenchOrbiter : Component {
    // Looked up once in Awake, and FixedUpdate relies on it, so the body has to be on the object
    // before this component wakes.
    Rigidbody2D* rb = nullptr;
    float phase = 0;
    void Awake() override { rb = GetComponent<Rigidbody2D>(); }
    void FixedUpdate() override {
        float t = Time::fixedTime() * 3.0f + phase;
        // Speed 2 turning at 3 radians per second gives a circle of radius 2/3 when nothing is in
        // the way, wider than the 0.6 gap between zone rows.
        rb->setVelocity({2.0f * std::cos(t), 2.0f * std::sin(t)});
    }
};
PW_REGISTER(PhysBenchOrbiter) {}

GameObject* make(const char* name, Vec2 p, Vec2 size, bool trigger) {
    GameObject* g = GameObject::Create(name);
    g->transform()->setPosition(Vec3(p, 0));
    auto* b = g->AddComponent<BoxCollider2D>();
    b->setSize(size);
    b->setIsTrigger(trigger);
    return g;
}

// Leaves gravity at zero, so a scene that needs weight must set it after this call.
void resetWorld() {
    Engine::get().reset();
    Log::setEcho(false);
    Physics2D::setGravity({0, 0});
}

void BM_PhysicsStepWithTriggerChurn(benchmark::State& state) {
    resetWorld();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-10, 10), y(-6, 6), ph(0, 6.28f);
    for (int i = 0; i < 100; ++i) {
        // Ten columns by ten rows: i = 37 is column 7, row 3, centred at (5, -1.8).
        GameObject* z = make("zone", {-9.0f + (i % 10) * 2.0f, -5.4f + (i / 10) * 1.2f}, {1.0f, 0.6f}, true);
        z->AddComponent<PhysBenchCounter>();
    }
    for (int i = 0; i < 300; ++i) {
        GameObject* g = GameObject::Create("item");
        g->transform()->setPosition({x(rng), y(rng), 0});
        g->AddComponent<CircleCollider2D>()->setRadius(0.15f);
        g->AddComponent<Rigidbody2D>();
        g->AddComponent<PhysBenchOrbiter>()->phase = ph(rng);
    }
    Engine::get().runFrames(10, 0.02);
    // The totals are static and still hold the warm-up's events; stays is left alone because it
    // isn't reported here.
    PhysBenchCounter::enters = PhysBenchCounter::exits = 0;
    for (auto _ : state) Engine::get().runFrame(0.02);
    state.counters["enters/step"] = benchmark::Counter(double(PhysBenchCounter::enters), benchmark::Counter::kAvgIterations);
    state.counters["exits/step"] = benchmark::Counter(double(PhysBenchCounter::exits), benchmark::Counter::kAvgIterations);
    resetWorld();
}
BENCHMARK(BM_PhysicsStepWithTriggerChurn)->Unit(benchmark::kMicrosecond);

void BM_PickUpRaycastAmong500Colliders(benchmark::State& state) {
    resetWorld();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-10, 10), y(-6, 6), s(0.2f, 0.8f);
    for (int i = 0; i < 500; ++i) {
        GameObject* g = make("thing", {x(rng), y(rng)}, {s(rng), s(rng)}, i % 5 == 0);
        // Every third thing gets a kinematic body, the rest have a collider only, and the two
        // patterns overlap at multiples of 15.
        if (i % 3 == 0) g->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
    }
    Engine::get().runFrame(0.02);
    std::vector<Vec2> touches;
    for (int i = 0; i < 256; ++i) touches.push_back({x(rng), y(rng)});
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        // The mask wraps the index because the list holds 256 points, a power of two: 256 goes
        // back to 0.
        Vec2 p = touches[i++ & 255];
        auto r = Physics2D::RaycastAll(p, p, 0.7f);  // the touch point is also the direction
        hits += r.size();
        benchmark::DoNotOptimize(r.data());
    }
    state.counters["hits/ray"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
    resetWorld();
}
BENCHMARK(BM_PickUpRaycastAmong500Colliders)->Unit(benchmark::kMicrosecond);

// 1,000 pairs that stay touching: each step delivers 1,000 stays to both sides.
void BM_ContactDispatchOf1000TouchingPairs(benchmark::State& state) {
    resetWorld();
    bool solid = state.range(0) == 1;
    if (solid) Physics2D::setGravity({0, -9.81f});
    for (int i = 0; i < 1000; ++i) {
        // Columns are 1.5 apart and floors 1 wide, so neighbouring pairs never touch; i = 85 lands
        // at (7.5, 6).
        Vec2 p{float(i % 40) * 1.5f, float(i / 40) * 3.0f};
        GameObject* floor = make("floor", p, {1.0f, 0.5f}, !solid);
        floor->AddComponent<PhysBenchCounter>();
        // Half heights of 0.25 each put a solid item exactly on its floor's top edge, where
        // gravity holds it; a trigger item sits at the zone's centre.
        GameObject* item = make("item", {p.x, p.y + (solid ? 0.5f : 0.0f)}, {0.5f, 0.5f}, false);
        item->AddComponent<Rigidbody2D>();
        item->AddComponent<PhysBenchCounter>();
    }
    Engine::get().runFrames(30, 0.02);
    PhysBenchCounter::stays = 0;
    for (auto _ : state) Engine::get().runFrame(0.02);
    // Both sides of a pair count, so 1,000 lasting pairs add 2,000 per physics step.
    state.counters["stays/step"] = benchmark::Counter(double(PhysBenchCounter::stays), benchmark::Counter::kAvgIterations);
    state.SetLabel(solid ? "collisions" : "triggers");
    resetWorld();
}
BENCHMARK(BM_ContactDispatchOf1000TouchingPairs)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
