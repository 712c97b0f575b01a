/*
 * Keeps ten sown marks, one for each pot, and sets one when the seed item's trigger meets an
 * object with a matching pot name. Start publishes the instance, through which the watering can
 * reads a pot's mark and, once a pot is emptied, clears them all.
 */
#include "places/home_town/seed_action.h"

#include <string>

#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"

namespace pw {

Handle<seed_action> seed_action::_instance;

// The whole name is compared, so "plant10" gives 10 and not 1, while "plant11" gives 0.
int seed_action::PotNumber(const std::string& n) {
    for (int k = 1; k <= 10; ++k)
        if (n == "plant" + std::to_string(k)) return k;
    return 0;
}

// Returns a reference, so one call serves to read or to set; pot 10 is marks[9], which is s10. It
// throws outside 1 to 10, so PotNumber's 0 has to be filtered out first.
bool& seed_action::mark(int pot) {
    bool* marks[] = {&s1, &s2, &s3, &s4, &s5, &s6, &s7, &s8, &s9, &s10};
    if (pot < 1 || pot > 10) throw IndexOutOfRange("seed_action has no pot " + std::to_string(pot));
    return *marks[pot - 1];
}

void seed_action::ClearMarks() {
    for (int k = 1; k <= 10; ++k) mark(k) = false;
}

void seed_action::Start() { _instance = this; }

void seed_action::OnTriggerEnter2D(Collider2D* other) {
    // The pot's tag is not looked at: only its name.
    if (int pot = PotNumber(other->gameObject()->name)) mark(pot) = true;
}

PW_REGISTER(seed_action) { seed_action::reflect(t); }

void seed_action::reflect(TypeBuilder<seed_action>& t) {
    using S = seed_action;
    t.field("s1", &S::s1)
        .field("s2", &S::s2)
        .field("s3", &S::s3)
        .field("s4", &S::s4)
        .field("s5", &S::s5)
        .field("s6", &S::s6)
        .field("s7", &S::s7)
        .field("s8", &S::s8)
        .field("s9", &S::s9)
        .field("s10", &S::s10)
        .state("_instance", [](const S&) { return WriteCtx{}.ref(S::Instance().get()); })
        .method("seed_act", &S::seed_act);
}

}  // namespace pw
