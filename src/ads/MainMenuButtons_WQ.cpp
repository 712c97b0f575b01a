/*
 * Answers the main menu's buttons by switching panels, storing the consent answer and opening
 * configured links. Start and CloseGDPRPanel share the stored value "privacy": the first reads it
 * to decide on the panel, the second sets it. The link methods go through OpenAdLink, which reads
 * the address from the AssignAdIds_WQ instance at the moment of the click. Other rating and
 * privacy components call OpenAdLink as well, so a change to it reaches beyond this menu.
 */
#include "ads/MainMenuButtons_WQ.h"

#include <exception>

#include "ads/AssignAdIds_WQ.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/services/Application.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

// The pointer to member picks which of the holder's strings to open; who appears in the warning
// alone.
void OpenAdLink(std::string AssignAdIds_WQ::*link, const std::string& who) {
    AssignAdIds_WQ* ads = AssignAdIds_WQ::instance.get();
    if (!ads) {
        Log::warning(who + ": no ad configuration holder, so there is no link to open");
        return;
    }
    Application::OpenURL(ads->*link);
}

void reportDropped(const std::string& what, const std::string& context) {
    Log::warning("menu failure dropped: " + what + " (" + context + ")");
}

namespace {

// A panel the scene did not wire is left alone, with a warning, so the other panels still work.
void showPanel(const Handle<GameObject>& panel, bool on, const char* field) {
    if (GameObject* g = panel.get()) g->SetActive(on);
    else Log::warning(std::string("MainMenuButtons_WQ: no ") + field + " panel set");
}

}  // namespace

void MainMenuButtons_WQ::Start() {
    try {
        // A value never stored reads as 0, so a first run shows the panel.
        if (PlayerPrefs::GetInt("privacy", 0) == 0) showPanel(GDPRPanel, true, "GDPRPanel");
    } catch (const std::exception& e) {
        reportDropped(e.what(), "function not set");
    }
}

void MainMenuButtons_WQ::Update() {
    // Tested on release, so holding the key down does not open the panel again and again.
    if (Input::GetKeyUp(KeyCode::Escape)) showPanel(ExistPanel, true, "ExistPanel");
}

void MainMenuButtons_WQ::ClosePanel() {
    try {
        // An unset panel warns and does not throw, so a missing RateUs does not keep ExistPanel
        // open.
        showPanel(RateUs, false, "RateUs");
        showPanel(ExistPanel, false, "ExistPanel");
    } catch (const std::exception& e) {
        reportDropped(e.what(), "function not set");
    }
}

void MainMenuButtons_WQ::ExitApplication() { Application::Quit(); }

void MainMenuButtons_WQ::CloseGDPRPanel() {
    try {
        // Stored before the panel is hidden, so the answer is kept even if hiding fails.
        PlayerPrefs::SetInt("privacy", 1);
        showPanel(GDPRPanel, false, "GDPRPanel");
    } catch (const std::exception& e) {
        reportDropped(e.what(), "function not set");
    }
}

void MainMenuButtons_WQ::MoreGames() { OpenAdLink(&AssignAdIds_WQ::moreGames, "MainMenuButtons_WQ.MoreGames"); }

void MainMenuButtons_WQ::RateUsLink() { OpenAdLink(&AssignAdIds_WQ::rates_us, "MainMenuButtons_WQ.RateUsLink"); }

void MainMenuButtons_WQ::PrivacyPolicyLink() {
    OpenAdLink(&AssignAdIds_WQ::privacypolicy, "MainMenuButtons_WQ.PrivacyPolicyLink");
}

PW_REGISTER(MainMenuButtons_WQ) {
    t.field("ExistPanel", &MainMenuButtons_WQ::ExistPanel)
        .field("RateUs", &MainMenuButtons_WQ::RateUs)
        .field("GDPRPanel", &MainMenuButtons_WQ::GDPRPanel)
        .method("ClosePanel", &MainMenuButtons_WQ::ClosePanel)
        .method("ExitApplication", &MainMenuButtons_WQ::ExitApplication)
        .method("CloseGDPRPanel", &MainMenuButtons_WQ::CloseGDPRPanel)
        .method("MoreGames", &MainMenuButtons_WQ::MoreGames)
        .method("RateUsLink", &MainMenuButtons_WQ::RateUsLink)
        .method("PrivacyPolicyLink", &MainMenuButtons_WQ::PrivacyPolicyLink);
}

}  // namespace pw
