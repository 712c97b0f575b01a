/*
 * Start marks the whole game object, not just this component, to outlive scene loads.
 */
#include "shell/BgSoundScript.h"

#include "platform/core/Registry.h"

namespace pw {

void BgSoundScript::Start() { DontDestroyOnLoad(gameObject()); }

PW_REGISTER(BgSoundScript) { (void)t; }

}  // namespace pw
