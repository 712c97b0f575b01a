/*
 * Registers the component and its Toast method, whose body is empty.
 */
#include "shell/ToastExample.h"

#include "platform/core/Registry.h"

namespace pw {

PW_REGISTER(ToastExample) { t.method("Toast", &ToastExample::Toast); }

}  // namespace pw
