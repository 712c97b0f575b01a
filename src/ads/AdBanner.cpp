#include "ads/AdBanner.h"

#include "platform/Engine.h"
#include "platform/core/RunStatic.h"
#include "platform/services/ServiceLog.h"

namespace pw {

namespace {
RunStatic<bool> created{false};
RunStatic<bool> shown{false};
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
    created = false;
    shown = false;
    ServiceLog::record("Ads", "BannerDestroy");
}

bool AdBanner::exists() { return created; }
bool AdBanner::visible() { return created && shown; }

}  // namespace pw
