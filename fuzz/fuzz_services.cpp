// services.json, what the simulated platform says about itself and how the outside services answer,
// read and then asked for through the calls the game makes; the same text is also applied as the
// script event "services" would, over the settings just read.
#include <fstream>
#include <iterator>

#include "FuzzSupport.h"
#include "platform/services/Application.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/ScreenOrientation.h"
#include "platform/services/ServiceSettings.h"

namespace {

// What the networks, the remote settings and the ping take from the settings, a few times over so
// the lists' last entries repeat.
void askEverySection() {
    pw::ServiceSettings& s = pw::ServiceSettings::get();
    for (pw::AdNetworkScript* n : {&s.adNetwork1, &s.adNetwork2, &s.adNetwork3})
        for (int i = 0; i < 3; ++i) {
            (void)n->nextFill();
            (void)n->nextUser();
        }
    (void)pw::RemoteSettings::fetched();
    (void)pw::RemoteSettings::GetBool("showAds");
    (void)pw::RemoteSettings::GetInt("updateCounter");
    (void)pw::RemoteSettings::GetString("admobBanner", "none");
    (void)pw::RemoteSettings::HasKey("Show_WQ");
}

}  // namespace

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
    askEverySection();
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_discarded()) {
        (void)pw::ServiceSettings::apply(j, "fuzz input");
        askEverySection();
    }
    pwfuzz::resetEngine();
    return 0;
}
