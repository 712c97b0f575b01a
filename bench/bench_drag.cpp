// The drag-and-drop controller over a full place: 300 items and 20 characters resting on a
// floor, one item in the hand. A whole engine frame while carrying, the controller's own
// work in that frame, and one pick-up attempt.
#include <benchmark/benchmark.h>

#include "characters/QuillbyCharacters.h"
#include "interaction/DragAndDropTarvo.h"
#include "interaction/GroundDetect.h"
#include "interaction/SetLastPosition.h"
#include "platform/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

using namespace pw;

namespace {

// 1000×1000 screen, orthographic size 5: 100 pixels a world unit.
Vec2 screen(Vec2 world) { return {world.x * 100.0f + 500.0f, world.y * 100.0f + 500.0f}; }

GameObject* body(const std::string& name, Transform* parent, Vec2 at, Vec2 size) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->setPosition({at.x, at.y, 0});
    g->AddComponent<Rigidbody2D>();
    g->AddComponent<BoxCollider2D>()->setSize(size);
    return g;
}

struct Place {
    DragAndDropTarvo* drag = nullptr;
    GameObject* carried = nullptr;
};

Place buildPlace() {
    Engine::get().reset();
    InputSystem::get().setScreenSize(1000, 1000);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->setPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->setPosition({0, -4.6f, 0});
    floor->AddComponent<BoxCollider2D>()->setSize({20, 0.4f});
    GameObject* items = GameObject::Create("Items");
    // Items in rows of 30 on shelves, each row resting on its own shelf.
    for (int row = 0; row < 10; ++row) {
        float y = -4.0f + 0.8f * float(row);
        GameObject* shelf = GameObject::Create("Shelf" + std::to_string(row));
        shelf->transform()->setPosition({0, y - 0.25f, 0});
        shelf->AddComponent<BoxCollider2D>()->setSize({20, 0.1f});
        for (int i = 0; i < 30; ++i) {
            GameObject* it = body("Item" + std::to_string(row * 30 + i), items->transform(),
                                  {-9.0f + 0.6f * float(i), y}, {0.4f, 0.4f});
            if (i % 3 == 0) {
                it->AddComponent<GroundDetect>();
                it->AddComponent<SetLastPosition>()->ItemID = row * 30 + i;
            }
        }
    }
    for (int c = 0; c < 20; ++c) {
        GameObject* root = body("Character" + std::to_string(c), items->transform(), {-9.5f + 1.0f * float(c), 4.6f},
                                {0.5f, 0.9f});
        root->tag = c % 2 ? "Girl" : "Male";
        GameObject* inner = GameObject::Create("Body", root->transform());
        inner->AddComponent<BoxCollider2D>()->setSize({0.4f, 0.4f});
        GameObject* face = GameObject::Create("Face", root->transform());
        face->AddComponent<Button>();
        auto* q = root->AddComponent<QuillbyCharacters>();
        q->inPanel = false;
        q->face = face;
    }
    GameObject* bar = CreateUIObject("Bar");
    auto* scroll = bar->AddComponent<ScrollRect>();
    GameObject* ctl = GameObject::Create("DragController");
    auto* drag = ctl->AddComponent<DragAndDropTarvo>();
    drag->ItemParent = items;
    drag->CurrentScroll = scroll;
    Engine::get().runFrames(20, 0.02);

    // Pick up an item of the middle row and start carrying it.
    GameObject* target = GameObject::Find("Item165");
    Vec2 at = target->transform()->position().xy();
    InputSystem::get().pushMouseMove(screen(at));
    InputSystem::get().pushMouseButton(0, true);
    Engine::get().runFrames(2, 0.02);
    Place p;
    p.drag = drag;
    p.carried = drag->draggedObject.get();
    return p;
}

Vec2 wander(int i) {
    float t = float(i % 200) / 200.0f;
    return {-3.0f + 6.0f * t, 1.0f + 0.5f * float((i / 200) % 2)};
}

void BM_DragFrameFullPlace(benchmark::State& state) {
    Place p = buildPlace();
    if (!p.carried) {
        state.SkipWithError("nothing was picked up");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        InputSystem::get().pushMouseMove(screen(wander(i)));
        Engine::get().runFrame(0.02);
        if (++i % 4096 == 0) Log::clear();  // the drag marker is logged every frame
    }
    state.counters["bodies"] = 320;
    Engine::get().reset();
}
BENCHMARK(BM_DragFrameFullPlace)->Unit(benchmark::kMicrosecond);

void BM_DragControllerUpdateWhileCarrying(benchmark::State& state) {
    Place p = buildPlace();
    if (!p.carried) {
        state.SkipWithError("nothing was picked up");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        if (i % 64 == 0) {
            state.PauseTiming();
            InputSystem::get().pushMouseMove(screen(wander(i / 64)));
            InputSystem::get().snapshot();
            state.ResumeTiming();
        }
        p.drag->Update();
        if (++i % 4096 == 0) Log::clear();
    }
    Engine::get().reset();
}
BENCHMARK(BM_DragControllerUpdateWhileCarrying)->Unit(benchmark::kMicrosecond);

void BM_PickUpRayFullPlace(benchmark::State& state) {
    Place p = buildPlace();
    Vec2 at = p.carried ? p.carried->transform()->position().xy() : Vec2{0, 0};
    for (auto _ : state) benchmark::DoNotOptimize(Physics2D::RaycastAll(at, at, DragAndDropTarvo::kPickUpReach));
    Engine::get().reset();
}
BENCHMARK(BM_PickUpRayFullPlace)->Unit(benchmark::kMicrosecond);

}  // namespace
