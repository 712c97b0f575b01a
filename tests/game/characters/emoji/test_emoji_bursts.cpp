// Emoji bursts on the burst fixture: when and where the copies of a burst appear, kinds and counts
// that make nothing, each copy keeping its own frames, the space key, and one emoji's grow, play,
// shrink and removal over a table of speeds, the non-positive ones included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "characters/EmojieHandler.h"
#include "characters/PlayGif.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "support/FixtureRun.h"

namespace {

using namespace pw;

// Runs bursts on a clock of 0.02 seconds a frame and reads the outcome from the scene.
// ShowEmojies() copies the inactive template into "EmojiLayer", where copies() finds the living
// ones. Settings for a copy go on the template before the burst starts, and the routine count
// tells when the burst is over.
class EmojiBurst : public pw::testkit::FixtureRun {
protected:
    void SetUp() override {
        beginRun("pw_emoji");
        startPlatform("emoji");
        ASSERT_TRUE(Engine::get().scenes().loadNow("burst").ok);
        // A fixed seed makes the random places and picks repeat from run to run.
        Random::InitState(7);
        // Emoji start small; a rect in scene data has no scale of its own.
        templ()->transform()->setLocalScale({0, 0, 1});
        frame();
    }
    // The tolerances below come from this step: 0.021 is one frame plus a little for rounding, and
    // 0.041 is two.
    static void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }
    static double now() { return Engine::get().time(); }

    static EmojieHandler* handler() { return find("Emojis")->GetComponent<EmojieHandler>(); }
    static GameObject* templ() { return handler()->emojiPlayer.get(); }  // inactive: not found by name
    // A destroyed copy may stay a child until the removal is carried out, so marked ones are left
    // out.
    static std::vector<GameObject*> copies() {
        std::vector<GameObject*> out;
        for (Transform* t : find("EmojiLayer")->transform()->children())
            if (!t->gameObject()->isMarkedForDestroy()) out.push_back(t->gameObject());
        return out;
    }
    // A null sprite becomes an empty name, so a hole in the list shows up in a comparison instead
    // of crashing it.
    static std::vector<std::string> frameNames(const PlayGif* g) {
        std::vector<std::string> out;
        for (const Sprite* s : g->sprites) out.push_back(s ? s->name : "");
        return out;
    }
    static int playGifWarnings() {
        int n = 0;
        // rfind with position 0 matches just at the start of the text, so a warning that mentions
        // PlayGif further in is not counted.
        for (const auto& e : Log::entries())
            n += e.level == LogLevel::Warning && e.text.rfind("PlayGif", 0) == 0;
        return n;
    }
};

}  // namespace

TEST_F(EmojiBurst, ABurstPutsOneEmojiAQuarterSecondApartInsideTheSquareAroundTheCentre) {
    const Vec3 centre = find("Centre")->transform()->position();
    const double start = now();
    handler()->ShowEmojies(2, 3);
    std::vector<double> appeared;
    std::vector<const void*> seen;
    // Minus one means the burst is still running; look() stores the first time it sees no routine
    // left and then keeps it.
    double ended = -1;
    // Every copy is looked at in the frame it appears, before anything can touch it.
    auto look = [&] {
        for (GameObject* g : copies()) {
            // A copy is examined once, on first sight, so appeared holds one time per copy in
            // order of appearance.
            if (std::find(seen.begin(), seen.end(), g) != seen.end()) continue;
            seen.push_back(g);
            appeared.push_back(now() - start);
            const Vec3 p = g->transform()->position();
            EXPECT_LE(std::fabs(p.x - centre.x), 200.0f);
            EXPECT_LE(std::fabs(p.y - centre.y), 200.0f);
            EXPECT_EQ(p.z, 0.0f);
            EXPECT_TRUE(g->activeSelf());
            EXPECT_EQ(frameNames(g->GetComponent<PlayGif>()), (std::vector<std::string>{"angry1", "angry2"}));
        }
        if (ended < 0 && handler()->runningRoutineCount() == 0) ended = now() - start;
    };
    // Looks before any frame has run, because the first copy is made inside ShowEmojies() itself
    // and is expected at 0.0.
    look();
    while (now() - start < 1.0) {
        frame();
        look();
    }
    ASSERT_EQ(appeared.size(), 3u);
    const double expected[] = {0.0, 0.25, 0.5};
    // A wait ends on a whole frame, so lateness can add up. A quarter second takes 13 frames, or
    // 0.26, and a second wait counted from there ends near 0.52. For k = 2 the limits are 0.5 and
    // 0.561.
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_GE(appeared[k], expected[k] - 1e-6) << k;
        EXPECT_LT(appeared[k], expected[k] + 0.02 * double(k) + 0.021) << k;  // a frame's rounding a wait
    }
    // The burst also waits after its last copy, so three copies take three quarters of a second,
    // not half.
    EXPECT_GE(ended, 0.75 - 1e-6);
    EXPECT_LT(ended, 0.75 + 0.061);
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}

TEST_F(EmojiBurst, UnknownKindsNoCountAndEmptyListsLeaveNothingBehind) {
    enum class Happy { AsInTheScene, NoEmoji, AnEmojiWithNoFrames };
    struct Row {
        const char* what;
        int kind, count;
        Happy happy;
        // An empty list gives one error for the whole burst, while an emoji without frames gives
        // one per copy, so a count of 2 gives 2.
        int errors;
    };
    const Row rows[] = {
        {"kind 5", 5, 3, Happy::AsInTheScene, 0},
        {"kind -1", -1, 2, Happy::AsInTheScene, 0},
        {"count 0", 0, 0, Happy::AsInTheScene, 0},
        {"count -2", 1, -2, Happy::AsInTheScene, 0},
        {"no happy emoji in the scene: the burst ends", 0, 2, Happy::NoEmoji, 1},
        {"an emoji with no frames is removed at once, each of them", 0, 2, Happy::AnEmojiWithNoFrames, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The framework has already run SetUp once and runs TearDown again at the end, so both
        // must bear being called repeatedly. The extra calls give a row its own scene and an error
        // count that starts from nothing.
        SetUp();
        if (r.happy == Happy::NoEmoji) handler()->happyEmojies.clear();
        if (r.happy == Happy::AnEmojiWithNoFrames) handler()->happyEmojies = {Emoji{}};
        handler()->ShowEmojies(r.kind, r.count);
        // Forty frames are 0.8 seconds, longer than the half second a burst of two lasts.
        frame(40);
        EXPECT_TRUE(copies().empty());
        // Unlike copies(), this also sees children marked for destruction, so the removal must
        // have been carried out, not just asked for.
        EXPECT_TRUE(find("EmojiLayer")->transform()->children().empty());
        EXPECT_EQ(handler()->runningRoutineCount(), 0);
        EXPECT_EQ(Log::count(LogLevel::Error), r.errors);
        TearDown();
    }
}

TEST_F(EmojiBurst, EachCopyKeepsTheFramesItWasMadeWith) {
    handler()->ShowEmojies(0, 1);
    handler()->ShowEmojies(2, 1);
    // Both bursts make their first copy within the call, so the two are there without a frame, in
    // the order of the calls.
    const std::vector<GameObject*> made = copies();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(frameNames(made[0]->GetComponent<PlayGif>()),
              (std::vector<std::string>{"happy1", "happy2", "happy3", "happy4", "happy5"}));
    EXPECT_EQ(frameNames(made[1]->GetComponent<PlayGif>()), (std::vector<std::string>{"angry1", "angry2"}));
    // The template is left with the frames of the latest burst. The happy copy was made from that
    // same template, so it would show angry frames too if it shared the list instead of owning
    // one.
    EXPECT_EQ(frameNames(templ()->GetComponent<PlayGif>()), (std::vector<std::string>{"angry1", "angry2"}));
    EXPECT_FALSE(templ()->activeSelf()) << "the template itself never plays";
}

TEST_F(EmojiBurst, TheSpaceKeyBurstsTheKindAndCountSetOnTheHandler) {
    // The key stays down for one frame and is then let go. A burst repeated on the release would
    // push the count past two.
    InputSystem::get().pushKey(KeyCode::Space, true);
    frame();
    EXPECT_EQ(copies().size(), 1u);
    InputSystem::get().pushKey(KeyCode::Space, false);
    // Fifteen frames are 0.3 seconds, enough for the quarter second wait before the second copy.
    frame(15);
    const std::vector<GameObject*> made = copies();
    ASSERT_EQ(made.size(), 2u) << "emojiCount is 2 and one key press is one burst";
    for (GameObject* g : made) {
        const std::vector<std::string> f = frameNames(g->GetComponent<PlayGif>());
        // Either sad emoji may be picked for a copy, but its frames must be one whole set, not a
        // mixture.
        EXPECT_TRUE(f == (std::vector<std::string>{"sadA1", "sadA2"}) ||
                    f == (std::vector<std::string>{"sadB1", "sadB2", "sadB3"}))
            << f.front();
    }
}

TEST_F(EmojiBurst, AnEmojiGrowsPlaysItsFramesOnceShrinksAndGoesAtAnySpeed) {
    struct Row {
        const char* what;
        int scalingSpeed;
        float animationSpeed;
        double growStep;   // seconds between two growth steps
        double frameStep;  // seconds between two frames of the emoji
        int warnings;
    };
    // An animationSpeed of 10 means 10 frames a second, so 0.1 between them. scalingSpeed does not
    // follow that pattern throughout: 1 gives a step a second, but 10 gives a step every game
    // frame, not every 0.1 seconds. Speeds of zero or less fall back to a step per game frame,
    // with one warning for each such setting.
    const Row rows[] = {
        {"a step a frame", 10, 10.0f, 0.02, 0.1, 0},
        {"a step a second", 1, 10.0f, 1.0, 0.1, 0},
        {"scalingSpeed 0: a step a frame, no division", 0, 10.0f, 0.02, 0.1, 1},
        {"negative scalingSpeed", -3, 10.0f, 0.02, 0.1, 1},
        {"animationSpeed 0: a frame of the emoji a game frame", 10, 0.0f, 0.02, 0.02, 1},
        {"both 0", 0, 0.0f, 0.02, 0.02, 2},
    };
    const std::vector<std::string> happy{"happy1", "happy2", "happy3", "happy4", "happy5"};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        PlayGif* t = templ()->GetComponent<PlayGif>();
        // Set on the template before the burst, since the copy takes its speeds from there.
        t->scalingSpeed = r.scalingSpeed;
        t->animationSpeed = r.animationSpeed;
        handler()->ShowEmojies(0, 1);
        ASSERT_EQ(copies().size(), 1u);
        GameObject* emoji = copies()[0];
        // emoji, img and gif are raw pointers that are good only while this handle is true, so the
        // loop tests it right after a frame and leaves before touching them.
        Handle<GameObject> alive(emoji);
        Image* img = emoji->GetComponent<Image>();
        PlayGif* gif = emoji->GetComponent<PlayGif>();

        std::vector<double> growAt, shrinkAt, frameAt;
        std::vector<std::string> shown;
        float lastScale = 0.0f;
        double grownAt = -1, goneAt = -1;
        const double start = now();
        // The limit guards against an emoji that never goes. The slowest row needs about 22
        // seconds: ten to grow, half a second to play and eleven to shrink.
        while (now() - start < 30.0) {
            frame();
            if (!alive) {
                goneAt = now() - start;
                break;
            }
            const float s = emoji->transform()->localScale().x;
            if (s > lastScale) growAt.push_back(now());
            if (s < lastScale) shrinkAt.push_back(now());
            // canDelete is true during growth and turns false at full size, so its first false
            // marks the moment growth ended.
            if (grownAt < 0 && !gif->canDelete) grownAt = now();
            const std::string name = img->sprite ? img->sprite->name : "";
            // A name is noted when it changes, so a frame shown for many game frames counts once
            // and a second round would lengthen the list.
            if (shown.empty() || shown.back() != name) {
                shown.push_back(name);
                frameAt.push_back(now());
            }
            lastScale = s;
        }
        ASSERT_GT(goneAt, 0) << "the emoji must go away";
        EXPECT_EQ(shown, happy) << "every frame once, in order";
        ASSERT_EQ(growAt.size(), 10u) << "0.1 a step in single precision reaches 1 in ten";
        for (size_t k = 1; k < growAt.size(); ++k) EXPECT_NEAR(growAt[k] - growAt[k - 1], r.growStep, 0.021);
        EXPECT_NEAR(grownAt, growAt.back(), 1e-9) << "fully grown once the last step lands";
        EXPECT_EQ(frameAt.size(), 5u);
        EXPECT_LT(frameAt.front(), growAt.front()) << "the first frame shows while it grows";
        EXPECT_NEAR(frameAt[1] - growAt.back(), r.frameStep, 0.021) << "the second frame waits for full size";
        for (size_t k = 2; k < frameAt.size(); ++k) EXPECT_NEAR(frameAt[k] - frameAt[k - 1], r.frameStep, 0.021);
        ASSERT_FALSE(shrinkAt.empty());
        // In the first row this is 0.1 + 0.02 = 0.12 seconds. Two waits are involved, so two
        // frames of rounding are allowed.
        EXPECT_NEAR(shrinkAt.front() - frameAt.back(), r.frameStep + r.growStep, 0.041)
            << "one more frame's wait after the last frame, then the first shrink step";
        EXPECT_EQ(shrinkAt.size(), 10u) << "the 11th step to -0.1 ends in the removal";
        EXPECT_EQ(playGifWarnings(), r.warnings);
        EXPECT_EQ(Log::count(LogLevel::Error), 0);
        TearDown();
    }
}

TEST_F(EmojiBurst, SomethingRunningIntoAGrowingEmojiPopsItButNotAGrownOne) {
    struct Row {
        const char* what;
        int scalingSpeed;
        double pokeAfter;
        bool popped;
    };
    // At speed 1 growth takes about ten seconds, so a poke after 2 lands in the middle of it. At
    // speed 10 growth is over after about 0.2 seconds, so 0.35 finds the emoji full size and, at
    // one frame a second, still playing.
    const Row rows[] = {
        {"still growing", 1, 2.0, true},
        {"fully grown and playing", 10, 0.35, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        PlayGif* t = templ()->GetComponent<PlayGif>();
        t->scalingSpeed = r.scalingSpeed;
        t->animationSpeed = 1.0f;  // five frames take five seconds
        handler()->ShowEmojies(0, 1);
        Handle<GameObject> emoji(copies().at(0));
        const double start = now();
        while (now() - start < r.pokeAfter) frame();
        ASSERT_TRUE(emoji);
        // Checked before the poke, because this flag is what decides whether the meeting removes
        // the emoji.
        EXPECT_EQ(emoji->GetComponent<PlayGif>()->canDelete, r.popped);
        // The meeting comes from moving another object onto the emoji; the frames after it leave
        // time for the contact to be noticed and the removal to be carried out.
        find("Poker")->transform()->setPosition(emoji->transform()->position());
        frame(3);
        EXPECT_TRUE(Log::contains("override")) << "every meeting is logged";
        EXPECT_EQ(!emoji, r.popped);
        TearDown();
    }
}
