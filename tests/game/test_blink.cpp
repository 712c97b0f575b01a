// The eyelid blink: a chain of delayed calls that hides and shows the overlay at seeded
// random intervals, survives extra enable steps, and stops where it is when removed.
#include <gtest/gtest.h>

#include <vector>

#include "GameKit.h"
#include "shell/BlinkEffect.h"

using namespace gamekit;

namespace {

struct Change {
    double at;
    bool shown;
};

class Blink : public GameTest {
protected:
    GameObject* eyelid = nullptr;
    BlinkEffect* blink = nullptr;
    void make() {
        GameObject* face = GameObject::Create("Face");
        eyelid = GameObject::Create("Eyelid", face->transform());
        blink = eyelid->AddComponent<BlinkEffect>();
    }
    // Runs frames of 0.02 s until `until`, noting every change of the overlay; `poke` runs each frame.
    std::vector<Change> watch(double until, const std::function<void(int)>& poke = {}) {
        std::vector<Change> out;
        bool last = eyelid->activeSelf();
        int frameNo = 0;
        while (Engine::get().time() < until - 1e-9) {
            if (poke) poke(frameNo);
            frame();
            ++frameNo;
            if (eyelid->activeSelf() != last) {
                last = eyelid->activeSelf();
                out.push_back({Engine::get().time(), last});
            }
        }
        return out;
    }
};

std::vector<float> draws(unsigned seed, int n) {
    Random::InitState(seed);
    std::vector<float> r;
    for (int i = 0; i < n; ++i) r.push_back(Random::Range(0.0f, 1.0f));
    return r;
}

}  // namespace

TEST_F(Blink, HiddenAfterHalfASecondThenAlternatingAtTheSeededIntervals) {
    for (unsigned seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        resetWorld();
        std::vector<float> r = draws(seed, 64);
        Random::InitState(seed);
        make();
        std::vector<Change> changes = watch(10.0);
        ASSERT_GE(changes.size(), 8u);
        EXPECT_FALSE(changes[0].shown);
        EXPECT_NEAR(changes[0].at, 0.5, 0.021);
        for (size_t k = 1; k < changes.size(); ++k) {
            EXPECT_NE(changes[k].shown, changes[k - 1].shown);
            double gap = changes[k].at - changes[k - 1].at;
            // Each wait is the k-th draw, rounded up to whole frames.
            EXPECT_GE(gap, static_cast<double>(r[k - 1]) - 1e-4) << k;
            EXPECT_LE(gap, static_cast<double>(r[k - 1]) + 0.0201) << k;
        }
    }
}

TEST_F(Blink, ExtraEnableStepsLeaveASingleChain) {
    Random::InitState(99);
    make();
    std::vector<Change> plain = watch(8.0);

    resetWorld();
    Random::InitState(99);
    make();
    // The bar copy runs the enable step directly, whatever the overlay is doing.
    std::vector<Change> poked = watch(8.0, [&](int f) {
        if (f % 17 == 5) blink->OnEnable();
    });
    ASSERT_EQ(poked.size(), plain.size());
    for (size_t k = 0; k < plain.size(); ++k) {
        EXPECT_NEAR(poked[k].at, plain[k].at, 1e-6) << k;
        EXPECT_EQ(poked[k].shown, plain[k].shown) << k;
    }
}

TEST_F(Blink, RemovingTheBlinkFreezesTheOverlayAsItIs) {
    for (bool removeWhileHidden : {true, false}) {
        SCOPED_TRACE(removeWhileHidden ? "hidden" : "shown");
        resetWorld();
        Random::InitState(3);
        make();
        watch(0.52);
        ASSERT_FALSE(eyelid->activeSelf());
        if (!removeWhileHidden) {
            while (!eyelid->activeSelf()) frame();
        }
        Destroy(blink);
        frame();
        bool state = eyelid->activeSelf();
        EXPECT_EQ(state, !removeWhileHidden);
        EXPECT_TRUE(watch(Engine::get().time() + 5.0).empty());
        EXPECT_EQ(eyelid->activeSelf(), state);
    }
}

TEST_F(Blink, TheChainGoesOnWhileTheFaceIsHiddenAndWaitsForTheNextEnable) {
    Random::InitState(5);
    make();
    GameObject* face = eyelid->transform()->parent()->gameObject();
    watch(0.52);
    ASSERT_FALSE(eyelid->activeSelf());
    face->SetActive(false);  // the place is switched away
    watch(Engine::get().time() + 3.0);
    EXPECT_TRUE(eyelid->activeSelf()) << "shown again by its delayed call while the face was away";
    face->SetActive(true);
    std::vector<Change> after = watch(Engine::get().time() + 3.0);
    ASSERT_FALSE(after.empty()) << "the enable step starts it again";
    EXPECT_FALSE(after[0].shown);
}
