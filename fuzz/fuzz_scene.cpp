// Scene files: checked the way the validator checks them, then loaded and played for a few frames
// the way the runner would (objects built, Awake/OnEnable/Start, updates, physics, UI, rendering).
#include "FuzzSupport.h"
#include "platform/Engine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pwfuzz::startEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = pwfuzz::writeInput("fuzz_input.json", data, size);
    pw::Engine::get().scenes().validateFile(path, false);
    pwfuzz::loadAndRun(path, 3);
    pwfuzz::resetEngine();
    return 0;
}
