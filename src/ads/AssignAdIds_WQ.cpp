/*
 * Holds the ad configuration on an object that outlives scene changes, and gives the game its
 * banner, interstitial and analytics calls. Awake lays values saved in PlayerPrefs over the
 * scene's, reports the days since the stored start date, starts the second network and launches a
 * coroutine that later saves newer remote settings. Most of those saved values take effect at the
 * next Awake, while AdsCaller_WQ reads the stored sequence numbers as it serves requests and
 * advances the counters kept here.
 */
#include "ads/AssignAdIds_WQ.h"

#include <cstdio>
#include <stdexcept>

#include "ads/AdBanner.h"
#include "ads/AdsCaller_WQ.h"
#include "ads/IntitializeAdmobAds_WQ.h"
#include "platform/core/Registry.h"
#include "platform/render/SpriteField.h"
#include "platform/services/Analytics.h"
#include "platform/services/Application.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/SecondAdNetwork.h"
#include "platform/services/ServiceSettings.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

Handle<AssignAdIds_WQ> AssignAdIds_WQ::instance;
RunStatic<std::string> AssignAdIds_WQ::_lovinid{std::string()};

namespace {

constexpr const char* kStoreAppDetails = "https://play.google.com/store/apps/details?id=";
constexpr double kSecondsPerDay = 86400.0;

// The catch-all: a fault ends the step it happened in. The report hook sits in the shell, above
// this layer, and keeps nothing, so the fault goes to the log with the hook's context instead.
template <class F> void guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::warning(std::string("AssignAdIds_WQ: ") + e.what() + " (function not set)");
    }
}

// The local date and time now: a pinned wall clock (--clock, tests) first, else the settings'
// start of the run moved on by the run's clock, else the machine's clock.
DateTime localNow() {
    const std::string& start = ServiceSettings::get().clockStart;
    if (start.empty() || WallClock::pinned()) return DateTime::Now();
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    std::optional<DateTime> base;
    // The last %c catches trailing text: "2000-01-02 03:04:05" fills six items and is taken, while
    // one more character after the seconds makes seven and the text is refused.
    if (std::sscanf(start.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) == 6)
        base = DateTime::FromCivil(y, mo, d, h, mi, s, DateTimeKind::Local);
    if (!base) {
        Log::warning("AssignAdIds_WQ: services clockStart \"" + start + "\" is not a date (YYYY-MM-DD HH:MM:SS); the machine's clock is used");
        return DateTime::Now();
    }
    const double run = Engine::get().realtime();
    // The run's seconds become ticks, so 1.5 seconds into the run the clock stands one and a half
    // times kTicksPerSecond past the start; a fraction of a tick is dropped.
    return {base->ticks + static_cast<int64_t>(run * double(DateTime::kTicksPerSecond)), DateTimeKind::Local};
}

std::string daysText(double days) {
    // Eight decimals of a day resolve just under a millisecond; half a day reads 0.50000000.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.8f", days);
    return buf;
}

}  // namespace

void AssignAdIds_WQ::Awake() {
    // The latest Awake wins: a second holder takes over the handle, and the earlier one is not
    // destroyed here.
    instance = this;
    DontDestroyOnLoad(gameObject());
    // Each step on its own: one that fails must not keep the later ones (the networks, the
    // refresh) from running in this and every later run.
    guarded([this] {
        // Each read passes the field's own value as the default, so a key that was never stored
        // keeps what the scene set.
        admobBanner = PlayerPrefs::GetString("admobBanner", admobBanner);
        admobInterstial = PlayerPrefs::GetString("admobInterstial", admobInterstial);
        admobRewarded = PlayerPrefs::GetString("admobRewarded", admobRewarded);
    });
    guarded([this] {
        if (PlayerPrefs::HasKey("show_banner")) {
            // The stored value comes from remote settings: only the two known values are taken.
            const int stored = PlayerPrefs::GetInt("show_banner", static_cast<int>(showBanner));
            if (stored == 0 || stored == 1)
                showBanner = static_cast<ShowBannerEnum>(stored);
            else
                Log::warning("AssignAdIds_WQ: stored show_banner " + std::to_string(stored) +
                             " is neither 0 nor 1; the scene value is kept");
        }
        bannerType = static_cast<BannerType>(PlayerPrefs::GetInt("banner_type", static_cast<int>(bannerType)));
    });
    // The stored text goes to the static _lovinid only. The field LovinID keeps the scene's value,
    // which UpdateAdIds later passes as the default; unityId below is treated the same way.
    guarded([this] { _lovinid = PlayerPrefs::GetString("LovinID", LovinID); });
    guarded([this] { RetentionReport(); });
    guarded([this] { SecondAdNetwork::Initialize(PlayerPrefs::GetString("unityId", unityId)); });
    guarded([this] { rates_us = kStoreAppDetails + Application::identifier(); });
    guarded([this] { StartCoroutine(RefreshLater(), "RefreshLater"); });
}

// Sends the time since the stored start date as a fraction of days: a start at noon and a run at
// 18:00 the next day report 1.25000000. When no readable date is stored, the present moment
// becomes the start and the report is about zero.
void AssignAdIds_WQ::RetentionReport() {
    const DateTime now = localNow();
    const std::string stored = PlayerPrefs::GetString("StartDate", "");
    std::optional<DateTime> start = DateTime::FromBinaryText(stored);
    if (!start) {
        // Missing, or unreadable: an unreadable date would fail this report in every run.
        if (PlayerPrefs::HasKey("StartDate"))
            Log::warning("AssignAdIds_WQ: \"StartDate\" holds \"" + stored + "\", not a date; it is written anew");
        PlayerPrefs::SetString("StartDate", now.ToBinaryText());
        PlayerPrefs::Save();
        // Read back from the store, so this run measures from the same text a later run will find;
        // if that text does not parse, the time just taken stands in.
        start = DateTime::FromBinaryText(PlayerPrefs::GetString("StartDate", ""));
        if (!start) start = now;
    }
    oldDate = *start;
    currentDate = localNow();
    // The tick difference becomes seconds, then days: 129600 seconds apart gives 1.5. A clock set
    // back to before the start date gives a negative number.
    const double days = double(currentDate.ticks - oldDate.ticks) / double(DateTime::kTicksPerSecond) / kSecondsPerDay;
    Analytics::CustomEvent("Self Retention", {{"AssignAdIds", daysText(days)}});
}

Routine AssignAdIds_WQ::RefreshLater() {
    co_await WaitForSeconds(3.0f);
    // Guarded again because the guard in Awake covers only the start of the coroutine, not what
    // runs after the wait.
    guarded([this] { UpdateAdIds(); });
}

void AssignAdIds_WQ::UpdateAdIds() {
    const int remote = RemoteSettings::GetInt("updateCounter", 0);
    // updateCounter works as a version number: with 4 stored, a remote 3 or 4 changes nothing,
    // while a remote 5 saves the whole set. A missing counter reads as 0 on either side.
    if (remote <= PlayerPrefs::GetInt("updateCounter", 0)) return;
    PlayerPrefs::SetInt("updateCounter", remote);
    const std::pair<const char*, int AssignAdIds_WQ::*> sequences[] = {
        {"pause_ads_sequence", &AssignAdIds_WQ::pause_ads_sequence},
        {"menu_ads_sequence", &AssignAdIds_WQ::menu_ads_sequence},
        {"selection_ads_sequence", &AssignAdIds_WQ::selection_ads_sequence},
        {"gameEnd_ads_sequence", &AssignAdIds_WQ::gameEnd_ads_sequence},
        {"rewarded_ads_sequence", &AssignAdIds_WQ::rewarded_ads_sequence},
    };
    // A key the remote settings lack is saved with this object's own value. The fields are not
    // changed, but AdsCaller_WQ prefers the stored numbers, so four of these sequences can already
    // count at its next request.
    for (const auto& [key, field] : sequences) PlayerPrefs::SetInt(key, RemoteSettings::GetInt(key, this->*field));
    // Saved as received; Awake does the 0 or 1 check when it reads the number. showBanner and
    // bannerType keep their present values for the rest of this object's life unless something
    // else sets them.
    PlayerPrefs::SetInt("show_banner", RemoteSettings::GetInt("show_banner", static_cast<int>(showBanner)));
    PlayerPrefs::SetInt("banner_type", RemoteSettings::GetInt("banner_type", static_cast<int>(bannerType)));
    PlayerPrefs::SetInt("Show_WQ", RemoteSettings::GetInt("Show_WQ", 0));
    const std::pair<const char*, std::string AssignAdIds_WQ::*> texts[] = {
        {"admobBanner", &AssignAdIds_WQ::admobBanner},
        {"admobInterstial", &AssignAdIds_WQ::admobInterstial},
        {"admobRewarded", &AssignAdIds_WQ::admobRewarded},
        {"unityId", &AssignAdIds_WQ::unityId},
        {"LovinID", &AssignAdIds_WQ::LovinID},
    };
    for (const auto& [key, field] : texts) PlayerPrefs::SetString(key, RemoteSettings::GetString(key, this->*field));
    PlayerPrefs::Save();
    // The one field updated at once from the new settings; a number other than 0 turns it on.
    WQ_Promotion = PlayerPrefs::GetInt("Show_WQ", 0) != 0;
}

void AssignAdIds_WQ::ShowBanner() {
    if (!AdBanner::exists()) return;
    // When showBanner says no banner, a view that still exists is destroyed and not merely left
    // unshown.
    if (showBanner == ShowBannerEnum::showBanner)
        AdBanner::Show();
    else
        AdBanner::Destroy();
}

void AssignAdIds_WQ::HideBanner() {
    if (!AdBanner::exists()) return;
    // A hidden view can be shown again by ShowBanner, whereas after a destroyed one only
    // RequestBanner leads to a new view.
    if (showBanner == ShowBannerEnum::showBanner)
        AdBanner::Hide();
    else
        AdBanner::Destroy();
}

void AssignAdIds_WQ::RequestBanner() {
    if (showBanner != ShowBannerEnum::showBanner) return;
    // An existing view, hidden or not, is shown again, so repeated requests do not ask for a
    // second one.
    if (AdBanner::exists()) {
        AdBanner::Show();
        return;
    }
    // None yet, or only a destroyed one: a new view.
    if (IntitializeAdmobAds_WQ* first = IntitializeAdmobAds_WQ::_instance.get())
        first->RequestBanner();
    else
        Log::warning("AssignAdIds_WQ on '" + name() + "': no first ad network start-up to ask for a banner");
}

void AssignAdIds_WQ::DestoryBanner() { AdBanner::Destroy(); }

void AssignAdIds_WQ::CallInterstitialAd(Adspref adspref, bool oneToOne) {
    AdsCaller_WQ* caller = adCaller.get();
    if (!caller) {
        Log::warning("AssignAdIds_WQ on '" + name() + "': adCaller is not set; no interstitial");
        return;
    }
    // Returning from here does not mean an ad was shown: the caller may still be waiting for the
    // connectivity check, or may drop the request.
    caller->CallingAdsThroughAssignIds(adspref, oneToOne);
}

void AssignAdIds_WQ::SendAnalytics(const std::string& eventName, const std::string& callingFrom,
                                   const std::string& anyValue) {
    // callingFrom becomes the parameter's name and anyValue its value: ("Level", "Menu", "3")
    // sends the event Level with Menu set to 3.
    Analytics::CustomEvent(eventName, {{callingFrom, anyValue}});
}

void AssignAdIds_WQ::SendAnalytics(const std::string& eventName) { Analytics::CustomEvent(eventName); }

PW_REGISTER(AssignAdIds_WQ) {
    using A = AssignAdIds_WQ;
    // Builds a reader for a DateTime member that gives the same binary text form in which
    // StartDate is stored.
    auto date = [](DateTime A::*m) { return [m](const A& c) { return (c.*m).ToBinaryText(); }; };
    // instance and _lovinid are static, so their readers ignore the object they are given.
    // SendAnalytics is overloaded, and the cast picks the version that takes only an event name.
    t.field("TestingInEditor", &A::TestingInEditor)
        .field("videoClipAccount", &A::videoClipAccount)
        .field("accountName", &A::accountName)
        .field("accountIcon", &A::accountIcon)
        .state("instance", [](const A&) { return WriteCtx{}.ref(A::instance.get()); })
        .field("adCaller", &A::adCaller)
        .field("admobBanner", &A::admobBanner)
        .field("admobInterstial", &A::admobInterstial)
        .field("admobRewarded", &A::admobRewarded)
        .field("adsPosition", &A::adsPosition)
        .field("bannerType", &A::bannerType)
        .field("showBanner", &A::showBanner)
        .field("WQ_Promotion", &A::WQ_Promotion)
        .field("unityId", &A::unityId)
        .field("LovinID", &A::LovinID)
        .state("_lovinid", [](const A&) { return A::_lovinid.get(); })
        .field("moreGames", &A::moreGames)
        .field("privacypolicy", &A::privacypolicy)
        .field("rates_us", &A::rates_us)
        .field("nativeAdsLink", &A::nativeAdsLink)
        .field("loadingScreenLink", &A::loadingScreenLink)
        .field("gifAdsDropboxLink", &A::gifAdsDropboxLink)
        .field("textToShare", &A::textToShare)
        .field("pause_ads_sequence", &A::pause_ads_sequence)
        .field("menu_ads_sequence", &A::menu_ads_sequence)
        .field("gameEnd_ads_sequence", &A::gameEnd_ads_sequence)
        .field("selection_ads_sequence", &A::selection_ads_sequence)
        .field("rewarded_ads_sequence", &A::rewarded_ads_sequence)
        .field("interAdsCounter", &A::interAdsCounter)
        .field("videoAdsCounter", &A::videoAdsCounter)
        .state("oldDate", date(&A::oldDate))
        .state("currentDate", date(&A::currentDate))
        .method("ShowBanner", &A::ShowBanner)
        .method("HideBanner", &A::HideBanner)
        .method("RequestBanner", &A::RequestBanner)
        .method("DestoryBanner", &A::DestoryBanner)
        .method("UpdateAdIds", &A::UpdateAdIds)
        .method("SendAnalytics", static_cast<void (A::*)(const std::string&)>(&A::SendAnalytics))
        .routine("RefreshLater", &A::RefreshLater);
}

}  // namespace pw
