/*
 * Hides the panel at start once the stored PrivacyPolicy value is 1, which AcceptOurPrivacyPolicy
 * sets. The main menu's consent panel stores its answer under "privacy", so accepting one does not
 * answer the other.
 */
#include "ads/PrivacyPanel_WQ.h"

#include "ads/AssignAdIds_WQ.h"
#include "ads/MainMenuButtons_WQ.h"
#include "platform/core/Registry.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

void PrivacyPanel_WQ::Start() {
    if (PlayerPrefs::GetInt("PrivacyPolicy", 0) == 1) gameObject()->SetActive(false);
}

void PrivacyPanel_WQ::VisitWebsite() {
    OpenAdLink(&AssignAdIds_WQ::privacypolicy, "PrivacyPanel_WQ.VisitWebsite");
}

void PrivacyPanel_WQ::AcceptOurPrivacyPolicy() { PlayerPrefs::SetInt("PrivacyPolicy", 1); }

PW_REGISTER(PrivacyPanel_WQ) {
    t.method("VisitWebsite", &PrivacyPanel_WQ::VisitWebsite)
        .method("AcceptOurPrivacyPolicy", &PrivacyPanel_WQ::AcceptOurPrivacyPolicy);
}

}  // namespace pw
