// The colour-filling station: the bowl landing on a column switches that colour's button, anything
// leaving a column's trigger switches it off, and the vessel takes one colour 1 s after a tap.
#include <vector>

#include "LabRun.h"

namespace schoollab {
namespace {

// Checks both halves of the station: physics contacts with the columns, which switch the colour
// buttons on and off, and the vessel's handlers, which start a pour and fill a layer one second
// later. Bodies are dropped or moved by hand, then frames are run so that physics sees the change.
// SetUp loads the station, and tests with several cases load it again to start from clean flags,
// levels and log.
class ChemicalFilling : public LabRun {
protected:
    void SetUp() override { load("station"); }
    static chemical_filling* column(const std::string& n) { return part<chemical_filling>(n); }
    // Lets the named body fall from local (x, y) under the station.
    static void drop(const std::string& n, float x, float y) {
        obj(n)->transform()->setLocalPosition({x, y, 0});
        // A body that is merely moved, as the cup is in the blue trigger test, does not get this
        // gravity from the test.
        part<Rigidbody2D>(n)->setGravityScale(1.0f);
    }
    // The order Rainbow, Blue, Yellow, Red is shared with setLayers and with the `layer` index in
    // the handler cases; change all of them together.
    static std::vector<float> layers() {
        return {fill("Rainbow"), fill("Blue"), fill("Yellow"), fill("Red")};
    }
    static void setLayers(std::vector<float> v) {
        const char* n[] = {"Rainbow", "Blue", "Yellow", "Red"};
        // Reads four values, so the vector passed in must hold at least four.
        for (int i = 0; i < 4; ++i) setFill(n[i], v[size_t(i)]);
    }
};

TEST_F(ChemicalFilling, TheBowlLandingOnAColumnSnapsToItsPlaceAndSwitchesOnlyThatColoursButton) {
    struct Case {
        const char* column;
        float x;
        const char* button;
        // A pointer to member, so one loop can read a different flag on each column.
        bool chemical_filling::*flag;
    };
    const std::vector<Case> cases = {
        {"col_rainbow", -515, "RainbowBtn", &chemical_filling::rainbowchk},
        {"col_blue", -560, "BlueBtn", &chemical_filling::bluechk},
        {"col_yellow", -605, "YellowBtn", &chemical_filling::yellowchk},
        {"col_red", -650, "RedBtn", &chemical_filling::redchk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        load("station");
        // The columns stand 45 units apart, so 5 units off still lands on the right one, while the
        // 0.01 tolerance below fails unless the bowl was snapped into place.
        drop("bowl", c.x + 5.0f, 150.0f);  // off-centre: the landing puts it in its place
        runFor(1.0);
        EXPECT_NEAR(localPos("bowl").x, c.x, 0.01f);
        EXPECT_NEAR(localPos("bowl").y, 60.0f, 2.0f);  // resting on the top, with the contact skin
        for (const char* b : {"RainbowBtn", "BlueBtn", "YellowBtn", "RedBtn"})
            EXPECT_EQ(buttonOn(b), std::string(b) == c.button) << b;
        EXPECT_TRUE(column(c.column)->*c.flag);
        // Rainbow runs first, so the later columns also rely on load leaving no old "3" in the
        // log.
        EXPECT_EQ(logged("3"), std::string(c.column) == "col_rainbow");
    }
}

TEST_F(ChemicalFilling, AnotherObjectLandingOnAColumnChangesNothing) {
    drop("cup", -605.0f, 150.0f);
    runFor(1.0);
    // Proves that the cup did land; without this the two checks below could pass with no contact
    // at all.
    EXPECT_NEAR(localPos("cup").y, 60.0f, 2.0f) << "it rests on the column";
    EXPECT_FALSE(buttonOn("YellowBtn"));
    EXPECT_FALSE(column("col_yellow")->yellowchk);
}

TEST_F(ChemicalFilling, AnythingLeavingTheBlueTriggerSwitchesItOffEvenWithTheBowlStillThere) {
    drop("bowl", -560.0f, 150.0f);
    runFor(1.0);
    ASSERT_TRUE(buttonOn("BlueBtn"));
    // The cup comes into the trigger below the bowl, touching nothing, and is taken out again.
    obj("cup")->transform()->setLocalPosition({-560.0f, -70.0f, 0});
    // Five physics steps, so that the cup's entry is registered before it is taken out. The entry
    // itself must leave the button on.
    runFor(0.1);
    ASSERT_TRUE(buttonOn("BlueBtn"));
    obj("cup")->transform()->setLocalPosition({0.0f, 400.0f, 0});
    runFor(0.1);
    EXPECT_FALSE(buttonOn("BlueBtn"));
    EXPECT_FALSE(column("col_blue")->bluechk);
    EXPECT_NEAR(localPos("bowl").x, -560.0f, 1e-3f) << "the bowl is still there";
}

TEST_F(ChemicalFilling, TheRainbowColumnSwitchesOffOnLeavingOnlyWhileItHasNoChildren) {
    for (bool withChild : {false, true}) {
        SCOPED_TRACE(withChild);
        load("station");
        // The child is added before the bowl lands, so it is there when the bowl leaves and the
        // column looks at its children.
        if (withChild) GameObject::Create("Lid", obj("col_rainbow")->transform());
        drop("bowl", -515.0f, 150.0f);
        runFor(1.0);
        ASSERT_TRUE(buttonOn("RainbowBtn"));
        // Cleared so that "5" and "6" can come from the leaving alone. "6" is expected both times,
        // "5" just when the column has no child.
        Log::clear();
        drop("bowl", 0.0f, 60.0f);  // taken away
        runFor(0.1);
        EXPECT_TRUE(logged("6"));
        EXPECT_EQ(logged("5"), !withChild);
        EXPECT_EQ(buttonOn("RainbowBtn"), withChild);
        EXPECT_EQ(column("col_rainbow")->rainbowchk, withChild);
    }
}

TEST_F(ChemicalFilling, AColourTapPoursAndOneSecondLaterTheVesselHoldsThatColourAlone) {
    // The bowl on the red column switches the red button on; its tap turns blue into red.
    setLayers({0, 1, 0, 0});
    drop("bowl", -650.0f, 150.0f);
    runFor(1.0);
    tap("RedBtn");
    const double t0 = now();
    EXPECT_TRUE(playing("RedPour"));
    // Checks at 0.96 s and 1.02 s bracket the one-second delay: nothing in the vessel changes
    // before it, then blue goes and red fills together.
    runUntil(t0 + 0.96);
    EXPECT_EQ(layers(), (std::vector<float>{0, 1, 0, 0}));
    runUntil(t0 + 1.02);
    EXPECT_EQ(layers(), (std::vector<float>{0, 0, 0, 1}));
    // Red again: the layer holds 0.1 or more, nothing happens.
    part<ParticleSystem>("RedPour")->Stop();
    tap("RedBtn");
    EXPECT_FALSE(playing("RedPour"));
    // Emptied by hand so that a fill still pending from the second tap would show. After 1.5 s all
    // layers are still 0, so that tap started nothing.
    setFill("Red", 0.0f);
    runFor(1.5);
    EXPECT_EQ(layers(), (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(ChemicalFilling, EachHandlerTestsAndFillsItsOwnLayer) {
    struct Case {
        const char* handler;
        const char* pour;
        int layer;
    };
    const std::vector<Case> cases = {{"gradient_click", "RainbowPour", 0}, {"blue_click", "BluePour", 1},
                                     {"yellow_click", "YellowPour", 2}, {"red_click", "RedPour", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        load("station");
        std::vector<float> full(4, 0.0f), before = {0.5f, 0.5f, 0.5f, 0.5f};
        full[size_t(c.layer)] = 1.0f;
        // Its own layer is just under the 0.1 limit and the others are well over it. For blue that
        // is {0.5, 0.09, 0.5, 0.5}, ending as {0, 1, 0, 0}; a handler testing another layer would
        // refuse.
        before[size_t(c.layer)] = 0.09f;
        setLayers(before);
        call("Vessel", "chemical_filling", c.handler, Handle<Object>(part<ParticleSystem>(c.pour)));
        EXPECT_TRUE(playing(c.pour));
        runFor(1.02);
        EXPECT_EQ(layers(), full);
    }
}

TEST_F(ChemicalFilling, TwoTapsOnAnEmptyColourWithinOneSecondBothPass) {
    call("Vessel", "chemical_filling", "blue_click", Handle<Object>(part<ParticleSystem>("BluePour")));
    const double t0 = now();
    runUntil(t0 + 0.5);
    // The first fill has not arrived yet, so the layer still reads 0 and this call passes the same
    // test.
    call("Vessel", "chemical_filling", "blue_click", Handle<Object>(part<ParticleSystem>("BluePour")));
    runUntil(t0 + 1.02);
    EXPECT_FLOAT_EQ(fill("Blue"), 1.0f);
    // Emptied between the two fills, due at 1.0 s and 1.5 s, so the second can be seen on its own.
    setFill("Blue", 0.0f);
    runUntil(t0 + 1.52);
    EXPECT_FLOAT_EQ(fill("Blue"), 1.0f) << "the second tap's fill comes too";
}

}  // namespace
}  // namespace schoollab
