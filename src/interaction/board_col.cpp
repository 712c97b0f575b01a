/*
 * Sets chk while an object named "Pen" overlaps the trigger and clears it when that overlap or a
 * solid contact ends. Start publishes the component through instance, which is also written out as
 * state.
 */
#include "interaction/board_col.h"

#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"

namespace pw {

Handle<board_col> board_col::instance;

void board_col::Start() { instance = this; }

void board_col::OnTriggerStay2D(Collider2D* other) {
    if (other->gameObject()->name == "Pen") chk = true;
}

void board_col::OnTriggerExit2D(Collider2D* other) {
    if (other->gameObject()->name == "Pen") chk = false;
}

void board_col::OnCollisionExit2D(const Collision2D& c) {
    if (c.gameObject && c.gameObject->name == "Pen") chk = false;
}

PW_REGISTER(board_col) {
    t.field("chk", &board_col::chk).state("instance", [](const board_col&) {
        return WriteCtx{}.ref(board_col::instance.get());
    });
}

}  // namespace pw
