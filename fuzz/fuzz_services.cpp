// services.json, what the simulated platform says about itself, read and then asked for through the
// calls the game makes.
#include "FuzzSupport.h"
#include "platform/services/Application.h"
#include "platform/services/ScreenOrientation.h"
#include "platform/services/ServiceSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pwfuzz::startEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = pwfuzz::writeInput("services.json", data, size);
    pw::ServiceSettings::load(path);
    (void)pw::Application::identifier();
    (void)pw::Application::isMobilePlatform();
    (void)pw::Application::internetReachability();
    (void)pw::Orientation::current();
    pwfuzz::resetEngine();
    return 0;
}
