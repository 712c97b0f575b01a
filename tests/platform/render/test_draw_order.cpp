// Draw order and render ranks: hierarchy order, sorting layers and orders, distance from
// the camera, overlay items last, and ranks that follow changes without waiting for a frame.
#include <gtest/gtest.h>

#include <functional>

#include "support/ExtraDrawItems.h"

#include "platform/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/SpriteRenderer.h"

using namespace pw;

namespace {

using testkit::extraItems;

// Makes a drawable object with its depth, sorting order and layer set, the inputs that decide the
// draw order. Overlay items have no renderer here, so overlayItem adds them to a shared list
// instead. The table test builds a pair of objects, runs one frame and checks both their ranks and
// their places in the sorted draw list. The other tests ask for ranks directly after a change,
// with no frame in between. A rank is an index into the sorted list, and -1 means that nothing is
// drawn.
SpriteRenderer* sprite(const std::string& name, Transform* parent = nullptr, float z = 0, int order = 0,
                        const std::string& layer = "") {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->setLocalPosition({0, 0, z});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = SpriteLibrary::get("box");
    r->sortingOrder = order;
    r->sortingLayerName = layer;
    return r;
}
// The tree order is read at the time of the call, so the owner must already have its place in the
// hierarchy.
void overlayItem(GameObject* owner, int order) {
    DrawItem it;
    it.kind = DrawKind::Rect;
    it.owner = owner;
    it.overlay = true;
    it.sortingOrder = order;
    it.treeOrder = treeOrderOf(owner);
    extraItems().push_back(it);
    // Adding to the list touches no object or renderer, so the ranks have to be told that they are
    // out of date.
    invalidateRenderRanks();
}

class DrawOrder : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        // Cleared after the reset, so anything the reset logs stays out of a test's warning count.
        Log::clear();
        extraItems().clear();
    }
    void TearDown() override {
        // The items hold plain pointers to their owners, so they go before the reset takes the
        // scene down.
        extraItems().clear();
        Engine::get().reset();
    }
};

struct OrderCase {
    const char* what;
    // Builds the scene and returns (drawn below, drawn above).
    std::function<std::pair<GameObject*, GameObject*>()> build;
};

// Google Test finds this by the parameter's namespace and prints the description for a failed
// case. Without it the output would be the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }

class DrawOrderTable : public DrawOrder, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DrawOrderTable, UpperIsDrawnAfterLower) {
    // Listed from back to front: a later layer is drawn over an earlier one.
    SortingLayer::define({"Back", "Default", "Front"});
    // Fetched before the log is cleared, so that whatever the first lookup logs does not count as
    // a warning of the case.
    SpriteLibrary::get("box");
    Log::clear();
    auto [lower, upper] = GetParam().build();
    Engine::get().runFrame(0.02);
    const int lo = renderRankOf(lower), hi = renderRankOf(upper);
    EXPECT_GE(lo, 0);
    EXPECT_GT(hi, lo);
    // The draw list agrees with the ranks.
    const DrawList& items = RenderSystem::get().sortedItems();
    // The rank is about to be used as an index. A rank of -1 turns into a huge number in the cast,
    // so it stops the test here as well.
    ASSERT_LT(size_t(hi), items.size());
    EXPECT_EQ(items[size_t(hi)].owner, upper);
    EXPECT_EQ(Log::count(LogLevel::Warning), 0);
}

// Each case returns the object expected below first and the one expected above second. The cases
// pair a stronger rule with a weaker one that points the other way, so a swapped comparison shows
// up. From strongest to weakest the rules are overlay, sorting layer, sorting order, distance and
// tree order.
const OrderCase kOrderCases[] = {
    {"later sibling over earlier", [] {
         auto* a = sprite("a");
         auto* b = sprite("b");
         return std::pair{a->gameObject(), b->gameObject()};
     }},
    {"child over parent, even when the parent is created later", [] {
         GameObject* root = GameObject::Create("root");
         auto* child = sprite("child", root->transform());
         // The parent's renderer is added after the child's, so an order by creation would put the
         // parent on top.
         auto* r = root->AddComponent<SpriteRenderer>();
         r->sprite = SpriteLibrary::get("box");
         return std::pair{root, child->gameObject()};
     }},
    {"depth-first: a later root's child over an earlier root's deep child", [] {
         auto* a = sprite("a");
         // The tree reads a, mid, deep, b, bc. Depth alone would put deep, at level three, over
         // bc, at level two.
         auto* deep = sprite("deep", sprite("mid", a->transform())->transform());
         auto* b = sprite("b");
         auto* bc = sprite("bc", b->transform());
         return std::pair{deep->gameObject(), bc->gameObject()};
     }},
    {"sorting order beats hierarchy", [] {
         auto* a = sprite("a", nullptr, 0, 3);
         auto* b = sprite("b", nullptr, 0, 2);
         return std::pair{b->gameObject(), a->gameObject()};
     }},
    {"sorting layer beats sorting order", [] {
         auto* a = sprite("a", nullptr, 0, -50, "Front");
         auto* b = sprite("b", nullptr, 0, 50, "Default");
         // In the rearmost layer with the highest order, this one would come out on top if orders
         // were compared before layers.
         auto* c = sprite("c", nullptr, 0, 90, "Back");
         (void)c;
         return std::pair{b->gameObject(), a->gameObject()};
     }},
    {"a layer given by id sorts like its name", [] {
         auto* a = sprite("a", nullptr, 0, 0, "");
         // The name is left empty, so the id alone has to select the layer.
         a->sortingLayerID = SortingLayer::NameToID("Front");
         auto* b = sprite("b", nullptr, 0, 0, "Default");
         return std::pair{b->gameObject(), a->gameObject()};
     }},
    {"farther from the camera first, whatever the hierarchy", [] {
         // The smaller z is nearer to the camera. near is created first and still has to be drawn
         // last.
         auto* near = sprite("near", nullptr, -1);
         auto* far = sprite("far", nullptr, 4);
         return std::pair{far->gameObject(), near->gameObject()};
     }},
    {"sorting order beats distance", [] {
         auto* near = sprite("near", nullptr, -1, 0);
         auto* far = sprite("far", nullptr, 4, 1);
         return std::pair{near->gameObject(), far->gameObject()};
     }},
    {"overlay after everything, even at a low sorting order", [] {
         // Nearest, in the front layer and with order 1000, this sprite wins by every other rule
         // and still ends up below the overlay.
         auto* top = sprite("top", nullptr, -5, 1000, "Front");
         GameObject* hud = GameObject::Create("hud");
         overlayItem(hud, -100);
         return std::pair{top->gameObject(), hud};
     }},
    {"overlay items ascend by sorting order", [] {
         GameObject* a = GameObject::Create("a");
         GameObject* b = GameObject::Create("b");
         overlayItem(a, 5);
         overlayItem(b, 2);
         return std::pair{b, a};
     }},
    {"equal overlay orders: tree order, then creation", [] {
         GameObject* a = GameObject::Create("a");
         GameObject* b = GameObject::Create("b");
         // Added in reverse, so the list order cannot produce the expected result. The front item
         // belongs to b and the back one to a, and once their tree orders are equal, creation 3
         // puts a below creation 9 of b.
         overlayItem(b, 0);
         overlayItem(a, 0);
         extraItems().back().treeOrder = extraItems().front().treeOrder;  // as if both were in one canvas node
         extraItems().front().creation = 9;
         extraItems().back().creation = 3;
         return std::pair{a, b};
     }},
};

// Test names may hold only letters, digits and underscores, so the index is used in place of the
// description.
INSTANTIATE_TEST_SUITE_P(Cases, DrawOrderTable, ::testing::ValuesIn(kOrderCases),
                         [](const ::testing::TestParamInfo<OrderCase>& i) { return "Case" + std::to_string(i.index); });

TEST_F(DrawOrder, RanksFollowChangesAtOnceWithoutAFrame) {
    auto* a = sprite("a");
    auto* b = sprite("b");
    GameObject* ga = a->gameObject();
    GameObject* gb = b->gameObject();
    EXPECT_GT(renderRankOf(gb), renderRankOf(ga));

    // No frame runs in this test, so each rank below has to come from a fresh sort made on
    // request.
    ga->transform()->SetAsLastSibling();
    EXPECT_GT(renderRankOf(ga), renderRankOf(gb)) << "moving to the last sibling re-orders at once";

    // A plain field write with no setter to announce it, so the ranks must notice the new value
    // themselves.
    b->sortingOrder = 1;
    EXPECT_GT(renderRankOf(gb), renderRankOf(ga)) << "a sorting order set by script";

    b->setEnabled(false);
    EXPECT_EQ(renderRankOf(gb), -1) << "a disabled renderer is not drawn";
    b->setEnabled(true);
    gb->SetActive(false);
    EXPECT_EQ(renderRankOf(gb), -1);
    gb->SetActive(true);
    a->transform()->setPosition({0, 0, -3});
    // Back to 0 because a sorting order beats distance: with b still at 1, moving a nearer would
    // change nothing.
    b->sortingOrder = 0;
    EXPECT_GT(renderRankOf(ga), renderRankOf(gb)) << "moved nearer the camera";
}

// An object that draws nothing looks upwards for a rank, never downwards. holder and deep both
// reach parent, while lonely has nothing drawn above it and gets -1.
TEST_F(DrawOrder, ObjectsWithoutAGraphicTakeTheirNearestDrawnAncestorsRank) {
    auto* parent = sprite("parent");
    GameObject* holder = GameObject::Create("holder", parent->transform());
    GameObject* deep = GameObject::Create("deep", holder->transform());
    GameObject* lonely = GameObject::Create("lonely");
    auto* nothing = sprite("nothing", lonely->transform());
    // The renderer is present and enabled but adds no item, so it must not count as drawn for
    // itself or for its parent.
    nothing->sprite = nullptr;  // a renderer with no sprite draws nothing
    const int p = renderRankOf(parent->gameObject());
    EXPECT_GE(p, 0);
    EXPECT_EQ(renderRankOf(holder), p);
    EXPECT_EQ(renderRankOf(deep), p);
    EXPECT_EQ(renderRankOf(lonely), -1);
    EXPECT_EQ(renderRankOf(nothing->gameObject()), -1);
    EXPECT_EQ(renderRankOf(nullptr), -1);
}

TEST_F(DrawOrder, TreeOrderIsDepthFirstWithKeptObjectsFirst) {
    GameObject* a = GameObject::Create("a");
    GameObject* a1 = GameObject::Create("a1", a->transform());
    GameObject* b = GameObject::Create("b");
    GameObject* kept = GameObject::Create("kept");
    // kept was created last, so it can come first only because it moved to the kept objects.
    DontDestroyOnLoad(kept);
    EXPECT_LT(treeOrderOf(kept), treeOrderOf(a));
    EXPECT_LT(treeOrderOf(a), treeOrderOf(a1));
    EXPECT_LT(treeOrderOf(a1), treeOrderOf(b));
    // Read again right after the change, with no frame in between.
    b->transform()->SetAsFirstSibling();
    EXPECT_LT(treeOrderOf(b), treeOrderOf(a));
}

TEST_F(DrawOrder, BadInputIsSkippedWithOneWarning) {
    SortingLayer::define({"Default"});
    auto* good = sprite("good");
    auto* lost = sprite("lost", nullptr, 0, 0, "NoSuchLayer");
    auto* nan = sprite("nan");
    // One coordinate that is not a number is enough to leave the sprite out of the list.
    nan->transform()->setPosition({NAN, 0, 0});
    // Three frames, so that a warning repeated per frame would be counted three times below.
    Engine::get().runFrames(3, 0.02);
    EXPECT_GE(renderRankOf(good->gameObject()), 0);
    EXPECT_GE(renderRankOf(lost->gameObject()), 0) << "an unknown layer draws in Default";
    EXPECT_EQ(renderRankOf(nan->gameObject()), -1);
    int layerWarnings = 0, poseWarnings = 0;
    for (const auto& e : Log::entries()) {
        // Adds 1 for each entry that contains the text, since a comparison converts to 0 or 1.
        layerWarnings += e.text.find("NoSuchLayer") != std::string::npos;
        poseWarnings += e.text.find("not a number") != std::string::npos;
    }
    EXPECT_EQ(layerWarnings, 1);
    EXPECT_EQ(poseWarnings, 1);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

}  // namespace
