// The touch-eating scene: bites stamped by the finger on a food, the plate's bite area and the
// food that goes back to where it was pressed.
#include "EatingKit.h"
#include "characters/EatScript.h"
#include "characters/Eating_scene.h"
#include "characters/FinalScene.h"
#include "platform/input/Input.h"

using namespace eatkit;

namespace {

// Sets up what the eating scripts look up by name: the "DepthMask" that bites are copied from, the
// crunch sound and the "eat_again" object. A bite leaves a "DepthMask(Clone)", so the tests count
// and inspect clones to learn whether and where one was made.
class TouchEating : public GameTest {
protected:
    AudioSource* crunch = nullptr;
    GameObject* again = nullptr;
    void SetUp() override {
        GameTest::SetUp();
        GameObject* mark = GameObject::Create("DepthMask");
        // The template stands off to the side and turned by 30 degrees, so a bite that kept its
        // pose would fail the checks on position and on zero rotation.
        mark->transform()->setPosition({4, 4, 0});
        mark->transform()->setRotationZ(30);
        crunch = soundObject("eatingsound");
        again = GameObject::Create("eat_again");
    }
    static int marks() {
        int n = 0;
        for (auto* t : FindObjectsOfType<Transform>()) n += t->gameObject()->name == "DepthMask(Clone)";
        return n;
    }
    // Takes the last clone in the order FindObjectsOfType lists them, which the tests rely on
    // being the newest. Returns null when there is none.
    static GameObject* lastMark() {
        GameObject* last = nullptr;
        for (auto* t : FindObjectsOfType<Transform>())
            if (t->gameObject()->name == "DepthMask(Clone)") last = t->gameObject();
        return last;
    }
};

}  // namespace

TEST_F(TouchEating, ThePlateTakesBitesOnlyInsideItsOpenArea) {
    struct Case {
        float x, y;
        bool bite;
    };
    // The rows put the open area strictly between -2.4 and 2.4 across and between -1.91 and 0
    // upward: 2.39 bites and 2.4 does not, -0.01 bites and 0 does not.
    const Case cases[] = {
        {0, -1, true},     {2.39f, -1.9f, true}, {-2.39f, -0.01f, true}, {2.4f, -1, false},
        {-2.4f, -1, false}, {0, 0, false},        {0, -1.91f, false},     {5, -1, false},
    };
    FinalScene plate;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        // Silences the crunch of the row before, so isPlaying() speaks for this row alone. Marks
        // pile up across rows, hence the count relative to before.
        crunch->Stop();
        int before = marks();
        EXPECT_EQ(plate.AddMask(c.x, c.y), c.bite);
        EXPECT_EQ(crunch->isPlaying(), c.bite);
        EXPECT_EQ(marks(), before + (c.bite ? 1 : 0));
        if (c.bite) {
            Vec3 p = lastMark()->transform()->position();
            EXPECT_FLOAT_EQ(p.x, c.x);
            EXPECT_FLOAT_EQ(p.y, c.y);
            EXPECT_FLOAT_EQ(lastMark()->transform()->rotationZ(), 0.0f);
            EXPECT_EQ(lastMark()->transform()->parent(), nullptr);
        }
    }
}

TEST_F(TouchEating, APressedFoodIsBittenWhereTheFingerIsAndGoesBackWhenLetGo) {
    GameObject* food = fixedBox("Sandwich", "Untagged", {1, 1}, {2, 2});
    food->AddComponent<Eating_scene>();
    int downs = 0, moves = 0, ups = 0;
    auto* eat = food->GetComponent<Eating_scene>();
    eat->addActionDownEvent([&] { ++downs; });
    int moveId = eat->addActionMoveEvent([&] { ++moves; });
    eat->addActionUpEvent([&] { ++ups; });
    frame();

    // The box covers 0 to 2 both ways with its centre at (1, 1), so a mark at (1.5, 0.5) shows
    // that the finger places it, not the food's centre.
    press({1.5f, 0.5f});
    EXPECT_EQ(marks(), 1);
    EXPECT_NEAR(lastMark()->transform()->position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(lastMark()->transform()->position().y, 0.5f, 1e-4f);
    EXPECT_EQ(again->transform()->localScale().x, 0.0f);
    EXPECT_EQ(downs, 1);
    // The remembered place is the food's own x of 1, not the finger's 1.5. It is a static member,
    // shared by all foods with this script.
    EXPECT_FLOAT_EQ(Eating_scene::setPosOnUP->x, 1.0f);

    moveTo({1.2f, 1.2f});
    EXPECT_GE(moves, 1);
    eat->removeActionMoveEvent(moveId);
    // Depth is changed too, so the release has to restore all three coordinates.
    food->transform()->setPosition({3, 3, 5});  // something moves it meanwhile
    Cursor::setVisible(false);
    release();
    Vec3 p = food->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 1.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    EXPECT_TRUE(Cursor::visible());
    EXPECT_EQ(ups, 1);

    // This point lies in the box only if the food really went back; around (3, 3) it would be
    // missed.
    press({0.5f, 1.5f});
    EXPECT_EQ(marks(), 2) << "every press bites";
}

TEST_F(TouchEating, APressOnThePlateBitesAndHidesTheCursorUntilRelease) {
    GameObject* plate = fixedBox("Plate", "Untagged", {0, -1}, {6, 1.8f});
    auto* script = plate->AddComponent<EatScript>();
    frame();
    press({1, -1});
    EXPECT_EQ(marks(), 1);
    EXPECT_TRUE(crunch->isPlaying());
    EXPECT_FALSE(Cursor::visible());
    EXPECT_NEAR(script->lastTouch().x, 1.0f, 1e-4f);
    release();
    EXPECT_TRUE(Cursor::visible());
    // The plate's box reaches 3 to the right but bites stop short of 2.4, so this press hits the
    // plate and still leaves no mark.
    press({2.7f, -1});
    EXPECT_EQ(marks(), 1) << "outside the bite area";
}

TEST_F(TouchEating, MissingSceneObjectsLogAndStop) {
    Destroy(GameObject::Find("DepthMask"));
    Destroy(again);
    GameObject* food = fixedBox("Sandwich", "Untagged", {1, 1}, {2, 2});
    food->AddComponent<Eating_scene>();
    frame();
    // Counted after the first frame, so start-up warnings stay out of it. The press and the
    // release together may add exactly one.
    int warnings = warningCount();
    press({1.5f, 0.5f});
    release();
    EXPECT_EQ(warningCount(), warnings + 1);
    EXPECT_EQ(marks(), 0);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}
