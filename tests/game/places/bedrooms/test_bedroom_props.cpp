// The bedrooms' small props: the blind, the particle toggles with their sounds and achievements,
// the loop-tween decorations, the drawer and lights, the shaking plants, and rooms left unwired.
#include <algorithm>
#include <cmath>
#include <utility>
#include <string>

#include "BedroomsRun.h"
#include "places/home_town/bedroom_kids.h"
#include "places/home_town/bedroomparents.h"
#include "platform/anim/LoopTween.h"
#include "platform/audio/AudioSource.h"
#include "platform/particles/ParticleSystem.h"

namespace bedrooms {
namespace {

// Holds no state of its own: each helper finds its object by name at the time of the call, so it
// still works after a test opens another scene.
class BedroomProps : public BedroomsRun {
protected:
    static float blindY() { return find("Blind")->transform()->localScale().y; }
    // Local z turn in (-180, 180].
    static float turn(const std::string& n) {
        // fmod keeps the sign and leaves a value between -360 and 360, which the next line folds
        // once: 350 becomes -10, -190 becomes 170, and -180 becomes 180. Small swings to either
        // side of rest thus read as small signed numbers.
        const float z = std::fmod(find(n)->transform()->localEulerAngles().z, 360.0f);
        return z > 180.0f ? z - 360.0f : (z <= -180.0f ? z + 360.0f : z);
    }
    static bool tweenOn(const std::string& n) { return find(n)->GetComponent<LoopTween>()->enabled(); }
    static bool playing(const std::string& n) {
        GameObject* g = find(n);
        return g->GetComponent<ParticleSystem>()->isPlaying() && g->GetComponent<AudioSource>()->isPlaying();
    }
    // Not the opposite of playing(): when only one of the particles and the sound runs, both
    // helpers return false, so a half-switched prop fails either check.
    static bool silent(const std::string& n) {
        GameObject* g = find(n);
        return !g->GetComponent<ParticleSystem>()->isPlaying() && !g->GetComponent<AudioSource>()->isPlaying();
    }
};

TEST_F(BedroomProps, TheBlindGoesUpFromFullLengthAndDownOtherwise) {
    struct Row {
        float from, to, seconds;
    };
    // The first two rows sit on either side of the point where the blind counts as full length:
    // 0.97 still runs to 1.0 in 0.75 s, while 0.98 already runs to 0.31 in 0.2 s.
    const Row rows[] = {{0.97f, 1.0f, 0.75f}, {0.98f, 0.31f, 0.2f}, {1.0f, 0.31f, 0.2f}, {0.31f, 1.0f, 0.75f}};
    open("kids");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.from);
        Transform* t = find("Blind")->transform();
        // Sets the start length afresh, so a row does not depend on where the row before left the
        // blind.
        t->setLocalScale({1, r.from, 1});
        call("KidsBedroom", "bedroom_kids", "curtain");
        // Brackets the duration: for 0.2 s the first look is at about 0.14 s, when the end must
        // not be reached, and the second at about 0.22 s, one frame past it.
        runFor(double(r.seconds) - 0.06);
        EXPECT_NE(blindY(), r.to);
        runFor(0.08);
        EXPECT_FLOAT_EQ(blindY(), r.to);
        EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
    }
}

// Each start of the guitar gains "Guitar" 50 points, a stop none; music and the air conditioner
// report nothing; the piggy bank reports on every tap.
TEST_F(BedroomProps, ParticleTogglesAndTheirAchievements) {
    struct Row {
        const char* method;
        const char* props;
        const char* key;
    };
    const Row rows[] = {{"music", "Notes", nullptr}, {"gitar", "GuitarNotes", "Guitar"}, {"ac_action", "ColdAir", nullptr}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.method);
        // Reopening for each row begins a new data folder, so points earned in one row do not
        // carry into the next.
        open("kids");
        call("KidsBedroom", "bedroom_kids", r.method);
        EXPECT_TRUE(playing(r.props));
        call("KidsBedroom", "bedroom_kids", r.method);
        EXPECT_TRUE(silent(r.props));
        call("KidsBedroom", "bedroom_kids", r.method);
        EXPECT_TRUE(playing(r.props));
        if (r.key) {
            // Two starts at 50 points each; the stop between them adds nothing.
            EXPECT_FLOAT_EQ(points(r.key), 100.0f);
        }
        // The sum also catches points given to the wrong key: the guitar row allows no "Piggy
        // Bank" points, and the rows without a key allow neither.
        EXPECT_FLOAT_EQ(points("Guitar") + points("Piggy Bank"), r.key ? 100.0f : 0.0f);
    }
    // Runs in the scene opened for the last row, which has earned no points, so the 100 comes from
    // these two taps alone.
    call("KidsBedroom", "bedroom_kids", "bankmoney");
    call("KidsBedroom", "bedroom_kids", "bankmoney");
    EXPECT_FLOAT_EQ(points("Piggy Bank"), 100.0f);
}

TEST_F(BedroomProps, LoopTweensPauseWhereTheyAreAndRunOn) {
    struct Row {
        const char* scene;
        const char* type;
        const char* method;
        const char* object;
        const char* alsoPaused;  // a second object the same button pauses, or one it must leave alone
        bool together;
    };
    const Row rows[] = {{"kids", "bedroom_kids", "jinks_action", "Jink1", "Jink2", true},
                        {"parents", "bedroomparents", "teady_action", "Teddy", "Needle", false},
                        {"parents", "bedroomparents", "clock_action", "Needle", "Teddy", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.method);
        open(r.scene);
        const std::string room = std::string(r.scene) == "kids" ? "KidsBedroom" : "ParentsBedroom";
        // Lets the tweens run first, so the pause is tested in mid-motion and not at the starting
        // pose.
        runFor(0.2);
        call(room, r.type, r.method);
        EXPECT_FALSE(tweenOn(r.object));
        // With together true the second object must have stopped as well; with false its tween
        // must still be on, which shows that the teddy and the clock needle are switched
        // separately.
        EXPECT_EQ(tweenOn(r.alsoPaused), !r.together);
        const float held = turn(r.object);
        runFor(0.3);
        // Exact equality is meant: over 0.3 s a paused tween must not turn the object at all.
        EXPECT_FLOAT_EQ(turn(r.object), held);
        call(room, r.type, r.method);
        EXPECT_TRUE(tweenOn(r.object));
        // Holds for both kinds of row: a partner paused with the first object is on again, and an
        // independent one was never switched off.
        EXPECT_TRUE(tweenOn(r.alsoPaused));
        runFor(0.1);
        EXPECT_NE(turn(r.object), held);
    }
}

TEST_F(BedroomProps, DrawerAndLightsToggle) {
    const std::pair<const char*, const char*> rows[] = {
        {"drawer", "OpenDrawer"}, {"light1_action", "Light1"}, {"light2_action", "Light2"}, {"light3_action", "Light3"}};
    open("parents");
    for (const auto& [method, object] : rows) {
        SCOPED_TRACE(method);
        // Looked up through the room's transform because the object may be inactive, and the
        // pointer is kept because the calls below switch it on and off.
        GameObject* o = find("ParentsBedroom")->transform()->Find(object)->gameObject();
        // The starting state is read from the scene, so the test holds for props that begin on as
        // well as off.
        const bool before = o->activeSelf();
        call("ParentsBedroom", "bedroomparents", method);
        EXPECT_EQ(o->activeSelf(), !before);
        call("ParentsBedroom", "bedroomparents", method);
        EXPECT_EQ(o->activeSelf(), before);
    }
}

TEST_F(BedroomProps, PlantsAndMushroomsShakeBackToRest) {
    struct Row {
        const char* method;
        const char* object;
        float amount;
        float points;
    };
    // The points are the running total of "Plants Shaking" after each row, since the scene is
    // opened once for all three. The order of the rows therefore matters: plant1 brings it to 50,
    // plant2 to 100, and the mushrooms must leave it at 100.
    const Row rows[] = {{"plant1", "Plant1", 3.0f, 50.0f}, {"plant2", "Plant2", 2.0f, 100.0f},
                        {"mashrooms", "Mushrooms", 2.0f, 100.0f}};
    open("parents");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.method);
        call("ParentsBedroom", "bedroomparents", r.method);
        float most = 0.0f;
        // Samples the largest turn to either side over 24 frames, or 0.48 s. The three frames
        // after the loop take it to 0.54 s, by which time the object must be exactly at rest.
        for (int i = 0; i < 24; ++i) {
            frame();
            most = std::max(most, std::fabs(turn(r.object)));
        }
        EXPECT_GT(most, 0.0f);
        // The small margin allows for float rounding when the angle is read back.
        EXPECT_LE(most, r.amount + 1e-3f);
        frame(3);
        EXPECT_FLOAT_EQ(turn(r.object), 0.0f);
        EXPECT_FLOAT_EQ(points("Plants Shaking"), r.points);
    }
}

// Every button of a room with nothing wired warns and leaves the game running.
TEST_F(BedroomProps, AnUnwiredRoomWarnsAndCarriesOn) {
    open("kids");
    GameObject* bare = GameObject::Create("BareRoom");
    bare->AddComponent<bedroom_kids>();
    bare->AddComponent<bedroomparents>();
    // Runs a frame before any button is called, so that both controllers have started.
    frame();
    // The door method is listed twice in each table because it toggles, so both the opening and
    // the closing path run with nothing wired.
    const char* kids[] = {"curtain", "music", "gitar", "jinks_action", "ac_action", "bankmoney", "wardrobedoor",
                          "wardrobedoor"};
    const char* parents[] = {"drawer",        "plant1",        "plant2",        "mashrooms",    "teady_action",
                             "clock_action",  "light1_action", "light2_action", "light3_action", "wardrobedoor",
                             "wardrobedoor"};
    for (const char* m : kids) call("BareRoom", "bedroom_kids", m);
    for (const char* m : parents) call("BareRoom", "bedroomparents", m);
    frame();
    EXPECT_EQ(errors(), 0);
    // Counts log entries from both controllers together, not one for each call: the 19 calls must
    // give 14 of these and 2 of the scroll message. Adding a method to a table or changing a
    // warning's wording shifts these totals.
    EXPECT_EQ(logged("is not set"), 14);
    EXPECT_EQ(logged("scroll has no ScrollSnapRect"), 2);
}

}  // namespace
}  // namespace bedrooms
