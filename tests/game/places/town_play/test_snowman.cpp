// The snowman: built from the loose parts dropped on it (the scarf only on the upper body), then a
// tap starts or stops its dance, each start reporting "Snow Man".
#include <cmath>
#include <string>

#include "TownPlay.h"
#include "places/home_town/SnowManColliderController.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"

namespace townplay {
namespace {

class Snowman : public TownPlay {
protected:
    static SnowManColliderController* snowman() { return part<SnowManColliderController>("Snowman"); }
    static bool buttonsOn() {
        return part<Button>("Snowman")->enabled() && part<Button>("Snowman/uperBody")->enabled();
    }
    static bool buttonsOff() {
        return !part<Button>("Snowman")->enabled() && !part<Button>("Snowman/uperBody")->enabled();
    }
    static void add(const std::string& partName) { carry("Items/" + partName, "Snowman"); }
    static void build() {
        for (const char* p : {"uperBody", "eye1", "eye2", "roomal", "nose"}) add(p);
    }
    // Local z turn in (-180, 180].
    static float turn(const std::string& n) {
        const float z = std::fmod(at("Snowman/" + n)->transform()->localEulerAngles().z, 360.0f);
        return z > 180.0f ? z - 360.0f : (z <= -180.0f ? z + 360.0f : z);
    }
};

TEST_F(Snowman, PartsGoOnOneByOneAndTheFifthWakesTheButtons) {
    open("snowman");
    // The scarf before the upper body: it stays a loose item.
    add("roomal");
    EXPECT_TRUE(shown("Items/roomal"));
    EXPECT_FALSE(shown("Snowman/roomal"));
    EXPECT_EQ(snowman()->count, 0);
    auto* scarf = at("Items/roomal")->GetComponent<Rigidbody2D>();
    scarf->setGravityScale(0.0f);
    scarf->setVelocity({0, 0});
    at("Items/roomal")->transform()->setPosition(at("Items/carrot")->transform()->position() + Vec3{0.5f, 0, 0});
    frame();

    // A name no part bears changes nothing.
    add("carrot");
    EXPECT_TRUE(shown("Items/carrot"));
    EXPECT_EQ(snowman()->count, 0);

    const char* order[] = {"uperBody", "eye1", "eye2", "roomal"};
    for (const char* p : order) {
        SCOPED_TRACE(p);
        add(p);
        EXPECT_TRUE(shown(std::string("Snowman/") + p));
        // Hidden in the finger, let go without a fault, and it stays hidden.
        EXPECT_FALSE(shown(std::string("Items/") + p));
        EXPECT_TRUE(buttonsOff());
    }
    EXPECT_EQ(snowman()->count, 4);
    EXPECT_EQ(logged("PlayAnimation"), 0);
    add("nose");
    EXPECT_EQ(snowman()->count, 5);
    EXPECT_TRUE(buttonsOn());
    EXPECT_EQ(logged("PlayAnimation"), 1);
    // A sixth part is added, but the buttons were already woken.
    add("arm1");
    EXPECT_EQ(snowman()->count, 6);
    EXPECT_TRUE(shown("Snowman/arm1"));
    EXPECT_TRUE(buttonsOn());
    EXPECT_EQ(logged("PlayAnimation"), 1);
    EXPECT_EQ(played("sparkle"), 6);
    EXPECT_EQ(errors(), 0);
}

// Start, stop mid-cycle, start: 50 points per start; a stopped dance leaves the parts where their
// tweens end, and a running one goes round again after its 2.7 s.
TEST_F(Snowman, TheDanceTogglesAndReportsEachStart) {
    open("snowman");
    build();
    // Arms and feet are not among the parts to add here; the scene shows them.
    for (const char* p : {"arm1", "arm2", "feet1", "feet2"}) at(std::string("Snowman/") + p)->SetActive(true);
    tap("Snowman");
    EXPECT_EQ(snowman()->counts, 1);
    EXPECT_FLOAT_EQ(points("Snow Man"), 50.0f);
    runFor(0.78);  // arm1, arm2 and feet1 started; feet2 not yet
    call("Snowman", "SnowManColliderController", "PlayAnimation");
    EXPECT_EQ(snowman()->counts, 0);
    EXPECT_EQ(snowman()->runningRoutineCount(), 0);
    runFor(2.5);
    EXPECT_NEAR(turn("arm1"), 50.0f, 0.01f);
    EXPECT_NEAR(turn("arm2"), -50.0f, 0.01f);
    EXPECT_NEAR(turn("feet1"), -30.0f, 0.01f);
    EXPECT_NEAR(turn("feet2"), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(points("Snow Man"), 50.0f);

    tap("Snowman/uperBody");
    EXPECT_FLOAT_EQ(points("Snow Man"), 100.0f);
    // Several cycles later it still dances.
    runFor(2.7 * 3);
    EXPECT_EQ(snowman()->runningRoutineCount(), 1);
    EXPECT_EQ(snowman()->counts, 1);
}

}  // namespace
}  // namespace townplay
