/*
 * Counts the starts of its scene in the stored ratePopupCount and opens the rating popup on
 * multiples of three, until the stored AppRate is 1. RateUs opens a rating page chosen by platform
 * and then sets AppRate, which ends both the popup and the counting. RateUsCheckObj sets the same
 * value, so a star clicked there stops this popup too.
 */
#include "ads/PopupHandler_WQ.h"

#include <cstdio>
#include <exception>

#include "ads/AssignAdIds_WQ.h"
#include "ads/MainMenuButtons_WQ.h"
#include "platform/core/Registry.h"
#include "platform/services/Application.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

namespace {
constexpr const char* kStoreHost = "https://play.google.com";
}  // namespace

std::string PopupHandler_WQ::storePage(const std::string& packageId) {
    std::string id;
    // Unsigned, so a byte above 127 prints as two hex digits: 0xE9 becomes %E9.
    for (unsigned char c : packageId) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-' || c == '~';
        if (plain) {
            id += char(c);
        } else {
            // Room for the percent sign, two digits and the closing zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            id += hex;
        }
    }
    return std::string(kStoreHost) + "/store/apps/details?id=" + id;
}

void PopupHandler_WQ::Start() {
    if (PlayerPrefs::GetInt("AppRate", 0) == 1) return;
    // The first start reads the default 1 and stores 2, so the popup opens on the third start and
    // then the sixth.
    ratePopupCount = PlayerPrefs::GetInt("ratePopupCount", 1);
    if (ratePopupCount % 3 == 0) {
        if (GameObject* popup = rateUsPopUp.get()) popup->SetActive(true);
        else Log::warning("PopupHandler_WQ: no rateUsPopUp set");
    }
    PlayerPrefs::SetInt("ratePopupCount", ratePopupCount + 1);
}

void PopupHandler_WQ::RateUs() {
    try {
        switch (Application::platform()) {
            case RuntimePlatform::Android:
            case RuntimePlatform::WindowsEditor:
            case RuntimePlatform::OSXEditor:
                Application::OpenURL(storePage(Application::identifier()));
                break;
            default:
                OpenAdLink(&AssignAdIds_WQ::rates_us, "PopupHandler_WQ.RateUs");
                break;
        }
        PlayerPrefs::SetInt("AppRate", 1);
    } catch (const std::exception& e) {
        reportDropped(e.what(), "PopupHandler_WQ : RateUs()");
    }
}

PW_REGISTER(PopupHandler_WQ) {
    t.field("ratePopupCount", &PopupHandler_WQ::ratePopupCount)
        .field("rateUsPopUp", &PopupHandler_WQ::rateUsPopUp)
        .method("RateUs", &PopupHandler_WQ::RateUs);
}

}  // namespace pw
