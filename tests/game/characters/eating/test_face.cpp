// The face with the drag controller: food carried to a mouth and bitten away, food pulled away
// and brought back, who may eat, drinks, and the release at a mouth that switches the food's
// collider from trigger to solid.
#include "EatingKit.h"
#include "places/home_town/CoffeeCups_WaterGlass.h"
#include "platform/anim/Animator.h"

using namespace eatkit;

namespace {

// The members are public because the case tables hold lambdas that take an EatingFace&. A test
// body belongs to a derived class, and C++ does not let it reach protected members through a
// reference to the base.
class EatingFace : public GameTest {
public:
    DragAndDropTarvo* drag = nullptr;
    // Held by handle because one case destroys the sound object and the test still asks about it
    // afterwards.
    Handle<AudioSource> eatSound;
    Handle<AudioSource> drinkSound;
    Diner d;
    void SetUp() override {
        GameTest::SetUp();
        build(true);
    }
    // The sound objects are made before the face, so they exist by the time it looks them up.
    // Table tests call this again after resetWorld(), which makes every earlier pointer in the
    // fixture stale.
    void build(bool triggerFace, GameObject* itemParent = nullptr) {
        drag = controller(itemParent);
        eatSound = soundObject("eat_s");
        drinkSound = soundObject("drink_s");
        d = diner("Boy1", {-2, 0}, triggerFace);
        frame();
    }
    // Picks the object up where it lies and carries it to the mouth; the contact comes a frame later.
    void carryToMouth(GameObject* go) {
        press(go->transform()->position().xy());
        ASSERT_EQ(drag->draggedObject.get(), go);
        moveTo(d.mouth());
        frame();
    }
    const Sprite* lips() const { return d.lips->sprite; }
};

// Far enough from the mouth at (-2, 1.1) that moving a food here ends its contact with the face.
const Vec2 kAway{2, -2};

}  // namespace

TEST_F(EatingFace, FoodCarriedToTheMouthIsBittenAwayAndTheHandIsEmptyAfter) {
    Handle<GameObject> food = clippedFood("Cookie", kAway);
    carryToMouth(food.get());
    EXPECT_TRUE(eatSound->isPlaying());
    EXPECT_EQ(lips(), d.face->Eating);
    EXPECT_TRUE(biteFlag());
    double t0 = now();
    // One bite and not two: the bite component was already running when the face marked the food,
    // so its own start added no second chain.
    EXPECT_NEAR(clipOf(food.get()), 0.2f, 1e-5f);
    // The bites fall about 0.4 s apart, at 0, 0.4, 0.8 and 1.2 s. The last sample has to fit into
    // the 0.1 s between the fourth bite and the end of the food.
    for (auto [at, fraction] : {std::pair{0.3, 0.2f}, {0.7, 0.4f}, {1.1, 0.6f}, {1.25, 0.8f}}) {
        runFor(at - (now() - t0));
        ASSERT_TRUE(food) << at;
        EXPECT_NEAR(clipOf(food.get()), fraction, 1e-5f) << at;
    }
    EXPECT_EQ(lips(), d.face->Normal) << "the lip animation lasts 0.9 s";
    while (food && now() - t0 < 2.0) frame();
    EXPECT_FALSE(food);
    // The loop above stops at the first frame without the food, so the clock now gives its end:
    // three waits of 0.4 s plus 0.1 s. The tolerance is one and a half frames. The 2 s bound turns
    // a food that never ends into a failure instead of a hang.
    EXPECT_NEAR(now() - t0, 1.3, 0.03);
    EXPECT_EQ(drag->draggedObject.get(), nullptr);
    EXPECT_FALSE(biteFlag()) << "the food that set it is gone";
    release();
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(EatingFace, FoodPulledAwayKeepsItsBitesAndGoesOnWhenBroughtBack) {
    Handle<GameObject> food = clippedFood("Cookie", kAway);
    carryToMouth(food.get());
    runFor(0.5);
    EXPECT_NEAR(clipOf(food.get()), 0.4f, 1e-5f);
    EXPECT_EQ(lips(), d.face->Eating) << "mid-way through the lip animation";

    // Leaving ends the sound, the bites and the flag together. It also puts the lips back at once,
    // although their 0.9 s animation is only about 0.5 s in.
    moveTo(kAway);
    frame();
    EXPECT_FALSE(eatSound->isPlaying());
    EXPECT_EQ(lips(), d.face->Normal);
    EXPECT_FALSE(biteFlag());
    runFor(1.0);
    ASSERT_TRUE(food);
    EXPECT_NEAR(clipOf(food.get()), 0.4f, 1e-5f) << "no bites away from the mouth";

    // Contact starts a fresh chain on the kept fraction: 0.4 becomes 0.6 at once, the bite 0.4 s
    // later makes 0.8, and the food is gone at about 0.5 s, inside the 0.6 s run below.
    moveTo(d.mouth());
    frame();
    EXPECT_TRUE(eatSound->isPlaying());
    EXPECT_NEAR(clipOf(food.get()), 0.6f, 1e-5f);
    runFor(0.6);
    EXPECT_FALSE(food) << "the next bite passes 0.6";
}

TEST_F(EatingFace, WhoMayEat) {
    struct Case {
        const char* name;
        // One flag stands for three effects checked together: the sound plays, the fraction rises
        // above 0 and the run-wide flag is up. A refused food must show none of them.
        bool eaten;
        // Returns the food; does the carrying itself.
        GameObject* (*act)(EatingFace& f);
    };
    const Case cases[] = {
        {"food tagged CanEat", true,
         [](EatingFace& f) {
             GameObject* food = clippedFood("Cookie", kAway);
             f.carryToMouth(food);
             return food;
         }},
        {"food tagged cone", true,
         [](EatingFace& f) {
             GameObject* food = clippedFood("IceCream", kAway, true, "cone");
             f.carryToMouth(food);
             return food;
         }},
        {"a template in a bar panel", false,
         [](EatingFace& f) {
             // All else is as in the first case, so the refusal can come only from this field.
             f.d.character->inPanel = true;
             GameObject* food = clippedFood("Cookie", kAway);
             f.carryToMouth(food);
             return food;
         }},
        {"a character dragged so that its face meets loose food", false,
         [](EatingFace& f) {
             // The food lies where the face will arrive: the character goes from (-2, 0) to (2, 0)
             // and its face, 1.1 higher, lands on (2, 1.1). The two then touch just as in the
             // other cases, but the finger holds the character and not the food.
             GameObject* food = clippedFood("Cookie", {2, 1.1f});
             press(f.d.root()->transform()->position().xy());
             EXPECT_EQ(f.drag->draggedObject.get(), f.d.root());
             moveTo({2, 0});
             frame(2);
             return food;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld();
        build(true);
        // The act runs after build() because it uses the new character and controller. The handle
        // keeps the checks below valid to ask even if the food were destroyed.
        Handle<GameObject> food = c.act(*this);
        ASSERT_TRUE(food);
        EXPECT_EQ(eatSound->isPlaying(), c.eaten);
        EXPECT_EQ(clipOf(food.get()) > 0.0f, c.eaten);
        EXPECT_EQ(biteFlag(), c.eaten);
        release();
    }
}

TEST_F(EatingFace, FoodWithItsOwnAnimationRunsFreezesAndResumes) {
    GameObject* food = item("Banana", kAway, {0.3f, 0.3f});
    food->tag = "CanEat";
    auto* anim = food->AddComponent<Animator>();
    // Off at first, so that finding it enabled later proves the face switched it on.
    anim->setEnabled(false);
    carryToMouth(food);
    EXPECT_TRUE(eatSound->isPlaying());
    EXPECT_TRUE(anim->enabled());
    EXPECT_EQ(lips(), d.face->Eating);
    // This food is eaten by its own animation. The run-wide flag goes with the clipping effect and
    // its bite component, so it stays down.
    EXPECT_FALSE(biteFlag());
    // Leaving freezes the animator by disabling it. Unlike with clipped food, the lips are not put
    // back at once, so they stay open until the 0.9 s animation has run out.
    moveTo(kAway);
    frame();
    EXPECT_FALSE(eatSound->isPlaying());
    EXPECT_FALSE(anim->enabled());
    EXPECT_EQ(lips(), d.face->Eating) << "the lip animation plays to its end";
    runFor(1.0);
    EXPECT_EQ(lips(), d.face->Normal);
    moveTo(d.mouth());
    frame();
    EXPECT_TRUE(anim->enabled());
}

TEST_F(EatingFace, ADrinkPlaysItsSoundAndLeavesTheCupDrunk) {
    GameObject* cup = item("Cup", kAway, {0.3f, 0.3f});
    cup->tag = "Drink";
    auto* image = cup->AddComponent<Image>();
    auto* glass = cup->AddComponent<CoffeeCups_WaterGlass>();
    glass->empty = SpriteLibrary::get("cup_empty");
    glass->full = SpriteLibrary::get("cup_full");
    // The cup starts full so that the change to the empty sprite can be seen. It happens at the
    // contact itself, while the sound is still playing, and leaving the mouth stops only the
    // sound.
    image->sprite = glass->full;
    carryToMouth(cup);
    EXPECT_TRUE(drinkSound->isPlaying());
    EXPECT_FALSE(eatSound->isPlaying());
    EXPECT_EQ(image->sprite, glass->empty);
    moveTo(kAway);
    frame();
    EXPECT_FALSE(drinkSound->isPlaying());
    EXPECT_EQ(image->sprite, glass->empty) << "the cup stays drunk";
}

// Releasing the finger makes the carried food's collider solid while the controller still holds
// it, which restarts the contact: against a trigger face it stays a trigger contact, against a
// solid face the trigger contact ends (a leave while the food is in the finger) and a solid one begins.
TEST_F(EatingFace, LettingGoAtTheMouthDependsOnWhetherTheFaceIsATrigger) {
    struct Case {
        const char* name;
        bool triggerFace;
        bool eatenUp;
    };
    // Both foods have had one bite when the finger lifts. With the trigger face the chain runs on
    // through 0.4, 0.6 and 0.8 to its end at about 1.3 s, well within the 2 s below. With the
    // solid face the leave stops it at 0.2, and the solid contact that follows does not start it
    // again.
    const Case cases[] = {
        {"trigger face: the bites go on without the finger", true, true},
        {"solid face: the restart ends the bites at the release", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld();
        build(c.triggerFace);
        Handle<GameObject> food = clippedFood("Cookie", kAway);
        carryToMouth(food.get());
        // Proves that eating had begun in both cases, so that a different outcome can come only
        // from the release.
        ASSERT_NEAR(clipOf(food.get()), 0.2f, 1e-5f);
        ASSERT_TRUE(biteFlag());
        release();
        EXPECT_FALSE(food->GetComponent<BoxCollider2D>()->isTrigger());
        EXPECT_EQ(drag->draggedObject.get(), nullptr);
        runFor(2.0);
        EXPECT_EQ(!food, c.eatenUp);
        if (food) {
            EXPECT_NEAR(clipOf(food.get()), 0.2f, 1e-5f) << "what was bitten off stays off";
        }
        EXPECT_FALSE(biteFlag()) << "nothing is bitten any more";
    }
}

TEST_F(EatingFace, ThePlaceSwitchedAwayMidBiteLeavesNoFlagThatEatsLaterFood) {
    // The world made by SetUp has no place around its items. It is rebuilt with the item parent
    // under one object, and the character and the food are moved there too, so a single switch
    // turns all of them off.
    resetWorld();
    GameObject* place = GameObject::Create("Place");
    GameObject* items = GameObject::Create("Items", place->transform());
    build(true, items);
    d.root()->transform()->SetParent(items->transform());
    Handle<GameObject> food = clippedFood("Cookie", kAway);
    food->transform()->SetParent(items->transform());
    carryToMouth(food.get());
    ASSERT_TRUE(biteFlag());
    // The place goes off while the finger still holds the food and a chain is running, so the bite
    // is cut short without the food being eaten or carried away.
    place->SetActive(false);
    release();
    EXPECT_FALSE(biteFlag());

    // A food of the next place, its bite component on in the template, starts where it lies.
    Handle<GameObject> next = clippedFood("Pie", {3, 3});
    // Long enough for the new food to start and, with a flag left up, to be eaten whole at 1.3 s.
    // It lies at (3, 3), away from any mouth, so its fraction has to stay 0.
    runFor(1.5);
    ASSERT_TRUE(next);
    EXPECT_FLOAT_EQ(clipOf(next.get()), 0.0f);
}

TEST_F(EatingFace, BadSceneDataLogsAndStopsTheHandlerWhereItFails) {
    struct Case {
        const char* name;
        void (*spoil)(EatingFace& f, GameObject* food);
        bool soundPlays;
        bool lipsMove;
    };
    // The two flags show how far the handler got. Without a character nothing happens, and without
    // eat_s it stops before the lips. A food with neither effect nor animator stops it after the
    // sound. A missing bite component stops it last, with the sound playing and the lips open. In
    // no case does it reach the run-wide flag.
    const Case cases[] = {
        {"no eat_s", [](EatingFace& f, GameObject*) { Destroy(f.eatSound.get()->gameObject()); }, false, false},
        {"clipping food without a bite component",
         [](EatingFace&, GameObject* food) { Destroy(food->GetComponent<DestroyEatable>()); }, true, true},
        {"food with neither the clipping effect nor an animator",
         [](EatingFace&, GameObject* food) {
             Destroy(food->GetComponent<DestroyEatable>());
             Destroy(food->GetComponent<ShaderEffect>());
         },
         true, false},
        {"a face with no character above it",
         [](EatingFace& f, GameObject*) {
             f.d.face->transform()->SetParent(nullptr);
             // Cut loose from the character, the face gets a body of its own, and zero gravity
             // keeps it from falling while the food is carried to it.
             f.d.face->gameObject()->AddComponent<Rigidbody2D>()->setGravityScale(0);
             Destroy(f.d.character);
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld();
        build(true);
        GameObject* food = clippedFood("Cookie", kAway);
        frame();
        c.spoil(*this, food);
        // Lets the destroyed parts really go before the food is picked up. The warning count is
        // taken after this, so only what the contact logs is measured.
        frame();
        int warnings = warningCount();
        press(kAway);
        moveTo(d.mouth());
        frame();
        EXPECT_GE(warningCount(), warnings + 1);
        // The handle is tested first because in the first case the sound object no longer exists.
        EXPECT_EQ(eatSound && eatSound->isPlaying(), c.soundPlays);
        EXPECT_EQ(lips() == d.face->Eating, c.lipsMove);
        EXPECT_FALSE(biteFlag());
        EXPECT_EQ(Engine::get().faultCount(), 0);
        release();
    }
}
