#include "ads/AdBanner.h"

#include "platform/Engine.h"
#include "platform/services/ServiceLog.h"

namespace pw {

namespace {
bool created = false;
bool shown = false;
const bool hooked = [] {
    Engine::get().addHook(Hook::Reset, [] { created = shown = false; });
    return true;
}();
}  // namespace

void AdBanner::Create() {
    created = true;
    shown = true;
    ServiceLog::record("Ads", "BannerCreate");
}

void AdBanner::Show() {
    if (!created) return;
    shown = true;
    ServiceLog::record("Ads", "BannerShow");
}

void AdBanner::Hide() {
    if (!created) return;
    shown = false;
    ServiceLog::record("Ads", "BannerHide");
}

void AdBanner::Destroy() {
    if (!created) return;
    created = shown = false;
    ServiceLog::record("Ads", "BannerDestroy");
}

bool AdBanner::exists() { return created; }
bool AdBanner::visible() { return created && shown; }

}  // namespace pw
