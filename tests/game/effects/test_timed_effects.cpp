// Effects that keep their own time: blinking eyes, fading images, a gem bar swinging to and
// fro, a cloud that crosses and comes back, a balloon in its band of sky, a crawling ant that
// vanishes when tapped, and the one-off slide turn that removes itself.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/effects/EffectsKit.h"
#include "platform/anim/Ease.h"
#include "platform/anim/Tween.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "shell/effects/CloudEffect.h"
#include "shell/effects/SlideEffect.h"
#include "shell/effects/ToAndFro.h"
#include "shell/effects/insect_movement.h"

using namespace effects_kit;

namespace {

class TimedEffects : public GameTest {};

Vec3 at(const std::string& name) { return object(name)->transform()->position(); }

}  // namespace

TEST_F(TimedEffects, EyesStayOpenForOneAndAHalfSecondsAndCloseBriefly) {
    ASSERT_TRUE(load("timed"));  // the eyes close as the scene comes up
    Image* open = on<Image>("EyesOpen");
    Image* shut = on<Image>("EyesShut");
    Image* lids = on<Image>("Lids");
    struct Case {
        const char* what;
        std::function<bool()> closed;
        std::vector<std::pair<double, bool>> want;
    };
    const std::vector<Case> cases = {
        {"open and shut images", [&] { return shut->enabled() && !open->enabled(); },
         {{0, true}, {0.5, false}, {2.0, true}, {2.5, false}, {4.0, true}, {4.5, false}}},
        {"one lid image over the eyes", [&] { return lids->enabled(); },
         {{0, true}, {0.3, false}, {1.8, true}, {2.1, false}, {3.6, true}, {3.9, false}}},
    };
    std::vector<std::vector<std::pair<double, bool>>> got(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) got[i].push_back({0.0, cases[i].closed()});
    while (now() < 4.6 - 1e-9) {
        frame();
        for (size_t i = 0; i < cases.size(); ++i)
            if (cases[i].closed() != got[i].back().second) got[i].push_back({now(), cases[i].closed()});
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        ASSERT_EQ(got[i].size(), cases[i].want.size());
        for (size_t k = 0; k < got[i].size(); ++k) {
            EXPECT_NEAR(got[i][k].first, cases[i].want[k].first, 1e-6) << k;
            EXPECT_EQ(got[i][k].second, cases[i].want[k].second) << k;
        }
    }
    // The two-image eyes always show exactly one of their images.
    EXPECT_NE(open->enabled(), shut->enabled());
}

TEST_F(TimedEffects, AFadeStepsByATenthEveryFifthOfASecondAndRenamesItsObjectOnce) {
    ASSERT_TRUE(load("timed"));
    Transform* canvas = object("Canvas")->transform();
    // Held by place, since the fades rename them.
    GameObject* fading = canvas->GetChild(2)->gameObject();  // first named "fadein"
    GameObject* rising = canvas->GetChild(3)->gameObject();  // first named "fadeout"
    GameObject* other = canvas->GetChild(4)->gameObject();
    Image* fadingImage = fading->GetComponent<Image>();

    // A rising image starts below a tenth: one step takes it above, it is named for fading in,
    // and its routine, chosen by its first name, has nothing more to do.
    EXPECT_FLOAT_EQ(rising->GetComponent<Image>()->color.a, 0.15f);
    EXPECT_EQ(rising->name, "fadein");

    const std::vector<float> alphas = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
    for (size_t step = 0; step < alphas.size(); ++step) {
        SCOPED_TRACE(step);
        runUntil(0.2 * double(step));
        EXPECT_NEAR(fadingImage->color.a, alphas[step], 1e-5f);
        EXPECT_EQ(fading->name, step < 8 ? "fadein" : "fadeout") << "renamed in the step that goes below a tenth";
    }
    EXPECT_LT(fadingImage->color.a, 0.1f) << "single precision: the ninth step lands just below 0.1";
    const float last = fadingImage->color.a;
    runUntil(4.0);
    EXPECT_EQ(fadingImage->color.a, last);
    EXPECT_EQ(fading->name, "fadeout");
    EXPECT_EQ(rising->GetComponent<Image>()->color.a, 0.15f);
    EXPECT_EQ(other->GetComponent<Image>()->color.a, 1.0f) << "another name fades nothing";
    EXPECT_EQ(other->name, "Glow");
}

TEST_F(TimedEffects, TheGemBarSwingsOutAndBackWithAPauseAtEachEnd) {
    ASSERT_TRUE(load("timed"));
    struct Sample {
        double t;
        float x, y;
    };
    // Out by (1, 0.5) from 0.1 s to 0.6 s, back by 1.1 s, a 0.1 s rest and out again.
    for (const Sample& s : {Sample{0.1, 0, -3}, Sample{0.36, 0.52f, -2.74f}, Sample{0.6, 1, -2.5f},
                            Sample{0.84, 0.52f, -2.74f}, Sample{1.1, 0, -3}, Sample{1.2, 0, -3}, Sample{1.7, 1, -2.5f},
                            Sample{2.3, 0, -3}}) {
        runUntil(s.t);
        EXPECT_NEAR(at("Gems").x, s.x, 1e-4f) << s.t;
        EXPECT_NEAR(at("Gems").y, s.y, 1e-4f) << s.t;
    }

    // The scene data hides a collected gem by its number; a number with no gem changes nothing.
    auto* bar = on<ToAndFro>("Gems");
    const int warnings = warningCount(), errors = Log::count(LogLevel::Error);
    EXPECT_TRUE(callMethod(bar, "onGems", Value(7), "test"));
    EXPECT_TRUE(callMethod(bar, "onGems", Value(3), "test"));
    EXPECT_EQ(on<SpriteRenderer>("gm3")->color, (Color{1, 1, 1, 0}));
    EXPECT_EQ(warningCount(), warnings);
    EXPECT_EQ(Log::count(LogLevel::Error), errors);
}

TEST_F(TimedEffects, ACloudReachesItsTargetAndIsBackAtItsStartInTheSameFrame) {
    ASSERT_TRUE(load("timed"));
    frame();
    runUntil(1.0);
    EXPECT_NEAR(at("Cloud").x, 6.0f, 1e-6f) << "still until the scene data starts it";
    ASSERT_TRUE(callMethod(on<CloudEffect>("Cloud"), "moveLeft", {}, "test"));
    const double t0 = now();
    runUntil(t0 + 10.0);
    EXPECT_NEAR(at("Cloud").x, 0.0f, 1e-3f);
    EXPECT_NEAR(at("Cloud").y, 3.0f, 1e-6f);
    runUntil(t0 + 19.98);
    EXPECT_NEAR(at("Cloud").x, -5.988f, 1e-3f);
    runUntil(t0 + 20.0);
    EXPECT_NEAR(at("Cloud").x, 6.0f, 1e-6f);
    runUntil(t0 + 30.0);
    EXPECT_NEAR(at("Cloud").x, 0.0f, 1e-3f) << "and crosses again";
    runUntil(t0 + 40.0);
    EXPECT_NEAR(at("Cloud").x, 6.0f, 1e-6f);
}

TEST_F(TimedEffects, TheBalloonRisesAndSinksWithinItsBandTakingThreeToFiveSecondsALeg) {
    for (unsigned seed : {1u, 42u, 2024u}) {
        SCOPED_TRACE(seed);
        SetUp();
        Random::InitState(seed);
        ASSERT_TRUE(load("timed"));
        Transform* balloon = object("Balloon")->transform();
        EXPECT_FLOAT_EQ(balloon->localPosition().y, -1.0f) << "starts at the bottom of its band";
        std::vector<double> ends;  // when it reaches the top or the bottom
        std::vector<float> xs{balloon->localPosition().x};
        bool up = true;
        while (now() < 40.0) {
            frame();
            const Vec3 p = balloon->localPosition();
            ASSERT_GE(p.x, -2.0f - 1e-4f);
            ASSERT_LE(p.x, 2.0f + 1e-4f);
            ASSERT_GE(p.y, -1.0f - 1e-4f);
            ASSERT_LE(p.y, 3.0f + 1e-4f);
            ASSERT_EQ(p.z, 0.0f);
            if (std::fabs(p.y - (up ? 3.0f : -1.0f)) < 1e-5f) {
                ends.push_back(now());
                xs.push_back(p.x);
                up = !up;
            }
        }
        ASSERT_GE(ends.size(), 8u);
        double last = 0;
        for (double e : ends) {
            EXPECT_GE(e - last, 3.0 - 1e-6);
            EXPECT_LE(e - last, 5.0 + 0.021);
            last = e;
        }
        EXPECT_NE(xs[1], xs[2]) << "a new x on each leg";
        // Its band is local to its parent in the sky.
        EXPECT_NEAR(balloon->position().x, 10.0f + balloon->localPosition().x, 1e-4f);
    }
}

TEST_F(TimedEffects, TheAntCrawlsARandomPathAndVanishesWhenTappedWhileItsAchievementCountsEveryTap) {
    const unsigned seed = 77;
    Random::InitState(seed);
    const float rest = float(Random::Range(1, 5));
    const int path = Random::Range(1, 5);
    const float crawl = float(Random::Range(12, 17));
    Random::InitState(seed);
    ASSERT_TRUE(load("anthill"));
    Transform* ant = object("Ant")->transform();

    runUntil(double(rest) - 0.02);
    EXPECT_EQ(ant->position().x, 0.0f) << "rests first";
    runUntil(rest + crawl / 2);
    EXPECT_NEAR(ant->position().x, float(path), 1e-3f) << "halfway along insect" << path;
    EXPECT_NEAR(ant->position().y, 0.0f, 1e-6f);

    auto* insect = on<insect_movement>("Ant");
    ASSERT_TRUE(callMethod(insect, "insects", {}, "test"));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Ants"), 10.0f);
    runUntil(now() + 0.08);
    EXPECT_EQ(ant->localScale(), (Vec3{1, 1, 1}));
    runUntil(now() + 0.02);
    EXPECT_EQ(ant->localScale(), (Vec3{0, 0, 0}));
    const float hiddenAt = ant->position().x;
    ASSERT_TRUE(callMethod(insect, "insects", {}, "test"));  // a tap on an ant already gone
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Ants"), 20.0f);
    runUntil(now() + 1.0);
    EXPECT_NE(ant->position().x, hiddenAt) << "its crawl goes on unseen";
}

TEST_F(TimedEffects, ASlideTurnWaitsHalfASecondTurnsAndRemovesItself) {
    struct Case {
        const char* what;
        float angle, time, speed;
        std::string axis;
        double turnEnds, removedAt;  // after the start; turnEnds 0: no turn
        double probeAt;              // a moment of the turn, and the angle then
        float probeAngle;
    };
    const std::vector<Case> cases = {
        // Our ease for the turn: out-quad, so three quarters of the way at half the time.
        {"by time", 90, 1, 0, "z", 1.5, 1.5, 1.0, 90 * EaseValue(Ease::OutQuad, 0.5f)},
        // 90 degrees at 45 a second: the turn outlasts the component.
        {"a speed sets the pace", 90, 1, 45, "z", 2.5, 1.5, 1.0, 90 * EaseValue(Ease::OutQuad, 0.25f)},
        {"no such axis", 90, 1, 0, "w", 0, 1.5, 1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        EXPECT_TRUE(SlideEffect::isSlideEffectDone) << "true until a slide starts";
        GameObject* page = GameObject::Create("Page");
        auto* fx = page->AddComponent<SlideEffect>();
        Handle<SlideEffect> alive(fx);
        const int warnings = warningCount();
        fx->StartCoroutine(fx->slideEffect(c.angle, c.time, c.speed, c.axis), "slideEffect");
        const double t0 = now();
        EXPECT_FALSE(SlideEffect::isSlideEffectDone);
        runUntil(t0 + 0.5);
        EXPECT_EQ(page->transform()->rotationZ(), 0.0f) << "waits half a second";
        EXPECT_EQ(warningCount(), warnings + (c.turnEnds > 0 ? 0 : 1));
        runUntil(t0 + c.probeAt);
        EXPECT_NEAR(page->transform()->rotationZ(), c.probeAngle, 1e-3f);
        const bool turns = c.turnEnds > 0;
        runUntil(t0 + c.removedAt - 0.02);
        EXPECT_TRUE(bool(alive));
        EXPECT_FALSE(SlideEffect::isSlideEffectDone);
        runUntil(t0 + c.removedAt);
        EXPECT_FALSE(bool(alive)) << "removed " << c.time << " s after the turn began";
        EXPECT_EQ(bool(SlideEffect::isSlideEffectDone), turns && c.turnEnds <= c.removedAt);
        if (turns && c.turnEnds > c.removedAt) {
            runUntil(t0 + c.turnEnds - 0.02);
            EXPECT_FALSE(SlideEffect::isSlideEffectDone) << "the turn goes on without the component";
            runUntil(t0 + c.turnEnds);
            EXPECT_TRUE(SlideEffect::isSlideEffectDone);
        }
        runUntil(t0 + 3.0);
        EXPECT_NEAR(page->transform()->rotationZ(), turns ? 90.0f : 0.0f, 1e-4f);
        EXPECT_EQ(bool(SlideEffect::isSlideEffectDone), turns);
    }
}
