// The drag-and-drop controller in small world-space scenes: what the pick-up ray takes, what a
// drop leaves behind, the item bar lock, characters, and items taken out of the hand.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "GameKit.h"
#include "characters/ItemPickController.h"
#include "interaction/GroundDetect.h"
#include "interaction/SetLastPosition.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/core/Registry.h"

using namespace gamekit;

namespace {

// Takes whatever the controller is carrying out of the hand when it enters, and parks it.
struct Receiver : Component {
    // Far from the places the tests touch, so a parked thing is not picked up again by accident.
    Vec2 parkAt{-4, -4};
    // Counts completed handovers, so a test can tell one from none or from several.
    int taken = 0;
    void OnTriggerEnter2D(Collider2D* other) override {
        DragAndDropTarvo* drag = DragAndDropTarvo::Instance().get();
        Rigidbody2D* body = other->attachedRigidbody();
        // Anything that is not being carried is ignored, as are colliders without a body. The
        // match is made on the body's object, not on the collider's own.
        if (!drag || !body || drag->draggedObject.get() != body->gameObject()) return;
        GameObject* got = drag->draggedObject.get();
        // Only this reference is cleared. draggingItem stays true, and the tests for a thing taken
        // from the hand depend on that state. The pointer was saved first because the object still
        // has to be moved.
        drag->draggedObject = nullptr;
        got->transform()->setPosition({parkAt.x, parkAt.y, 0});
        ++taken;
    }
};
PW_REGISTER(Receiver) {}

GameObject* receiver(Vec2 pos) {
    // A refused tag, so the finger left on it picks nothing up.
    GameObject* go = fixedBox("Receiver", "PickingSpot", pos, {0.6f, 0.6f});
    // As a trigger the box lets the carried thing move into it, and the handover runs from
    // OnTriggerEnter2D.
    go->GetComponent<BoxCollider2D>()->setIsTrigger(true);
    go->AddComponent<Receiver>();
    return go;
}

class DragAndDrop : public GameTest {};

}  // namespace

TEST_F(DragAndDrop, PickUpRayReachesHalfAUnitOutwardButNotEight) {
    struct Case {
        const char* what;
        Vec2 touch, box, size;
        bool picked;
    };
    // The ray starts at the touch point and runs away from the origin. From (2, 0), a 0.5 wide box
    // centred at 2.75 begins at 2.5, 0.5 away, and is hit; one centred at 3.05 begins at 2.8, 0.8
    // away, and is missed. The box at 1.25 ends at 1.5, on the side the ray doesn't go. A touch at
    // the origin has no direction, so only a box over the point itself counts.
    const Case cases[] = {
        {"box under the touch point", {2, 0}, {2, 0}, {0.5f, 0.5f}, true},
        {"box begins 0.5 away from the origin", {2, 0}, {2.75f, 0}, {0.5f, 0.5f}, true},
        {"box begins 0.8 away from the origin", {2, 0}, {3.05f, 0}, {0.5f, 0.5f}, false},
        {"box 0.5 towards the origin", {2, 0}, {1.25f, 0}, {0.5f, 0.5f}, false},
        {"box begins 0.5 away, upwards", {0, -1.5f}, {0, -2.25f}, {0.5f, 0.5f}, true},
        {"touch at the origin, box beside it", {0, 0}, {0.5f, 0}, {0.5f, 0.5f}, false},
        {"touch at the origin, box over it", {0, 0}, {0.1f, 0}, {0.5f, 0.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetWorld();
        DragAndDropTarvo* drag = controller();
        GameObject* it = item("Cup", c.box, c.size);
        frame();
        press(c.touch);
        // Compares two truth values, so the rows that expect a miss are checked by the same line.
        EXPECT_EQ(drag->draggedObject.get() == it, c.picked);
        EXPECT_EQ(drag->draggingItem, c.picked);
        if (c.picked) {
            EXPECT_EQ(it->transform()->parent(), drag->ItemParent->transform());
        }
    }
}

TEST_F(DragAndDrop, ARefusedTagOnTheFirstHitBlocksWhatLiesBehindIt) {
    // Written out, not read from the controller, so a tag dropped from its list is caught.
    const char* const refused[] = {
        "surface", "Chair", "CharacterPanel", "Bucket", "Finish",      "Face", "WaterItems", "Bed",    "SandSpoon",
        "Boat",    "rect",  "temp",           "plants", "PickingSpot", "Mask", "special",    "unlock",
    };
    // Stops the build when an entry is lost from or added to this list, so the expected set can't
    // change unnoticed.
    static_assert(std::size(refused) == 17);
    // Other tags on the same box: the box itself is taken, so only the tag does the blocking.
    const char* const accepted[] = {"Untagged", "chair"};
    struct Case {
        const char* tag;
        bool blocks;
    };
    std::vector<Case> cases;
    for (const char* t : refused) cases.push_back({t, true});
    for (const char* t : accepted) cases.push_back({t, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        resetWorld();
        DragAndDropTarvo* drag = controller();
        item("Toy", {2, 0});
        // Made later, so it is reported first among the colliders holding the touch point.
        GameObject* furniture = fixedBox("Furniture", c.tag, {2, 0}, {0.8f, 0.8f});
        frame();
        press({2, 0});
        // A second frame with the finger at the same point shows that a blocked touch doesn't pick
        // up the toy on a later frame either.
        moveTo({2, 0});
        EXPECT_EQ(drag->draggingItem, !c.blocks);
        // When the tag blocks, the hand must be empty: the toy under the furniture isn't taken in
        // its place.
        EXPECT_EQ(drag->draggedObject.get(), c.blocks ? nullptr : furniture);
    }
}

TEST_F(DragAndDrop, OnlyTheFirstHitCounts) {
    struct Case {
        const char* what;
        const char* otherTag;
        bool otherIsItem;
        Vec2 otherAt, otherSize;
        const char* picked;  // null: nothing
    };
    // The toy spans 1.85 to 2.15 and holds the touch point. A 0.8 box at 2 holds it too and, being
    // made later, is reported first. A 0.3 box at 2.5 begins at 2.35, within reach of the ray but
    // behind the toy, so its tag has no say.
    const Case cases[] = {
        {"a chair over the item", "Chair", false, {2, 0}, {0.8f, 0.8f}, nullptr},
        {"a chair further along the ray", "Chair", false, {2.5f, 0}, {0.3f, 0.3f}, "Toy"},
        {"an item further along the ray", "Untagged", true, {2.5f, 0}, {0.3f, 0.3f}, "Toy"},
        {"an item over the item", "Untagged", true, {2, 0}, {0.8f, 0.8f}, "Other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetWorld();
        DragAndDropTarvo* drag = controller();
        item("Toy", {2, 0}, {0.3f, 0.3f});
        GameObject* other = c.otherIsItem ? item("Other", c.otherAt, c.otherSize)
                                          : fixedBox("Other", c.otherTag, c.otherAt, c.otherSize);
        // item() takes no tag here, so it is set afterwards; for a fixedBox this repeats the tag
        // it was made with.
        other->tag = c.otherTag;
        frame();
        press({2, 0});
        if (!c.picked) {
            EXPECT_FALSE(drag->draggedObject);
            continue;
        }
        ASSERT_TRUE(drag->draggedObject);
        EXPECT_EQ(drag->draggedObject->name, c.picked);
    }
}

TEST_F(DragAndDrop, AFingerSlidingFromEmptySpacePicksUpTheFirstItemItReaches) {
    DragAndDropTarvo* drag = controller();
    GameObject* chair = fixedBox("Chair", "Chair", {-1, 2}, {0.6f, 0.6f});
    GameObject* toy = item("Toy", {2, 2}, {0.4f, 0.4f});
    frame();
    press({-3, 2});
    EXPECT_FALSE(drag->draggingItem);
    moveTo({-1, 2});
    EXPECT_FALSE(drag->draggingItem) << "sliding over the chair takes nothing";
    float x = -1;
    // The finger moves 0.1 per frame, and the limit of 3 ends the loop if nothing is ever picked
    // up. The ray also climbs, since it points away from the origin: from x = 1.6 it meets the
    // toy's left edge at height 2.25, above its top at 2.2, and from 1.7 at about 2.12, which is a
    // hit.
    while (!drag->draggedObject && x < 3) {
        x += 0.1f;
        moveTo({x, 2});
    }
    ASSERT_EQ(drag->draggedObject.get(), toy);
    // The ray of 0.7 from a point at (x, 2) reaches the toy's left edge at 1.8 along +x and up.
    EXPECT_LT(x, 1.8f);
    EXPECT_TRUE(toy->GetComponent<BoxCollider2D>()->isTrigger());
    // Read while the toy is held. With the finger then at (0, 0), the toy's position must equal
    // the offset itself.
    Vec2 offset = drag->touchOffsetValue();
    moveTo({0, 0});
    EXPECT_NEAR(toy->transform()->position().x, offset.x, 1e-4f) << "the item keeps its grip offset";
    EXPECT_NEAR(toy->transform()->position().y, offset.y, 1e-4f);
    (void)chair;
}

TEST_F(DragAndDrop, DropLeavesAStillDynamicSolidItemAndRecordsFloorItems) {
    struct Case {
        const char* what;
        bool record, memory, held;
        int dragFrames;
    };
    // A held row must also be a record row, because the set-up below uses the GroundDetect of the
    // item without checking for it.
    const Case cases[] = {
        {"plain item", false, false, false, 3},
        {"plain item dropped with no drag frame", false, false, false, 0},
        {"floor item", true, true, false, 2},
        {"floor item with no memory", true, false, false, 2},
        {"floor item taken from a holder", true, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetWorld();
        DragAndDropTarvo* drag = controller();
        GameObject* it = item("Plate", {2, 1});
        // Scale, rotation and body type all start away from the values a drop leaves, so a step
        // that was skipped shows in the checks.
        it->transform()->setLocalScale({0.5f, 0.5f, 1});
        it->transform()->setLocalRotationZ(30);
        auto* body = it->GetComponent<Rigidbody2D>();
        body->setBodyType(RigidbodyType2D::Kinematic);
        ItemPickController* holder = nullptr;
        if (c.record) it->AddComponent<GroundDetect>();
        // The ID becomes part of the storage key: 7 gives "savebool7".
        if (c.memory) it->AddComponent<SetLastPosition>()->ItemID = 7;
        frame();
        if (c.held) {
            GameObject* h = GameObject::Create("Hand");
            holder = h->AddComponent<ItemPickController>();
            holder->isPickingItem = true;
            // Holder and item refer to each other, and the drop has to undo both sides.
            it->GetComponent<GroundDetect>()->pickedBy = holder;
        }
        // Counted from here so that warnings raised during set-up don't enter the result.
        int warningsBefore = warningCount();
        press({2, 1});
        ASSERT_EQ(drag->draggedObject.get(), it);
        // Steps of 0.2 to the left: three drag frames go to 1.8, 1.6 and 1.4, and zero frames
        // means a release straight after the press.
        for (int i = 0; i < c.dragFrames; ++i) moveTo({2.0f - 0.2f * float(i + 1), 1});
        release();

        EXPECT_FALSE(drag->draggedObject);
        EXPECT_FALSE(drag->draggingItem);
        EXPECT_EQ(drag->recenetDropObject.get(), it);
        Transform* t = it->transform();
        EXPECT_FLOAT_EQ(t->localPosition().z, 1.0f);
        EXPECT_FLOAT_EQ(t->localRotationZ(), 0.0f);
        EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
        EXPECT_FALSE(it->GetComponent<BoxCollider2D>()->isTrigger());
        // Gravity comes from the drag frames, not from the drop, so a press and release with
        // nothing between leaves it at 0.
        EXPECT_FLOAT_EQ(body->gravityScale(), c.dragFrames > 0 ? 1.0f : 0.0f);
        EXPECT_TRUE(PlayerPrefs::HasKey("savebool7") == (c.record && c.memory));
        if (c.record && c.memory) {
            EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("savebool7"), 1.0f);
        }
        EXPECT_EQ(it->layer(), c.record ? 8 : 0);
        // A plain item keeps its own 0.5. A floor item is set to 1, 1, 0, unless it was taken from
        // a holder, in which case it keeps 0.5 too.
        Vec3 expectedScale = !c.record ? Vec3{0.5f, 0.5f, 1} : c.held ? Vec3{0.5f, 0.5f, 1} : Vec3{1, 1, 0};
        EXPECT_EQ(t->localScale(), expectedScale);
        if (c.held) {
            EXPECT_FALSE(holder->isPickingItem);
            EXPECT_FALSE(it->GetComponent<GroundDetect>()->pickedBy);
        }
        // A floor item without SetLastPosition has nowhere to record the drop and warns once; the
        // other rows must stay silent.
        EXPECT_EQ(warningCount() - warningsBefore, c.record && !c.memory ? 1 : 0);
    }
}

TEST_F(DragAndDrop, TheItemBarIsLockedWhileCarryingAndFreedOnTheFirstFrameWithoutAFinger) {
    GameObject* barObject = CreateUIObject("Bar");
    auto* bar = barObject->AddComponent<ScrollRect>();
    DragAndDropTarvo* drag = controller(nullptr, bar);
    item("Toy", {1, 1});
    frame();
    press({1, 1});
    moveTo({1.2f, 1});
    EXPECT_FALSE(bar->horizontal);
    moveTo({1.4f, 1});
    EXPECT_FALSE(bar->horizontal);
    release();
    EXPECT_TRUE(bar->horizontal);
    // The drop has already freed the bar. Locking it again shows that the controller frees it on a
    // later frame without a finger as well, not just at the moment of release.
    bar->horizontal = false;  // another component locks it
    frame();
    EXPECT_TRUE(bar->horizontal);
    EXPECT_FALSE(drag->chk);
}

TEST_F(DragAndDrop, ADraggedCharacterKeepsItsScaleIsATriggerWhileCarriedAndSolidAfter) {
    DragAndDropTarvo* drag = controller();
    QuillbyCharacters* girl = character("Girl1", "Girl", {2, 0}, {0.8f, 0.8f, 1});
    frame();
    // Done after the first frame, in which start-up recorded 0.8 as the character's own scale. The
    // pick-up has to return to that value.
    girl->transform()->setLocalScale({0.3f, 0.3f, 0});  // as on a beach chair
    // Both sitting flags are raised so that the pick-up has something to clear.
    girl->isSitting = true;
    drag->IsSitOnChair = true;
    press({2, 0});
    ASSERT_EQ(drag->draggedObject.get(), girl->gameObject());
    EXPECT_EQ(drag->_tempPlayer.get(), girl);
    EXPECT_FALSE(girl->isSitting);
    EXPECT_FALSE(drag->IsSitOnChair);
    // The root box and the inner box; both must change to triggers and back together.
    auto boxes = girl->gameObject()->GetComponentsInChildren<BoxCollider2D>();
    ASSERT_EQ(boxes.size(), 2u);
    for (int i = 0; i < 4; ++i) {
        moveTo({2.0f - 0.3f * float(i), 0.5f});
        EXPECT_EQ(girl->transform()->localScale(), (Vec3{0.8f, 0.8f, 1}));
        for (auto* b : boxes) EXPECT_TRUE(b->isTrigger());
        EXPECT_TRUE(drag->chk);
    }
    // Checked while still carried, so these changes belong to the drag and not to the drop.
    EXPECT_FALSE(girl->inPanel);
    EXPECT_TRUE(girl->face->GetComponent<Button>()->enabled());
    release();
    EXPECT_EQ(girl->transform()->localScale(), (Vec3{0.8f, 0.8f, 1}));
    for (auto* b : boxes) EXPECT_FALSE(b->isTrigger());
    EXPECT_FALSE(drag->_tempPlayer);
    EXPECT_EQ(drag->recenetDropObject.get(), girl->gameObject());
}

TEST_F(DragAndDrop, AfterABoatRideEveryCharacterPickUpAndDragFrameFreesTheBoat) {
    DragAndDropTarvo* drag = controller();
    character("Man", "Male", {2, 0});
    item("Toy", {-2, 0});
    frame();
    // The log line "Hello" serves as the visible sign that the boat is being freed: one from the
    // pick-up and one from each of two drag frames make 3.
    drag->IsSitOnBoat = true;
    press({2, 0});
    EXPECT_EQ(logCount("Hello"), 1) << "the pick-up";
    moveTo({2.2f, 0});
    moveTo({2.4f, 0});
    EXPECT_EQ(logCount("Hello"), 3) << "and each drag frame";
    release();
    // The flag is still set here, so a count that stays at 3 shows that carrying an item doesn't
    // run the boat step.
    press({-2, 0});
    moveTo({-2.2f, 0});
    release();
    EXPECT_EQ(logCount("Hello"), 3) << "items are no characters";
    EXPECT_TRUE(drag->IsSitOnBoat) << "nothing clears it";
}

TEST_F(DragAndDrop, AnItemTakenOutOfTheHandIsLeftAloneByTheDrop) {
    DragAndDropTarvo* drag = controller();
    GameObject* spot = receiver({2, -1});
    GameObject* toy = item("Toy", {2, 1});
    toy->AddComponent<GroundDetect>();
    toy->AddComponent<SetLastPosition>()->ItemID = 3;
    frame();
    press({2, 1});
    ASSERT_EQ(drag->draggedObject.get(), toy);
    // The first step carries the toy onto the receiver, and the second keeps the finger there for
    // another frame. The receiver's refused tag prevents a new pick-up.
    moveTo({2, -1});
    moveTo({2, -1});
    EXPECT_EQ(spot->GetComponent<Receiver>()->taken, 1);
    EXPECT_FALSE(drag->draggedObject);
    // The receiver cleared the object but not this flag, so the controller is now dragging with an
    // empty hand.
    EXPECT_TRUE(drag->draggingItem);
    release();
    frame(3);
    // None of the traces of a drop may appear: no recent object, no saved key, no floor layer, and
    // the box is still the trigger it became when picked up.
    EXPECT_FALSE(drag->recenetDropObject) << "no holder may take it";
    EXPECT_FALSE(PlayerPrefs::HasKey("savebool3"));
    EXPECT_EQ(toy->layer(), 0);
    EXPECT_TRUE(toy->GetComponent<BoxCollider2D>()->isTrigger()) << "the drop did not touch it";
    EXPECT_TRUE(drag->draggingItem) << "taken until the next pick-up";
}

TEST_F(DragAndDrop, AfterATakeOverTheFingerPicksUpWhatItIsOnWithItsOwnScale) {
    struct Case {
        const char* what;
        bool firstIsCharacter;
        bool secondIsCharacter;
    };
    const Case cases[] = {
        {"item, then item", false, false},
        {"character, then item", true, false},
        {"character, then character", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetWorld();
        DragAndDropTarvo* drag = controller();
        receiver({2, -1});
        GameObject* first = c.firstIsCharacter ? character("Boy1", "Boy", {2, 1}, {0.5f, 0.5f, 1})->gameObject()
                                               : item("Toy", {2, 1});
        GameObject* second = c.secondIsCharacter ? character("Woman", "Female", {-2, 1}, {0.7f, 0.7f, 1})->gameObject()
                                                 : item("Ball", {-2, 1});
        // The second thing's scale differs from the first one's, so a scale left over from the
        // first pick-up would show.
        second->transform()->setLocalScale(c.secondIsCharacter ? Vec3{0.7f, 0.7f, 1} : Vec3{1.5f, 1.5f, 1});
        frame();
        press({2, 1});
        ASSERT_EQ(drag->draggedObject.get(), first);
        moveTo({2, -1});
        moveTo({2, -1});
        ASSERT_FALSE(drag->draggedObject) << "taken over";
        // The finger was never lifted, so this pick-up happens in a drag frame and not through a
        // new press.
        moveTo({-2, 1});
        ASSERT_EQ(drag->draggedObject.get(), second) << "picked up on the next frame with the finger down";
        // For an item the right side is null, so the character carried before must be forgotten
        // and not merely replaced.
        EXPECT_EQ(drag->_tempPlayer.get(), second->GetComponent<QuillbyCharacters>());
        moveTo({-2.2f, 1});
        Vec3 own = c.secondIsCharacter ? Vec3{0.7f, 0.7f, 1} : Vec3{1.5f, 1.5f, 1};
        EXPECT_EQ(second->transform()->localScale(), own);
        release();
        EXPECT_EQ(second->transform()->localScale(), own);
        EXPECT_FALSE(second->GetComponent<BoxCollider2D>()->isTrigger());
        if (c.firstIsCharacter) {
            for (auto* b : first->GetComponentsInChildren<BoxCollider2D>())
                EXPECT_TRUE(b->isTrigger()) << "the earlier character is not the one being dropped";
        }
        EXPECT_EQ(drag->recenetDropObject.get(), second);
    }
}

TEST_F(DragAndDrop, ThePickUpForgetsTheParentOfAnEarlierItem) {
    DragAndDropTarvo* drag = controller();
    GameObject* rack = GameObject::Create("Rack");
    // The last argument puts the towel under the rack; the soap is made without one.
    item("Towel", {2, 1}, {0.5f, 0.5f}, rack->transform());
    item("Soap", {-2, 1});
    frame();
    press({2, 1});
    EXPECT_EQ(drag->pickedFromParent(), rack);
    release();
    press({-2, 1});
    // Had the pick-up kept the old value when there is no parent, this would still be the rack.
    EXPECT_EQ(drag->pickedFromParent(), nullptr) << "the soap had no parent";
    release();
}

TEST_F(DragAndDrop, MissingSceneReferencesWarnOnceAndTheRestGoesOn) {
    // Built by hand and not through controller(), so that the item parent and the bar stay unset.
    GameObject* go = GameObject::Create("DragController");
    auto* drag = go->AddComponent<DragAndDropTarvo>();  // no item parent, no bar
    GameObject* bare = GameObject::Create("Bare");       // neither body nor box: never hit
    GameObject* toy = item("Toy", {2, 1});
    frame();
    press({2, 1});
    ASSERT_EQ(drag->draggedObject.get(), toy);
    // Without an item parent the toy is still picked up, but stays at the top level.
    EXPECT_EQ(toy->transform()->parent(), nullptr);
    moveTo({2.5f, 1});
    moveTo({3, 1});
    release();
    frame(5);
    // Counted over the press, two drag frames, the release and five idle frames, so a warning
    // repeated per frame would push the number above 2.
    EXPECT_EQ(warningCount(), 2) << "one for the item parent, one for the bar";
    EXPECT_EQ(Engine::get().faultCount(), 0);
    EXPECT_EQ(DragAndDropTarvo::Instance().get(), drag);
    (void)bare;
}
