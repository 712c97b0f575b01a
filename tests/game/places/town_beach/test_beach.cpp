// The beach: the spoon scooping from the heap, the bucket's fill threshold, what the bucket
// ignores, the bucket's and the fish's animation-event players, and the seat layouts.
#include <string>
#include <vector>

#include "BeachKit.h"
#include "places/home_town/BoatController.h"
#include "places/home_town/SeaFishWaterSplashController.h"

using namespace townbeach;

namespace {

// Works the beach props in two ways: the spoon is moved over the sand and the bucket so that
// contacts do the scooping and pouring, while the sound, splash and fish methods are called by
// name as an animation event would. The bucket's fill level is nothing but the height of its sand
// object, which the tests set and read directly. Played sounds are counted since the scene was
// opened, so the table tests that reopen it begin again from zero.
class Beach : public BeachKit {
protected:
    void SetUp() override { open("beach"); }
    static float heapY() { return obj("BucketSand")->transform()->localPosition().y; }
    // The x of 12 is a marker: it is checked after the pouring to show that filling moves the sand
    // in y alone.
    static void setHeap(float y) { obj("BucketSand")->transform()->setLocalPosition({12, y, 0}); }
    static bool spoonFull() { return imageOn("SpoonSand"); }
};

}  // namespace

TEST_F(Beach, BucketTakesSpoonfulsUntilItsSandReachesTheRim) {
    struct Case {
        float start;
        int takes;  // spoonfuls before it is full
    };
    // A spoonful lifts the sand by 5, and the bucket accepts one while the sand is below -40.5.
    // From -60.5 four fit: -55.5, -50.5, -45.5, -40.5, and the fifth is refused. The test is made
    // before the lift, so -40.6 still takes one and ends at -35.6, above the rim, while exactly
    // -40.5 takes none.
    const Case cases[] = {{-60.5f, 4}, {-45.5f, 1}, {-41.0f, 1}, {-40.6f, 1}, {-40.5f, 0}, {-30.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("heap from " + std::to_string(c.start));
        open("beach");
        setHeap(c.start);
        // One round more than fits, so the last spoonful meets a full bucket. It leaves the spoon
        // all the same, but the sand does not rise.
        for (int i = 0; i < c.takes + 1; ++i) {
            dip("Spoon", "Sand");
            ASSERT_TRUE(spoonFull());
            dip("Spoon", "Bucket");
            EXPECT_FALSE(spoonFull()) << "spoonful " << i + 1 << " comes out empty";
        }
        EXPECT_NEAR(heapY(), c.start + 5.0f * c.takes, 1e-4f);
        EXPECT_EQ(obj("BucketSand")->transform()->localPosition().x, 12.0f);
        EXPECT_EQ(plays("Spoon", "sandOut"), c.takes);  // the lost spoonful makes no sound
        EXPECT_EQ(plays("Spoon", "sandIn"), c.takes + 1);
    }
}

TEST_F(Beach, BucketIgnoresAnEmptySpoonAndAnythingThatIsNotTheSpoon) {
    const float y0 = heapY();
    dip("Spoon", "Bucket");
    dip("Decoy", "Bucket");   // tagged like the spoon, without its component
    dip("Pebble", "Bucket");
    EXPECT_EQ(heapY(), y0);
    EXPECT_FALSE(spoonFull());
    // Covers both sounds: an empty spoon over the bucket neither scoops nor pours.
    EXPECT_EQ(played("Spoon").size(), 0u);
    EXPECT_EQ(errors(), 0);
}

TEST_F(Beach, SpoonScoopsAgainOnEveryEntryIntoTheHeap) {
    dip("Spoon", "Sand");
    dip("Spoon", "Sand");
    EXPECT_TRUE(spoonFull());
    // The second dip finds the spoon already full and still plays the scoop sound, so the sound
    // follows the contact and not a change in the spoon.
    EXPECT_EQ(plays("Spoon", "sandIn"), 2);
    // Only the heap named "Sand" fills it.
    call("Spoon", "SandSpoonColliderController", "SandOut");
    EXPECT_EQ(played("Spoon").back(), "sandOut");
}

TEST_F(Beach, BucketSoundsSetTheirClipAndCutTheOneBefore) {
    call("Bucket", "BucketSoundController", "SandInPlay");
    auto* src = part<AudioSource>("Bucket");
    EXPECT_EQ(src->clip().get()->name(), "sand1");
    call("Bucket", "BucketSoundController", "SandOutPlay");
    EXPECT_EQ(src->clip().get()->name(), "sand2");
    EXPECT_TRUE(src->isPlaying());
    // The log keeps both plays in order, although the second replaced the first on the same
    // source.
    EXPECT_EQ(played("Bucket"), (std::vector<std::string>{"sand1", "sand2"}));
}

TEST_F(Beach, SplashFramesShowFrameZeroAtOnceThenOneFrameEachTenthOfASecond) {
    struct Case {
        std::vector<std::string> frames;
        std::vector<std::string> seen;  // at 0.05, 0.15, 0.25, 0.35 s
    };
    // Frame zero is set at once and again at 0.1 s, so later frames come one beat later than
    // expected: splash1 at 0.2 s and splash2 at 0.3 s. Hence 0.15 s still shows splash0. The
    // sample times lie midway between changes.
    const Case cases[] = {
        {{"splash0"}, {"splash0", "splash0", "splash0", "splash0"}},
        {{"splash0", "splash1", "splash2"}, {"splash0", "splash0", "splash1", "splash2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames.size()) + " frames");
        open("beach");
        auto* fish = part<SeaFishWaterSplashController>("FishTail");
        fish->waterSplash.clear();
        for (const std::string& f : c.frames) fish->waterSplash.push_back(SpriteLibrary::get(f));
        // Clears what an earlier picture might show, so splash0 right after the call must come
        // from the call itself.
        part<Image>("SplashOut")->sprite = SpriteLibrary::get("none");
        const double t0 = now();
        call("FishTail", "SeaFishWaterSplashController", "StartSplashAnimation");
        // Checked before any frame has run, which is what "at once" means here.
        EXPECT_EQ(spriteOf("SplashOut"), c.frames[0]);
        const double at[] = {0.05, 0.15, 0.25, 0.35};
        for (int i = 0; i < 4; ++i) {
            runUntil(t0 + at[i]);
            EXPECT_EQ(spriteOf("SplashOut"), c.seen[size_t(i)]) << "at " << at[i];
            EXPECT_EQ(spriteOf("SplashIn"), c.seen[size_t(i)]) << "at " << at[i];
        }
        // By 0.35 s even the three-frame run, which takes 0.3 s, has ended and left no routine
        // behind.
        EXPECT_EQ(fish->runningRoutineCount(), 0) << "the run lasts 0.1 s a frame";
    }
}

TEST_F(Beach, SplashSwitchesAndTheParentPicture) {
    struct Step {
        const char* method;
        bool out, in, parent;
    };
    // The rows build on one another: each gives the state of all three pictures after its call,
    // with the earlier calls still in force. Reordering them would change the expected values.
    const Step steps[] = {
        {"FishOutSplashOn", true, false, true},  {"SwitchParentImageOff", true, false, false},
        {"FishOutSplashOff", false, false, false}, {"FishInSplashOn", false, true, false},
        {"SwitchParentImageOn", false, true, true}, {"FishInSplashOff", false, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.method);
        call("FishTail", "SeaFishWaterSplashController", s.method);
        EXPECT_EQ(imageOn("SplashOut"), s.out);
        EXPECT_EQ(imageOn("SplashIn"), s.in);
        EXPECT_EQ(imageOn("Fish"), s.parent);
    }
    // Six calls and one sound: leaving the water is silent.
    EXPECT_EQ(played("FishTail").size(), 1u);  // the splash back into the sea sounds
    call("FishTail", "SeaFishWaterSplashController", "PlayWaterSplashSound");
    EXPECT_EQ(played("FishTail").size(), 2u);
}

TEST_F(Beach, ASeatWithAZeroScaleIsReportedAtTheStart) {
    // The seat name is matched with its quotes, so a seat whose name merely contains it does not
    // count.
    auto warnedAbout = [](const std::string& seat, const std::string& field) {
        for (const auto& e : Log::entries())
            if (e.level == LogLevel::Warning && e.text.find("'" + seat + "'") != std::string::npos &&
                e.text.find(field) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(warnedAbout("Beach_Chair1", "childScale"));
    EXPECT_FALSE(warnedAbout("Beach_Chair1", "parentScale"));
    // "Scale" is part of both childScale and parentScale, so this one check rules out either
    // warning for the boat.
    EXPECT_FALSE(warnedAbout("Boat", "Scale"));
    auto* boat = part<BoatController>("Boat");
    EXPECT_EQ(boat->childScale, Vec3(0.5f, 0.5f, 1));
    EXPECT_EQ(boat->parentPosition, Vec3(0, 10, 0));
}
