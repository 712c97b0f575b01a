#include "characters/EatScript.h"

#include "characters/FinalScene.h"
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

PW_REGISTER(EatScript) {}

}  // namespace pw
