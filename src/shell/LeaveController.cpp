#include "shell/LeaveController.h"

namespace pw {

PW_REGISTER(LeaveController) {}

}  // namespace pw
