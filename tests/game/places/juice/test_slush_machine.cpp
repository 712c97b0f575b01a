// The slush machine played with the finger: a cup carried into each spot and its nozzle pressed,
// a free spot's dead nozzle, a cup carried elsewhere while a spot is taken, two presses in a row,
// and a drink that is not a cup switching a nozzle on.
#include "JuiceRoom.h"

using namespace juiceroom;

namespace {

class SlushMachine : public JuiceRoom {
protected:
    void SetUp() override { open("slush"); }
    static bool layer(const std::string& cup, int i) {
        GameObject* g = child(cup, i);
        return g && g->activeSelf();
    }
    static Vec3 level(const std::string& cup) {
        GameObject* g = child(cup, 4);
        return g ? g->transform()->localScale() : Vec3{};
    }
    static std::string childName(const std::string& parent, int i) {
        GameObject* g = child(parent, i);
        return g ? g->name : "";
    }
};

}  // namespace

TEST_F(SlushMachine, ACupInASpotIsFilledWithThatNozzlesColour) {
    struct Case {
        const char* spot;
        const char* nozzle;
        const char* stream;
        int layer;  // child of the cup that shows
    };
    const Case cases[] = {
        {"col8", "NozzleY", "StreamY", 0},
        {"col87", "NozzleR", "StreamR", 1},
        {"col5", "NozzleG", "StreamG", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spot);
        open("slush");
        EXPECT_FALSE(buttonOn(c.nozzle));
        carry("cup2", c.spot);
        EXPECT_EQ(parentName("cup2"), c.spot) << "the spot holds the cup let go over it";
        EXPECT_EQ(childName(c.spot, 0), "cup2");
        EXPECT_TRUE(buttonOn(c.nozzle));
        EXPECT_TRUE(find(c.spot)->GetComponent<Collider2D>()->isTrigger());

        tap(c.nozzle);
        const double pressed = now();
        EXPECT_TRUE(pouring(c.stream));
        runUntil(pressed + 1.46);
        EXPECT_TRUE(pouring(c.stream));
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(layer("cup2", i)) << "nothing shows before the fill";
        runUntil(pressed + 1.56);
        EXPECT_FALSE(pouring(c.stream));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(layer("cup2", i), i == c.layer) << "layer " << i;
        EXPECT_EQ(level("cup2"), (Vec3{1, 1, 0}));
        EXPECT_EQ(sprite(c.nozzle), "nozzle_rest");
        EXPECT_EQ(find("cup2")->GetComponent<Rigidbody2D>()->gravityScale(), 0.0f) << "it stays where it is put";

        // Taken out again, the spot is free.
        pressAt(at("cup2") + Vec2{0.25f, 0.0f});
        moveTo({at(c.spot).x, 3.5f});
        frame(2);
        release();
        EXPECT_FALSE(buttonOn(c.nozzle));
        EXPECT_FALSE(find(c.spot)->GetComponent<Collider2D>()->isTrigger());
        EXPECT_EQ(parentName("cup2"), "Items");
    }
}

TEST_F(SlushMachine, AFreeSpotsNozzleDoesNothing) {
    tap("NozzleR");
    EXPECT_FALSE(pouring("StreamR"));
    EXPECT_FALSE(find("col87")->GetComponent("slush_machine")->IsInvoking("fill"));
}

TEST_F(SlushMachine, ATakenSpotHoldsOnlyTheCupThatTouchesIt) {
    carry("cup1", "col87");
    ASSERT_EQ(parentName("cup1"), "col87");
    // Another cup carried about beside the machine stays in the hand, under the item parent.
    pressAt(at("cup3"));
    moveTo({4.5f, 0.0f});
    frame(5);
    EXPECT_EQ(parentName("cup3"), "Items");
    release();
    EXPECT_EQ(parentName("cup3"), "Items");
    EXPECT_EQ(find("col87")->transform()->childCount(), 1);
    EXPECT_EQ(childName("col87", 0), "cup1");
}

TEST_F(SlushMachine, TwoPressesFillTwiceAndTheLastColourShows) {
    carry("cup1", "col87");
    tap("NozzleR");
    runFor(0.5);
    tap("NozzleR");
    EXPECT_TRUE(find("col87")->GetComponent("slush_machine")->IsInvoking("fill"));
    runFor(1.1);
    EXPECT_TRUE(layer("cup1", 1)) << "the first fill";
    EXPECT_FALSE(pouring("StreamR")) << "the first fill stops the stream the second press keeps up";
    runFor(0.5);
    EXPECT_TRUE(layer("cup1", 1));
    EXPECT_FALSE(layer("cup1", 0));
    EXPECT_FALSE(layer("cup1", 2));
    EXPECT_FALSE(find("col87")->GetComponent("slush_machine")->IsInvoking("fill"));
}

TEST_F(SlushMachine, SomethingElseInASpotPoursIntoNothingAndEveryStreamStillStops) {
    carry("cup1", "col87");
    // The bottle is not a cup: it switches the green nozzle on but stays in the item parent.
    carry("Bottle", "col5");
    EXPECT_EQ(parentName("Bottle"), "Items");
    EXPECT_TRUE(buttonOn("NozzleG"));

    tap("NozzleG");
    const double green = now();
    runUntil(green + 1.0);
    tap("NozzleR");
    const double red = now();
    EXPECT_TRUE(pouring("StreamR"));
    runUntil(green + 1.56);
    EXPECT_FALSE(pouring("StreamG"));
    EXPECT_FALSE(pouring("StreamR")) << "the green spot's fill stops every stream";
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
    runUntil(red + 1.56);
    EXPECT_TRUE(layer("cup1", 1)) << "the red press still fills its cup";
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}
