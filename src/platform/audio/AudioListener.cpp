#include "platform/audio/AudioListener.h"

#include "platform/core/Registry.h"

namespace pw {

// No scene data: the switches are global.
PW_REGISTER(AudioListener) {}

}  // namespace pw
