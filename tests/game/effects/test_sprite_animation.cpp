// Tapped frame animations in a room of props: the frames of each mode on time, the button held
// while a one-time or ping-pong run plays, a repeat switched off and on, runs cut off by a
// deactivation or a place switch, a repeat with no frames, and the two props that count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/effects/EffectsKit.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Sprite.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/effects/SpriteAnimation.h"

using namespace effects_kit;

namespace {

// Where each prop sits on the canvas.
Vec2 spot(const std::string& prop) {
    if (prop == "Bell") return {-300, 300};
    if (prop == "Telly") return {0, 300};
    if (prop == "Fan") return {300, 300};
    if (prop == "Anim2") return {-300, 0};
    if (prop == "Potrait2") return {0, 0};
    if (prop == "Frog") return {300, 0};
    if (prop == "Shelf") return {-300, -300};
    return {300, -300};  // the door, in the hall and in the garden
}

class FrameAnimation : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The bell's frames differ in size, so a one-time run shows each at its own size.
        SpriteLibrary::add("bell1", {40, 40}, -1);
        SpriteLibrary::add("bell2", {50, 60}, -1);
        SpriteLibrary::add("bell3", {70, 80}, -1);
        ASSERT_TRUE(load("props"));
        for (const char* n : {"Bell", "Fan"})
            on<AudioSource>(n)->setClip(AudioClip::Create(n, 44100 * 30, 1, 44100));
        frame();
    }
    static std::string shown(const std::string& prop) {
        const Sprite* s = on<Image>(prop)->sprite;
        return s ? s->name : "-";
    }
    static bool tappable(const std::string& prop) { return on<Button>(prop)->enabled(); }
};

struct Shown {
    double at;  // seconds after the tap
    std::string sprite;
};

// Runs until `until` s after `t0`, noting each change of the prop's picture.
std::vector<Shown> watch(const std::string& prop, double t0, double until, const std::function<void()>& each = {}) {
    std::vector<Shown> out;
    std::string last;
    auto note = [&] {
        const Sprite* s = GameObject::Find(prop) ? on<Image>(prop)->sprite : nullptr;
        std::string n = s ? s->name : "-";
        if (n != last) out.push_back({now() - t0, n});
        last = n;
    };
    note();
    while (now() < t0 + until - 1e-9) {
        frame();
        if (each) each();
        note();
    }
    return out;
}

void expectTimeline(const std::vector<Shown>& got, const std::vector<Shown>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].sprite, want[i].sprite) << i;
        EXPECT_NEAR(got[i].at, want[i].at, 1e-6) << want[i].sprite;
    }
}

}  // namespace

TEST_F(FrameAnimation, EachModeShowsItsFramesOnTimeAndHoldsTheButtonAsItShould) {
    struct Case {
        const char* prop;
        double length;  // seconds watched after the tap
        std::vector<Shown> frames;
        bool heldWhileRunning;  // button off until the run has ended
        double endsAt;          // when a one-time or ping-pong run ends; 0 for repeat
        bool hiddenAtEnd;
    };
    const std::vector<Case> cases = {
        {"Bell", 2.0, {{0, "bell_rest"}, {0.5, "bell1"}, {1.0, "bell2"}, {1.5, "bell3"}}, true, 1.5, false},
        // D is shown at 3 s and again, looking the same, at 5 s; A is not shown again.
        {"Telly", 9.0, {{0, "tvA"}, {1, "tvB"}, {2, "tvC"}, {3, "tvD"}, {6, "tvC"}, {7, "tvB"}}, true, 7.0, false},
        {"Fan", 7.5, {{0, "fanA"}, {1, "fanB"}, {2, "fanC"}, {3, "fanA"}, {4, "fanB"}, {5, "fanC"}, {6, "fanA"}, {7, "fanB"}},
         false, 0, false},
        // Its last frame and its hiding come in the same frame.
        {"Anim2", 1.5, {{0, "bubble0"}, {0.5, "bubble1"}, {1.0, "-"}}, true, 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prop);
        SetUp();
        tap(spot(c.prop));
        const double t0 = now();
        const auto* anim = on<SpriteAnimation>(c.prop);
        bool heldThroughout = true, freedAfter = true;
        auto check = [&] {
            GameObject* g = GameObject::Find(c.prop);
            if (!g) return;
            const double t = now() - t0;
            if (c.endsAt > 0 && t < c.endsAt - 1e-6) heldThroughout &= !tappable(c.prop);
            if (c.endsAt > 0 && t > c.endsAt + 1e-6) freedAfter &= tappable(c.prop);
        };
        check();
        expectTimeline(watch(c.prop, t0, c.length, check), c.frames);
        if (c.hiddenAtEnd) {
            Transform* hidden = object("Hall")->transform()->Find(c.prop);
            ASSERT_TRUE(hidden);
            EXPECT_FALSE(hidden->gameObject()->activeSelf());
            EXPECT_EQ(hidden->gameObject()->GetComponent<Image>()->sprite->name, "bubble2") << "hidden on its last frame";
            EXPECT_TRUE(hidden->gameObject()->GetComponent<Button>()->enabled());
        }
        if (c.heldWhileRunning) {
            EXPECT_TRUE(heldThroughout);
            EXPECT_TRUE(freedAfter);
        } else {
            EXPECT_TRUE(tappable(c.prop)) << "a repeat keeps its button for the tap that stops it";
        }
        if (std::string(c.prop) == "Telly") {
            EXPECT_FALSE(anim->isPlaying);
        }
    }

    // One-time frames take their own size; the other modes leave the size alone.
    SetUp();
    auto* rect = static_cast<RectTransform*>(object("Bell")->transform());
    tap(spot("Bell"));
    const double t0 = now();
    for (auto [at, size] : std::vector<std::pair<double, Vec2>>{{0.5, {40, 40}}, {1.0, {50, 60}}, {1.5, {70, 80}}}) {
        runUntil(t0 + at);
        EXPECT_EQ(rect->sizeDelta(), size) << at;
    }
    tap(spot("Telly"));
    runUntil(now() + 2.0);
    EXPECT_EQ(static_cast<RectTransform*>(object("Telly")->transform())->sizeDelta(), (Vec2{100, 100}));
}

TEST_F(FrameAnimation, TheOneTimeSoundRingsUntilTheLastFrame) {
    AudioSource* ring = on<AudioSource>("Bell");
    tap(spot("Bell"));
    const double t0 = now();
    EXPECT_TRUE(ring->isPlaying());
    runUntil(t0 + 1.48);
    EXPECT_TRUE(ring->isPlaying());
    runUntil(t0 + 1.5);
    EXPECT_FALSE(ring->isPlaying());
}

TEST_F(FrameAnimation, ASecondTapFreezesARepeatAndAThirdStartsItFromTheFirstFrame) {
    AudioSource* hum = on<AudioSource>("Fan");
    auto* fan = on<SpriteAnimation>("Fan");
    Log::clear();
    tap(spot("Fan"));
    EXPECT_EQ(logCount("Start"), 1);
    EXPECT_TRUE(hum->isPlaying());
    runUntil(now() + 1.46);  // the tap lands 1.5 s after the first
    tap(spot("Fan"));
    EXPECT_EQ(logCount("Stop"), 1);
    EXPECT_FALSE(fan->isPlaying);
    const double off = now();
    EXPECT_EQ(watch("Fan", off, 4.0).size(), 1u) << "the frame it shows stays";
    EXPECT_EQ(shown("Fan"), "fanB");
    EXPECT_FALSE(hum->isPlaying()) << "the hum ends with the pass it was in";

    tap(spot("Fan"));
    EXPECT_EQ(logCount("Start"), 2);
    EXPECT_TRUE(fan->isPlaying);
    const double back = now();
    expectTimeline(watch("Fan", back, 2.5), {{0, "fanA"}, {1, "fanB"}, {2, "fanC"}});
}

TEST_F(FrameAnimation, ARunCutOffByAPlaceSwitchOrAHidingLeavesThePropTappable) {
    struct Case {
        const char* prop;
        bool placeSwitch;  // else the prop itself is hidden and shown again
        double tapToFirstFrame;
        const char* firstFrame;
    };
    for (const Case& c : {Case{"Bell", true, 0.5, "bell1"}, Case{"Bell", false, 0.5, "bell1"},
                          Case{"Telly", true, 0.0, "tvA"}, Case{"Telly", false, 0.0, "tvA"}}) {
        SCOPED_TRACE(std::string(c.prop) + (c.placeSwitch ? " by a place switch" : " by hiding it"));
        SetUp();
        tap(spot(c.prop));
        runUntil(now() + 1.2);
        ASSERT_FALSE(tappable(c.prop));
        if (c.placeSwitch) {
            tap(spot("ToGarden"));
            ASSERT_FALSE(GameObject::Find("Hall"));
            runUntil(now() + 3.0);
            tap(spot("ToHall"));
        } else {
            object(c.prop)->SetActive(false);
            frame();
            object("Hall")->transform()->Find(c.prop)->gameObject()->SetActive(true);
        }
        frame();
        EXPECT_TRUE(tappable(c.prop));
        EXPECT_FALSE(on<SpriteAnimation>(c.prop)->isPlaying) << "the next tap starts it";

        tap(spot(c.prop));
        const double t0 = now();
        if (std::string(c.prop) == "Telly") {
            EXPECT_TRUE(on<SpriteAnimation>(c.prop)->isPlaying);
        }
        runUntil(t0 + c.tapToFirstFrame);
        EXPECT_EQ(shown(c.prop), c.firstFrame) << "played again from its first frame";
        EXPECT_FALSE(tappable(c.prop)) << "and held again while it runs";
    }
}

TEST_F(FrameAnimation, AComponentSwitchedOffOnItsOwnLetsTheRunFinish) {
    auto* bell = on<SpriteAnimation>("Bell");
    tap(spot("Bell"));
    const double t0 = now();
    runUntil(t0 + 0.6);
    bell->setEnabled(false);
    EXPECT_FALSE(tappable("Bell")) << "the run goes on, so the button stays held";
    runUntil(t0 + 1.5);
    EXPECT_EQ(shown("Bell"), "bell3");
    EXPECT_TRUE(tappable("Bell"));
}

TEST_F(FrameAnimation, WithNoFramesARepeatStartsNothingAndSaysSoOnceAndNoButtonIsLeftHeld) {
    auto* shelf = on<SpriteAnimation>("Shelf");
    const int before = warningCount();
    tap(spot("Shelf"));  // returns: the frame is not hung
    EXPECT_EQ(warningCount(), before + 1);
    EXPECT_EQ(shelf->runningRoutineCount(), 0);
    EXPECT_TRUE(tappable("Shelf"));
    runUntil(now() + 3.0);
    EXPECT_EQ(warningCount(), before + 1);
    EXPECT_EQ(shown("Shelf"), "shelf");

    // A place controller that switches it on and runs its start step gets the same.
    shelf->isPlaying = true;
    shelf->Start();
    EXPECT_EQ(warningCount(), before + 2);
    EXPECT_EQ(shelf->runningRoutineCount(), 0);

    // With no frames a one-time run ends at once, and its button is not left held.
    shelf->repeat = false;
    shelf->oneTimePlay = true;
    tap(spot("Shelf"));
    EXPECT_TRUE(tappable("Shelf"));
}

TEST_F(FrameAnimation, APropPlayedAsSoonAsItsPlaceIsShownStartsOnItsFirstFrame) {
    // A place controller shows the garden and plays the clock before the clock's start step.
    GameObject* hall = object("Hall");
    hall->SetActive(false);
    hall->transform()->parent()->Find("Garden")->gameObject()->SetActive(true);
    on<SpriteAnimation>("Cuckoo")->PlayAnimation();
    EXPECT_EQ(shown("Cuckoo"), "cuckoo_out");
    // Its start step in the next frame begins the pass again, from the same first frame.
    const double t0 = now();
    expectTimeline(watch("Cuckoo", t0, 2.5), {{0, "cuckoo_out"}, {1.02, "cuckoo_in"}, {2.02, "cuckoo_out"}});
}

TEST_F(FrameAnimation, ThePortraitAndTheFrogCountOnlyInTheirOwnScenes) {
    struct Case {
        int buildIndex;
        float portrait, frog;  // stored progress after three taps on each
    };
    for (const Case& c : {Case{10, 75, 0}, Case{8, 0, 150}, Case{3, 0, 0}}) {
        SCOPED_TRACE(c.buildIndex);
        SetUp();
        SceneManager::GetActiveScene().buildIndex = c.buildIndex;
        for (int i = 0; i < 3; ++i) {
            tap(spot("Potrait2"));  // on, off and on again: every tap counts
            tap(spot("Frog"));
            runUntil(now() + 1.1);  // the frog's run is over and its button back
        }
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("kid_frame"), c.portrait);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("frog"), c.frog);
    }
}
