#include "shell/dontdestroy.h"

#include "platform/core/Registry.h"

namespace pw {

// No check for an earlier copy: a scene loaded twice keeps two.
void dontdestroy::Start() { DontDestroyOnLoad(gameObject()); }

PW_REGISTER(dontdestroy) { (void)t; }

}  // namespace pw
