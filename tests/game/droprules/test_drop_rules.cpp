// The rules the drag controller runs for an item's name and tag: what a carried item shows, tilts,
// plays or swings, what it looks like once let go, and that a rule whose place is not running is
// skipped while the others go on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "game/GameKit.h"
#include "interaction/DropRules.h"
#include "places/home_town/bathroom1.h"
#include "places/home_town/bathroom2.h"
#include "places/home_town/hallway.h"
#include "places/home_town/kitchens.h"
#include "places/home_town/playroom.h"
#include "places/school_castle/playground.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "support/FixtureRun.h"

using namespace gamekit;

namespace {

// Default spot for prop(). The rack tests place the rack here as well, and the ball test works out
// its pointer pixel from it, so a change here moves all of them together.
constexpr Vec2 kAt{2, 2};

// A draggable UI item with a picture: rect transform, image, still body and solid box.
GameObject* prop(const std::string& name, const std::string& tag = "Untagged", Vec2 pos = kAt,
                 Transform* parent = nullptr) {
    // Asking for a RectTransform matters later: the picture test casts the item's transform to
    // that type and reads its sizeDelta().
    GameObject* go = GameObject::Create(name, parent, "RectTransform");
    go->tag = tag;
    go->transform()->setPosition({pos.x, pos.y, 0});
    go->AddComponent<Image>();
    // With gravity off the item stays where it was put until it is picked up, so carry() finds it
    // at its starting place.
    go->AddComponent<Rigidbody2D>()->setGravityScale(0);
    go->AddComponent<BoxCollider2D>()->setSize({0.5f, 0.5f});
    return go;
}

// Both playOnAwake and Stop() are set so the system starts silent. A later isPlaying() that is
// true must then come from a rule, or from a test that calls Play() itself.
ParticleSystem* particles(GameObject* go) {
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->Stop();
    return ps;
}

// Builds a mono clip at 8000 samples a second, so 5.0 seconds gives 40000 samples and 0.07 gives
// about 560. The long clips outlast a carry, which means silence after the drop was caused by the
// drop. The short one runs out during a carry, and the repeat test depends on that.
AudioSource* sound(GameObject* go, float seconds) {
    auto* audio = go->AddComponent<AudioSource>();
    audio->playOnAwake = false;
    audio->setClip(AudioClip::Create("beep", int(seconds * 8000), 1, 8000));
    return audio;
}

// A first child with a particle system and a sound, the way pourers and sprayers carry them.
GameObject* spout(GameObject* item) {
    // Call this before giving the item other children, because childParticles() and childSound()
    // read child 0.
    GameObject* c = GameObject::Create("spout", item->transform());
    particles(c);
    sound(c, 5.0f);
    return c;
}

// The clip loops, so it cannot come to an end by itself: once it plays, isPlaying() turns false
// because something stopped it. Automatic play is off so that the start is a rule's doing too.
Animation* clipPlayer(GameObject* go) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "loop";
    clip->length = 1.0f;
    clip->wrapMode = WrapMode::Loop;
    auto* anim = go->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->AddClip(clip, "loop");
    anim->setClip("loop");
    return anim;
}

// Needs an item with at least one child, as neither this nor childSound() checks the child before
// using it. An item made by prop() alone has none.
ParticleSystem* childParticles(GameObject* go) {
    return go->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>();
}
AudioSource* childSound(GameObject* go) {
    return go->transform()->GetChild(0)->gameObject()->GetComponent<AudioSource>();
}

// Picks the item up and carries it one step; then lets it go.
void carry(GameObject* go) {
    // Presses at the item's present position, then moves 0.1 to the right so that the controller
    // sees a drag. The finger is still down on return: callers check the carried state first and
    // then call release() themselves.
    Vec3 p = go->transform()->position();
    press({p.x, p.y});
    moveTo({p.x + 0.1f, p.y});
}

// Joins the logged warnings one to a line, so that a failed count also shows which warnings made
// it up.
std::string warnings() {
    std::string out;
    for (const auto& e : Log::entries())
        if (e.level == LogLevel::Warning) out += e.text + "\n";
    return out;
}

// Reads the angle relative to the parent. Compare the result with sameAngle(), since one tilt can
// be written as -60 or as 300.
float zOf(GameObject* go) { return go->transform()->localEulerAngles().z; }

// Angles compared on the circle, so 180 and -180 agree.
::testing::AssertionResult sameAngle(float a, float b) {
    // The difference is reduced to one turn, then the shorter way round is taken. For 300 and -60
    // the difference is 360, which reduces to 0. For 359.995 and 0 it is 359.995, but the other
    // way round is 0.005, under the limit of 0.01.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    if (std::min(d, 360.0f - d) < 0.01f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not " << b;
}

// Every place controller, started, with a picture of its own for every field.
struct Places {
    // These are plain pointers into the scene's objects and own nothing. They must not be used
    // after resetWorld() or after the objects are destroyed.
    hallway* hall = nullptr;
    playroom* play = nullptr;
    bathroom1* bath1 = nullptr;
    bathroom2* bath2 = nullptr;
    kitchens* kitchen = nullptr;
    playground* yard = nullptr;
    Image* oven = nullptr;
    Image* onOven = nullptr;
};

const Sprite* pic(const std::string& name) {
    // Sizes differ per picture so a native-size resize shows which one was taken.
    static int n = 0;
    // The counter runs on across cases and tests. Width repeats every 13 pictures and height every
    // 11, so a pair of sizes comes back only after 143 calls. The first picture is 47 by 35; the
    // fourteenth is 47 wide again but 45 high. One makePlaces() call takes 22 pictures, so their
    // sizes all differ.
    ++n;
    return SpriteLibrary::add(name, {40.0f + 7 * (n % 13), 30.0f + 5 * (n % 11)}, -1);
}

// Builds and wires the controllers but runs no frame. Each caller runs frame() afterwards, before
// it picks anything up, so that they can start.
Places makePlaces() {
    Places p;
    p.hall = GameObject::Create("hall")->AddComponent<hallway>();
    p.hall->catstand = pic("hall.catstand");
    p.hall->catsit = pic("hall.catsit");
    p.play = GameObject::Create("play")->AddComponent<playroom>();
    p.play->catstand = pic("play.catstand");
    p.play->catsit = pic("play.catsit");
    p.bath1 = GameObject::Create("bath1")->AddComponent<bathroom1>();
    p.bath1->kapra1open = pic("b1.kapra1open");
    p.bath1->kapra1close = pic("b1.kapra1close");
    p.bath1->kapra2open = pic("b1.kapra2open");
    p.bath1->kapra2close = pic("b1.kapra2close");
    p.bath1->kapra3open = pic("b1.kapra3open");
    p.bath1->kapra3close = pic("b1.kapra3close");
    p.bath1->towelopen = pic("b1.towelopen");
    p.bath1->towelclose = pic("b1.towelclose");
    p.bath2 = GameObject::Create("bath2")->AddComponent<bathroom2>();
    p.bath2->kapra1open = pic("b2.kapra1open");
    p.bath2->kapra1close = pic("b2.kapra1close");
    p.bath2->towelopen = pic("b2.towelopen");
    p.bath2->towelclose = pic("b2.towelclose");
    // It takes its item bar when it is first shown, so it is wired while hidden.
    GameObject* yard = GameObject::Create("yard");
    yard->SetActive(false);
    p.yard = yard->AddComponent<playground>();
    p.yard->content = GameObject::Create("yardbar");
    p.yard->pinkopen = pic("pg.pinkopen");
    p.yard->pinkroll = pic("pg.pinkroll");
    p.yard->yellowopen = pic("pg.yellowopen");
    p.yard->yellowroll = pic("pg.yellowroll");
    p.yard->whiteopen = pic("pg.whiteopen");
    p.yard->whiteroll = pic("pg.whiteroll");
    yard->SetActive(true);
    p.kitchen = GameObject::Create("kitchen")->AddComponent<kitchens>();
    p.oven = GameObject::Create("OvenIndicator")->AddComponent<Image>();
    p.onOven = GameObject::Create("OvenitemIndicator")->AddComponent<Image>();
    // The oven mark starts hidden and the item-on-oven mark stays shown. The oven test needs
    // exactly this state: a carry must turn the first on and the second off, and both changes are
    // then visible.
    p.oven->gameObject()->SetActive(false);
    p.kitchen->OvenIndicator = p.oven;
    p.kitchen->OvenitemIndicator = p.onOven;
    return p;
}

// The controller with its item bar, as every play scene wires it.
DragAndDropTarvo* makeController() {
    // Tests that loop over a table call this again after every resetWorld(), because the
    // controller made before belongs to the old world.
    GameObject* bar = GameObject::Create("Bar", nullptr, "RectTransform");
    return controller(nullptr, bar->AddComponent<ScrollRect>());
}

// Renames the active scene instead of loading one, which is enough for rules that choose by scene
// name: the cat takes the hall's pictures under "hall way" and the play room's under "play room".
void inScene(const std::string& name) { SceneManager::GetActiveScene().name = name; }

// The controller made in SetUp serves the tests that run in one world. Table tests overwrite drag
// for each case, so take it from the member and do not keep an older copy.
class DropRulesTest : public GameTest {
protected:
    DragAndDropTarvo* drag = nullptr;
    void SetUp() override {
        GameTest::SetUp();
        drag = makeController();
    }
};

}  // namespace

TEST_F(DropRulesTest, PourersAndToolsTiltAndPlayWhileCarriedAndSettleWhenLetGo) {
    struct Case {
        const char* name;
        const char* tag;
        // Degrees about z. Most items tilt when picked up and return to 0, but Net does the
        // opposite: it hangs at 0 while carried and lies at -60 once let go.
        float carriedZ, droppedZ;
        bool spoutPlaysWhileCarried;
        bool spoutSoundWhileCarried;
    };
    // Dryer appears twice because its tag matters as well as its name: tagged Player it turns to
    // 180, otherwise it stays at 0, and the spout plays in both cases.
    const Case cases[] = {
        {"kattle", "Untagged", 50, 0, true, false},
        {"water_pot", "Untagged", -60, 0, true, false},
        {"WaterCannon", "Untagged", 30, 0, true, false},
        {"CoffeeJug", "Untagged", 60, 0, false, false},
        {"seeds", "Untagged", 50, 0, true, true},
        {"shower_pot", "Untagged", 0, 0, true, true},
        {"magicwand", "Untagged", 0, 0, true, false},
        {"Dryer", "Untagged", 0, 0, true, false},
        {"Dryer", "Player", 180, 0, true, false},
        {"Net", "Untagged", 0, -60, false, false},
        // Keys are exact: another case or a plain item changes nothing.
        {"Kattle", "Untagged", 0, 0, false, false},
        {"Cup", "Untagged", 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " tagged " + c.tag);
        resetWorld();
        drag = makeController();
        GameObject* it = prop(c.name, c.tag);
        // Items without a pouring rule get a spout too. The child checks below need something to
        // read, and for Cup or Kattle the spout staying silent is the result being tested.
        spout(it);
        frame();
        carry(it);
        ASSERT_EQ(drag->draggedObject.get(), it);
        EXPECT_TRUE(sameAngle(zOf(it), c.carriedZ));
        EXPECT_EQ(childParticles(it)->isPlaying(), c.spoutPlaysWhileCarried);
        // Particles and sound are checked apart, since a kettle starts its spout's particles but
        // leaves the sound alone, while seeds and shower_pot start both.
        EXPECT_EQ(childSound(it)->isPlaying(), c.spoutSoundWhileCarried);
        release();
        EXPECT_TRUE(sameAngle(zOf(it), c.droppedZ));
        EXPECT_FALSE(childParticles(it)->isPlaying());
        EXPECT_FALSE(childSound(it)->isPlaying());
        // The box is a trigger while the item is carried and must be solid again after the drop.
        // An item left as a trigger would no longer collide with what it lands on.
        EXPECT_FALSE(it->GetComponent<BoxCollider2D>()->isTrigger());
        EXPECT_EQ(drag->recenetDropObject.get(), it);
        EXPECT_EQ(warningCount(), 0) << warnings();
    }
}

TEST_F(DropRulesTest, DryerMarkersAndAGarooThatWasPlaying) {
    GameObject* dryer = prop("Dryer", "Player");
    spout(dryer);
    // Set four units from the dryer, far wider than the 0.5 boxes, so a press on one item cannot
    // hit the other.
    GameObject* garoo = prop("Garoo", "Untagged", {-2, 2});
    spout(garoo);
    frame();
    carry(dryer);
    release();
    // The dryer tagged Player writes one "Pick" and one "drop" to the log. Exact counts also catch
    // a rule that runs again on later frames of the same carry.
    EXPECT_EQ(logCount("Pick"), 1);
    EXPECT_EQ(logCount("drop"), 1);

    // The test starts these particles itself, as picking up Garoo does not. What is checked is
    // that the release stops them.
    childParticles(garoo)->Play();
    carry(garoo);
    EXPECT_TRUE(childParticles(garoo)->isPlaying()) << "carrying does not touch it";
    release();
    EXPECT_FALSE(childParticles(garoo)->isPlaying());
}

TEST_F(DropRulesTest, PicturesByNameAndScene) {
    struct Case {
        const char* name;
        const char* scene;
        // Which place's pictures the item shows while carried and after: fields of Places.
        std::function<const Sprite*(const Places&)> carried, dropped;
        // True when the rule also resizes the item to its new picture, as it does for the cat and
        // the three mats. The kapra and towel pictures are swapped at the size the item already
        // has.
        bool nativeSize;
    };
    using P = const Places&;
    // A null function means that the item keeps its own picture. The scene decides for cat, kapra1
    // and towel: kapra1 takes bathroom1's or bathroom2's picture and is left alone in the hall
    // way. In the cases here kapra2 and kapra3 use bathroom1's pictures though the scene is
    // another, and the mats use the playground's in three different scenes.
    const Case cases[] = {
        {"cat", "hall way", [](P p) { return p.hall->catstand; }, [](P p) { return p.hall->catsit; }, true},
        {"cat", "play room", [](P p) { return p.play->catstand; }, [](P p) { return p.play->catsit; }, true},
        {"cat", "bathroom1", nullptr, nullptr, false},
        {"kapra1", "bathroom1", [](P p) { return p.bath1->kapra1open; }, [](P p) { return p.bath1->kapra1close; },
         false},
        {"kapra1", "bathroom2", [](P p) { return p.bath2->kapra1open; }, [](P p) { return p.bath2->kapra1close; },
         false},
        {"kapra1", "hall way", nullptr, nullptr, false},
        {"towel", "bathroom1", [](P p) { return p.bath1->towelopen; }, [](P p) { return p.bath1->towelclose; },
         false},
        {"towel", "bathroom2", [](P p) { return p.bath2->towelopen; }, [](P p) { return p.bath2->towelclose; },
         false},
        {"towel", "play room", nullptr, nullptr, false},
        {"kapra2", "bathroom2", [](P p) { return p.bath1->kapra2open; }, [](P p) { return p.bath1->kapra2close; },
         false},
        {"kapra3", "hall way", [](P p) { return p.bath1->kapra3open; }, [](P p) { return p.bath1->kapra3close; },
         false},
        {"pink", "play room", [](P p) { return p.yard->pinkopen; }, [](P p) { return p.yard->pinkroll; }, true},
        {"yellow", "hall way", [](P p) { return p.yard->yellowopen; }, [](P p) { return p.yard->yellowroll; },
         true},
        {"white", "school", [](P p) { return p.yard->whiteopen; }, [](P p) { return p.yard->whiteroll; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + c.scene);
        resetWorld();
        inScene(c.scene);
        drag = makeController();
        // All the places run in each case, so a rule that asks the wrong place shows up as a wrong
        // picture and not merely as a missing one.
        Places places = makePlaces();
        GameObject* it = prop(c.name);
        Image* image = it->GetComponent<Image>();
        const Sprite* own = pic("own");
        image->sprite = own;
        // The cast holds because prop() creates its objects with a RectTransform.
        auto* rect = static_cast<RectTransform*>(it->transform());
        // Taken before the pick-up, as the size that an item without a native-size rule must still
        // have while carried and after the drop.
        const Vec2 size0 = rect->sizeDelta();
        frame();
        carry(it);
        ASSERT_EQ(drag->draggedObject.get(), it);
        const Sprite* carried = c.carried ? c.carried(places) : own;
        EXPECT_EQ(image->sprite, carried) << (image->sprite ? image->sprite->name : "none");
        EXPECT_EQ(rect->sizeDelta(), c.nativeSize ? carried->size : size0);
        release();
        const Sprite* dropped = c.dropped ? c.dropped(places) : own;
        EXPECT_EQ(image->sprite, dropped) << (image->sprite ? image->sprite->name : "none");
        EXPECT_EQ(rect->sizeDelta(), c.nativeSize ? dropped->size : size0);
        // No warning is expected even where no picture rule fits, such as the cat in bathroom1:
        // having no rule for a scene differs from having a rule whose place is missing.
        EXPECT_EQ(warningCount(), 0) << warnings();
    }
}

TEST_F(DropRulesTest, ARuleWhosePlaceIsNotRunningIsSkippedAndTheOthersRun) {
    struct Case {
        const char* what;
        const char* name;
        const char* tag;
        const char* scene;
        const char* place;  // in the one warning
        bool placeDestroyed;  // started, then gone with its scene; otherwise never started
    };
    // The tags are chosen so that a second rule can prove it ran after the skipped one. Items
    // tagged plates must still get the fast fall, and the kettle tagged OvenItem must still tilt
    // to 50.
    const Case cases[] = {
        {"cat in the hall way", "cat", "plates", "hall way", "hallway", false},
        {"cat in the play room", "cat", "plates", "play room", "playroom", true},
        {"kapra1 in the first bathroom", "kapra1", "plates", "bathroom1", "bathroom1", false},
        {"towel in the second bathroom", "towel", "plates", "bathroom2", "bathroom2", true},
        {"kapra2 anywhere", "kapra2", "plates", "hall way", "bathroom1", false},
        {"a mat outside the school", "pink", "plates", "hall way", "playground", false},
        {"an oven kettle", "kattle", "OvenItem", "hall way", "kitchens", false},
        {"an oven kettle, kitchen gone", "kattle", "OvenItem", "hall way", "kitchens", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetWorld();
        inScene(c.scene);
        drag = makeController();
        if (c.placeDestroyed) {
            // Kept inside this block because its pointers are of no use once the objects have been
            // destroyed. The frame that follows lets the controllers start first, which makes this
            // a different case from one where they never existed.
            Places places = makePlaces();
            frame();
            for (GameObject* go : {places.hall->gameObject(), places.play->gameObject(), places.bath1->gameObject(),
                                   places.bath2->gameObject(), places.kitchen->gameObject(),
                                   places.yard->gameObject()})
                Destroy(go);
        }
        GameObject* it = prop(c.name, c.tag);
        // Without a spout the kettle would add a warning of its own, as the missing-children test
        // shows, and the count of one below would fail.
        spout(it);
        sound(it, 5.0f);
        Image* image = it->GetComponent<Image>();
        const Sprite* own = pic("own");
        image->sprite = own;
        frame();
        carry(it);
        ASSERT_EQ(drag->draggedObject.get(), it);
        EXPECT_TRUE(it->GetComponent<BoxCollider2D>()->isTrigger()) << "the pick-up went on";
        // Picking an item up moves it under ItemParent. Seeing this along with the trigger and the
        // sound shows that the whole pick-up was completed around the skipped rule.
        EXPECT_EQ(it->transform()->parent(), drag->ItemParent->transform());
        EXPECT_TRUE(it->GetComponent<AudioSource>()->isPlaying());
        if (std::string(c.name) == "kattle") {
            EXPECT_TRUE(sameAngle(zOf(it), 50)) << "the later kettle rule still runs";
            EXPECT_TRUE(childParticles(it)->isPlaying());
        }
        release();
        // The picture rule is skipped on the drop as well as on the pick-up, so the item ends with
        // the picture it began with.
        EXPECT_EQ(image->sprite, own);
        EXPECT_FALSE(it->GetComponent<BoxCollider2D>()->isTrigger());
        EXPECT_FALSE(it->GetComponent<AudioSource>()->isPlaying());
        if (std::string(c.tag) == "plates") {
            EXPECT_EQ(it->GetComponent<Rigidbody2D>()->velocity(), (Vec2{0, -20})) << "the plate rule still runs";
        }
        EXPECT_TRUE(sameAngle(zOf(it), 0));
        EXPECT_FALSE(drag->draggingItem);
        EXPECT_EQ(drag->recenetDropObject.get(), it);
        // Each case expects exactly one, so the count must begin again with resetWorld(). The
        // place is needed both at pick-up and at drop, yet it is reported a single time.
        EXPECT_EQ(warningCount(), 1) << warnings();
        EXPECT_TRUE(Log::contains(c.place));
        EXPECT_EQ(Engine::get().faultCount(), 0);
    }
}

TEST_F(DropRulesTest, IndicatorsShowExactlyWhileTheirItemIsCarried) {
    struct Case {
        const char* name;
        const char* tag;
        const char* indicator;
    };
    const Case cases[] = {{"plus", "Untagged", "indicate_plus"}, {"key", "Untagged", "indicate_key"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld();
        drag = makeController();
        GameObject* mark = GameObject::Create(c.indicator);
        // Zero scale is the hidden state. Starting from it means that the change to {1, 1, 0} is
        // made by the carry, and the drop has to bring it back to zero.
        mark->transform()->setLocalScale({0, 0, 0});
        GameObject* it = prop(c.name, c.tag);
        frame();
        carry(it);
        EXPECT_EQ(mark->transform()->localScale(), (Vec3{1, 1, 0}));
        release();
        EXPECT_EQ(mark->transform()->localScale(), (Vec3{0, 0, 0}));
    }
}

TEST_F(DropRulesTest, OvenIndicatorsFollowACarriedOvenItem) {
    Places places = makePlaces();
    GameObject* cake = prop("cake", "OvenItem");
    frame();
    carry(cake);
    EXPECT_TRUE(places.oven->gameObject()->activeSelf());
    // This mark was shown when makePlaces() returned, so the carry has turned it off. That happens
    // when the oven mark was hidden at pick-up; the second half of the test covers the other case.
    EXPECT_FALSE(places.onOven->gameObject()->activeSelf());
    release();
    EXPECT_FALSE(places.oven->gameObject()->activeSelf());
    EXPECT_FALSE(places.onOven->gameObject()->activeSelf()) << "the drop leaves the item-on-oven mark alone";

    // With the oven mark already up (the kitchen's own button), the item-on-oven mark stays.
    places.onOven->gameObject()->SetActive(true);
    places.oven->gameObject()->SetActive(true);
    carry(cake);
    EXPECT_TRUE(places.onOven->gameObject()->activeSelf());
    release();
    // The drop hides the oven mark even though this carry did not raise it.
    EXPECT_FALSE(places.oven->gameObject()->activeSelf());
}

TEST_F(DropRulesTest, PerfumeSpraysTheSceneSprayWhileCarried) {
    // The spray is a separate scene object and not a child of the perfume. Nothing here links the
    // two, so the rule has to find it by the name "spray_p".
    GameObject* spray = GameObject::Create("spray_p");
    ParticleSystem* ps = particles(spray);
    GameObject* perfume = prop("perfume");
    frame();
    carry(perfume);
    EXPECT_TRUE(ps->isPlaying());
    release();
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(DropRulesTest, MissingSceneObjectsAndChildrenWarnOnceAndSkipOnlyThatPart) {
    // A perfume with no "spray_p" and a kettle with no spout still tilt, drop and go solid.
    GameObject* perfume = prop("perfume");
    GameObject* kettle = prop("kattle", "Untagged", {-2, 2});
    frame();
    // The second round meets the same two gaps again. Four pick-ups and four drops must still give
    // two warnings in all, one for each missing thing.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        carry(perfume);
        ASSERT_EQ(drag->draggedObject.get(), perfume);
        release();
        EXPECT_EQ(drag->recenetDropObject.get(), perfume);
        EXPECT_FALSE(perfume->GetComponent<BoxCollider2D>()->isTrigger());
        carry(kettle);
        ASSERT_EQ(drag->draggedObject.get(), kettle);
        EXPECT_TRUE(sameAngle(zOf(kettle), 50));
        release();
        EXPECT_TRUE(sameAngle(zOf(kettle), 0));
        EXPECT_FALSE(kettle->GetComponent<BoxCollider2D>()->isTrigger());
    }
    EXPECT_EQ(warningCount(), 2) << "one for the spray, one for the spout, however often\n" << warnings();
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

// The tag Fire selects this rule; the name torch plays no part in the check. The flame is turned
// to -20 while carried and left at 8.514 after the drop, when the glow is also shrunk to nothing.
TEST_F(DropRulesTest, FireFlickersWhileCarriedAndDiesDownWhenLetGo) {
    GameObject* fire = prop("torch", "Fire");
    Animation* anim = clipPlayer(fire);
    GameObject* flame = GameObject::Create("flame", fire->transform());
    GameObject* glow = GameObject::Create("glow", fire->transform());
    frame();
    carry(fire);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_TRUE(sameAngle(flame->transform()->rotationZ(), -20));
    release();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(sameAngle(flame->transform()->rotationZ(), 8.514f));
    EXPECT_EQ(glow->transform()->localScale(), (Vec3{0, 0, 0}));
}

TEST_F(DropRulesTest, SpraysAndTheBigHammerPlayTheirClipWhileCarried) {
    struct Case {
        const char* name;
        const char* tag;
        bool plays;
    };
    // Name and tag are compared with their case. "Hammer" plays its clip while "hammer" does not,
    // since that one swings by a tween instead, and the tag "spray" does not count as "Spray".
    const Case cases[] = {
        {"can", "Spray", true}, {"Hammer", "Untagged", true}, {"hammer", "Untagged", false}, {"can", "spray", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " tagged " + c.tag);
        resetWorld();
        drag = makeController();
        GameObject* it = prop(c.name, c.tag);
        Animation* anim = clipPlayer(it);
        frame();
        carry(it);
        EXPECT_EQ(anim->isPlaying(), c.plays);
        release();
        EXPECT_FALSE(anim->isPlaying());
    }
}

// Each swing is a tween that runs during the carry. The drop must both set the angle to 0 at once
// and pause the tween, or the next frames would turn the part away from upright again.
TEST_F(DropRulesTest, SwingsRunWhileCarriedStopUprightAndDoNotPileUp) {
    GameObject* pump = prop("air_pump");
    GameObject* hose = GameObject::Create("hose", pump->transform());
    GameObject* hammer = prop("hammer", "Untagged", {-2, 2});
    frame();
    // Three rounds pick up each of the two items three times. If every pick-up left its tween
    // behind there would be six at the end, not two.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        carry(pump);
        // Ten frames give the swing time to leave 0. The hose must then lie between -1 and -30,
        // with 0.01 allowed for rounding.
        frame(10);
        float z = hose->transform()->rotationZ();
        EXPECT_LT(z, -1.0f) << "swinging towards -30";
        EXPECT_GE(z, -30.01f);
        release();
        EXPECT_TRUE(sameAngle(hose->transform()->localEulerAngles().z, 0));
        frame(5);
        EXPECT_TRUE(sameAngle(hose->transform()->localEulerAngles().z, 0)) << "paused upright";

        carry(hammer);
        frame(10);
        EXPECT_GT(zOf(hammer), 0.0f);
        release();
        frame(5);
        EXPECT_TRUE(sameAngle(zOf(hammer), 0));
    }
    // Each swing replaces the one from the pick-up before.
    EXPECT_EQ(Tweens::Count(), 2);
    // Both tweens still exist after the last drop but neither runs, which is what keeps the parts
    // upright.
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

TEST_F(DropRulesTest, ATowelGoesBackToItsRackHidden) {
    GameObject* rack = GameObject::Create("rack", nullptr, "RectTransform");
    rack->transform()->setPosition({kAt.x, kAt.y, 0});
    Image* rackImage = rack->AddComponent<Image>();
    // Created before the towel, so it is the rack's child 0 and the towel is child 1. The other
    // rack test keeps the same order.
    GameObject* hanging = GameObject::Create("hanging", rack->transform(), "RectTransform");
    Image* hangingImage = hanging->AddComponent<Image>();
    // The three pictures start in the state opposite to the carried one: rack shown, hanging part
    // and towel hidden. Each must flip on the pick-up and flip back on the drop.
    hangingImage->setEnabled(false);
    rackImage->setEnabled(true);
    // Named like an egg: the fast fall must not follow the hand-back.
    GameObject* towel = prop("egg1", "Towel", kAt, rack->transform());
    Image* towelImage = towel->GetComponent<Image>();
    towelImage->setEnabled(false);
    sound(towel, 5.0f);
    frame();
    carry(towel);
    ASSERT_EQ(drag->draggedObject.get(), towel);
    EXPECT_FALSE(rackImage->enabled());
    EXPECT_TRUE(hangingImage->enabled());
    EXPECT_TRUE(towelImage->enabled());
    // Carried well away from the rack before the release, so the return cannot be explained by the
    // towel having been let go near it.
    moveTo({-1, -1});
    release();
    EXPECT_EQ(towel->transform()->parent(), rack->transform());
    // The place is relative to the rack, so the towel ends 30 above the rack's origin wherever it
    // was dropped.
    EXPECT_EQ(towel->transform()->localPosition(), (Vec3{0, 30, 0}));
    EXPECT_TRUE(rackImage->enabled());
    EXPECT_FALSE(hangingImage->enabled());
    EXPECT_FALSE(towelImage->enabled());
    auto* body = towel->GetComponent<Rigidbody2D>();
    // An ordinary drop of egg1 would give {0, -20}. Zero shows that the hand-back ended the drop
    // before that rule was reached.
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    EXPECT_EQ(body->gravityScale(), 0.0f);
    EXPECT_FALSE(towel->GetComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(drag->draggedObject);
    // An ordinary drop records the item in recenetDropObject. A towel handed back must leave it
    // empty, as it already has its place.
    EXPECT_FALSE(drag->recenetDropObject) << "no holder may take it";
    EXPECT_FALSE(drag->draggingItem);
    // A few more frames show that nothing run later takes the towel off the rack again.
    frame(3);
    EXPECT_EQ(towel->transform()->parent(), rack->transform());
}

// Handing a towel back ends the drop's rules, so a place item hanging on a rack must have shown
// its let-go picture, gone solid and gone quiet by then.
TEST_F(DropRulesTest, APlaceItemOnARackTakesItsDropPictureBeforeItIsHandedBack) {
    // There is no carried picture in this table, because only the order on release is in question.
    // Every item is tagged Towel, so that its hand-back competes with the rule for its own name.
    struct Case {
        const char* name;
        const char* scene;
        std::function<const Sprite*(const Places&)> dropped;
    };
    using P = const Places&;
    const Case cases[] = {
        {"cat", "hall way", [](P p) { return p.hall->catsit; }},
        {"cat", "play room", [](P p) { return p.play->catsit; }},
        {"kapra1", "bathroom1", [](P p) { return p.bath1->kapra1close; }},
        {"kapra1", "bathroom2", [](P p) { return p.bath2->kapra1close; }},
        {"kapra2", "bathroom1", [](P p) { return p.bath1->kapra2close; }},
        {"towel", "bathroom1", [](P p) { return p.bath1->towelclose; }},
        {"towel", "bathroom2", [](P p) { return p.bath2->towelclose; }},
        {"kapra3", "bathroom1", [](P p) { return p.bath1->kapra3close; }},
        {"pink", "school", [](P p) { return p.yard->pinkroll; }},
        {"yellow", "school", [](P p) { return p.yard->yellowroll; }},
        {"white", "school", [](P p) { return p.yard->whiteroll; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + c.scene);
        resetWorld();
        inScene(c.scene);
        drag = makeController();
        Places places = makePlaces();
        // The rack has the same parts as in the towel test. Without a rack the item would be
        // dropped like any other with a warning, and neither the parent check nor the count of
        // zero would hold.
        GameObject* rack = GameObject::Create("rack", nullptr, "RectTransform");
        rack->transform()->setPosition({kAt.x, kAt.y, 0});
        rack->AddComponent<Image>();
        GameObject::Create("hanging", rack->transform(), "RectTransform")->AddComponent<Image>();
        GameObject* it = prop(c.name, "Towel", kAt, rack->transform());
        it->GetComponent<Image>()->sprite = pic("own");
        AudioSource* audio = sound(it, 5.0f);
        frame();
        carry(it);
        ASSERT_EQ(drag->draggedObject.get(), it);
        release();
        EXPECT_EQ(it->transform()->parent(), rack->transform()) << "handed back";
        // This fails if the hand-back is moved ahead of the picture rules: the item would return
        // to the rack still showing its carried picture.
        EXPECT_EQ(it->GetComponent<Image>()->sprite, c.dropped(places));
        EXPECT_FALSE(it->GetComponent<BoxCollider2D>()->isTrigger());
        EXPECT_FALSE(audio->isPlaying());
        EXPECT_EQ(warningCount(), 0) << warnings();
    }
}

TEST_F(DropRulesTest, ATowelWithNoRackIsDroppedLikeAnyItem) {
    GameObject* towel = prop("egg2", "Towel");
    frame();
    carry(towel);
    release();
    // With nothing to go back to, the towel stays under ItemParent, where the pick-up put it.
    EXPECT_EQ(towel->transform()->parent(), drag->ItemParent->transform());
    EXPECT_EQ(drag->recenetDropObject.get(), towel);
    // The drop runs on to its later rules here, so the egg name takes effect, unlike in the test
    // with a rack.
    EXPECT_EQ(towel->GetComponent<Rigidbody2D>()->velocity(), (Vec2{0, -20}));
    EXPECT_EQ(warningCount(), 1) << warnings();
}

TEST_F(DropRulesTest, PlatesAndEggsFallFast) {
    struct Case {
        const char* name;
        const char* tag;
        bool fast;
    };
    // Plates are known by their tag and eggs by their exact name. So plate1 without the tag does
    // not fall fast, nor does egg4, whose name is not among the three that do.
    const Case cases[] = {{"plate1", "plates", true}, {"egg1", "Untagged", true}, {"egg2", "Untagged", true},
                          {"egg3", "Untagged", true}, {"egg4", "Untagged", false}, {"plate1", "Untagged", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld();
        drag = makeController();
        GameObject* it = prop(c.name, c.tag);
        frame();
        carry(it);
        release();
        EXPECT_EQ(it->GetComponent<Rigidbody2D>()->velocity(), c.fast ? (Vec2{0, -20}) : (Vec2{0, 0}));
    }
}

TEST_F(DropRulesTest, ABallIsThrownByThePointerMovementOfTheDropFrame) {
    struct Case {
        const char* what;
        Vec2 flickPixels;  // pointer movement in the frame of the release
    };
    const Case cases[] = {{"no movement", {0, 0}}, {"to the right", {60, 0}}, {"up and left", {-30, 40}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetWorld();
        drag = makeController();
        GameObject* ball = prop("ball");
        auto* body = ball->GetComponent<Rigidbody2D>();
        frame();
        carry(ball);
        // This is the pixel where carry() left the pointer, 0.1 to the right of kAt. With the
        // flick added to it, the movement seen in the next frame is exactly flickPixels.
        Vec2 at = toScreen({kAt.x + 0.1f, kAt.y});
        // No frame is run between this and release(), so the movement and the release are seen
        // together. A frame in between would use up the movement and the ball would get no throw.
        InputSystem::get().pushMouseMove(at + c.flickPixels);
        release();
        // A force changes the velocity in the next physics step, so right after the release the
        // ball is still at rest. The frame() that follows lets it act.
        EXPECT_EQ(body->velocity(), (Vec2{0, 0})) << "forces, not impulses";
        frame();
        // Δv = F / m · dt, with the axes at 0.1 per pixel and gravity 1 from the drag frames.
        float dt = float(Engine::get().fixedDeltaTime());
        Vec2 v = body->velocity();
        // For the flick of 60 pixels to the right the force is 60 * 0.1 * 150 = 900, divided by
        // the mass and multiplied by one step. Up and left gives -450 across and 600 up, less the
        // pull of gravity in y. With no movement only gravity is left.
        EXPECT_NEAR(v.x, c.flickPixels.x * 0.1f * 150.0f / body->mass() * dt, 1e-3f);
        EXPECT_NEAR(v.y, c.flickPixels.y * 0.1f * 150.0f / body->mass() * dt - 9.81f * dt, 1e-2f);
    }
}

TEST_F(DropRulesTest, ToothBrushAndHairDryerKeepTheirShortSoundGoingWhileCarried) {
    struct Case {
        const char* name;
        bool repeats;
    };
    const Case cases[] = {{"ToothBursh", true}, {"Hair Dryer", true}, {"Cup", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld();
        drag = makeController();
        GameObject* it = prop(c.name);
        // The clip is far shorter than the carry below. It would run out before the last move
        // unless something starts it again.
        AudioSource* audio = sound(it, 0.07f);
        frame();
        carry(it);
        EXPECT_TRUE(audio->isPlaying()) << "every pick-up starts an item's own sound";
        // These moves keep the item held past the end of the clip. Cup has fallen silent by then,
        // while the two repeating items must still be heard.
        for (int i = 0; i < 10; ++i) moveTo({kAt.x + 0.01f * i, kAt.y});
        EXPECT_EQ(audio->isPlaying(), c.repeats);
        release();
        EXPECT_FALSE(audio->isPlaying());
    }
}

namespace {

// The hall way as scene data: the rules read the controller and pictures the scene file wires.
class HallWayScene : public pw::testkit::FixtureRun {
protected:
    void SetUp() override {
        beginRun("pw_droprules");
        startPlatform("droprules");
        InputSystem::get().setScreenSize(1000, 1000);
        ASSERT_TRUE(Engine::get().scenes().loadNow("hall way").ok);
        // carry() reads an item's position and presses there, so the items must have stopped
        // falling before a test picks one up.
        frame(10);  // everything settles on the floor
    }
};

}  // namespace

TEST_F(HallWayScene, TheCatStandsWhileCarriedAndTheKitchenlessCakeStillDrops) {
    // The controller comes from the loaded scene here, not from makeController(), so this test
    // also covers the wiring in the scene data.
    DragAndDropTarvo* drag = DragAndDropTarvo::Instance().get();
    ASSERT_TRUE(drag);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "hall way");
    ASSERT_TRUE(hallway::Instance());
    GameObject* cat = find("cat");
    Image* catImage = cat->GetComponent<Image>();
    // The cat starts with a third picture, lying. Both the standing and the sitting one must
    // therefore have been set by the rules.
    ASSERT_EQ(catImage->sprite->name, "cat_lying");

    carry(cat);
    ASSERT_EQ(drag->draggedObject.get(), cat);
    EXPECT_EQ(catImage->sprite->name, "cat_stand");
    release();
    EXPECT_EQ(catImage->sprite->name, "cat_sit");

    GameObject* kettle = find("kattle");
    carry(kettle);
    EXPECT_TRUE(sameAngle(zOf(kettle), 50));
    EXPECT_TRUE(find("Steam")->GetComponent<ParticleSystem>()->isPlaying());
    release();
    EXPECT_TRUE(sameAngle(zOf(kettle), 0));
    EXPECT_FALSE(find("Steam")->GetComponent<ParticleSystem>()->isPlaying());

    // No kitchen runs in the hall way: the oven rule is skipped, the cake is carried and dropped.
    GameObject* cake = find("cake");
    carry(cake);
    ASSERT_EQ(drag->draggedObject.get(), cake);
    release();
    EXPECT_EQ(drag->recenetDropObject.get(), cake);
    EXPECT_FALSE(cake->GetComponent<BoxCollider2D>()->isTrigger());
    // The cake's rule needs the kitchen, which this scene lacks. The warning names the missing
    // controller, and the checks above show that the drop was completed all the same.
    EXPECT_TRUE(Log::contains("no running kitchens controller"));

    GameObject* net = find("Net");
    carry(net);
    release();
    // The net is checked after the release because it takes its -60 tilt on the drop and not while
    // carried.
    EXPECT_TRUE(sameAngle(zOf(net), -60));
    // Checked last so that it covers all four carries: the skipped oven rule may warn, but it must
    // cause neither a fault nor an error.
    EXPECT_EQ(Engine::get().faultCount(), 0);
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}
