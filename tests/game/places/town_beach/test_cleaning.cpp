// Household props: broom strokes on a mud patch and its return, the broom going home when let go,
// the bin swallowing what is meant for it, the cabinet side catching whatever is not a Player,
// and the brush tip painting the picture in with the one shared alpha.
#include <string>
#include <vector>

#include "BeachKit.h"
#include "places/home_town/BurshTipHandler.h"
#include "platform/particles/ParticleSystem.h"

using namespace townbeach;

namespace {

class Cleaning : public BeachKit {
protected:
    void SetUp() override { open("cleaning"); }
    static void strokes(int n) {
        for (int i = 0; i < n; ++i) dip("Broom", "Mud");
    }
    static GameObject* picture(int k) { return obj(k == 1 ? "Frame1" : "Frame2")->transform()->GetChild(0)->gameObject(); }
    GameObject* tip_ = nullptr;
    void holdBrushOn(GameObject* target, int steps) {
        if (!tip_) tip_ = obj("BrushTip");
        Transform* t = tip_->transform();
        t->setPosition(target->transform()->position());
        frame(steps);
    }
    void liftBrush() {
        tip_->transform()->setPosition(Vec3(-1, 4, 0));
        frame(2);
    }
};

}  // namespace

TEST_F(Cleaning, MudStrokesWipeItAwayAndItComesBackFiveSecondsLater) {
    struct Case {
        int strokes;
        float alphaAtLeast, alphaAtMost;
        bool collider;
    };
    const Case cases[] = {
        {1, 0.9f - 1e-6f, 0.9f + 1e-6f, true},
        {5, 0.5f - 1e-6f, 0.5f + 1e-6f, true},
        // From full, ten strokes leave it just below 0 (float steps), the collider still on.
        {10, -1e-6f, -1e-9f, true},
        {11, -1e-6f, -1e-9f, false},
        {12, -1e-6f, -1e-9f, false},  // a patch that is away takes no strokes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.strokes) + " strokes");
        open("cleaning");
        strokes(c.strokes);
        EXPECT_GE(alpha("Mud"), c.alphaAtLeast);
        EXPECT_LE(alpha("Mud"), c.alphaAtMost);
        EXPECT_EQ(boxOn("Mud"), c.collider);
    }

    // The last case swept it away: 5 s after the eleventh stroke it is back and can be swept anew.
    runFor(4.5);
    EXPECT_FALSE(boxOn("Mud"));
    runFor(0.5);
    EXPECT_TRUE(boxOn("Mud"));
    EXPECT_EQ(alpha("Mud"), 1.0f);
    strokes(1);
    EXPECT_NEAR(alpha("Mud"), 0.9f, 1e-6f);
}

TEST_F(Cleaning, BroomLetGoAnywhereGoesBackToWhereItStoodMotionless) {
    const Vec3 home = obj("Broom")->transform()->localPosition();
    const Vec2 from = at("Broom");
    testkit::Finger::press(from);
    EXPECT_EQ(inHand(), obj("Broom"));
    for (int i = 1; i <= 6; ++i) testkit::Finger::moveTo({from.x + 0.4f * i, from.y + 0.1f * i});
    EXPECT_NE(obj("Broom")->transform()->localPosition(), home);
    testkit::Finger::release();
    frame(5);
    EXPECT_EQ(obj("Broom")->transform()->localPosition().xy(), home.xy());
    auto* rb = part<Rigidbody2D>("Broom");
    EXPECT_EQ(rb->gravityScale(), 0.0f);
    EXPECT_EQ(rb->velocity(), Vec2(0, 0));
    EXPECT_EQ(alpha("Mud"), 1.0f);
}

TEST_F(Cleaning, BinSwallowsItsItemsWithTheEffectAndLetsOthersPass) {
    carry("Ball", "Bin");
    EXPECT_EQ(inHand(), obj("Ball"));
    EXPECT_TRUE(shown("Ball"));
    testkit::Finger::release();
    frame(2);
    EXPECT_FALSE(part<ParticleSystem>("BinFx")->isPlaying());
    obj("Ball")->transform()->setPosition(Vec3(2.5f, -1, 0));  // out of the finger's way
    frame();

    const Vec3 over = obj("Bin")->transform()->position();
    carry("Bottle", "Bin");
    EXPECT_EQ(inHand(), nullptr) << "the bin took it out of the finger";
    GameObject* bottle = obj("Bottle");
    EXPECT_FALSE(bottle->activeSelf());
    EXPECT_EQ(bottle->transform()->parent(), obj("Bin")->transform());
    EXPECT_NEAR(bottle->transform()->position().x, over.x, 0.3f);  // kept where it went in
    EXPECT_EQ(part<Rigidbody2D>("Bottle")->gravityScale(), 0.0f);
    EXPECT_TRUE(part<ParticleSystem>("BinFx")->isPlaying());
    EXPECT_EQ(played("BinFx").size(), 1u);
    testkit::Finger::release();
    frame(3);
    EXPECT_FALSE(bottle->activeSelf());
    EXPECT_EQ(errors(), 0);
}

TEST_F(Cleaning, CabinetSideCatchesAnythingButAPlayerAtTheFifthPlace) {
    struct Case {
        const char* thing;
        bool caught;
    };
    const Case cases[] = {{"Cup", true}, {"Kid", true}, {"Hero", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thing);
        open("cleaning");
        GameObject* g = obj(c.thing);
        Transform* t = g->transform();
        t->setPosition(obj("CabinetLeft")->transform()->position());
        frame(2);
        if (c.caught) {
            EXPECT_EQ(t->parent(), obj("Cabinet")->transform());
            EXPECT_EQ(t->GetSiblingIndex(), 4);
            EXPECT_EQ(part<Rigidbody2D>(c.thing)->velocity(), Vec2(0, 0));
            EXPECT_EQ(part<Rigidbody2D>(c.thing)->gravityScale(), 0.0f);
            EXPECT_TRUE(logged("Done"));
        } else {
            EXPECT_EQ(t->parent(), obj("Room")->transform());
            EXPECT_FALSE(logged("Done"));
        }
    }
}

TEST_F(Cleaning, CabinetWithFewerPartsPutsTheCatchLast) {
    for (const char* piece : {"Back", "Shelf1", "Shelf2"}) Destroy(obj(piece));
    frame();
    Transform* t = obj("Cup")->transform();
    t->setPosition(obj("CabinetLeft")->transform()->position());
    frame(2);
    ASSERT_EQ(t->parent(), obj("Cabinet")->transform());
    EXPECT_EQ(t->GetSiblingIndex(), obj("Cabinet")->transform()->childCount() - 1);
}

TEST_F(Cleaning, BrushPaintsThePictureInWithOneSharedAlphaThatADipResets) {
    BurshTipHandler::tempcolor = 0.0f;
    GameObject* tip = obj("BrushTip");
    GameObject* red = obj("Red");
    GameObject* blue = obj("Blue");
    // Never dipped since the game started: painting starts from 0.
    holdBrushOn(picture(1), 4);
    const float first = alpha(picture(1));
    EXPECT_GE(first, 0.0f);
    EXPECT_NEAR(BurshTipHandler::tempcolor.get() - first, 0.005f, 1e-6f);
    EXPECT_EQ(plays("SoundManager", "paintingSound"), 1);
    liftBrush();
    EXPECT_FALSE(part<AudioSource>("SoundManager")->clip()) << "lifting the brush stops the sound";

    // Dipping in a paint names the tip after it and starts the alpha again from 0.
    holdBrushOn(red, 2);
    EXPECT_EQ(tip->name, "Red");
    EXPECT_EQ(BurshTipHandler::tempcolor.get(), 0.0f);
    liftBrush();

    // A long rub goes past 1: the alpha is not capped. The second picture goes on from there.
    holdBrushOn(picture(1), 230);
    const float rubbed = alpha(picture(1));
    EXPECT_GT(rubbed, 1.0f);
    liftBrush();
    holdBrushOn(picture(2), 3);
    EXPECT_GT(alpha(picture(2)), rubbed);
    EXPECT_LE(alpha(picture(2)) - rubbed, 3 * 0.005f + 1e-4f);
    liftBrush();

    holdBrushOn(blue, 2);
    EXPECT_EQ(tip->name, "Blue");
    EXPECT_EQ(BurshTipHandler::tempcolor.get(), 0.0f);
    EXPECT_EQ(errors(), 0);
}
