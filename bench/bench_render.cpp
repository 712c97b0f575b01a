// What the renderer does every frame: a place of 1,000 images drawn to the offscreen target
// (the capture path, and the software stand-in for the window), and the sort and rank step
// that headless runs do every frame.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

using namespace pw;

namespace {

// 1,000 images over a 1280x720 screen: a quarter real pictures, the rest placeholders,
// some overlapping, a few rotated, in a shallow hierarchy like a place's rooms and items.
void buildPlace() {
    Engine::get().reset();
    InputSystem::get().setScreenSize(1280, 720);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->setPosition({0, 0, -10});
    cam->AddComponent<Camera>()->clearFlags = int(CameraClearFlags::SolidColor);
    PixelBuffer pic(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) pic.set(x, y, {x / 64.0f, y / 64.0f, 0.5f, (x + y) % 16 ? 1.0f : 0.0f});
    const int texture = RenderSystem::get().addPicture(pic);
    const Sprite* real = SpriteLibrary::add("bench_picture", {64, 64}, texture);
    Log::setEcho(false);
    GameObject* room = nullptr;
    for (int i = 0; i < 1000; ++i) {
        if (i % 50 == 0) room = GameObject::Create("room" + std::to_string(i / 50));
        GameObject* go = GameObject::Create("item" + std::to_string(i), room->transform());
        go->transform()->setPosition({-8.5f + float(i % 40) * 0.44f, -4.5f + float(i / 40) * 0.37f, float(i % 7) * 0.1f});
        go->transform()->setLocalScale({0.9f, 0.9f, 1});
        if (i % 9 == 0) go->transform()->setLocalRotationZ(float(i % 360));
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = i % 4 == 0 ? real : SpriteLibrary::get("bench_item" + std::to_string(i % 60));
        r->sortingOrder = i % 3;
    }
    Log::clear();
}

void BM_Render1000ImagesOffscreen(benchmark::State& state) {
    buildPlace();
    RenderSystem::get().renderOffscreen();  // textures and labels made once, as in a running game
    for (auto _ : state) RenderSystem::get().renderOffscreen();
    state.SetItemsProcessed(state.iterations() * 1000);
    Engine::get().reset();
}
BENCHMARK(BM_Render1000ImagesOffscreen)->Unit(benchmark::kMillisecond);

void BM_Capture1000ImagesToPixels(benchmark::State& state) {
    buildPlace();
    RenderSystem::get().captureImage();
    for (auto _ : state) benchmark::DoNotOptimize(RenderSystem::get().captureImage());
    Engine::get().reset();
}
BENCHMARK(BM_Capture1000ImagesToPixels)->Unit(benchmark::kMillisecond);

void BM_SortAndRank1000Images(benchmark::State& state) {
    buildPlace();
    GameObject* probe = GameObject::Find("item500");
    for (auto _ : state) {
        invalidateRenderRanks();
        benchmark::DoNotOptimize(renderRankOf(probe));
    }
    Engine::get().reset();
}
BENCHMARK(BM_SortAndRank1000Images)->Unit(benchmark::kMicrosecond);

void BM_RankQueryUnchangedScene(benchmark::State& state) {
    buildPlace();
    GameObject* probe = GameObject::Find("item500");
    renderRankOf(probe);
    for (auto _ : state) benchmark::DoNotOptimize(renderRankOf(probe));
    Engine::get().reset();
}
BENCHMARK(BM_RankQueryUnchangedScene)->Unit(benchmark::kMicrosecond);

}  // namespace
