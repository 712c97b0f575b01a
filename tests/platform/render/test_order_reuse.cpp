// The draw order is sorted once and kept while the scene does not change, and follows every change
// that moves it: on a stack of boxes at one z, a tap goes to the box drawn on top, whether it is
// asked for at once after the change or by the next frame's taps, before anything is drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/input/TapCallbacks.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace pw;

namespace {

// 1000×1000 screen, orthographic size 5 at the origin: the screen's middle is world (0, 0).
constexpr Vec2 kMiddle{500, 500};

// A picture with a box over the screen's middle, at z 0.
SpriteRenderer* tile(const std::string& name, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->setPosition({0, 0, 0});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = SpriteLibrary::get("box");
    go->AddComponent<BoxCollider2D>();
    return r;
}

class OrderReuse : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        TapCallbacks::get().rankProvider = nullptr;
        InputSystem::get().setScreenSize(1000, 1000);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->setPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        SortingLayer::define({"Back", "Default", "Front"});
        SpriteLibrary::get("box");
        Log::clear();
    }
    void TearDown() override { Engine::get().reset(); }

    static std::string name(const GameObject* go) { return go ? go->name : std::string("nothing"); }
    static std::string hitNow() { return name(TapCallbacks::get().hitAt(kMiddle).target); }
    // A press in the next frame: the tap phase runs before that frame draws.
    static std::string pressNextFrame() {
        InputSystem::get().pushMouseMove(kMiddle);
        InputSystem::get().pushMouseButton(0, true);
        Engine::get().runFrame(0.02);
        const std::string down = name(TapCallbacks::get().downTarget());
        InputSystem::get().pushMouseButton(0, false);
        Engine::get().runFrame(0.02);
        return down;
    }
};

struct Stack {
    GameObject* shelf;      // an empty root before the others
    SpriteRenderer* low;
    SpriteRenderer* high;   // a later root, so drawn over `low`
    SpriteRenderer* spare;  // the latest root, hidden
};

struct ChangeCase {
    const char* what;
    std::function<void(Stack&)> before;  // applied before the first frame sorts; may be empty
    std::function<void(Stack&)> change;  // applied after it
    const char* topBefore;
    const char* topAfter;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.what; }

class OrderReuseChanges : public OrderReuse, public ::testing::WithParamInterface<ChangeCase> {
protected:
    Stack build() {
        const ChangeCase& c = GetParam();
        Stack s;
        s.shelf = GameObject::Create("Shelf");
        s.low = tile("Low");
        s.high = tile("High");
        s.spare = tile("Spare");
        s.spare->gameObject()->SetActive(false);
        if (c.before) c.before(s);
        Engine::get().runFrame(0.02);
        EXPECT_EQ(hitNow(), c.topBefore);
        return s;
    }
    static std::string topDrawn() {
        const DrawList& items = RenderSystem::get().sortedItems();
        return items.empty() ? std::string("nothing") : name(items.back().owner);
    }
};

TEST_P(OrderReuseChanges, TheTapAndTheDrawOrderFollowTheChange) {
    const ChangeCase& c = GetParam();
    {
        Stack s = build();
        c.change(s);
        EXPECT_EQ(hitNow(), c.topAfter) << "asked at once";
        EXPECT_EQ(topDrawn(), c.topAfter);
    }
    SetUp();
    {
        Stack s = build();
        c.change(s);
        EXPECT_EQ(pressNextFrame(), c.topAfter) << "by the next frame's taps, before it draws";
        EXPECT_EQ(topDrawn(), c.topAfter);
    }
}

const ChangeCase kChanges[] = {
    {"nothing", nullptr, [](Stack&) {}, "High", "High"},
    {"moved to the first sibling", nullptr, [](Stack& s) { s.high->transform()->SetAsFirstSibling(); }, "High", "Low"},
    {"moved under an earlier root", nullptr,
     [](Stack& s) { s.high->transform()->SetParent(s.shelf->transform()); }, "High", "Low"},
    {"a parent's sibling order", [](Stack& s) { s.high->transform()->SetParent(s.shelf->transform()); },
     [](Stack& s) { s.shelf->transform()->SetAsLastSibling(); }, "Low", "High"},
    {"a hidden tile shown", nullptr, [](Stack& s) { s.spare->gameObject()->SetActive(true); }, "High", "Spare"},
    {"a new tile made", nullptr, [](Stack&) { tile("Fresh"); }, "High", "Fresh"},
    {"a sorting order set by script", nullptr, [](Stack& s) { s.low->sortingOrder = 1; }, "High", "Low"},
    {"a sorting layer set by script", nullptr, [](Stack& s) { s.high->sortingLayerName = "Back"; }, "High", "Low"},
    {"a sorting layer given by id", nullptr,
     [](Stack& s) { s.low->sortingLayerID = SortingLayer::NameToID("Front"); }, "High", "Low"},
    {"the sorting layers listed anew",
     [](Stack& s) {
         s.low->sortingLayerName = "Front";
         s.high->sortingLayerName = "Back";
     },
     [](Stack&) { SortingLayer::define({"Front", "Default", "Back"}); }, "Low", "High"},
    {"the top renderer switched off", nullptr, [](Stack& s) { s.high->setEnabled(false); }, "High", "Low"},
    {"the top picture taken away", nullptr, [](Stack& s) { s.high->sprite = nullptr; }, "High", "Low"},
    {"moved farther from the camera", nullptr, [](Stack& s) { s.high->transform()->setPosition({0, 0, 1}); }, "High",
     "Low"},
};

// Runs a check in the physics step, where a frame's queries come before it draws.
struct FixedStepProbe : Component {
    std::function<void()> check;
    void FixedUpdate() override {
        if (check) check();
    }
};
PW_REGISTER(FixedStepProbe) {}

TEST_F(OrderReuse, AnUnchangedSceneIsSortedOnceAndTapsCollectNothing) {
    tile("Low");
    SpriteRenderer* high = tile("High");
    InputSystem::get().pushMouseMove(kMiddle);
    InputSystem::get().pushMouseButton(0, true);
    Engine::get().runFrames(2, 0.02);
    ASSERT_EQ(name(TapCallbacks::get().downTarget()), "High");
    RenderSystem& rs = RenderSystem::get();
    const uint64_t collected = rs.collections(), sorted = rs.sorts();

    Engine::get().runFrames(10, 0.02);  // held on the stack: the tap phase settles the tie by rank
    EXPECT_EQ(rs.collections(), collected + 10) << "only each frame's drawing collects the items";
    EXPECT_EQ(rs.sorts(), sorted);

    // Moving sideways changes no sort key: drawn where it is now, in the same order.
    const float leftBefore = rs.sortedItems().back().corners[0].x;
    for (int i = 1; i <= 5; ++i) {
        high->transform()->setPosition({0.01f * float(i), 0, 0});
        Engine::get().runFrame(0.02);
    }
    EXPECT_EQ(rs.sorts(), sorted);
    const DrawItem& top = rs.sortedItems().back();
    EXPECT_EQ(top.owner, high->gameObject());
    EXPECT_NEAR(top.corners[0].x - leftBefore, 0.05f, 1e-5f);

    // Farther from the camera than the other: sorted again, once, and drawn under it.
    high->transform()->setLocalPosition({0, 0, 1});
    Engine::get().runFrame(0.02);
    EXPECT_EQ(rs.sorts(), sorted + 1);
    EXPECT_EQ(name(rs.sortedItems().back().owner), "Low");
}

// Canvases have no counter the renderer reads: what changes on them (here an order set by script)
// is read again once a frame, so the next frame's queries see it before anything is drawn.
TEST_F(OrderReuse, CanvasStateIsReadAgainInTheNextFrame) {
    auto canvas = [](const std::string& n, int order) {
        GameObject* go = CreateUIObject(n);
        Canvas* c = go->AddComponent<Canvas>();
        c->sortingOrder = order;
        GameObject* pic = CreateUIObject(n + "Image", go->transform());
        dynamic_cast<RectTransform*>(pic->transform())->setSizeDelta({100, 100});
        pic->AddComponent<Image>();
        return std::pair{c, pic};
    };
    auto [under, underImage] = canvas("Under", 0);
    auto [over, overImage] = canvas("Over", 1);
    (void)over;
    bool underOnTop = false;
    GameObject::Create("Probe")->AddComponent<FixedStepProbe>()->check = [&, ui = underImage, oi = overImage] {
        underOnTop = renderRankOf(ui) > renderRankOf(oi);
    };
    Engine::get().runFrame(0.02);
    EXPECT_FALSE(underOnTop);
    under->sortingOrder = 2;
    Engine::get().runFrame(0.02);
    EXPECT_TRUE(underOnTop);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrderReuseChanges, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ChangeCase>& i) { return "Case" + std::to_string(i.index); });

}  // namespace
