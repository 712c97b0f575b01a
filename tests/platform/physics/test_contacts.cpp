// Contacts: which pairs touch and of what kind, who receives them, enter/stay/exit timing,
// exits when a collider goes away, and callbacks that change the world while being delivered.
#include <functional>

#include "PhysicsKit.h"

using namespace physkit;

namespace {

// None means a collider with no Rigidbody2D at all, which is different from Static, where a body
// exists but does not move. The tables below list both because the two setups must give the same
// contacts.
enum class Kind { Dynamic, Kinematic, Static, None };

// None is handled by the default branch, so a valid string comes back for each value and can be
// joined straight into a trace message.
const char* kindName(Kind k) {
    switch (k) {
        case Kind::Dynamic: return "dynamic";
        case Kind::Kinematic: return "kinematic";
        case Kind::Static: return "static";
        default: return "no body";
    }
}

// A box with an optional body, an enabled and a disabled recorder.
GameObject* item(const std::string& name, Kind k, bool trigger, Vec2 pos) {
    GameObject* g = boxObject(name, pos);
    g->GetComponent<BoxCollider2D>()->setIsTrigger(trigger);
    // None skips addBody, and Static is what remains once Dynamic and Kinematic have been ruled
    // out in the conditional.
    if (k != Kind::None)
        addBody(g, k == Kind::Dynamic ? RigidbodyType2D::Dynamic
                   : k == Kind::Kinematic ? RigidbodyType2D::Kinematic
                                          : RigidbodyType2D::Static);
    g->AddComponent<PhysRecorder>();
    // Contact callbacks also reach disabled components, and this second recorder proves it. It
    // also explains the counts in the tests that use item(): one event delivered to one object is
    // recorded twice, so an expected 2 means one delivery heard by both recorders.
    g->AddComponent<PhysRecorder>()->setEnabled(false);
    return g;
}

class PhysicsContacts : public PhysicsTest {};

}  // namespace

// Runs 12 body pairings with 4 trigger combinations each, 48 cases in all. Touching pairs are
// followed through an enter frame and a stay frame, the others through two silent frames.
TEST_F(PhysicsContacts, MatrixOfBodyTypesAndTriggerFlags) {
    struct Row {
        Kind a, b;
        bool touch;
    };
    // The rule behind the table is that a pair touches only if at least one side is dynamic. The
    // last row of each mixed kind, such as None with Dynamic, repeats an earlier pair with the
    // creation order swapped, so the result must not depend on which collider came first.
    const Row rows[] = {
        {Kind::Dynamic, Kind::Dynamic, true},     {Kind::Dynamic, Kind::Kinematic, true},
        {Kind::Dynamic, Kind::Static, true},      {Kind::Dynamic, Kind::None, true},
        {Kind::Kinematic, Kind::Dynamic, true},   {Kind::Kinematic, Kind::Kinematic, false},
        {Kind::Kinematic, Kind::Static, false},   {Kind::Kinematic, Kind::None, false},
        {Kind::Static, Kind::Static, false},      {Kind::Static, Kind::None, false},
        {Kind::None, Kind::None, false},          {Kind::None, Kind::Dynamic, true},
    };
    const bool triggers[][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Row& r : rows)
        for (auto& tr : triggers) {
            // The test framework calls SetUp once per test, so it is called again by hand for each
            // case. The exact counts below need a world without the A and B objects and the events
            // of the case before.
            SetUp();
            SCOPED_TRACE(std::string(kindName(r.a)) + (tr[0] ? " trigger" : "") + " vs " + kindName(r.b) +
                         (tr[1] ? " trigger" : ""));
            item("A", r.a, tr[0], {0, 0});
            item("B", r.b, tr[1], {0.4f, 0});
            frame();
            if (!r.touch) {
                // The second frame would catch a contact that is reported one step late.
                frame();
                // The streamed message is evaluated only when the check fails, that is when there
                // is at least one event, so front() is not called on an empty list.
                EXPECT_TRUE(events().empty()) << events().front();
                continue;
            }
            // One trigger flag is enough to turn the whole pair into a trigger pair. With flags
            // true and false both sides get TriggerEnter, and only false and false gives
            // CollisionEnter.
            std::string kind = (tr[0] || tr[1]) ? "Trigger" : "Collision";
            // Both sides, the disabled recorder included, and nothing else.
            EXPECT_EQ(count("A:" + kind + "Enter:B"), 2);
            EXPECT_EQ(count("B:" + kind + "Enter:A"), 2);
            // Two sides with two recorders each make 4 events. The total rules out events of the
            // other kind, which the two counts above would not notice.
            EXPECT_EQ(events().size(), 4u);
            // Without this the enter events would still be in the list and the total of 4 after
            // the next frame would be 8.
            events().clear();
            frame();
            EXPECT_EQ(count("A:" + kind + "Stay:B"), 2);
            EXPECT_EQ(count("B:" + kind + "Stay:A"), 2);
            EXPECT_EQ(events().size(), 4u);
        }
}

// The body sits on the cart while the collider sits on its child, the wheel. The contact is
// delivered to both objects, but the other side is told about the wheel, since that is the
// collider which touched.
TEST_F(PhysicsContacts, CompoundBodiesReportToTheColliderAndTheBodyObject) {
    struct Row {
        bool zoneIsTrigger;
    };
    for (Row r : {Row{true}, Row{false}}) {
        SetUp();
        SCOPED_TRACE(r.zoneIsTrigger ? "trigger" : "collision");
        GameObject* cart = GameObject::Create("cart");
        auto* rb = addBody(cart, RigidbodyType2D::Dynamic);
        cart->AddComponent<PhysRecorder>();
        // The wheel gets no body of its own, so its collider attaches to the body found on its
        // parent. That link is what makes the cart a receiver.
        GameObject* wheel = boxObject("wheel", {0, 0}, {1, 1}, cart->transform());
        auto* wheelRec = wheel->AddComponent<PhysRecorder>();
        GameObject* zone = boxObject("zone", {0.3f, 0});
        zone->GetComponent<BoxCollider2D>()->setIsTrigger(r.zoneIsTrigger);
        auto* zoneRec = zone->AddComponent<PhysRecorder>();
        frame();
        std::string kind = r.zoneIsTrigger ? "Trigger" : "Collision";
        EXPECT_EQ(count("cart:" + kind + "Enter:zone"), 1);
        EXPECT_EQ(count("wheel:" + kind + "Enter:zone"), 1);
        // The zone has one recorder and hears the contact once, although two objects on the far
        // side receive it.
        EXPECT_EQ(count("zone:" + kind + "Enter:wheel"), 1);
        EXPECT_EQ(wheel->GetComponent<BoxCollider2D>()->attachedRigidbody(), rb);
        // Only collision callbacks carry a Collision2D, so lastCollision has nothing to check in
        // the trigger round.
        if (!r.zoneIsTrigger) {
            // The other party is the wheel's collider on the cart's body and object.
            const Collision2D& seen = zoneRec->lastCollision;
            EXPECT_EQ(seen.collider, wheel->GetComponent<BoxCollider2D>());
            // In the data handed to a receiver, collider is the far side and otherCollider is the
            // receiver's own, which is easy to read the wrong way round.
            EXPECT_EQ(seen.otherCollider, zone->GetComponent<BoxCollider2D>());
            EXPECT_EQ(seen.rigidbody, rb);
            EXPECT_EQ(seen.gameObject, cart);
            EXPECT_EQ(seen.transform, cart->transform());
            const Collision2D& mine = wheelRec->lastCollision;
            // The zone has no body, so rigidbody is null and gameObject is the object that carries
            // the collider. On the zone's side the same field names the cart, because there a body
            // exists.
            EXPECT_EQ(mine.rigidbody, nullptr);
            EXPECT_EQ(mine.gameObject, zone);
            // Stops the test before contacts[0] is read from an empty list.
            ASSERT_FALSE(mine.contacts.empty());
            // Normals point from the other collider towards the receiver.
            EXPECT_LT(mine.contacts[0].normal.x, -0.9f);
            // Both sides see the same contact with opposite normals. The wheel is at x 0 and the
            // zone at x 0.3, so the direction from zone to wheel is about -1 and from wheel to
            // zone about +1.
            EXPECT_GT(seen.contacts[0].normal.x, 0.9f);
        }
    }
}

TEST_F(PhysicsContacts, ImpactReportsPointsNormalAndRelativeVelocity) {
    Physics2D::setGravity({0, -10});
    GameObject* ball = circleObject("ball", {0, 0.6f}, 0.1f);
    auto* rb = addBody(ball, RigidbodyType2D::Dynamic);
    rb->setVelocity({0, -3});
    auto* rec = ball->AddComponent<PhysRecorder>();
    boxObject("floor", {0, 0}, {4, 1});
    Vec2 before;
    // The velocity is copied inside the callback, so the check covers what a handler sees during
    // delivery, whatever later events may leave in lastCollision.
    rec->onEvent = [&](const std::string& kind, Collider2D*) {
        if (kind == "CollisionEnter") before = rec->lastCollision.relativeVelocity;
    };
    // Stops at the first enter and gives up after 20 frames, so a missed impact fails at the next
    // assertion instead of looping forever.
    for (int i = 0; i < 20 && count("ball:CollisionEnter:floor") == 0; ++i) frame();
    ASSERT_EQ(count("ball:CollisionEnter:floor"), 1);
    // The floor does not move: the relative velocity is minus the ball's speed at impact.
    EXPECT_GT(before.y, 2.9f);
    // A circle on a flat box touches at a single point. The check is fatal because the next two
    // lines index that point.
    ASSERT_EQ(rec->lastCollision.contacts.size(), 1u);
    EXPECT_NEAR(rec->lastCollision.contacts[0].normal.y, 1.0f, 1e-4f);
    // The floor is centred at y 0 and is 1 high, so its top is at 0.5, and the contact point must
    // lie there within 0.05.
    EXPECT_NEAR(rec->lastCollision.contacts[0].point.y, 0.5f, 0.05f);
}

// Each row takes a touching pair apart in one way, checks when the exit arrives and who hears it,
// then reverses the change and expects a fresh enter.
TEST_F(PhysicsContacts, ColliderLeavingEndsItsContacts) {
    // item (dynamic, solid) rests in zone (static trigger); then something takes it out.
    struct Row {
        const char* what;
        std::function<void(GameObject* item, GameObject* zone)> act;
        bool atOnce;       // exits inside the call, not at the next step
        bool itemHears;    // the item's own side is still active
        // Null where nothing can be brought back, as with a destroyed object. The loop then ends
        // the row before the second half.
        std::function<void(GameObject* item, GameObject* zone)> undo;  // brings it back: a fresh enter
    };
    // Changes that take a collider, its body or its object out of the simulation deliver the exit
    // inside the call. Changes of shape, scale, layer, body type or position only show up when the
    // next step looks at the pair again. The item stays silent in the three rows where its whole
    // object is inactive or gone. Turning it kinematic ends the contact because the zone has no
    // body, so no dynamic side is left.
    const Row rows[] = {
        {"collider disabled", [](GameObject* i, GameObject*) { i->GetComponent<BoxCollider2D>()->setEnabled(false); },
         true, true, [](GameObject* i, GameObject*) { i->GetComponent<BoxCollider2D>()->setEnabled(true); }},
        {"object deactivated", [](GameObject* i, GameObject*) { i->SetActive(false); }, true, false,
         [](GameObject* i, GameObject*) { i->SetActive(true); }},
        {"parent deactivated",
         [](GameObject* i, GameObject*) { i->transform()->parent()->gameObject()->SetActive(false); }, true, false,
         [](GameObject* i, GameObject*) { i->transform()->parent()->gameObject()->SetActive(true); }},
        {"object destroyed",
         [](GameObject* i, GameObject*) {
             Destroy(i);
             // Destroy only marks the object and the removal happens at the flush. Flushing here
             // keeps the exit inside act, which the atOnce check relies on.
             Engine::get().flushDestroys();
         },
         true, false, nullptr},
        {"collider destroyed",
         [](GameObject* i, GameObject*) {
             Destroy(i->GetComponent<BoxCollider2D>());
             // Only the collider goes away. The object and its recorder stay active, so unlike the
             // row above the item hears its own exit.
             Engine::get().flushDestroys();
         },
         true, true, [](GameObject* i, GameObject*) { i->AddComponent<BoxCollider2D>(); }},
        {"simulated off", [](GameObject* i, GameObject*) { i->GetComponent<Rigidbody2D>()->setSimulated(false); }, true,
         true, [](GameObject* i, GameObject*) { i->GetComponent<Rigidbody2D>()->setSimulated(true); }},
        {"body component disabled", [](GameObject* i, GameObject*) { i->GetComponent<Rigidbody2D>()->setEnabled(false); },
         true, true, [](GameObject* i, GameObject*) { i->GetComponent<Rigidbody2D>()->setEnabled(true); }},
        {"scaled to zero", [](GameObject* i, GameObject*) { i->transform()->setLocalScale({0, 0, 1}); }, false, true,
         [](GameObject* i, GameObject*) { i->transform()->setLocalScale({1, 1, 1}); }},
        {"size to zero", [](GameObject* i, GameObject*) { i->GetComponent<BoxCollider2D>()->setSize({0, 0}); }, false,
         true, [](GameObject* i, GameObject*) { i->GetComponent<BoxCollider2D>()->setSize({1, 1}); }},
        {"size made negative", [](GameObject* i, GameObject*) { i->GetComponent<BoxCollider2D>()->setSize({-1, 1}); },
         false, true, [](GameObject* i, GameObject*) { i->GetComponent<BoxCollider2D>()->setSize({1, 1}); }},
        {"layers made to ignore each other", [](GameObject*, GameObject*) { Physics2D::IgnoreLayerCollision(8, 9); },
         false, true, [](GameObject*, GameObject*) { Physics2D::IgnoreLayerCollision(8, 9, false); }},
        {"item moved to an ignored layer", [](GameObject* i, GameObject*) {
             // The zone is on layer 9 and the item on 8, so ignoring 9 with 10 changes nothing
             // yet. The contact ends because of the setLayer call that follows, and undo needs
             // only to put the item back on layer 8.
             Physics2D::IgnoreLayerCollision(9, 10);
             i->setLayer(10);
         },
         false, true, [](GameObject* i, GameObject*) { i->setLayer(8); }},
        {"item made kinematic",
         [](GameObject* i, GameObject*) { i->GetComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic); },
         false, true,
         [](GameObject* i, GameObject*) { i->GetComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Dynamic); }},
        {"item teleported away", [](GameObject* i, GameObject*) { i->transform()->setPosition({10, 0, 0}); }, false,
         true, [](GameObject* i, GameObject*) { i->transform()->setPosition({0, 0, 0}); }},
        {"zone disabled", [](GameObject*, GameObject* z) { z->GetComponent<BoxCollider2D>()->setEnabled(false); }, true,
         true, [](GameObject*, GameObject* z) { z->GetComponent<BoxCollider2D>()->setEnabled(true); }},
    };
    for (const Row& r : rows) {
        SetUp();
        SCOPED_TRACE(r.what);
        // Exists for the row that deactivates the parent. In the others it has no effect.
        GameObject* holder = GameObject::Create("holder");
        GameObject* i = boxObject("item", {0, 0}, {1, 1}, holder->transform());
        addBody(i, RigidbodyType2D::Dynamic);
        // The item and the zone get layers of their own, so the layer rows can switch this one
        // pair on and off.
        i->setLayer(8);
        i->AddComponent<PhysRecorder>();
        // The zone reaches from -1 to 1 in x and from -0.8 to 1.2 in y, so the 1 by 1 item lies
        // wholly inside it. Contact therefore depends on overlap and not on crossing edges.
        GameObject* z = boxObject("zone", {0, 0.2f}, {2, 2});
        z->GetComponent<BoxCollider2D>()->setIsTrigger(true);
        z->setLayer(9);
        z->AddComponent<PhysRecorder>();
        frame();
        // Without a first contact the rest of the row means nothing. The failure is fatal and also
        // ends the rows still to come.
        ASSERT_EQ(count("zone:TriggerEnter:item"), 1);
        events().clear();

        r.act(i, z);
        // This is checked before any frame has run, so an exit found here can only come from the
        // call itself, and for the other rows an early exit is an error.
        if (r.atOnce) {
            EXPECT_EQ(count("zone:TriggerExit:item"), 1) << "in the call itself";
        } else {
            EXPECT_TRUE(events().empty());
        }
        // Two frames leave room for a repeated exit. The count must still be exactly 1, also in
        // the rows where the exit already came inside the call.
        frame();
        frame();
        EXPECT_EQ(count("zone:TriggerExit:item"), 1);
        EXPECT_EQ(count("item:TriggerExit:zone"), r.itemHears ? 1 : 0);
        EXPECT_EQ(count("zone:TriggerEnter:item") + count("zone:TriggerStay:item"), 0);
        // Zero and negative sizes and a zero scale are accepted input: the collider stops touching
        // and no error is logged.
        EXPECT_EQ(Log::count(LogLevel::Error), 0);

        if (!r.undo) continue;
        events().clear();
        // The events were cleared just before, so an enter counted below belongs to the return and
        // not to the first contact.
        r.undo(i, z);
        frame();
        EXPECT_EQ(count("zone:TriggerEnter:item"), 1) << "coming back gives a new enter";
        EXPECT_EQ(count("item:TriggerEnter:zone"), 1);
    }
}

// A pair cannot change kind while it goes on. The old contact ends with exits of its own kind and
// a new one starts, both within one frame.
TEST_F(PhysicsContacts, TriggerTurnedSolidGivesExitThenEnterOfTheNewKind) {
    GameObject* i = item("item", Kind::Dynamic, false, {0, 0});
    GameObject* z = item("zone", Kind::None, true, {0, 0.2f});
    frame();
    events().clear();
    z->GetComponent<BoxCollider2D>()->setIsTrigger(false);
    frame();
    // The whole list is compared, so order matters: all exits come before all enters, and within
    // each group the item comes first because its collider is older. Each line appears twice for
    // the two recorders.
    const std::vector<std::string> expect = {
        "item:TriggerExit:zone", "item:TriggerExit:zone", "zone:TriggerExit:item", "zone:TriggerExit:item",
        "item:CollisionEnter:zone", "item:CollisionEnter:zone", "zone:CollisionEnter:item", "zone:CollisionEnter:item",
    };
    EXPECT_EQ(events(), expect);
    events().clear();
    // The zone is solid by now, so this flag alone decides the kind and the pair turns from
    // collision back to trigger.
    i->GetComponent<BoxCollider2D>()->setIsTrigger(true);
    frame();
    EXPECT_EQ(count("item:CollisionExit:zone"), 2);
    EXPECT_EQ(count("item:TriggerEnter:zone"), 2);
}

// The zone is a trigger throughout, so the pair is a trigger pair whatever the item's flag says.
// The contact must restart all the same when the flag really changes.
TEST_F(PhysicsContacts, AFlippedTriggerFlagRestartsContactsEvenWhenThePairStaysATrigger) {
    struct Row {
        const char* what;
        std::function<void(BoxCollider2D* item)> act;
        bool restarts;
    };
    // Restarting depends on a change having happened, not on the final state. In the second row
    // the flag ends where it began and the contact still restarts, while setting the value it
    // already has does nothing.
    const Row rows[] = {
        {"made solid on a trigger zone", [](BoxCollider2D* b) { b->setIsTrigger(false); }, true},
        {"made a trigger and solid again in one frame",
         [](BoxCollider2D* b) {
             b->setIsTrigger(false);
             b->setIsTrigger(true);
         },
         true},
        {"set to the flag it has", [](BoxCollider2D* b) { b->setIsTrigger(true); }, false},
        {"switched off and on in one frame",
         [](BoxCollider2D* b) {
             b->setEnabled(false);
             b->setEnabled(true);
         },
         true},
    };
    for (const Row& r : rows) {
        SetUp();
        SCOPED_TRACE(r.what);
        GameObject* i = item("item", Kind::Dynamic, true, {0, 0});
        item("zone", Kind::None, true, {0, 0.2f});
        frame();
        events().clear();
        r.act(i->GetComponent<BoxCollider2D>());
        frame();
        EXPECT_EQ(count("zone:TriggerExit:item"), r.restarts ? 2 : 0);
        EXPECT_EQ(count("zone:TriggerEnter:item"), r.restarts ? 2 : 0);
        // A restarted contact gives exit and enter in this frame and no stay. An untouched one
        // gives only the stay, heard by two recorders.
        EXPECT_EQ(count("zone:TriggerStay:item"), r.restarts ? 0 : 2);
        EXPECT_EQ(count("item:TriggerEnter:zone"), r.restarts ? 2 : 0);
        frame();
        // Stays add up over both frames, since the list is not cleared between them: 0 + 2 after a
        // restart, 2 + 2 without one.
        EXPECT_EQ(count("zone:TriggerStay:item"), r.restarts ? 2 : 4) << "the contact goes on";
    }
}

// In the measured frame a leaves, b stays, and c and d arrive, so all three kinds of event occur
// together and their order can be compared.
TEST_F(PhysicsContacts, ExitsThenEntersThenStaysEachInOrderOfFirstTouching) {
    item("zone", Kind::None, true, {0, 0});
    GameObject* a = item("a", Kind::Dynamic, false, {0, 0});
    frame();
    // Gets a frame of its own, so that b is already touching and gives a stay later, while c and d
    // are still new.
    item("b", Kind::Dynamic, false, {0, 0.1f});
    frame();
    item("c", Kind::Dynamic, false, {0, -0.1f});
    item("d", Kind::Dynamic, false, {0, 0.2f});
    a->transform()->setPosition({20, 0, 0});
    // Drops the enters of a and b from the two setup frames.
    events().clear();
    frame();
    std::vector<std::string> zoneSaw;
    // The zone's two recorders log each event twice. Keeping only the first occurrence of each
    // text leaves the order of delivery intact.
    for (auto& e : eventsOf("zone"))
        if (std::find(zoneSaw.begin(), zoneSaw.end(), e) == zoneSaw.end()) zoneSaw.push_back(e);
    const std::vector<std::string> expect = {"TriggerExit:a", "TriggerEnter:c", "TriggerEnter:d", "TriggerStay:b"};
    EXPECT_EQ(zoneSaw, expect);
    // Within a pair, the side whose collider is older hears first.
    EXPECT_EQ(events()[0], "zone:TriggerExit:a");
}

// A kinematic body normally touches only dynamic ones. With the option on it also reports
// kinematic, static and bodyless partners, still without being pushed.
TEST_F(PhysicsContacts, KinematicFullContactsOptIn) {
    struct Row {
        bool optIn;
        Kind other;
        bool otherTrigger;
        const char* expect;  // kind seen by the kinematic side, or "" for none
    };
    // In the row with two kinematic bodies only the held one opts in, so one side asking for full
    // contacts is enough for both to hear.
    const Row rows[] = {
        {false, Kind::Static, true, ""},           {true, Kind::Static, true, "Trigger"},
        {true, Kind::None, false, "Collision"},    {true, Kind::Kinematic, false, "Collision"},
        {false, Kind::Kinematic, true, ""},
    };
    for (const Row& r : rows) {
        SetUp();
        SCOPED_TRACE(std::string(r.optIn ? "opted in" : "default") + " vs " + kindName(r.other));
        GameObject* k = item("held", Kind::Kinematic, false, {0, 0});
        k->GetComponent<Rigidbody2D>()->setUseFullKinematicContacts(r.optIn);
        item("spot", r.other, r.otherTrigger, {0.5f, 0});
        // The first frame gives the enter and the second the stay. Both are counted below from one
        // uncleared list.
        frame(2);
        // An empty string starts with its terminating zero, so this tests for the rows that expect
        // silence.
        if (!*r.expect) {
            EXPECT_TRUE(events().empty());
            continue;
        }
        std::string kind = r.expect;
        EXPECT_EQ(count("held:" + kind + "Enter:spot"), 2);
        EXPECT_EQ(count("spot:" + kind + "Enter:held"), 2);
        EXPECT_EQ(count("held:" + kind + "Stay:spot"), 2);
        // No solver response: nothing moved.
        EXPECT_EQ(k->transform()->position(), Vec3(0, 0, 0));
        // Contacts that exist only because of the option must also end normally when the body is
        // moved away.
        k->transform()->setPosition({5, 0, 0});
        frame();
        EXPECT_EQ(count("spot:" + kind + "Exit:held"), 2);
    }
}

// Seven visitors enter in the same step and the zone's callback changes each one while later
// events are still queued. The queue has to survive that, and each change must have its proper
// effect on the contact.
TEST_F(PhysicsContacts, CallbacksMayChangeTheWorldWhileBeingDelivered) {
    // The zone does something different to each visitor as it enters.
    GameObject* zone = boxObject("zone", {0, 0}, {4, 4});
    zone->GetComponent<BoxCollider2D>()->setIsTrigger(true);
    auto* rec = zone->AddComponent<PhysRecorder>();
    GameObject* shelf = GameObject::Create("shelf");
    // The name of each object selects what the callback does to it, so the strings here and in the
    // callback must match.
    for (const char* n : {"destroyed", "reparented", "disabled", "retagged", "deactivated", "solidified", "frozen"}) {
        GameObject* g = boxObject(n, {0, 0}, {0.5f, 0.5f});
        addBody(g, RigidbodyType2D::Dynamic);
        g->AddComponent<PhysRecorder>();
    }
    rec->onEvent = [&](const std::string& kind, Collider2D* other) {
        // Several of the changes cause exits, which come back to this same callback. Reacting only
        // to enters keeps the actions from running again.
        if (kind != "TriggerEnter") return;
        GameObject* g = other->gameObject();
        std::string n = g->name;
        // The object is only marked here and lives on until the flush at the end of the frame, so
        // other events queued for it still have a valid target.
        if (n == "destroyed") Destroy(g);
        if (n == "reparented") g->transform()->SetParent(shelf->transform());
        if (n == "disabled") other->setEnabled(false);
        if (n == "retagged") g->tag = "Seen";
        if (n == "deactivated") g->SetActive(false);
        if (n == "solidified") other->setIsTrigger(false);
        if (n == "frozen") g->GetComponent<Rigidbody2D>()->setSimulated(false);
    };
    frame();
    // Exits caused inside the dispatch are delivered in the same dispatch, after the queued events.
    EXPECT_EQ(count("zone:TriggerExit:disabled"), 1);
    EXPECT_EQ(count("zone:TriggerExit:deactivated"), 1);
    EXPECT_EQ(count("zone:TriggerExit:frozen"), 1);
    EXPECT_EQ(count("disabled:TriggerEnter:zone"), 1) << "queued events still reach active receivers";
    EXPECT_EQ(count("deactivated:TriggerEnter:zone"), 0) << "but not inactive ones";
    // The destroyed one left at this frame's flush.
    EXPECT_EQ(count("zone:TriggerExit:destroyed"), 1);
    EXPECT_EQ(GameObject::Find("destroyed"), nullptr);
    events().clear();
    // A second frame shows which contacts outlived the changes. A stay without a new enter means
    // that the pair was kept and not rebuilt.
    frame();
    EXPECT_EQ(count("zone:TriggerStay:reparented"), 1) << "a re-parented collider keeps its contact";
    EXPECT_EQ(count("zone:TriggerStay:retagged"), 1);
    EXPECT_EQ(count("zone:TriggerEnter:reparented"), 0);
    EXPECT_EQ(count("zone:TriggerStay:solidified"), 1) << "zone is a trigger: the pair stays a trigger pair";
    EXPECT_EQ(count("zone:TriggerExit:disabled") + count("zone:TriggerStay:disabled"), 0);
}

// The ball's first recorder switches the object off while the same event is still due to its
// second recorder. Activity is checked for each receiver, so the second one is skipped and the
// count is 1 instead of 2.
TEST_F(PhysicsContacts, AReceiverThatDeactivatesItselfStopsHearing) {
    item("zone", Kind::None, true, {0, 0});
    GameObject* ball = boxObject("ball", {0, 0});
    addBody(ball, RigidbodyType2D::Dynamic);
    auto* first = ball->AddComponent<PhysRecorder>();
    ball->AddComponent<PhysRecorder>();
    first->onEvent = [&](const std::string&, Collider2D*) { ball->SetActive(false); };
    frame();
    EXPECT_EQ(count("ball:TriggerEnter:zone"), 1);
    EXPECT_EQ(count("zone:TriggerExit:ball"), 2) << "the zone's two recorders hear the exit";
}

// An exception thrown by one handler is caught per receiver and counted as a fault. The ball's
// second recorder and the zone still get their events.
TEST_F(PhysicsContacts, AFaultInOneReceiverDoesNotStopTheOthers) {
    item("zone", Kind::None, true, {0, 0});
    GameObject* ball = boxObject("ball", {0, 0});
    addBody(ball, RigidbodyType2D::Dynamic);
    auto* bad = ball->AddComponent<PhysRecorder>();
    ball->AddComponent<PhysRecorder>();
    bad->onEvent = [](const std::string&, Collider2D*) { throw NullRef("boom"); };
    frame();
    // The throwing recorder is among the 2, since a recorder logs the event before it calls
    // onEvent.
    EXPECT_EQ(count("ball:TriggerEnter:zone"), 2);
    EXPECT_EQ(count("zone:TriggerEnter:ball"), 2);
    EXPECT_EQ(Engine::get().faultCount(), 1);
    Engine::get().reset();  // the fault was the point
}

// With the time scale at 0 frames still run but take no physics step, so moving the ball onto the
// zone is not reported until time runs again.
TEST_F(PhysicsContacts, NoStepsNoContactsAtTimeScaleZero) {
    item("zone", Kind::None, true, {0, 0});
    GameObject* ball = item("ball", Kind::Dynamic, false, {5, 0});
    Engine::get().setTimeScale(0);
    frame();
    ball->transform()->setPosition({0, 0, 0});
    frame(5);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(Engine::get().fixedStepsLastFrame(), 0);
    // The query finds the ball at its new place although no step has run since the move, so
    // queries do not wait for the simulation to pick up transforms.
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}, Physics2D::AllLayers)->name(), "ball") << "queries still work";
    Engine::get().setTimeScale(1);
    frame();
    EXPECT_EQ(count("zone:TriggerEnter:ball"), 2);
}

TEST_F(PhysicsContacts, ATeleportIsJudgedAtTheNextStepsStartPose) {
    item("zone", Kind::None, true, {0, 0});
    GameObject* ball = item("ball", Kind::Dynamic, false, {5, 0});
    frame();
    // The new position is taken over before the step looks for contacts, so a single frame is
    // enough for the enter, and likewise for the exit further down.
    ball->transform()->setPosition({0, 0, 0});  // an Update placing the item under the finger
    frame();
    EXPECT_EQ(count("zone:TriggerEnter:ball"), 2) << "in the very next step";
    ball->transform()->setPosition({5, 0, 0});
    frame();
    EXPECT_EQ(count("zone:TriggerExit:ball"), 2);
}

// The counterpart of the restart tests: these changes may rebuild shapes or move the item to
// another parent or layer, yet the listener must see one unbroken contact.
TEST_F(PhysicsContacts, ChangesThatKeepThePairTouchingReportOnlyStays) {
    struct Row {
        const char* what;
        std::function<void(GameObject* item)> act;
    };
    // Turning the item kinematic keeps the contact here because the other side is dynamic. Against
    // the bodyless zone in the leaving test the same call ends it.
    const Row rows[] = {
        {"resized", [](GameObject* i) { i->GetComponent<BoxCollider2D>()->setSize({1.2f, 1.2f}); }},
        {"rescaled", [](GameObject* i) { i->transform()->setLocalScale({0.8f, 0.8f, 1}); }},
        {"turned", [](GameObject* i) { i->transform()->setRotationZ(30); }},
        {"made kinematic", [](GameObject* i) { i->GetComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic); }},
        {"moved to another layer", [](GameObject* i) { i->setLayer(4); }},
        {"mass changed", [](GameObject* i) { i->GetComponent<Rigidbody2D>()->setMass(5); }},
        {"re-parented", [](GameObject* i) { i->transform()->SetParent(GameObject::Create("tray")->transform()); }},
    };
    for (const Row& r : rows) {
        SetUp();
        SCOPED_TRACE(r.what);
        GameObject* i = item("item", Kind::Dynamic, false, {0, 0});
        item("other", Kind::Dynamic, true, {0.3f, 0});
        frame();
        events().clear();
        r.act(i);
        frame();
        EXPECT_EQ(count("other:TriggerStay:item"), 2);
        // Two sides with two recorders make 4 stays. An exit or enter slipped in between would
        // raise the total.
        EXPECT_EQ(events().size(), 4u) << events().front();
    }
}

// A body that has come to rest must not drop out of contact reporting. After 50 frames to settle,
// 150 more give exactly one stay each.
TEST_F(PhysicsContacts, RestingBodiesKeepGettingStays) {
    Physics2D::setGravity({0, -9.81f});
    GameObject* ball = circleObject("ball", {0, 0.7f}, 0.2f);
    addBody(ball, RigidbodyType2D::Dynamic);
    ball->AddComponent<PhysRecorder>();
    boxObject("floor", {0, 0}, {4, 1});
    frame(50);
    events().clear();
    frame(150);
    EXPECT_EQ(count("ball:CollisionStay:floor"), 150);
    EXPECT_EQ(events().size(), 150u);
}

// The wheel's collider passes from one body to another while it touches the zone. The contact
// belongs to the collider pair, so it goes on, and only the body object that hears it changes.
TEST_F(PhysicsContacts, AColliderMovedOntoAnotherBodyKeepsItsContact) {
    GameObject* cartA = GameObject::Create("cartA");
    addBody(cartA, RigidbodyType2D::Dynamic);
    GameObject* cartB = GameObject::Create("cartB");
    cartB->transform()->setPosition({0, 3, 0});
    auto* rbB = addBody(cartB, RigidbodyType2D::Dynamic);
    cartB->AddComponent<PhysRecorder>();
    GameObject* wheel = boxObject("wheel", {0, 0}, {1, 1}, cartA->transform());
    item("zone", Kind::None, true, {0.3f, 0});
    frame();
    events().clear();
    wheel->transform()->SetParent(cartB->transform());
    frame();
    EXPECT_EQ(wheel->GetComponent<Collider2D>()->attachedRigidbody(), rbB);
    EXPECT_EQ(count("zone:TriggerStay:wheel"), 2);
    EXPECT_EQ(count("cartB:TriggerStay:zone"), 1) << "the new body's object hears it now";
    // Two zone recorders and the one on cartB make 3. The wheel and cartA have no recorder, and an
    // exit or enter would add to the total.
    EXPECT_EQ(events().size(), 3u);
}

// Disabling the box delivers the exit inside the call, and the listener enables the box again
// before that call has returned. The later request must win.
TEST_F(PhysicsContacts, AnExitListenerMaySwitchTheColliderBackOn) {
    item("zone", Kind::None, true, {0, 0});
    GameObject* ball = boxObject("ball", {0, 0});
    addBody(ball, RigidbodyType2D::Dynamic);
    auto* rec = ball->AddComponent<PhysRecorder>();
    auto* box = ball->GetComponent<BoxCollider2D>();
    rec->onEvent = [&](const std::string& kind, Collider2D*) {
        if (kind == "TriggerExit") box->setEnabled(true);
    };
    frame();
    box->setEnabled(false);
    EXPECT_EQ(count("ball:TriggerExit:zone"), 1);
    EXPECT_TRUE(box->enabled());
    events().clear();
    frame();
    // The exit ended the old contact, so the box switched back on starts a new one with an enter
    // and does not continue with a stay.
    EXPECT_EQ(count("ball:TriggerEnter:zone"), 1);
    // Guards against a box that reports itself enabled but lost its shape because the outer
    // disable finished after the nested enable.
    EXPECT_TRUE(box->hasShape());
}
