/*
 * Runs the popup on timers: it appears 1 s after the court is shown, and each call of disappear
 * shrinks it and books its return 10 s later.
 */
#include "places/school_castle/football_court.h"

#include "ads/AssignAdIds_WQ.h"
#include "platform/core/Registry.h"

namespace pw {

namespace {
void scalePopup(const football_court& c, float s) {
    if (GameObject* p = c.popup.get()) p->transform()->setLocalScale({s, s, 0});
    else Debug::LogWarning("football_court on '" + c.name() + "' has no popup");
}
}  // namespace

void football_court::OnEnable() {
    if (AssignAdIds_WQ* ads = AssignAdIds_WQ::instance.get()) ads->ShowBanner();
    Invoke("appear", 1.0f);
}

void football_court::appear() { scalePopup(*this, 0.7f); }

void football_court::disappear() {
    // Scale 0 hides the popup while its object stays active.
    scalePopup(*this, 0.0f);
    Invoke("appear", 10.0f);
}

PW_REGISTER(football_court) {
    t.field("popup", &football_court::popup)
        .method("appear", &football_court::appear)
        .method("disappear", &football_court::disappear);
}

}  // namespace pw
