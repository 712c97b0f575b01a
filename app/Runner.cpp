#include "Runner.h"
namespace pw::app {
int runMain(int, char**) { return 0; }
}
