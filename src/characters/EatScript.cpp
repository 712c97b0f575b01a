#include "characters/EatScript.h"

#include "characters/FinalScene.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"

namespace pw {

EatScript::EatScript() : fsScript(std::make_unique<FinalScene>()) {}
EatScript::~EatScript() = default;

void EatScript::OnMouseDown() {
    if (!TouchToWorld(screenPoint, offset, "EatScript")) return;
    fsScript->AddMask(offset.x, offset.y);
    Cursor::setVisible(false);
    ActionDownEvent.raise();
}

// Shows the cursor again, which nothing else would do on a desktop build.
void EatScript::OnMouseUp() { Cursor::setVisible(true); }

PW_REGISTER(EatScript) { EatScript::reflect(t); }

void EatScript::reflect(TypeBuilder<EatScript>& t) {
    using E = EatScript;
    // Events show their listener count; the bite stamper only whether it exists.
    t.state("screenPoint", &E::screenPoint)
        .state("offset", &E::offset)
        .state("ActionDownEvent", [](const E& e) { return e.ActionDownEvent.size(); })
        .state("ActionMoveEvent", [](const E& e) { return e.ActionMoveEvent.size(); })
        .state("ActionUpEvent", [](const E& e) { return e.ActionUpEvent.size(); })
        .state("fsScript", [](const E& e) { return e.fsScript != nullptr; });
}

}  // namespace pw
