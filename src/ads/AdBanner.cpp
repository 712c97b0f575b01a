/*
 * Passes banner calls on to the view held in IntitializeAdmobAds_WQ::bannerView, once live() has
 * ruled out a missing or destroyed one, so showing, hiding or destroying without a banner does
 * nothing.
 */
#include "ads/AdBanner.h"

#include <stdexcept>

#include "ads/IntitializeAdmobAds_WQ.h"
#include "platform/Engine.h"

namespace pw {

namespace {
FirstNetworkBanner* live() {
    FirstNetworkBanner* b = IntitializeAdmobAds_WQ::bannerView.get().get();
    return b && !b->isDestroyed() ? b : nullptr;
}
}  // namespace

void AdBanner::Create() {
    try {
        // Stored before Show() is called, so a view whose Show() throws is still held in
        // bannerView.
        IntitializeAdmobAds_WQ::bannerView = FirstAdNetwork::CreateBanner("", BannerSize::Standard, AdPosition::Bottom);
        IntitializeAdmobAds_WQ::bannerView.get()->Show();
    } catch (const std::exception& e) {
        Log::warning(std::string("AdBanner: no banner view: ") + e.what());
    }
}

void AdBanner::Show() {
    if (FirstNetworkBanner* b = live()) b->Show();
}

void AdBanner::Hide() {
    if (FirstNetworkBanner* b = live()) b->Hide();
}

void AdBanner::Destroy() {
    if (FirstNetworkBanner* b = live()) b->Destroy();
}

bool AdBanner::exists() { return live() != nullptr; }
bool AdBanner::visible() { return live() && live()->isVisible(); }

}  // namespace pw
