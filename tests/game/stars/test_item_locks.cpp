// Item locks in the star room under the school's lock keys: what showing a holder does in each
// lock state, unlocking with its one gift animation and after a restart, the place's start-up hub,
// hearts as coins, and the reward button that frees a locked character.
#include <string>

#include "StarRoom.h"
#include "characters/QuillbyCharacters.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Text.h"
#include "shell/checking_enables.h"
#include "shell/itemchk.h"

using namespace starroom;

namespace {

// Reaches into the GiftBall holder by position: child 0 is the locked item and child 1 the gift
// box over it. Reordering the children in the scene would make these tests check the wrong object.
class Locks : public StarRoom {
protected:
    // Goes through Room's transform, so the holder is still found while a test has switched it
    // off. It is looked up on every call because fresh() is run between cases and a kept pointer
    // would not follow it.
    static GameObject* holder() { return find("Room")->transform()->Find("GiftBall")->gameObject(); }
    static itemchk* lock() { return holder()->GetComponent<itemchk>(); }
    static GameObject* item() { return holder()->transform()->GetChild(0)->gameObject(); }
    static GameObject* box() { return holder()->transform()->GetChild(1)->gameObject(); }
};

}  // namespace

TEST_F(Locks, ShowingAHolderByLockState) {
    // The states differ only in stored keys: Locked has neither, UnlockedFirstTime has ball_save
    // at 1, and Opened has ball_gift at 1 as well.
    enum State { Locked, UnlockedFirstTime, Opened };
    struct Case {
        const char* what;
        State state;
        bool byHub;         // the hub's custom_start, else the holder shown again
        double itemShownAt; // seconds after; < 0: stays hidden
        double boxGoneAt;   // < 0: stays
        double giftKeyAt;   // 1 under the gift key; < 0: never
    };
    // A first unlock runs in order: the box goes at 1.9 s, the gift key is stored at 2.0 s and the
    // item appears at 2.4 s. Once opened, the box is gone from the first frame (0.0) and only the
    // item's delay differs, 0.75 s when shown again against 0.5 s through the hub.
    const Case cases[] = {
        {"locked, shown again", Locked, false, -1, -1, -1},
        {"locked, hub", Locked, true, -1, -1, -1},
        {"unlocked the first time, shown again", UnlockedFirstTime, false, 2.4, 1.9, 2.0},
        {"unlocked the first time, hub", UnlockedFirstTime, true, 2.4, 1.9, 2.0},
        {"opened before, shown again", Opened, false, 0.75, 0.0, 0.0},
        {"opened before, hub", Opened, true, 0.5, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        // The scene starts up with no keys stored, so the start-up checks are over before the
        // state under test is written.
        runFor(3.0);
        if (c.state != Locked) PlayerPrefs::SetInt("ball_save", 1);
        if (c.state == Opened) PlayerPrefs::SetInt("ball_gift", 1);
        item()->SetActive(c.state == Locked);  // the opposite of where each case ends
        if (c.byHub) {
            call("GiftBall", "itemchk", "custom_start");
        } else {
            holder()->SetActive(false);
            holder()->SetActive(true);
        }
        // When each first holds, frame by frame, over the next 3 s.
        const double t0 = now();
        const char* what[] = {"box gone", "gift key stored", "item shown"};
        const double want[] = {c.boxGoneAt, c.giftKeyAt, c.itemShownAt};
        // -1 means not seen yet. Only the first frame on which a condition holds is kept, so a
        // condition that never holds within the 3 s stays negative, which is what a negative
        // expected time asks for.
        double first[] = {-1, -1, -1};
        while (now() < t0 + 3.0) {
            frame();
            const bool holds[] = {!box()->activeSelf(), key("ball_gift") == 1, item()->activeSelf()};
            for (int i = 0; i < 3; ++i)
                if (holds[i] && first[i] < 0) first[i] = now() - t0;
        }
        for (int i = 0; i < 3; ++i) {
            if (want[i] < 0) EXPECT_LT(first[i], 0.0) << what[i] << " never";
            else EXPECT_NEAR(first[i], want[i], 0.03) << what[i];
        }
        // The log line marks the opening animation, so an item that is locked or already opened
        // must not write it.
        EXPECT_EQ(logged("in gift"), c.state == UnlockedFirstTime ? 1 : 0);
    }
}

// One holder is pointed at each key pair in turn. No pair has been stored before its turn, so
// every round starts locked although the scene is not reloaded.
TEST_F(Locks, EverySchoolLockKeyLocksAndUnlocksItsItem) {
    runFor(3.0);
    for (const char* k : {"pc_save", "balls_save", "scootysave", "plantsave", "piano_save", "ball_save",
                          "dispencer_save", "volcano_save", "skeleton_save", "plant2_save"}) {
        SCOPED_TRACE(k);
        lock()->savestring = k;
        // Built from the lock key, so "pc_save" gives "pc_save_gift" here, not the "pc_gift" that
        // the car in the scene uses.
        lock()->giftopens = std::string(k) + "_gift";
        // Shown on purpose, so that the hidden item below is the work of custom_start().
        item()->SetActive(true);
        lock()->custom_start();
        EXPECT_FALSE(item()->activeSelf());
        EXPECT_FALSE(lock()->ItemUnlocked());
        lock()->unlock();
        // The default of -1 tells a key that was never written from one stored as 0.
        EXPECT_EQ(PrefsStore::global().getInt(k, -1), 1);
        EXPECT_TRUE(lock()->ItemUnlocked());
        runFor(1.7);
        EXPECT_TRUE(item()->activeSelf());
        EXPECT_EQ(key(std::string(k) + "_gift"), 1);
    }
}

TEST_F(Locks, AnUnlockPlaysItsGiftOnceAndHoldsAfterARestart) {
    runFor(3.0);
    videoWatched("RewardCar");  // the car's reward button: unlock(), then its lock overlay goes
    GameObject* car = find("GiftCar");
    // The second child of the car's box carries the particles.
    GameObject* sparkle = car->transform()->GetChild(1)->GetChild(1)->gameObject();
    runFor(0.25);
    EXPECT_TRUE(sparkle->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_EQ(plays("CarSparkle"), 1);
    runFor(1.5);
    EXPECT_TRUE(car->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(car->transform()->GetChild(1)->gameObject()->activeSelf());

    // Unlocked and opened: no second animation, the item shows 0.5 s later.
    car->transform()->GetChild(0)->gameObject()->SetActive(false);
    call("GiftCar", "itemchk", "unlock");
    // 0.45 s and then 0.1 s more bracket the 0.5 s delay: still hidden at 0.45, shown by 0.55.
    runFor(0.45);
    EXPECT_FALSE(car->transform()->GetChild(0)->gameObject()->activeSelf());
    runFor(0.1);
    EXPECT_TRUE(car->transform()->GetChild(0)->gameObject()->activeSelf());
    // Still 1 after two unlocks, so the second one did not start the animation again.
    EXPECT_EQ(logged("instartcortine"), 1);

    restart();
    EXPECT_EQ(key("pc_save"), 1);
    EXPECT_EQ(key("pc_gift"), 1);
    // The scene has been loaded anew, so the car is looked up again instead of using the earlier
    // pointer.
    GameObject* again = find("GiftCar");
    runFor(0.8);
    EXPECT_TRUE(again->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(again->transform()->GetChild(1)->gameObject()->activeSelf());
    // The log count starts over with the restart; 0 means the stored gift key kept the animation
    // from running.
    EXPECT_EQ(logged("instartcortine"), 0);
    EXPECT_FALSE(find("GiftBall")->transform()->GetChild(0)->gameObject()->activeSelf()) << "still locked";
}

TEST_F(Locks, TheHubRechecksTheShownItemsAndReplacesTheStarsEachTime) {
    runFor(1.0);
    auto* hub = find("Room")->GetComponent<checking_enables>();
    ASSERT_EQ(hub->objs.size(), 3u) << "every item lock shown at the start";
    find("GiftDrum")->SetActive(false);
    // The second run shows that the list is rebuilt and not added to: it holds 2 locks again, not
    // 4.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        tap("StarA");
        runFor(1.0);
        ASSERT_FLOAT_EQ(scale("StarA"), 0.0f);
        PlayerPrefs::SetInt("ball_save", 1);
        PlayerPrefs::SetInt("ball_gift", 1);
        item()->SetActive(false);
        call("Room", "checking_enables", "customstart");  // by name, as the character bar calls it
        EXPECT_EQ(hub->objs.size(), 2u) << "only the locks shown now";
        EXPECT_FLOAT_EQ(scale("StarA"), 1.3f) << "a collected star comes back";
        EXPECT_TRUE(buttonOn("StarA"));
        runFor(0.55);
        EXPECT_TRUE(item()->activeSelf()) << "the opened ball is shown 0.5 s after the check";
    }
    // With no lock shown the hub keeps its last list, and skips what has gone since.
    Destroy(find("GiftCar"));
    // With the drum already hidden and the car destroyed, this hides the last lock. The list stays
    // at 2 entries, one of them for the destroyed car, and the check must get past it without a
    // fault.
    find("GiftBall")->SetActive(false);
    frame();
    call("Room", "checking_enables", "customstart_itemchk");
    EXPECT_EQ(hub->objs.size(), 2u);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(Locks, TheHubSetsItsCharactersUpAgainWhetherTheSceneNamesTheComponentOrTheObject) {
    runFor(0.5);
    // A scale set after start-up, so 0.7 can reach myLocalScale only if init reads the transform
    // again.
    for (const char* n : {"Dad", "Mum"}) find(n)->transform()->setLocalScale({0.7f, 0.7f, 1});
    auto* hub = find("Room")->GetComponent<checking_enables>();
    hub->charcters.emplace_back(find("HeartBg")->transform());  // no character there
    // Taken just before the call, so warnings from start-up don't count; the one expected comes
    // from the HeartBg entry.
    const int warningsBefore = Log::count(LogLevel::Warning);
    call("Room", "checking_enables", "init");
    for (const char* n : {"Dad", "Mum"})
        EXPECT_FLOAT_EQ(find(n)->GetComponent<QuillbyCharacters>()->myLocalScale.x, 0.7f) << n;
    EXPECT_EQ(Log::count(LogLevel::Warning) - warningsBefore, 1);
}

TEST_F(Locks, EachTappedHeartIsOneCoinAndGoes) {
    // Starting from 5 shows that a heart adds to the stored coins: 5 becomes 6, then 7.
    PlayerPrefs::SetInt("Coins", 5);
    runFor(0.5);
    tap("Heart1");
    frame();
    EXPECT_EQ(key("Coins"), 6);
    EXPECT_EQ(find("HeartCount")->GetComponent<Text>()->text, "6");
    EXPECT_EQ(GameObject::Find("Heart1"), nullptr);
    tap("Heart2");
    frame();
    EXPECT_EQ(key("Coins"), 7);
    EXPECT_EQ(find("HeartCount")->GetComponent<Text>()->text, "7");
    EXPECT_EQ(GameObject::Find("Heart2"), nullptr);
}

TEST_F(Locks, ARewardFreesTheLockedCharacterAndItsButtonGoes) {
    GameObject* kid = find("Kid");
    EXPECT_FALSE(kid->GetComponent<BoxCollider2D>()->enabled());
    videoWatched("KidLock");
    EXPECT_TRUE(kid->GetComponent<BoxCollider2D>()->enabled());
    // The character's first child has a collider of its own, and the reward must enable both.
    EXPECT_TRUE(kid->transform()->GetChild(0)->gameObject()->GetComponent<BoxCollider2D>()->enabled());
    // The button is hidden, not destroyed, so it is reached through the Canvas transform.
    EXPECT_FALSE(find("Canvas")->transform()->Find("KidLock")->gameObject()->activeSelf());
}
