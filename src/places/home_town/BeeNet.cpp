/*
 * Swaps a caught bee for the one shown in the net and brings it back after 5 seconds. Each catch
 * adds to the end of caught and schedules its own ReleaseBee, which takes from the front, so
 * catches and releases pair up in order.
 */
#include "places/home_town/BeeNet.h"

#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"

namespace pw {

namespace {
constexpr float kHoldSeconds = 5.0f;
}

void BeeNet::OnTriggerEnter2D(Collider2D* other) {
    GameObject* bee = other->gameObject();
    GameObject* inNet = netBee.get();
    // While the net's bee shows, another bee passes through; without a netBee this limit is
    // absent, and catches at 0 and 2 seconds are released at 5 and 7.
    if (!bee->CompareTag("Bee") || (inNet && inNet->activeSelf())) return;
    Debug::Log("Bee Catch");
    bee->SetActive(false);
    if (inNet) inNet->SetActive(true);
    caught.emplace_back(bee);
    Invoke("ReleaseBee", kHoldSeconds);
}

void BeeNet::ReleaseBee() {
    if (caught.empty()) return;
    GameObject* bee = caught.front().get();
    caught.pop_front();
    // A bee destroyed in the meantime has still left the queue, and the net is cleared below as
    // usual.
    if (bee) bee->SetActive(true);
    if (GameObject* inNet = netBee.get()) inNet->SetActive(false);
}

PW_REGISTER(BeeNet) { BeeNet::reflect(t); }

void BeeNet::reflect(TypeBuilder<BeeNet>& t) {
    using C = BeeNet;
    t.field("netBee", &C::netBee)
        .state("caught", [](const C& c) {
            json a = json::array();
            for (const auto& h : c.caught) a.push_back(WriteCtx{}.ref(h.get()));
            return a;
        })
        .method("ReleaseBee", &C::ReleaseBee);
}

}  // namespace pw
