/*
 * Sets the global time scale to 0 when shown and to 1 when hidden or crossed away, whatever it was
 * before.
 */
#include "shell/message_box.h"

#include "platform/core/Registry.h"

namespace pw {

void message_box::OnEnable() { Time::setTimeScale(0.0f); }

void message_box::OnDisable() { Time::setTimeScale(1.0f); }

void message_box::cross_message() { Time::setTimeScale(1.0f); }

PW_REGISTER(message_box) { t.method("cross_message", &message_box::cross_message); }

}  // namespace pw
