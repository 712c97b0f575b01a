// Collider materials: bounce and grip on the Box2D fixture, set and cleared from code (also while
// touching), and read from scene data.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "PhysicsKit.h"
#include "platform/physics/PhysicsMaterial2D.h"

using namespace physkit;

namespace {

// Checks collider materials both by the motion they cause and by the values read back. dropBox
// builds the falling scene and returns the collider that takes the material, and reboundHeight
// steps the world and turns the box's path into one number. The table tests call SetUp themselves
// at the top of each row, because Google Test runs it once per test, not once per row. The bounce
// rows set the material before the first step, while the friction rows set it after the landing,
// when the contact already exists.
class PhysicsMaterials : public PhysicsTest {
protected:
    // A 1x1 box dropped from 2 units above a wide floor, under gravity.
    BoxCollider2D* dropBox() {
        Physics2D::setGravity({0, -9.81f});
        boxObject("floor", {0, -0.5f}, {20, 1});
        GameObject* g = boxObject("box", {0, 2.5f});
        addBody(g, RigidbodyType2D::Dynamic);
        return g->GetComponent<BoxCollider2D>();
    }
    // How high the box climbs again after its first landing.
    static float reboundHeight(Transform* t, int frames) {
        // afterLanding starts far below the world so that the first height seen after the landing
        // replaces it.
        float lowest = t->position().y, afterLanding = -1e9f;
        bool landed = false;
        for (int i = 0; i < frames; ++i) {
            frame();
            float y = t->position().y;
            // Compared with the lowest point of the earlier frames, so one rising frame is enough.
            // The 0.7 limit keeps a rise high in the air from counting, since the resting centre
            // is at 0.5.
            if (!landed && y > lowest + 1e-4f && lowest < 0.7f) landed = true;  // on its way up again
            lowest = std::min(lowest, y);
            if (landed) afterLanding = std::max(afterLanding, y);
        }
        // The floor's top is at y = 0 and a resting box has its centre at 0.5, so the result is
        // the gap under the box. A box that never turns upwards gives 0.
        return landed ? afterLanding - 0.5f : 0.0f;
    }
};

}  // namespace

TEST_F(PhysicsMaterials, BouncinessAndClearingDecideTheRebound) {
    struct Case {
        const char* name;
        std::optional<PhysicsMaterial2D> set;
        bool clearAfter;
        float minRebound, maxRebound;
    };
    // With bounciness 0.9 the box leaves the floor at 0.9 of its landing speed, so from 2 units it
    // should climb about 0.81 * 2 = 1.62, inside the range 0.9 to 2.0. The 0.02 limit leaves room
    // for the solver pushing the box out of a slight overlap.
    const Case cases[] = {
        {"no material: the world's defaults do not bounce", std::nullopt, false, 0.0f, 0.02f},
        {"bounciness 0.9", PhysicsMaterial2D{0.4f, 0.9f}, false, 0.9f, 2.0f},
        {"bounciness 0.9, then cleared", PhysicsMaterial2D{0.4f, 0.9f}, true, 0.0f, 0.02f},
        {"bounciness 0", PhysicsMaterial2D{0.4f, 0.0f}, false, 0.0f, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        BoxCollider2D* box = dropBox();
        if (c.set) box->setSharedMaterial(*c.set);
        if (c.clearAfter) box->clearSharedMaterial();
        EXPECT_EQ(box->sharedMaterial().has_value(), c.set && !c.clearAfter);
        float h = reboundHeight(box->transform(), 120);
        EXPECT_GE(h, c.minRebound);
        EXPECT_LE(h, c.maxRebound);
    }
}

TEST_F(PhysicsMaterials, FrictionChangesOnAContactAlreadyTouching) {
    struct Case {
        const char* name;
        float friction;  // < 0: no material
        bool slides;
    };
    const Case cases[] = {{"default grip stops it", -1.0f, false}, {"friction 0 keeps it sliding", 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        BoxCollider2D* box = dropBox();
        frame(100);  // landed and resting: the contact exists before the material changes
        // Box2D stores the mixed friction in a contact when the contact begins, so a new value on
        // the fixture alone would not reach the one that holds the box now.
        if (c.friction >= 0) box->setSharedMaterial({c.friction, 0.0f});
        Rigidbody2D* rb = box->attachedRigidbody();
        rb->setVelocity({3, 0});
        // 50 frames of 0.02 s are one second, long enough for grip to use up a speed of 3, while a
        // frictionless box travels 3 units and is still on the floor, which reaches 10 to each
        // side.
        frame(50);
        EXPECT_EQ(rb->velocity().x > 2.9f, c.slides) << rb->velocity().x;
    }
}

TEST_F(PhysicsMaterials, BadValuesFromCodeAreIgnoredWithAWarning) {
    BoxCollider2D* box = boxObject("box", {0, 0})->GetComponent<BoxCollider2D>();
    // The one valid material, which both refused calls below must leave in place.
    box->setSharedMaterial({0.1f, 0.5f});
    box->setSharedMaterial({-1.0f, 0.5f});
    // The friction here is valid and differs from 0.1, so the check below also shows that one bad
    // value refuses the whole material, not just its own field.
    box->setSharedMaterial({0.2f, std::numeric_limits<float>::quiet_NaN()});
    ASSERT_TRUE(box->sharedMaterial());
    EXPECT_FLOAT_EQ(box->sharedMaterial()->friction, 0.1f);
    EXPECT_EQ(warnings(), 2);
}

TEST_F(PhysicsMaterials, SceneDataSetsTheMaterialAndRefusesBadOnes) {
    // The material text goes in without quotes, so a row can supply an object, null or a bare
    // number as the JSON value.
    auto scene = [](const std::string& material) {
        return R"({"objects": [{"id": 1, "name": "candy", "components": [{"type": "BoxCollider2D", "fields": )"
               R"({"size": [1, 1], "sharedMaterial": )" +
               material + "}}]}]}";
    };
    struct Case {
        const char* material;
        bool loads;
        bool has;
        float friction, bounciness;
    };
    // A missing friction falls back to 0.4, and null loads as no material. A negative value, an
    // unknown key or a value that is not an object makes the whole load fail.
    const Case cases[] = {
        {R"({"friction": 0.1, "bounciness": 0.8})", true, true, 0.1f, 0.8f},
        {R"({"bounciness": 0.8})", true, true, 0.4f, 0.8f},
        {"null", true, false, 0, 0},
        {R"({"friction": -0.1, "bounciness": 0.8})", false, false, 0, 0},
        {R"({"friction": 0.1, "bounce": 0.8})", false, false, 0, 0},
        {R"(0.8)", false, false, 0, 0},
    };
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "pw_material_scene.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        SetUp();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before loadNow reads it.
        std::ofstream(file) << scene(c.material);
        LoadResult r = Engine::get().scenes().loadNow(file.string());
        ASSERT_EQ(r.ok, c.loads) << r.error;
        if (!c.loads) {
            // The error has to name the field, so that whoever edits the scene can find the bad
            // value.
            EXPECT_NE(r.error.find("sharedMaterial"), std::string::npos) << r.error;
            continue;
        }
        auto* box = GameObject::Find("candy")->GetComponent<BoxCollider2D>();
        // An ASSERT, because the lines below dereference the optional.
        ASSERT_EQ(box->sharedMaterial().has_value(), c.has);
        if (c.has) {
            EXPECT_FLOAT_EQ(box->sharedMaterial()->friction, c.friction);
            EXPECT_FLOAT_EQ(box->sharedMaterial()->bounciness, c.bounciness);
        }
    }
    std::filesystem::remove(file);
}
