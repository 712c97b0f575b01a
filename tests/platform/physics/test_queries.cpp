// Queries: ray casts that start inside colliders, what is hit and what is not, tie order,
// overlap point/circle/area, and transforms synced before a query.
#include <map>

#include "PhysicsKit.h"

using namespace physkit;

namespace {

// One collider of a test scene, written as a positional list in the tables, so the order of the
// fields matters and a new one belongs at the end. PhysicsQueries::build turns a list of pieces
// into objects and records their ranks, which it hands to the queries through
// Physics2D::rankProvider. The tests then query the world and compare the names of the colliders
// found, in order, with the expected list. Most scenes are queried before any step has run, so the
// queries must pick up new and changed objects by themselves.
struct Piece {
    const char* name;
    Vec2 pos;
    Vec2 size{1, 1};
    int rank = 0;
    bool trigger = false;
    int layer = 0;
    bool active = true;
    bool colliderEnabled = true;
    bool simulated = true;
    float z = 0;
    bool circle = false;
};

class PhysicsQueries : public PhysicsTest {
protected:
    // Stands in for the render ranks, so that a test can choose which object is on top without
    // drawing anything.
    std::map<const GameObject*, int> ranks;
    void build(const std::vector<Piece>& pieces) {
        for (const Piece& s : pieces) {
            // For a circle, size.x is the diameter: a size of 0.2 gives a radius of 0.1.
            GameObject* g = s.circle ? circleObject(s.name, s.pos, s.size.x * 0.5f) : boxObject(s.name, s.pos, s.size);
            // The helpers place objects in 2D, so the depth is added here.
            g->transform()->setPosition(Vec3(s.pos, s.z));
            Collider2D* c = g->GetComponent<Collider2D>();
            c->setIsTrigger(s.trigger);
            c->setEnabled(s.colliderEnabled);
            g->setLayer(s.layer);
            // Simulation is switched off on a body, so a piece without one gets a static body just
            // for this.
            if (!s.simulated) addBody(g, RigidbodyType2D::Static)->setSimulated(false);
            g->SetActive(s.active);
            ranks[g] = s.rank;
        }
        // Looks the rank up at the time of the query. An object that build did not make gets -1,
        // below every rank used in these scenes.
        Physics2D::rankProvider = [this](const GameObject* g) {
            auto it = ranks.find(g);
            return it == ranks.end() ? -1 : it->second;
        };
    }
    static std::vector<std::string> names(const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.collider->name());
        return out;
    }
    static std::vector<std::string> names(const std::vector<Collider2D*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->name());
        return out;
    }
};

}  // namespace

TEST_F(PhysicsQueries, RaycastAllFromTheOrigin) {
    // The pick-up ray: from the touch point, length 0.7 world units.
    struct Row {
        const char* what;
        std::vector<Piece> scene;
        Vec2 dir;
        std::vector<std::string> expect;
        // Rows that leave this out use the default mask, which skips layer 2.
        int mask = Physics2D::DefaultRaycastLayers;
    };
    // Each ray starts at (0, 0) and is 0.7 long, so sizes are picked around that length: a 0.2 box
    // at 0.6 begins at 0.5 and is hit, one at 0.9 begins at 0.8 and is missed. Colliders that
    // contain the origin are at distance 0 and come first, ordered among themselves by rank and
    // then newest first.
    const Row rows[] = {
        {"origin inside two stacked colliders: the one on top first",
         {{"under", {0, 0}, {1, 1}, 1}, {"over", {0.1f, 0}, {1, 1}, 2}}, {1, 0}, {"over", "under"}},
        {"equal ranks: the newest first", {{"old", {0, 0}}, {"new", {0, 0}}}, {0, 1}, {"new", "old"}},
        {"0.5 ahead is hit, 0.8 ahead is not",
         {{"near", {0.6f, 0}, {0.2f, 0.2f}}, {"far", {0.9f, 0}, {0.2f, 0.2f}}}, {1, 0}, {"near"}},
        {"the direction is normalised", {{"near", {0.6f, 0}, {0.2f, 0.2f}}}, {25, 0}, {"near"}},
        {"inside first, then by distance",
         {{"far", {0, 0.55f}, {0.2f, 0.2f}}, {"near", {0, 0.35f}, {0.2f, 0.2f}}, {"home", {0, 0}, {0.3f, 0.3f}}},
         {0, 1}, {"home", "near", "far"}},
        {"zero direction: only what contains the origin",
         {{"home", {0, 0}, {0.3f, 0.3f}}, {"near", {0.3f, 0}, {0.2f, 0.2f}}}, {0, 0}, {"home"}},
        {"triggers are hit", {{"zone", {0.5f, 0}, {0.2f, 0.2f}, 0, true}}, {1, 0}, {"zone"}},
        {"layer 2 is skipped by default", {{"ignored", {0.5f, 0}, {0.2f, 0.2f}, 0, false, 2}}, {1, 0}, {}},
        {"layer 2 with every layer", {{"ignored", {0.5f, 0}, {0.2f, 0.2f}, 0, false, 2}}, {1, 0}, {"ignored"},
         Physics2D::AllLayers},
        {"a mask picks layers", {{"a", {0.3f, 0}, {0.1f, 0.1f}, 0, false, 8}, {"b", {0.5f, 0}, {0.1f, 0.1f}, 0, false, 9}},
         {1, 0}, {"b"}, 1 << 9},
        {"inactive objects are skipped", {{"hidden", {0.5f, 0}, {0.2f, 0.2f}, 0, false, 0, false}}, {1, 0}, {}},
        {"disabled colliders are skipped", {{"off", {0, 0}, {1, 1}, 0, false, 0, true, false}}, {1, 0}, {}},
        {"bodies out of the simulation are skipped",
         {{"parked", {0, 0}, {1, 1}, 0, false, 0, true, true, false}}, {1, 0}, {}},
        {"degenerate colliders are skipped", {{"flat", {0.5f, 0}, {0.2f, 0}}}, {1, 0}, {}},
        {"circles", {{"ball", {0.5f, 0}, {0.2f, 0.2f}, 0, false, 0, true, true, true, 0, true}}, {1, 0}, {"ball"}},
    };
    for (const Row& r : rows) {
        SetUp();
        SCOPED_TRACE(r.what);
        build(r.scene);
        auto hits = Physics2D::RaycastAll({0, 0}, r.dir, 0.7f, r.mask);
        EXPECT_EQ(names(hits), r.expect);
        // The single ray has to agree with the front of the full list, and be false when that list
        // is empty.
        RaycastHit2D first = Physics2D::Raycast({0, 0}, r.dir, 0.7f, r.mask);
        EXPECT_EQ(bool(first), !r.expect.empty());
        if (first) {
            EXPECT_EQ(first.collider->name(), r.expect.front());
        }
    }
}

// The origin lies inside home, and the wall's near face is at 0.6 - 0.1 = 0.5. The direction has
// length 2, which must not leak into distance or fraction.
TEST_F(PhysicsQueries, HitsCarryPointNormalDistanceAndFraction) {
    build({{"home", {0, 0}, {0.4f, 0.4f}}, {"wall", {0.6f, 0}, {0.2f, 1}}});
    GameObject* wall = GameObject::Find("wall");
    // Gives the second hit a rigidbody to report.
    auto* rb = addBody(wall, RigidbodyType2D::Kinematic);
    auto hits = Physics2D::RaycastAll({0, 0}, {2, 0}, 0.7f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].fraction, 0.0f);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].point, Vec2(0, 0));
    // There is no surface point for a ray that starts inside, so the point is the origin itself
    // and the normal is the reversed, normalised direction.
    EXPECT_EQ(hits[0].normal, Vec2(-1, 0));
    EXPECT_EQ(hits[0].transform, GameObject::Find("home")->transform());
    EXPECT_NEAR(hits[1].distance, 0.5f, 1e-5f);
    // The fraction is a share of the ray's length: 0.5 of 0.7.
    EXPECT_NEAR(hits[1].fraction, 0.5f / 0.7f, 1e-5f);
    EXPECT_NEAR(hits[1].point.x, 0.5f, 1e-5f);
    EXPECT_NEAR(hits[1].normal.x, -1.0f, 1e-5f);
    EXPECT_EQ(hits[1].rigidbody, rb);
    EXPECT_EQ(hits[1].transform, wall->transform());
}

TEST_F(PhysicsQueries, LongAndInfiniteRaysStayPrecise) {
    build({{"far", {50.5f, 0}, {1, 1}}, {"very far", {5000.5f, 0}, {1, 1}}});
    // With no length given the ray has to reach a face 5000 units away and still place the one at
    // 50 to within a thousandth.
    auto hits = Physics2D::RaycastAll({0, 0}, {1, 0});
    ASSERT_EQ(names(hits), (std::vector<std::string>{"far", "very far"}));
    EXPECT_NEAR(hits[0].distance, 50.0f, 1e-3f);
    // The tolerance is wider here because neighbouring floats near 5000 are about 0.0005 apart.
    EXPECT_NEAR(hits[1].distance, 5000.0f, 1e-2f);
    EXPECT_EQ(warnings(), 0);
}

// Smaller z comes first, then the higher rank, then the newer object. So back is last at z = 3
// despite its rank of 5, and the two pieces at z = -1 are split by ranks 2 and 1.
TEST_F(PhysicsQueries, OverlapsReturnEveryColliderInDepthOrder) {
    build({{"back", {0, 0}, {2, 2}, 5, false, 0, true, true, true, 3.0f},
           {"front low", {0, 0}, {1, 1}, 1, false, 0, true, true, true, -1.0f},
           {"front high", {0.2f, 0}, {1, 1}, 2, false, 0, true, true, true, -1.0f},
           {"zone", {0, 0}, {3, 3}, 0, true, 0, true, true, true, 0.0f},
           {"aside", {5, 0}, {1, 1}},
           {"ignored", {0, 0}, {1, 1}, 9, false, 2}});
    const std::vector<std::string> atOrigin = {"front high", "front low", "zone", "back"};
    EXPECT_EQ(names(Physics2D::OverlapPointAll({0, 0})), atOrigin);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->name(), "front high");
    // A mask of only layer 2 finds the piece that the default mask leaves out.
    EXPECT_EQ(names(Physics2D::OverlapPointAll({0, 0}, 1 << 2)), (std::vector<std::string>{"ignored"}));
    EXPECT_EQ(Physics2D::OverlapPoint({9, 9}), nullptr);

    struct Row {
        const char* what;
        std::vector<Collider2D*> got;
        std::vector<std::string> expect;
    };
    // The queries run while this table is built, so the scene must be complete before it. The
    // first circle reaches x = 4.6 and touches aside, which begins at 4.5, but its left end at 3.6
    // is clear of zone, which ends at 1.5. In the wide area aside comes before zone because both
    // have z = 0 and rank 0 and aside is newer.
    const Row rows[] = {
        {"circle reaching the side one", Physics2D::OverlapCircleAll({4.1f, 0}, 0.5f), {"aside"}},
        {"circle in the middle", Physics2D::OverlapCircleAll({0, 0}, 0.1f), atOrigin},
        {"zero-radius circle", Physics2D::OverlapCircleAll({5, 0}, 0), {"aside"}},
        {"area from corners in any order", Physics2D::OverlapAreaAll({6, 1}, {4.8f, -1}), {"aside"}},
        {"area spanning everything", Physics2D::OverlapAreaAll({-2, -2}, {6, 2}),
         {"front high", "front low", "aside", "zone", "back"}},
        {"flat area", Physics2D::OverlapAreaAll({4.8f, 0}, {5.2f, 0}), {"aside"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(names(r.got), r.expect);
    }
    EXPECT_EQ(Physics2D::OverlapCircle({4.1f, 0}, 0.5f)->name(), "aside");
    EXPECT_EQ(Physics2D::OverlapArea({-2, -2}, {6, 2})->name(), "front high");
}

TEST_F(PhysicsQueries, ColliderOwnQueries) {
    build({{"tile", {1, 1}, {2, 1}}});
    GameObject* tile = GameObject::Find("tile");
    auto* box = tile->GetComponent<BoxCollider2D>();
    EXPECT_TRUE(box->OverlapPoint({1.9f, 1.4f}));
    EXPECT_FALSE(box->OverlapPoint({2.1f, 1.0f}));
    EXPECT_EQ(box->bounds(), (Rect{0, 0.5f, 2, 1}));
    // The 2x1 box around (1, 1) now covers x from 0.5 to 1.5 and y from 0 to 2, so the point (1,
    // 1.9) tested below is inside only because of the turn.
    tile->transform()->setRotationZ(90);
    Rect b = box->bounds();
    EXPECT_NEAR(b.x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.height, 2.0f, 1e-5f);
    EXPECT_TRUE(box->OverlapPoint({1.0f, 1.9f}));
    // A disabled collider contains no point, not even its centre, and its bounds have no width.
    box->setEnabled(false);
    EXPECT_FALSE(box->OverlapPoint({1, 1}));
    EXPECT_EQ(box->bounds().width, 0.0f);
}

TEST_F(PhysicsQueries, SeeTransformsMovedSinceTheLastStep) {
    build({{"item", {0, 0}}});
    GameObject* g = GameObject::Find("item");
    // One step puts the collider into the world at its old place, so the queries below have
    // something outdated to correct.
    frame();
    // Moved by script, by a parent, by scale and by re-parenting: each seen at once, no step needed.
    g->transform()->setPosition({3, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), g->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    GameObject* tray = GameObject::Create("tray");
    g->transform()->SetParent(tray->transform());
    tray->transform()->setPosition({0, 5, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({3, 5}), g->GetComponent<Collider2D>());
    // The item is now at (9, 5) with a box 3 wide, from 7.5 to 10.5. The point 10.4 is inside only
    // if the size scaled as well as the position, and so is the ray from 20 that ends at x = 10.
    tray->transform()->setLocalScale({3, 3, 1});
    EXPECT_TRUE(g->GetComponent<Collider2D>()->OverlapPoint({10.4f, 5}));
    EXPECT_EQ(Physics2D::RaycastAll({20, 5}, {-1, 0}, 10).size(), 1u);
}
