// The item record (dusters, the regrow after the bin) and the floor band checks.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GameKit.h"
#include "interaction/GroundDetect.h"
#include "interaction/GroundLimits.h"
#include "interaction/NotGround.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"

using namespace gamekit;

namespace {
// Checks what a GroundDetect keeps about its item and how GroundLimits judges points of the floor.
// A record takes its home place and drag controller when it starts, so the tests build a scene,
// run a frame, and only then move, bin or compare. Further frames or the engine clock let contacts
// and growth happen. The floor checks are static calls answered by the band that started last, so
// the order of starts matters there too.
class ItemRecord : public GameTest {};
}  // namespace

TEST_F(ItemRecord, ATriggerContactForgetsTheLastDropAndADusterWipesDots) {
    struct Case {
        const char* what;
        const char* ownTag;
        const char* otherTag;
        bool itemIsTrigger;  // else the other side is the trigger
        bool destroyed;
    };
    // One side is the trigger in each case, and the contact must be noticed either way. Only a
    // Duster over a Dot destroys; the other pairs still clear the last drop.
    const Case cases[] = {
        {"duster over a dot", "Duster", "Dot", true, true},
        {"dot's trigger reaches the duster", "Duster", "Dot", false, true},
        {"duster over the floor", "Duster", "Floor", true, false},
        {"brush over a dot", "Brush", "Dot", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetWorld();
        DragAndDropTarvo* drag = controller();
        GameObject* duster = item("Duster", {3, 3});
        duster->tag = c.ownTag;
        duster->AddComponent<GroundDetect>();
        duster->GetComponent<BoxCollider2D>()->setIsTrigger(c.itemIsTrigger);
        GameObject* dot = fixedBox("Dot", c.otherTag, {1, 1});
        dot->GetComponent<BoxCollider2D>()->setIsTrigger(!c.itemIsTrigger);
        // The handle turns empty when its object is destroyed, so it can be asked afterwards,
        // unlike the raw pointer.
        Handle<GameObject> dotHandle = dot;
        frame();
        // Set while the boxes are still apart, at (3, 3) and (1, 1), so that the move's contact is
        // what clears it.
        drag->recenetDropObject = duster;
        duster->transform()->setPosition({1, 1, 0});
        frame(2);
        EXPECT_FALSE(drag->recenetDropObject);
        EXPECT_EQ(!dotHandle, c.destroyed);
    }
}

TEST_F(ItemRecord, RegenerateAfterBinComesBackAtOnceAndGrowsAfterFiveSeconds) {
    controller();
    GameObject* shelf = GameObject::Create("Shelf");
    GameObject* cup = item("Cup", {0, 0}, {0.5f, 0.5f}, shelf->transform());
    cup->transform()->setLocalPosition({1, 2, 0});
    cup->transform()->setLocalScale({0.6f, 0.6f, 1});
    GameObject* shadow = GameObject::Create("Shadow", cup->transform());
    shadow->tag = "Shadow";
    auto* shadowImage = shadow->AddComponent<Image>();
    auto* record = cup->AddComponent<GroundDetect>();
    // The record must start while the cup is on the shelf, as it takes the parent and local
    // position from there.
    frame();
    EXPECT_EQ(record->myInitialParent.get(), shelf);
    EXPECT_EQ(record->myInitinalPos, (Vec3{1, 2, 0}));

    // Binned: shrunk away somewhere else, collider and shadow off.
    GameObject* bin = GameObject::Create("Bin");
    bin->transform()->setPosition({-3, -3, 0});
    // Keeping the world position turns the local one from (1, 2) into (4, 5), so the later check
    // proves that the recorded place is put back.
    cup->transform()->SetParent(bin->transform(), true);
    cup->transform()->setLocalScale({0, 0, 0});
    auto* box = cup->GetComponent<BoxCollider2D>();
    box->setEnabled(false);
    // Left false so that the last isTrigger check passes only if the regrowth turns it on.
    box->setIsTrigger(false);
    shadowImage->setEnabled(false);

    record->RegenerateAfterBin();
    // Parent and place return within the call itself, before any time passes; scale, collider and
    // shadow follow later.
    EXPECT_EQ(cup->transform()->parent(), shelf->transform());
    EXPECT_EQ(cup->transform()->localPosition(), (Vec3{1, 2, 0}));
    Engine::get().runUntil(4.98);
    EXPECT_FLOAT_EQ(cup->transform()->localScale().x, 0.0f) << "invisible for 5 s";
    // Catches the growth under way: still zero at 4.98, between 0 and 0.6 here, complete by 5.6.
    Engine::get().runUntil(5.26);
    float mid = cup->transform()->localScale().x;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 0.6f);
    EXPECT_FALSE(box->enabled()) << "the collider waits for the growth to end";
    Engine::get().runUntil(5.6);
    EXPECT_EQ(cup->transform()->localScale(), (Vec3{0.6f, 0.6f, 1}));
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(box->isTrigger());
    EXPECT_TRUE(shadowImage->enabled());
}

TEST_F(ItemRecord, FloorBandEdgesAreOutsideAndBoxEdgesAreFloor) {
    auto marker = [](const std::string& n, Vec2 p) {
        GameObject* g = GameObject::Create(n);
        g->transform()->setPosition({p.x, p.y, 0});
        return g;
    };
    GameObject* holder = GameObject::Create("Floor");
    auto* limits = holder->AddComponent<GroundLimits>();
    // Only the heights of the markers bound the floor: y must lie strictly between -2 and 1, while
    // x = 50 still counts as ground.
    limits->upperRight = marker("UpperRight", {5, 1});
    limits->lowerLeft = marker("LowerLeft", {-5, -2});
    GameObject* rug = GameObject::Create("Rug");
    auto* notGround = rug->AddComponent<NotGround>();
    // The rug spans x from 0 to 1 and y from -1 to 0, and only the character check leaves it out.
    notGround->upperBound = marker("RugTop", {1, 0})->transform();
    notGround->lowerBound = marker("RugBottom", {0, -1})->transform();
    GameObject* stray = GameObject::Create("Stray");  // listed but carries no box
    // The stray has no NotGround, and listing it must not disturb the rug's entry.
    limits->notInGround = {rug, stray};
    frame();

    struct Case {
        Vec3 p;
        bool ground, groundChar;
    };
    // The two checks differ only at (0.5, -0.5), strictly inside the rug. The points (0, -0.5),
    // (0.5, 0) and (1, -0.5) lie on its left, top and right edges and stay floor.
    const Case cases[] = {
        {{0, -2, 0}, false, false},   {{0, 1, 0}, false, false},    {{0, 0.5f, 0}, true, true},
        {{50, 0.5f, 0}, true, true},  {{0.5f, -0.5f, 0}, true, false}, {{0, -0.5f, 0}, true, true},
        {{0.5f, 0, 0}, true, true},   {{1, -0.5f, 0}, true, true},  {{0.5f, -1.99f, 0}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.p.x << ", " << c.p.y << ")");
        EXPECT_EQ(GroundLimits::OnGroundCheck(c.p), c.ground);
        EXPECT_EQ(GroundLimits::OnGroundCheckChar(c.p), c.groundChar);
    }

    // A second band started later replaces the first, boxes included.
    GameObject* other = GameObject::Create("Floor2");
    auto* second = other->AddComponent<GroundLimits>();
    second->upperRight = marker("UR2", {5, 3});
    second->lowerLeft = marker("LL2", {-5, 2});
    // Once the second band starts, y = 0.5 falls below its lower bound of 2 and 2.5 is inside. It
    // lists no boxes, so the shared list ends up empty.
    frame();
    EXPECT_FALSE(GroundLimits::OnGroundCheck({0, 0.5f, 0}));
    EXPECT_TRUE(GroundLimits::OnGroundCheckChar({0.5f, 2.5f, 0}));
    EXPECT_TRUE(GroundLimits::notGround->empty());
}

namespace {
// Turns an object on or off in its Start, among the items starting in the same start point.
struct StartSwitch : Component {
    Handle<GameObject> target;
    bool on = true;
    void Start() override {
        if (GameObject* g = target.get()) g->SetActive(on);
    }
};
PW_REGISTER(StartSwitch) {}
}  // namespace

// An item keeps the drag controller that is the first active one, in creation order, when it
// starts: one lookup serves the items that start together, and still answers what a fresh one would
// after a controller is made, switched on or off, or destroyed in between.
TEST_F(ItemRecord, AnItemStartsWithTheFirstActiveControllerOfThatMoment) {
    enum Kind { Item, Controller, SwitchOn, SwitchOff, DestroyIt, NextFrame };
    struct Made {
        Kind kind;
        const char* name;  // an item's expected controller ("" for none), or the controller meant
        bool active = true;
    };
    struct Case {
        const char* what;
        std::vector<Made> made;  // made in this order; started together up to each NextFrame
    };
    // In the fifth case First is off when the first item starts, so that item gets Second. The
    // switch then turns First on, and the next item gets First because it was created earlier.
    const Case cases[] = {
        {"no controller", {{Item, ""}}},
        {"items before the controller", {{Item, "C"}, {Item, "C"}, {Controller, "C"}}},
        {"a start switches it on between two items", {{Controller, "C", false}, {Item, ""}, {SwitchOn, "C"}, {Item, "C"}}},
        {"a start switches it off between two items", {{Controller, "C"}, {Item, "C"}, {SwitchOff, "C"}, {Item, ""}}},
        {"an earlier one switched on comes first",
         {{Controller, "First", false}, {Controller, "Second"}, {Item, "Second"}, {SwitchOn, "First"}, {Item, "First"}}},
        {"the first one switched off leaves the next",
         {{Controller, "First"}, {Controller, "Second"}, {Item, "First"}, {SwitchOff, "First"}, {Item, "Second"}}},
        {"made after an item started", {{Item, ""}, {NextFrame, ""}, {Controller, "C"}, {Item, "C"}}},
        {"destroyed after an item started", {{Controller, "C"}, {Item, "C"}, {NextFrame, ""}, {DestroyIt, "C"},
                                              {NextFrame, ""}, {Item, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetWorld();
        std::map<std::string, GameObject*> controllers;
        std::vector<std::pair<GroundDetect*, std::string>> items;
        // Runs the frame in which the objects made so far start, then compares. Emptying the list
        // afterwards lets each batch be judged alone, without asking older items again.
        auto check = [&] {
            frame();
            for (auto& [record, expected] : items) {
                DragAndDropTarvo* got = record->dragController().get();
                EXPECT_EQ(got ? got->gameObject()->name : std::string(), expected) << record->name();
            }
            items.clear();
        };
        for (const Made& m : c.made) {
            switch (m.kind) {
                case Item: {
                    GameObject* it = item("Item" + std::to_string(items.size()), {0, 0});
                    items.push_back({it->AddComponent<GroundDetect>(), m.name});
                    break;
                }
                case Controller: {
                    GameObject* go = controller()->gameObject();
                    go->name = m.name;
                    // Done before the next frame, so a controller made inactive is already off
                    // when the items look for one.
                    go->SetActive(m.active);
                    controllers[m.name] = go;
                    break;
                }
                case SwitchOn:
                case SwitchOff: {
                    // The change waits for the switch's own Start, which places it between the
                    // items made before and after it.
                    auto* s = GameObject::Create("Switch")->AddComponent<StartSwitch>();
                    s->target = controllers[m.name];
                    s->on = m.kind == SwitchOn;
                    break;
                }
                // The case puts a NextFrame after this step so that the controller is gone before
                // the next item starts.
                case DestroyIt: Destroy(controllers[m.name]); break;
                case NextFrame: check(); break;
            }
        }
        // Covers the batch after the last NextFrame, or the whole case when it has none.
        check();
    }
}
