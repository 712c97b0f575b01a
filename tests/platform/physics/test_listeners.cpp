// Who hears contacts: which handlers a class overrides, and pairs kept while nobody listens so a
// listener that arrives later hears them as they are.
#include "PhysicsKit.h"
#include "platform/physics/PhysicsWorld.h"

using namespace physkit;

namespace {

// The baseline, a component with no handler, must give an empty mask. The structs after it
// override one handler each, so a mix-up between two bits would show.
struct HearsNothing : Component {};
struct HearsTriggerEnter : Component {
    void OnTriggerEnter2D(Collider2D*) override {}
};
struct HearsTriggerStay : Component {
    void OnTriggerStay2D(Collider2D*) override {}
};
struct HearsTriggerExit : Component {
    void OnTriggerExit2D(Collider2D*) override {}
};
struct HearsCollisionEnter : Component {
    void OnCollisionEnter2D(const Collision2D&) override {}
};
struct HearsCollisionStay : Component {
    void OnCollisionStay2D(const Collision2D&) override {}
};
struct HearsCollisionExit : Component {
    void OnCollisionExit2D(const Collision2D&) override {}
};
// Declares nothing itself, so the handler has to be found through the base class.
struct InheritsCollisionStay : HearsCollisionStay {};
// Its mask must combine a handler from the base with one of its own.
struct AddsToItsBase : HearsTriggerEnter {
    void OnCollisionExit2D(const Collision2D&) override {}
};
// Forwarding to the default still counts as listening, because what matters is that an override
// exists and not what it does.
struct DefersToTheDefault : Component {
    void OnTriggerStay2D(Collider2D* c) override { Component::OnTriggerStay2D(c); }
};

class PhysicsListeners : public PhysicsTest {};

}  // namespace

// Registration is what lets a component be created from its name, as the string version of
// AddComponent does below.
PW_REGISTER(HearsNothing) {}
PW_REGISTER(HearsTriggerEnter) {}
PW_REGISTER(HearsTriggerStay) {}
PW_REGISTER(HearsTriggerExit) {}
PW_REGISTER(HearsCollisionEnter) {}
PW_REGISTER(HearsCollisionStay) {}
PW_REGISTER(HearsCollisionExit) {}
PW_REGISTER(InheritsCollisionStay) {}
PW_REGISTER(AddsToItsBase) {}
PW_REGISTER(DefersToTheDefault) {}

TEST_F(PhysicsListeners, TheHandlersAClassOverridesAreKnown) {
    GameObject* go = boxObject("any", {0, 0});
    struct Row {
        const char* what;
        Component* c;
        uint8_t handlers;
    };
    // All the components sit on one object, yet each row expects only its own bits. The mask
    // therefore belongs to the component and is not merged over the object.
    const Row rows[] = {
        {"none", go->AddComponent<HearsNothing>(), 0},
        {"trigger enter", go->AddComponent<HearsTriggerEnter>(), kTriggerEnter},
        {"trigger stay", go->AddComponent<HearsTriggerStay>(), kTriggerStay},
        {"trigger exit", go->AddComponent<HearsTriggerExit>(), kTriggerExit},
        {"collision enter", go->AddComponent<HearsCollisionEnter>(), kCollisionEnter},
        {"collision stay", go->AddComponent<HearsCollisionStay>(), kCollisionStay},
        {"collision exit", go->AddComponent<HearsCollisionExit>(), kCollisionExit},
        {"inherited from its base", go->AddComponent<InheritsCollisionStay>(), kCollisionStay},
        {"its own beside its base's", go->AddComponent<AddsToItsBase>(), kTriggerEnter | kCollisionExit},
        {"an override that calls the default", go->AddComponent<DefersToTheDefault>(), kTriggerStay},
        {"by name", go->AddComponent("HearsCollisionExit"), kCollisionExit},
        {"the recorder", go->AddComponent<PhysRecorder>(), kAllHandlers},
        {"a collider", go->GetComponent<BoxCollider2D>(), 0},
        {"a body", addBody(go, RigidbodyType2D::Dynamic), 0},
        {"a transform", go->transform(), 0},
    };
    // The casts to int make a failure print numbers, since a uint8_t would be printed as a
    // character.
    for (const Row& r : rows) EXPECT_EQ(int(PhysicsWorld::contactHandlersOf(r.c)), int(r.handlers)) << r.what;
    // A copy's components are made from the same registered types.
    GameObject* copy = Instantiate(go);
    EXPECT_EQ(int(PhysicsWorld::contactHandlersOf(copy->GetComponent<AddsToItsBase>())), kTriggerEnter | kCollisionExit);
}

// Contacts are tracked even when no component listens. Otherwise a recorder added later would get
// a false enter for something that had been touching for several frames.
TEST_F(PhysicsListeners, PairsNobodyHearsAreKeptForAListenerThatComesLater) {
    GameObject* zone = boxObject("zone", {0, 0});
    zone->GetComponent<BoxCollider2D>()->setIsTrigger(true);
    GameObject* ball = boxObject("ball", {0.3f, 0});
    addBody(ball, RigidbodyType2D::Dynamic);
    // The floor is 1 high and centred at -0.95, so its top is at -0.45 and the ball touches it and
    // the zone at once.
    GameObject* floor = boxObject("floor", {0, -0.95f}, {4, 1});
    frame(3);
    // Touching all along, so the newcomer hears stays, not enters.
    ball->AddComponent<PhysRecorder>();
    frame();
    // The full list is compared, so a stray enter would fail the check as well as a missing stay.
    EXPECT_EQ(eventsOf("ball"), (std::vector<std::string>{"TriggerStay:zone", "CollisionStay:floor"}));
    events().clear();
    // The floor starts listening just before the ball leaves, so the exit is the first thing it
    // hears, with no enter before it.
    floor->AddComponent<PhysRecorder>();
    ball->transform()->setPosition({5, 5, 0});
    frame();
    EXPECT_EQ(eventsOf("ball"), (std::vector<std::string>{"TriggerExit:zone", "CollisionExit:floor"}));
    EXPECT_EQ(eventsOf("floor"), std::vector<std::string>{"CollisionExit:ball"});
    events().clear();
    // The old contacts have ended, so this time the ball hears enters, in the same order of zone
    // and then floor.
    ball->transform()->setPosition({0.3f, 0, 0});
    frame();
    EXPECT_EQ(eventsOf("ball"), (std::vector<std::string>{"TriggerEnter:zone", "CollisionEnter:floor"}));
}
