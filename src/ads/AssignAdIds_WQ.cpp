#include "ads/AssignAdIds_WQ.h"

#include "ads/AdBanner.h"
#include "platform/core/Registry.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

Handle<AssignAdIds_WQ> AssignAdIds_WQ::instance;

void AssignAdIds_WQ::Awake() {
    instance = this;
    DontDestroyOnLoad(gameObject());
    if (PlayerPrefs::HasKey("show_banner")) {
        // The stored value comes from remote settings: only the two known values are taken.
        const int stored = PlayerPrefs::GetInt("show_banner", static_cast<int>(showBanner));
        if (stored == 0 || stored == 1)
            showBanner = static_cast<ShowBannerEnum>(stored);
        else
            Log::warning("AssignAdIds_WQ: stored show_banner " + std::to_string(stored) +
                         " is neither 0 nor 1; the scene value is kept");
    }
}

void AssignAdIds_WQ::ShowBanner() {
    if (!AdBanner::exists()) return;
    if (showBanner == ShowBannerEnum::showBanner)
        AdBanner::Show();
    else
        AdBanner::Destroy();
}

void AssignAdIds_WQ::HideBanner() {
    if (!AdBanner::exists()) return;
    if (showBanner == ShowBannerEnum::showBanner)
        AdBanner::Hide();
    else
        AdBanner::Destroy();
}

PW_REGISTER(AssignAdIds_WQ) {
    t.state("instance", [](const AssignAdIds_WQ&) { return WriteCtx{}.ref(AssignAdIds_WQ::instance.get()); })
        .field("showBanner", &AssignAdIds_WQ::showBanner)
        .field("textToShare", &AssignAdIds_WQ::textToShare)
        .method("ShowBanner", &AssignAdIds_WQ::ShowBanner)
        .method("HideBanner", &AssignAdIds_WQ::HideBanner);
}

}  // namespace pw
