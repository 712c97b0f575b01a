#pragma once
// The main menu's panels and links: the consent panel until it is closed once, the exit panel
// on the back key, and the more-games, rating and privacy links of the ad configuration.
#include <string>

#include "platform/Engine.h"

namespace pw {

class AssignAdIds_WQ;

class MainMenuButtons_WQ : public Component {
public:
    Handle<GameObject> ExistPanel;
    Handle<GameObject> RateUs;
    Handle<GameObject> GDPRPanel;

    void Start() override;
    void Update() override;

    void ClosePanel();
    void ExitApplication();
    void CloseGDPRPanel();
    void MoreGames();
    void RateUsLink();
    void PrivacyPolicyLink();
};

// Opens one of the holder's links; with no holder in the run it warns and does nothing.
void OpenAdLink(std::string AssignAdIds_WQ::*link, const std::string& who);

// The menu's catch-all: the failure report goes nowhere (the shell's report hook keeps nothing and
// sits above this layer), so it is only written to the log with its context.
void reportDropped(const std::string& what, const std::string& context);

}  // namespace pw
