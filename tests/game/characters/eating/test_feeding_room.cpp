// The feeding room fixture played through by touch: a cookie fed to the boy bite by bite, milk
// for the girl, sunglasses for the man and a hat for the woman.
#include "EatingKit.h"
#include "platform/Platform.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"

using namespace eatkit;

namespace {

// Loads the "eating" scene afresh through SetUp and plays it with a finger. bring() presses an
// item, checks that the drag controller holds it and moves it onto the face, but leaves the finger
// down, so results are read while the item is still held. Call release() before the next bring(),
// which starts with a new press.
class FeedingRoom : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        PrefsStore::global().close();
        Log::clear();
        PlatformOptions o;
        o.assetsDir = std::string(PW_TEST_FIXTURES) + "/characters/eating";
        initPlatform(o);
        InputSystem::get().setScreenSize(1000, 1000);
        ASSERT_TRUE(Engine::get().scenes().loadNow("eating").ok);
        frame(3);
    }
    void TearDown() override {
        Engine::get().reset();
        PrefsStore::global().close();
    }
    // A missing object is reported by name, yet the null pointer is still returned, so callers
    // that dereference it need the object to exist.
    static GameObject* find(const std::string& n) {
        GameObject* g = GameObject::Find(n);
        EXPECT_TRUE(g) << n;
        return g;
    }
    static QuillbyEating* faceOf(const std::string& character) {
        return find(character)->GetComponentInChildren<QuillbyEating>();
    }
    // A failed ASSERT leaves just this helper; the calling test runs on.
    static void bring(const std::string& itemName, const std::string& character) {
        press(find(itemName)->transform()->position().xy());
        ASSERT_EQ(DragAndDropTarvo::Instance()->draggedObject.get(), find(itemName));
        moveTo(faceOf(character)->transform()->position().xy());
        frame();
    }
};

}  // namespace

TEST_F(FeedingRoom, FeedDrinkAndDressUpByTouch) {
    auto* eat = find("eat_s")->GetComponent<AudioSource>();
    // The handle turns false once the cookie is destroyed, which a raw pointer could not show.
    Handle<GameObject> cookie = find("Cookie");
    QuillbyEating* boy = faceOf("Boy1");
    ASSERT_TRUE(boy);
    EXPECT_EQ(boy->dragController(), DragAndDropTarvo::Instance().get());

    bring("Cookie", "Boy1");
    EXPECT_TRUE(eat->isPlaying());
    EXPECT_TRUE(biteFlag());
    double t0 = now();
    // The first bite has already landed inside bring(), so the count starts at one and t0 is that
    // bite's time.
    int bitesSeen = 1;
    float last = clipOf(cookie.get());
    while (cookie && now() - t0 < 2.0) {
        frame();
        if (cookie && clipOf(cookie.get()) != last) {
            last = clipOf(cookie.get());
            ++bitesSeen;
            // Bites come 0.4 seconds apart: the second at 0.4, the third at 0.8, the fourth at
            // 1.2, give or take 0.03.
            EXPECT_NEAR(now() - t0, 0.4 * (bitesSeen - 1), 0.03) << "bite " << bitesSeen;
        }
    }
    EXPECT_EQ(bitesSeen, 4);
    EXPECT_FALSE(cookie);
    // The finger is still down here, so the controller must let go of an eaten item without
    // waiting for a release.
    EXPECT_EQ(DragAndDropTarvo::Instance()->draggedObject.get(), nullptr);
    EXPECT_FALSE(biteFlag());
    release();

    bring("Milk", "Girl1");
    EXPECT_TRUE(find("drink_s")->GetComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(find("Milk")->GetComponent<Image>()->sprite->name, "milk_empty");
    release();

    bring("Sunglasses", "Man");
    frame();
    // Uses GameObject::Find directly, as find() would fail the test on the null that is wanted
    // here.
    EXPECT_FALSE(GameObject::Find("Sunglasses"));
    EXPECT_EQ(faceOf("Man")->GlassesStand->sprite->name, "sunglasses");
    EXPECT_TRUE(QuillbyEating::IsWorn(faceOf("Man")->GlassesStand.get()));
    release();

    bring("TopHat", "Woman");
    frame();
    EXPECT_TRUE(QuillbyEating::IsWorn(faceOf("Woman")->hatStand.get()));
    EXPECT_FLOAT_EQ(faceOf("Woman")->recordedScale().x, 0.8f);
    release();
    EXPECT_EQ(Engine::get().faultCount(), 0);
}
