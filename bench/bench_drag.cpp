// The drag-and-drop controller over a full place: items resting on shelves and 20 characters,
// one item in the hand. A whole engine frame while carrying, the physics step alone, the
// controller's own work in a frame, and one pick-up attempt. The frame and step benchmarks run
// the same world in bare Box2D in the same loop (iterations interleaved, so both see the same
// machine load) and report it as "bare_us" with the ratio "x_bare".
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "characters/QuillbyCharacters.h"
#include "interaction/DragAndDropTarvo.h"
#include "interaction/GroundDetect.h"
#include "interaction/SetLastPosition.h"
#include "platform/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

using namespace pw;

namespace {

using Clock = std::chrono::steady_clock;

// 1000×1000 screen, orthographic size 5: 100 pixels a world unit.
Vec2 screen(Vec2 world) { return {world.x * 100.0f + 500.0f, world.y * 100.0f + 500.0f}; }

// The place as plain boxes, so the engine scene and its bare twin are built from one list. Items
// sit in rows of 30 on shelves, ten rows to a block of shelves; more items add blocks to the right.
// 300 items make exactly one block. In the place the drag controller was first measured on, the
// characters drop onto the top row, where some stay balanced across two items and creep for
// minutes; the scaled places give them a shelf of their own, so every place comes to rest, at the
// same height whatever the number of items.
struct Layout {
    struct Box {
        Vec2 at, size;
    };
    Box floor;
    std::vector<Box> shelves;
    std::vector<Box> items;
    std::vector<Box> characters;  // each with an inner 0.4×0.4 box on a child object
    Vec2 characterInner{0.4f, 0.4f};
};

Layout layoutFor(int itemCount, bool characterShelf) {
    Layout l;
    int blocks = (itemCount + 299) / 300;
    l.floor = {{10.0f * float(blocks - 1), -4.6f}, {20.0f * float(blocks), 0.4f}};
    float top = -4.0f;
    for (int n = 0; n < itemCount; ++n) {
        int block = n / 300, row = (n % 300) / 30, i = n % 30;
        float y = -4.0f + 0.8f * float(row);
        if (i == 0) l.shelves.push_back({{20.0f * float(block), y - 0.25f}, {20, 0.1f}});
        l.items.push_back({{20.0f * float(block) - 9.0f + 0.6f * float(i), y}, {0.4f, 0.4f}});
        if (block == 0) top = std::max(top, y);
    }
    float standAt = top + 1.4f;
    if (characterShelf) {
        // Above the tenth row at every size, clear of the hand's path: every size carries the same.
        float shelf = -4.0f + 0.8f * 9.0f + 0.55f;
        l.shelves.push_back({{0, shelf}, {20, 0.1f}});
        standAt = shelf + 0.5f;
    }
    for (int c = 0; c < 20; ++c) l.characters.push_back({{-9.5f + 1.0f * float(c), standAt}, {0.5f, 0.9f}});
    return l;
}

GameObject* body(const std::string& name, Transform* parent, Vec2 at, Vec2 size) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->setPosition({at.x, at.y, 0});
    g->AddComponent<Rigidbody2D>();
    g->AddComponent<BoxCollider2D>()->setSize(size);
    return g;
}

GameObject* still(const std::string& name, Vec2 at, Vec2 size) {
    GameObject* g = GameObject::Create(name);
    g->transform()->setPosition({at.x, at.y, 0});
    g->AddComponent<BoxCollider2D>()->setSize(size);
    return g;
}

struct Place {
    Layout layout;
    DragAndDropTarvo* drag = nullptr;
    GameObject* carried = nullptr;
    int carriedIndex = -1;
    Vec2 touchOffset;
};

Place buildPlace(int itemCount = 300, int settleFrames = 20, bool characterShelf = false) {
    Place p;
    p.layout = layoutFor(itemCount, characterShelf);
    const Layout& l = p.layout;
    Engine::get().reset();
    InputSystem::get().setScreenSize(1000, 1000);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->setPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;
    still("Floor", l.floor.at, l.floor.size);
    GameObject* items = GameObject::Create("Items");
    size_t shelf = 0;
    for (size_t n = 0; n < l.items.size(); ++n) {
        if (n % 30 == 0) {  // each row's shelf just before its items, as the first measured place was made
            still("Shelf" + std::to_string(shelf), l.shelves[shelf].at, l.shelves[shelf].size);
            ++shelf;
        }
        GameObject* it = body("Item" + std::to_string(n), items->transform(), l.items[n].at, l.items[n].size);
        if (n % 3 == 0) {
            it->AddComponent<GroundDetect>();
            it->AddComponent<SetLastPosition>()->ItemID = int(n);
        }
    }
    for (; shelf < l.shelves.size(); ++shelf)
        still("Shelf" + std::to_string(shelf), l.shelves[shelf].at, l.shelves[shelf].size);
    for (size_t c = 0; c < l.characters.size(); ++c) {
        GameObject* root = body("Character" + std::to_string(c), items->transform(), l.characters[c].at,
                                l.characters[c].size);
        root->tag = c % 2 ? "Girl" : "Male";
        GameObject* inner = GameObject::Create("Body", root->transform());
        inner->AddComponent<BoxCollider2D>()->setSize(l.characterInner);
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
    Engine::get().runFrames(settleFrames, 0.02);

    // Pick up an item of the middle row (of the first row block, when the place is small) and start carrying it.
    p.carriedIndex = itemCount > 165 ? 165 : 45;
    GameObject* target = GameObject::Find("Item" + std::to_string(p.carriedIndex));
    Vec2 at = target->transform()->position().xy();
    InputSystem::get().pushMouseMove(screen(at));
    InputSystem::get().pushMouseButton(0, true);
    Engine::get().runFrames(2, 0.02);
    p.drag = drag;
    p.carried = drag->draggedObject.get();
    p.touchOffset = at - Camera::main()->ScreenToWorldPoint(Vec3(screen(at), 0)).xy();  // as the hand measures it
    return p;
}

Vec2 wander(int i) {
    float t = float(i % 200) / 200.0f;
    return {-3.0f + 6.0f * t, 1.0f + 0.5f * float((i / 200) % 2)};
}

// The same place made directly with b2World: the layer's step settings (8 and 3 iterations, no
// continuous collision, friction 0.4, mass 1 spread by area) and its sleep setting. The carried
// item is a sensor teleported every frame, as the hand does it.
class BareTwin {
public:
    BareTwin(const Place& p, int settleFrames, Vec2 start) {
        b2World& layer = PhysicsWorld::get().world();
        world_ = std::make_unique<b2World>(layer.GetGravity());
        world_->SetAllowSleeping(layer.GetAllowSleeping());
        world_->SetContinuousPhysics(false);
        const Layout& l = p.layout;
        still(l.floor);
        size_t shelf = 0;
        for (size_t n = 0; n < l.items.size(); ++n) {
            if (n % 30 == 0) still(l.shelves[shelf++]);
            b2Body* b = dynamic(l.items[n], nullptr);
            if (int(n) == p.carriedIndex) carried_ = b;
        }
        for (; shelf < l.shelves.size(); ++shelf) still(l.shelves[shelf]);
        for (auto& c : l.characters) dynamic(c, &l.characterInner);
        offset_ = p.touchOffset;
        // As long a settle as the engine's place had, then the pick-up and two frames in the hand.
        for (int i = 0; i < settleFrames; ++i) world_->Step(0.02f, 8, 3);
        carried_->GetFixtureList()->SetSensor(true);
        for (int i = 0; i < 2; ++i) frame(start);
    }
    void frame(Vec2 touch) {
        Vec2 at = touch + offset_;
        carried_->SetTransform({at.x, at.y}, carried_->GetAngle());
        world_->Step(0.02f, 8, 3);
    }
    b2World& world() { return *world_; }

private:
    void fixture(b2Body* b, Vec2 size) {
        b2PolygonShape box;
        box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.density = 1.0f;
        fd.friction = 0.4f;
        b->CreateFixture(&fd);
    }
    void still(const Layout::Box& box) {
        b2BodyDef bd;
        bd.position = {box.at.x, box.at.y};
        fixture(world_->CreateBody(&bd), box.size);
    }
    b2Body* dynamic(const Layout::Box& box, const Vec2* inner) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position = {box.at.x, box.at.y};
        bd.angularDamping = 0.05f;
        b2Body* b = world_->CreateBody(&bd);
        fixture(b, box.size);
        if (inner) fixture(b, *inner);
        b2MassData md;
        b->GetMassData(&md);
        md.I *= 1.0f / md.mass;
        md.mass = 1.0f;
        b->SetMassData(&md);
        return b;
    }
    std::unique_ptr<b2World> world_;
    b2Body* carried_ = nullptr;
    Vec2 offset_;
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

int awakeBodies(const b2World& w) {
    int n = 0;
    for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->GetType() != b2_staticBody && b->IsAwake();
    return n;
}

// Reports the twin next to the layer, both per item, and how many bodies each left awake.
void reportTwin(benchmark::State& state, BareTwin& twin, int itemCount, double layer, double bare, long iterations) {
    double n = double(iterations);
    state.counters["awake"] = awakeBodies(PhysicsWorld::get().world());
    state.counters["bare_awake"] = awakeBodies(twin.world());
    state.counters["bare_us"] = bare / n * 1e6;
    state.counters["x_bare"] = bare > 0 ? layer / bare : 0.0;
    state.counters["us/item"] = layer / n * 1e6 / itemCount;
    state.counters["bare_us/item"] = bare / n * 1e6 / itemCount;
    state.counters["items"] = itemCount;
}

// The busiest frame: a whole engine frame of a place with N items, 20 characters and one item
// carried, against one step of the bare twin.
void BM_BusiestFrame(benchmark::State& state) {
    int n = int(state.range(0));
    Place p = buildPlace(n, 100, true);
    if (!p.carried) {
        state.SkipWithError("nothing was picked up");
        return;
    }
    BareTwin twin(p, 100, wander(0));
    double layer = 0, bare = 0;
    int i = 0;
    for (auto _ : state) {
        Vec2 touch = wander(i);
        auto t0 = Clock::now();
        InputSystem::get().pushMouseMove(screen(touch));
        Engine::get().runFrame(0.02);
        auto t1 = Clock::now();
        twin.frame(touch);
        auto t2 = Clock::now();
        state.SetIterationTime(seconds(t1 - t0));
        layer += seconds(t1 - t0);
        bare += seconds(t2 - t1);
        if (++i % 4096 == 0) Log::clear();  // the drag marker is logged every frame
    }
    reportTwin(state, twin, n, layer, bare, long(state.iterations()));
    Engine::get().reset();
}
BENCHMARK(BM_BusiestFrame)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The physics layer alone on the same place: the hand's teleport, sync, step, write-back and
// contact delivery, against the bare twin's teleport and step.
void BM_PlacePhysicsStep(benchmark::State& state) {
    int n = int(state.range(0));
    Place p = buildPlace(n, 100, true);
    if (!p.carried) {
        state.SkipWithError("nothing was picked up");
        return;
    }
    BareTwin twin(p, 100, wander(0));
    Transform* hand = p.carried->transform();
    Engine& e = Engine::get();
    double layer = 0, bare = 0;
    int i = 0;
    for (auto _ : state) {
        Vec2 touch = wander(i++);
        Vec2 at = touch + p.touchOffset;
        auto t0 = Clock::now();
        hand->setPosition({at.x, at.y, 0.0f});
        e.runHooks(Hook::PhysicsStep);
        e.runHooks(Hook::ContactDispatch);
        auto t1 = Clock::now();
        twin.frame(touch);
        auto t2 = Clock::now();
        state.SetIterationTime(seconds(t1 - t0));
        layer += seconds(t1 - t0);
        bare += seconds(t2 - t1);
    }
    reportTwin(state, twin, n, layer, bare, long(state.iterations()));
    Engine::get().reset();
}
BENCHMARK(BM_PlacePhysicsStep)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
