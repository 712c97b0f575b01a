#include "shell/ToastExample.h"

namespace pw {

PW_REGISTER(ToastExample) { t.method("Toast", &ToastExample::Toast); }

}  // namespace pw
