// Where items and characters are found again: the keys per ItemID, the fixed scale values,
// the restore at start, and the spring-back of SetPosition.
#include <gtest/gtest.h>

#include "GameKit.h"
#include "interaction/GroundDetect.h"
#include "interaction/SetLastPosition.h"
#include "interaction/SetPosition.h"
#include "places/school_castle/get_disable_objects.h"
#include "platform/storage/PlayerPrefs.h"

using namespace gamekit;

namespace {

// Checks both halves of an item's memory. Switching off the place around an item stores its local
// position and a scale under PlayerPrefs keys that end in its ItemID, and a drop adds the savebool
// and parent entries. At the next start those values are read back, provided savebool is set, and
// the parent is looked up by name. Some tests drive a real drag and read the keys; others write
// the keys with saveFor and run a frame, so each half can fail on its own.
class PositionMemory : public GameTest {};

// ItemID is set before the caller runs a frame, so the restore at start already looks under the
// right keys. GroundDetect is what the tables call the record.
GameObject* remembered(const std::string& name, int id, bool record, Transform* parent) {
    GameObject* go = item(name, {0, 0}, {0.5f, 0.5f}, parent);
    if (record) go->AddComponent<GroundDetect>();
    go->AddComponent<SetLastPosition>()->ItemID = id;
    return go;
}

// Writes the full set of entries a dropped item leaves behind, with one value for both scale axes.
// The parent is stored as a name, so no such object has to exist. A test that wants an item
// without a drop must reset savebool afterwards.
void saveFor(int id, const std::string& parent, Vec2 p, float scale) {
    std::string n = std::to_string(id);
    PlayerPrefs::SetFloat("savebool" + n, 1);
    PlayerPrefs::SetString("parent" + n, parent);
    PlayerPrefs::SetFloat("p_x" + n, p.x);
    PlayerPrefs::SetFloat("p_y" + n, p.y);
    PlayerPrefs::SetFloat("X" + n, scale);
    PlayerPrefs::SetFloat("Y" + n, scale);
}

}  // namespace

TEST_F(PositionMemory, EveryKeyEndsInTheItemIDAndTheParentOnlyOnceDropped) {
    struct Case {
        int id;
        bool dropped;
    };
    const Case cases[] = {{1, true}, {7, true}, {42, false}, {1234, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        resetWorld();
        DragAndDropTarvo* drag = controller();
        GameObject* place = GameObject::Create("Place");
        // A dropped item is moved under this object, so the stored parent has to be Items although
        // the toy was created directly under Place.
        drag->ItemParent = GameObject::Create("Items", place->transform());
        GameObject* it = remembered("Toy", c.id, true, place->transform());
        it->transform()->setPosition({2, 1, 0});
        frame();
        if (c.dropped) {
            press({2, 1});
            moveTo({2.5f, 1.5f});
            release();
        }
        // Read after the drop and before the place is switched off, because this is the position
        // that gets stored.
        Vec3 local = it->transform()->localPosition();
        place->SetActive(false);
        std::string n = std::to_string(c.id);
        EXPECT_EQ(PlayerPrefs::HasKey("savebool" + n), c.dropped);
        EXPECT_EQ(PlayerPrefs::HasKey("parent" + n), c.dropped);
        if (c.dropped) {
            EXPECT_EQ(PlayerPrefs::GetString("parent" + n), "Items");
        }
        // The default of -99 makes a missing key show up as a wrong value. The position is
        // expected without a drop too, as for item 42.
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("p_x" + n, -99), local.x);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("p_y" + n, -99), local.y);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("X" + n), 1.0f);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Y" + n), 1.0f);
        // Guards against a wrong suffix: item 1 must not leave anything under p_x2.
        EXPECT_FALSE(PlayerPrefs::HasKey("p_x" + std::to_string(c.id + 1)));
    }
}

// The item is scaled to 0.8 and no row expects 0.8, so the stored value is chosen and not
// measured. With the record, chairs 3 and 4 give 0.3 while chair 1 and the shelf give 1. Without
// it, chair 6 gives 0.3 and chairs 1 and 7 give 0.4.
TEST_F(PositionMemory, TheStoredScaleIsFixedByTheParentAndTheRecord) {
    struct Case {
        const char* parent;
        bool record;
        float scale;
    };
    const Case cases[] = {
        {"Beach_Chair3", true, 0.3f}, {"Beach_Chair4", true, 0.3f},  {"Beach_Chair6", false, 0.3f},
        {"Beach_Chair1", true, 1.0f}, {"Beach_Chair1", false, 0.4f}, {"Beach_Chair7", false, 0.4f},
        {"Shelf", true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parent << (c.record ? " with record" : " without"));
        resetWorld();
        GameObject* chair = GameObject::Create(c.parent);
        GameObject* it = remembered("Towel", 5, c.record, chair->transform());
        it->transform()->setLocalScale({0.8f, 0.8f, 1});
        // Marks the item as dropped without going through a drag.
        PlayerPrefs::SetFloat("savebool5", 1);
        frame();
        chair->SetActive(false);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("X5"), c.scale);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Y5"), c.scale);

        // The next scene start puts that scale back.
        resetWorld();
        saveFor(5, c.parent, {10, 20}, c.scale);
        GameObject* again = GameObject::Create(c.parent);
        // Created without a parent, so finding it under the chair afterwards proves that the
        // restore put it there.
        GameObject* back = remembered("Towel", 5, c.record, nullptr);
        frame();
        EXPECT_EQ(back->transform()->parent(), again->transform());
        EXPECT_EQ(back->transform()->localScale(), (Vec3{c.scale, c.scale, 0}));
    }
}

TEST_F(PositionMemory, RestoreHappensOnlyAfterADropAndKeepsGoingWithoutTheParent) {
    struct Case {
        const char* what;
        bool dropped;
        bool parentExists;
        const char* parentTag;
    };
    const Case cases[] = {
        {"never dropped", false, true, "Untagged"},
        {"dropped", true, true, "Untagged"},
        {"dropped, parent gone", true, false, "Untagged"},
        {"dropped into a picking spot", true, true, "PickingSpot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetWorld();
        saveFor(9, "Basket", {30, -40}, 1.0f);
        // saveFor has just set this entry to 1. With 0 the other keys are still present but must
        // be ignored.
        if (!c.dropped) PlayerPrefs::SetFloat("savebool9", 0);
        GameObject* basket = nullptr;
        if (c.parentExists) {
            basket = GameObject::Create("Basket");
            basket->tag = c.parentTag;
            // Moved off the origin to tell local from world coordinates: the stored (30, -40) is
            // local, which puts the apple at (31, -39) in the world.
            basket->transform()->setPosition({1, 1, 0});
        }
        GameObject* room = GameObject::Create("Room");
        GameObject* it = remembered("Apple", 9, true, room->transform());
        it->transform()->setLocalPosition({5, 5, 0});
        it->transform()->setLocalScale({0.7f, 0.7f, 1});
        frame();
        Transform* t = it->transform();
        if (!c.dropped) {
            EXPECT_EQ(t->parent(), room->transform());
            EXPECT_EQ(t->localPosition(), (Vec3{5, 5, 0}));
            EXPECT_EQ(t->localScale(), (Vec3{0.7f, 0.7f, 1}));
            continue;
        }
        // Without the basket the item stays under its room, but the stored position and scale are
        // applied all the same.
        EXPECT_EQ(t->parent(), c.parentExists ? basket->transform() : room->transform());
        EXPECT_EQ(t->localPosition(), (Vec3{30, -40, 0}));
        EXPECT_EQ(t->localScale(), (Vec3{1, 1, 0}));
        bool spot = std::string(c.parentTag) == "PickingSpot";
        auto* body = it->GetComponent<Rigidbody2D>();
        // A picking spot holds its item still: layer 9, a trigger collider and a kinematic body
        // without gravity or velocity. Under another parent the body stays dynamic and solid.
        EXPECT_EQ(it->layer(), spot ? 9 : 0);
        EXPECT_EQ(it->GetComponent<BoxCollider2D>()->isTrigger(), spot);
        EXPECT_EQ(body->bodyType(), spot ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
        if (spot) {
            EXPECT_FLOAT_EQ(body->gravityScale(), 0.0f);
            EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
        }
    }
}

TEST_F(PositionMemory, ACharacterFindsItsParentInTheSchoolListsWhenTheSceneLookupFails) {
    GameObject* area = GameObject::Create("Play_ground");
    GameObject* swing = GameObject::Create("Beach_Swing", area->transform());
    GameObject* lists = GameObject::Create("Lists");
    auto* cache = lists->AddComponent<get_disable_objects>();
    cache->Play_ground = area;
    // The component was added to an active object before its area was assigned, so the lists are
    // built by calling Awake by hand. This has to happen before the area is hidden, since a hidden
    // area gives an empty list.
    cache->Awake();  // as when the school scene is built, with the playground shown
    ASSERT_EQ(cache->child5.size(), 2u);
    area->SetActive(false);  // the room is not shown when the character starts

    saveFor(11, "Beach_Swing", {3, 4}, 1.0f);
    QuillbyCharacters* girl = character("Girl1", "Girl", {0, 0});
    girl->gameObject()->AddComponent<GroundDetect>();
    girl->gameObject()->AddComponent<SetLastPosition>()->ItemID = 11;
    frame();
    EXPECT_EQ(girl->transform()->parent(), swing->transform());
    EXPECT_EQ(girl->transform()->localPosition(), (Vec3{3, 4, 0}));
    // Going under a hidden room makes the girl inactive, and that is the moment when positions are
    // stored. A save made before the restore had finished could replace (3, 4) with her starting
    // (0, 0).
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("p_x11"), 3.0f) << "moving into the hidden room saved nothing over it";
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("p_y11"), 4.0f);

    // Outside the school the same character stays where the scene put it.
    resetWorld();
    // After the reset there are no lists and no swing. The missing parent must not raise a fault,
    // and the stored position still applies.
    saveFor(11, "Beach_Swing", {3, 4}, 1.0f);
    QuillbyCharacters* other = character("Girl1", "Girl", {0, 0});
    other->gameObject()->AddComponent<SetLastPosition>()->ItemID = 11;
    frame();
    EXPECT_EQ(other->transform()->parent(), nullptr);
    EXPECT_EQ(other->transform()->localPosition(), (Vec3{3, 4, 0}));
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(PositionMemory, AnObjectWithSetPositionSpringsBackWhenLetGo) {
    DragAndDropTarvo* drag = controller();
    GameObject* room = GameObject::Create("Room");
    room->transform()->setPosition({1, 0, 0});
    GameObject* lever = item("Lever", {2, 1}, {0.5f, 0.5f}, room->transform());
    // myPos is local: with the room at x = 1 it means (2, 1) in the world, which is where the
    // lever starts.
    lever->AddComponent<SetPosition>()->myPos = {1, 1, 0};
    frame();
    press({2, 1});
    // If the press missed the lever, it would simply stay in place and the checks below would pass
    // without a drag.
    ASSERT_EQ(drag->draggedObject.get(), lever);
    moveTo({-2, -2});
    moveTo({-3, 2});
    release();
    Vec3 local = lever->transform()->localPosition();
    EXPECT_FLOAT_EQ(local.x, 1.0f);
    EXPECT_FLOAT_EQ(local.y, 1.0f);
    auto* body = lever->GetComponent<Rigidbody2D>();
    // Gravity and the speed gained in the drag have to be gone, otherwise the lever would drift
    // off during the ten frames below.
    EXPECT_FLOAT_EQ(body->gravityScale(), 0.0f);
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    EXPECT_FALSE(lever->GetComponent<BoxCollider2D>()->isTrigger());
    frame(10);
    EXPECT_NEAR(lever->transform()->localPosition().y, 1.0f, 1e-4f) << "no gravity pulls it away";
}
