// The fishing rod's cast and catch, taking the fish off the hook and the bucket.
#include <string>

#include "TownTrainRun.h"
#include "places/home_town/FishingRodController.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace towntrain {
namespace {

class TownFishing : public TownRun {
protected:
    void SetUp() override { load("fishing"); }
    static FishingRodController* rod() { return part<FishingRodController>("Rod"); }
    static int rodState() { return part<Animator>("Rod")->GetInteger("SetState"); }
    static void event(const std::string& method) { call("Rod", "FishingRodController", method); }
    // Cast, the cast animation's event and the 3 s wait: a fish hangs on the hook.
    static void catchOne() {
        tap("Rod");
        event("AddDelay");
        runFor(3.05);
    }
    // Pull out and the pull-out animation's event: back at rest.
    static void pullOut() {
        tap("Rod");
        event("AddDelay2");
    }
    static GameObject* lineChild(int i) {
        Transform* line = obj("Line")->transform();
        return i < line->childCount() ? line->GetChild(i)->gameObject() : nullptr;
    }
};

TEST_F(TownFishing, TheRodCastsHooksAFishAfterThreeSecondsAndPullsOutIgnoringTapsMeanwhile) {
    EXPECT_EQ(rodState(), 0);
    tap("Rod");
    EXPECT_EQ(rodState(), 1);
    tap("Rod");
    EXPECT_EQ(rodState(), 1) << "a tap while casting does nothing";

    event("AddDelay");
    const double cast = now();
    Engine::get().runUntil(cast + 2.95, 0.02);
    EXPECT_EQ(rodState(), 1);
    EXPECT_FALSE(imageOn("HookFish"));
    Engine::get().runUntil(cast + 3.05, 0.02);
    EXPECT_EQ(rodState(), 2);

    // The drawn picture at its native size, the collider fitted to it and switched on.
    Image* fish = part<Image>("HookFish");
    ASSERT_EQ(rod()->fish.get(), fish);
    ASSERT_TRUE(rod()->tempfish == 0 || rod()->tempfish == 1) << rod()->tempfish;
    EXPECT_EQ(spriteOf("HookFish"), rod()->tempfish == 0 ? "fish_a" : "fish_b");
    EXPECT_TRUE(fish->enabled());
    const Vec2 size = fish->sprite->size;
    EXPECT_EQ(fish->GetComponent<RectTransform>()->sizeDelta(), size);
    EXPECT_EQ(part<BoxCollider2D>("HookFish")->size(), size);
    EXPECT_TRUE(boxOn("HookFish"));
    EXPECT_TRUE(Log::contains(rod()->tempfish == 0 ? "120 : 60" : "80 : 40"));

    tap("Rod");
    EXPECT_EQ(rodState(), 3);
    tap("Rod");
    EXPECT_EQ(rodState(), 3) << "a tap while pulling out does nothing";
    event("AddDelay2");
    EXPECT_EQ(rodState(), 0);

    // The next cast takes away the fish still hanging from the last catch.
    tap("Rod");
    EXPECT_EQ(rodState(), 1);
    EXPECT_FALSE(imageOn("HookFish"));
    EXPECT_FALSE(boxOn("HookFish"));
}

TEST_F(TownFishing, ATakenFishLeavesAHiddenCopyOnTheLineThatBecomesTheNextCatchAndFishLieInTheBucket) {
    GameObject* bucket = obj("Bucket");
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        catchOne();
        GameObject* hooked = lineChild(0);
        ASSERT_TRUE(hooked);
        ASSERT_EQ(rod()->fish.get(), hooked->GetComponent<Image>());
        EXPECT_TRUE(hooked->GetComponent<Image>()->enabled());

        press(hooked->transform()->position().xy());
        EXPECT_EQ(inHand(), hooked);
        EXPECT_EQ(rod()->fish.get(), nullptr);
        GameObject* copy = lineChild(0);
        ASSERT_TRUE(copy && copy != hooked) << "the copy waits on the line, not under the item parent";
        EXPECT_EQ(copy->name, "HookFish");
        EXPECT_FALSE(copy->GetComponent<Image>()->enabled());
        EXPECT_FALSE(copy->GetComponent<BoxCollider2D>()->enabled());

        // Into the bucket: out of the hand, still, as the bucket's first child.
        const Vec2 from = hooked->transform()->position().xy(), to = bucket->transform()->position().xy();
        for (int i = 1; i <= 10 && inHand() == hooked; ++i)
            moveTo({from.x + (to.x - from.x) * static_cast<float>(i) / 10.0f,
                    from.y + (to.y - from.y) * static_cast<float>(i) / 10.0f});
        EXPECT_EQ(inHand(), nullptr);
        release();
        frame(3);
        Transform* t = hooked->transform();
        EXPECT_EQ(t->parent(), bucket->transform());
        EXPECT_EQ(t->GetSiblingIndex(), 0);
        EXPECT_GE(t->localPosition().x, -31.0f);
        EXPECT_LE(t->localPosition().x, -2.7f);
        EXPECT_FLOAT_EQ(t->localPosition().y, 78.0f);
        EXPECT_FLOAT_EQ(t->localRotationZ(), -90.0f);
        EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
        EXPECT_FLOAT_EQ(t->localScale().y, 1.0f);
        EXPECT_FALSE(hooked->GetComponent<BoxCollider2D>()->enabled());
        auto* body = hooked->GetComponent<Rigidbody2D>();
        EXPECT_FLOAT_EQ(body->gravityScale(), 0.0f);
        EXPECT_EQ(body->velocity(), Vec2{});

        pullOut();
        EXPECT_EQ(obj("Line")->transform()->childCount(), 1);
    }
    EXPECT_EQ(bucket->transform()->childCount(), 3);

    // A fish in the bucket is no longer the catch: pressing it leaves the line alone.
    catchOne();
    Image* catchNow = rod()->fish.get();
    press(bucket->transform()->GetChild(0)->position().xy());
    release();
    EXPECT_EQ(rod()->fish.get(), catchNow);
    EXPECT_EQ(obj("Line")->transform()->childCount(), 1);
}

TEST_F(TownFishing, ALineWithoutAFishStillHooksAndAnEmptyFishListWarnsAndHangsNothing) {
    // No fish on the line and none remembered: nothing shows, yet the rod goes to state 2.
    Destroy(obj("HookFish"));
    frame();
    const int errs = errors();
    catchOne();
    EXPECT_EQ(rodState(), 2);
    EXPECT_EQ(rod()->fish.get(), nullptr);
    EXPECT_EQ(errors(), errs);

    load("fishing");
    rod()->fishes.clear();
    const int before = warnings(), errsNow = errors();
    catchOne();
    EXPECT_GT(warnings(), before);
    EXPECT_EQ(errors(), errsNow);
    EXPECT_FALSE(imageOn("HookFish"));
    EXPECT_EQ(rodState(), 1) << "nothing changes";
}

TEST_F(TownFishing, TheLayerEventsRaiseAndLowerTheCanvas) {
    auto* canvas = part<Canvas>("FishCanvas");
    call("FishCanvas", "FishLayerController", "LayerPositive");
    EXPECT_EQ(canvas->sortingOrder, 1);
    call("FishCanvas", "FishLayerController", "LayerNegitive");
    EXPECT_EQ(canvas->sortingOrder, -5);
}

}  // namespace
}  // namespace towntrain
