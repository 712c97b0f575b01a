// The bite component on its own: the bite timeline, chains stopped and started again, two
// chains at once, and a run-wide flag left over from some other food.
#include "EatingKit.h"
#include "platform/core/Registry.h"

using namespace eatkit;

namespace {

// No face or finger exists in these tests. They start the chain, mark the food and raise the
// run-wide flag themselves, which lets each of the three be tested apart from the others.
class FoodBites : public GameTest {};

DestroyEatable* bites(GameObject* food) { return food->GetComponent<DestroyEatable>(); }

// aliveAt and goneAt bracket the expected end by two frames of 0.02 s on either side: an end at
// 1.3 s is checked at 1.26 and 1.34.
struct Timeline {
    const char* name;
    float startFraction;
    std::vector<std::pair<double, float>> seen;  // (seconds after the start, fraction)
    double aliveAt, goneAt;
};

}  // namespace

TEST_F(FoodBites, TimelineOfOneChain) {
    // Bites are 0.4 s apart, so a whole food has bites at 0, 0.4, 0.8 and 1.2 s and ends at 1.3 s.
    // The half-eaten food reaches 0.7 with its first bite, already past the limit, yet lives on
    // until the next bite at 0.4 s and ends 0.1 s after that.
    const Timeline cases[] = {
        {"whole food: 0.2, 0.4, 0.6, 0.8, gone 0.1 s after the fourth bite",
         0.0f, {{0.2, 0.2f}, {0.6, 0.4f}, {1.0, 0.6f}, {1.24, 0.8f}}, 1.26, 1.34},
        {"half-eaten food: 0.7 at once, 0.9 at 0.4 s, then gone",
         0.5f, {{0.2, 0.7f}, {0.44, 0.9f}}, 0.46, 0.54},
    };
    for (const Timeline& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld();
        Handle<GameObject> food = clippedFood("Cake", {2, 2});
        // Lets the component's own start run while the food is unmarked, so the chain started
        // below is the only one.
        frame();
        food->GetComponent<ShaderEffect>()->clipFromRight = c.startFraction;
        double t0 = now();
        bites(food.get())->StartCoroutine("destroy");
        // Checked before any frame has run: starting the coroutine executes it up to its first
        // wait.
        EXPECT_FLOAT_EQ(clipOf(food.get()), c.startFraction + 0.2f) << "the first bite is at once";
        for (auto [at, fraction] : c.seen) {
            // Each wait is worked out from the clock and not from the previous sample, so rounding
            // to whole frames does not add up along the timeline.
            runFor(at - (now() - t0));
            ASSERT_TRUE(food) << "at " << at;
            EXPECT_NEAR(clipOf(food.get()), fraction, 1e-5f) << "at " << at;
        }
        runFor(c.aliveAt - (now() - t0));
        EXPECT_TRUE(food) << "still there just before its end";
        runFor(c.goneAt - (now() - t0));
        EXPECT_FALSE(food) << "gone";
    }
}

// The sum is built by repeated float addition because its rounding matters: a result just above
// the limit would take the food one bite early, after three bites instead of four.
TEST_F(FoodBites, ThreeBitesMakeExactlyPointSixWhichIsNotYetGone) {
    float f = 0.0f;
    for (int i = 0; i < 3; ++i) f += DestroyEatable::kBite;
    EXPECT_FALSE(f > DestroyEatable::kGoneAfter);
    EXPECT_TRUE(f + DestroyEatable::kBite > DestroyEatable::kGoneAfter);
}

TEST_F(FoodBites, AStoppedChainKeepsItsFractionAndGoesOnFromThere) {
    Handle<GameObject> food = clippedFood("Cake", {2, 2});
    frame();
    bites(food.get())->StartCoroutine("destroy");
    runFor(0.5);
    EXPECT_NEAR(clipOf(food.get()), 0.4f, 1e-5f);
    bites(food.get())->StopCoroutine("destroy");
    runFor(1.0);
    EXPECT_NEAR(clipOf(food.get()), 0.4f, 1e-5f) << "no bites while stopped";
    // The fraction lives in the clipping effect and not in the chain, so a new chain carries on
    // from 0.4. Its first bite comes at once and gives 0.6, the next one 0.4 s later gives 0.8,
    // and the food is gone at 0.5 s.
    bites(food.get())->StartCoroutine("destroy");
    EXPECT_NEAR(clipOf(food.get()), 0.6f, 1e-5f);
    runFor(0.44);
    ASSERT_TRUE(food);
    EXPECT_NEAR(clipOf(food.get()), 0.8f, 1e-5f);
    runFor(0.1);
    EXPECT_FALSE(food);
}

TEST_F(FoodBites, AComponentSwitchedOnAndMarkedRunsTwoChains) {
    // The face switches an off-in-the-template bite component on, starts a chain and marks the
    // food; the component's own start then finds the mark and starts a second chain.
    Handle<GameObject> food = clippedFood("Cake", {2, 2}, /*biteOn=*/false);
    frame();
    DestroyEatable* b = bites(food.get());
    b->setEnabled(true);
    b->StartCoroutine("destroy");
    b->setBeingBitten(true);
    frame();
    EXPECT_NEAR(clipOf(food.get()), 0.4f, 1e-5f);
    EXPECT_EQ(DestroyEatable::Instance().get(), b);
    // Both chains now wait until about 0.4 s, so nothing changes at 0.3 s. Then both bite
    // together, taking 0.4 to 0.8, and the food is gone before 0.5 s has fully passed.
    runFor(0.3);
    EXPECT_NEAR(clipOf(food.get()), 0.4f, 1e-5f);
    runFor(0.2);
    EXPECT_FALSE(food) << "0.4 every 0.4 s: gone 0.1 s after the fourth bite";
}

TEST_F(FoodBites, AFlagLeftOverFromOtherFoodNeverEatsAFoodWhereItLies) {
    GameManager::Instance()->b_gift_p_1 = true;  // some other food at some mouth
    Handle<GameObject> food = clippedFood("Cake", {2, 2});
    // The component's start falls within this second, with the flag up but no mark on the food. A
    // fraction of 0 shows that the flag alone starts no chain.
    runFor(1.0);
    ASSERT_TRUE(food);
    EXPECT_FLOAT_EQ(clipOf(food.get()), 0.0f);
}

TEST_F(FoodBites, TheFlagIsClearedOnceTheMarkedFoodIsGone) {
    struct Case {
        const char* name;
        void (*takeAway)(GameObject* food);
    };
    // The first two cases destroy the food and need frames for it. The last two leave the food in
    // existence and run no frame, so there the flag has to drop within the switching call itself.
    const Case cases[] = {
        {"eaten up", [](GameObject*) { runFor(1.4); }},
        {"destroyed by an animation event", [](GameObject* f) { callMethod(bites(f), "End", {}, "test"); frame(); }},
        {"its place switched away", [](GameObject* f) { f->transform()->parent()->gameObject()->SetActive(false); }},
        {"its bite component switched off", [](GameObject* f) { bites(f)->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld();
        GameObject* place = GameObject::Create("Place");
        GameObject* food = clippedFood("Cake", {2, 2});
        food->transform()->SetParent(place->transform());
        // Without this frame the component would start after the mark is set and add a second
        // chain.
        frame();
        bites(food)->StartCoroutine("destroy");
        bites(food)->setBeingBitten(true);
        GameManager::Instance()->b_gift_p_1 = true;
        c.takeAway(food);
        EXPECT_FALSE(biteFlag());
        EXPECT_FALSE(DestroyEatable::anyBeingBitten());
    }
}

// The flag is shared by all foods, so it may drop only when the last marked one is gone. Here the
// cake goes while the pie keeps its mark.
TEST_F(FoodBites, TheFlagStaysWhileAnotherMarkedFoodIsStillBitten) {
    GameObject* a = clippedFood("Cake", {2, 2});
    GameObject* b = clippedFood("Pie", {-2, 2});
    frame();
    for (GameObject* f : {a, b}) {
        bites(f)->StartCoroutine("destroy");
        bites(f)->setBeingBitten(true);
    }
    GameManager::Instance()->b_gift_p_1 = true;
    Destroy(a);
    frame();
    EXPECT_TRUE(biteFlag());
    EXPECT_TRUE(bites(b)->beingBitten());
}

TEST_F(FoodBites, AnimationEventsAndBadData) {
    GameObject* fries = clippedFood("Fries", {2, 2});
    frame();
    EXPECT_TRUE(callMethod(bites(fries), "ChangeFriesTag", {}, "test"));
    EXPECT_EQ(fries->tag, "BinItem");

    // A bite component on a food without the clipping effect: one warning, no bite, no crash.
    GameObject* plain = item("Bread", {-2, 2});
    auto* b = plain->AddComponent<DestroyEatable>();
    frame();
    // Counted after the component has started, so only the chain's own warning is measured. The
    // second that follows is long enough for two more bites, which would warn again if the chain
    // did not end at the first failure.
    int warnings = warningCount();
    b->StartCoroutine("destroy");
    runFor(1.0);
    EXPECT_EQ(warningCount(), warnings + 1);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}
