#include "shell/TestCompression.h"

namespace pw {

PW_REGISTER(TestCompression) {}

}  // namespace pw
