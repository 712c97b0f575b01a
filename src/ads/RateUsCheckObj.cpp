/*
 * Runs the star rating panel from the click to its closing. StarClick and PostClick both show the
 * thanks and start ClosePanelAfterRating, which waits a second, resets the stars and the text and
 * hides the panel. StarClick also opens the rating link and stores AppRate, the value
 * PopupHandler_WQ reads to stop asking.
 */
#include "ads/RateUsCheckObj.h"

#include <algorithm>
#include <string>

#include "ads/AssignAdIds_WQ.h"
#include "ads/MainMenuButtons_WQ.h"
#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"

namespace pw {

namespace {

GameObject* part(const Handle<GameObject>& h, const char* field) {
    GameObject* g = h.get();
    if (!g) Log::warning(std::string("RateUsCheckObj: no ") + field + " set");
    return g;
}

}  // namespace

void RateUsCheckObj::setStarsInteractable(bool on) {
    for (const Handle<Button>& b : All_StarsBtn)
        if (Button* button = b.get()) button->interactable = on;
}

void RateUsCheckObj::thankYou(float delay) {
    if (GameObject* text = part(ThankYou_Text, "ThankYou_Text")) {
        text->SetActive(true);
        // With StarClick's delay of 0.5 the text reaches its size at 0.7 seconds, before the panel
        // closes at 1 second.
        Tween::ScaleTo(text->transform(), Vec3{0.6f, 0.6f, 1.0f}, 0.2f).SetDelay(delay);
    }
}

void RateUsCheckObj::StarClick(int i) {
    PlayerPrefs::SetInt("AppRate", 1);
    // Off until ClosePanelAfterRating switches them on again, so no second star can be clicked
    // during the wait.
    setStarsInteractable(false);
    // With five stars last is 4, so i = 7 lights 0 to 4. With an empty list last is -1 and the
    // loop below does not run.
    const int last = int(SelectedStars_Img.size()) - 1;
    if (i > last) {
        Log::warning("RateUsCheckObj: star " + std::to_string(i) + " of " + std::to_string(last + 1) +
                     "; lighting them all");
        i = last;
    }
    for (int s = 0; s <= i; ++s)
        if (GameObject* star = SelectedStars_Img[size_t(s)].get()) star->SetActive(true);
    OpenAdLink(&AssignAdIds_WQ::rates_us, "RateUsCheckObj.StarClick");
    thankYou(0.5f);
    StartCoroutine(ClosePanelAfterRating(), "ClosePanelAfterRating");
}

void RateUsCheckObj::PostClick() {
    if (GameObject* box = part(SuggestionBox, "SuggestionBox")) {
        box->SetActive(false);
        Tween::ScaleTo(box->transform(), Vec3{0, 0, 0}, 0.2f).SetDelay(0.3f);
    }
    thankYou(0.2f);
    StartCoroutine(ClosePanelAfterRating(), "ClosePanelAfterRating");
}

// The cross takes the same way out as posting: it shows the thanks and stores no AppRate.
void RateUsCheckObj::CrossRAteUSClick() { PostClick(); }

Routine RateUsCheckObj::ClosePanelAfterRating() {
    co_await WaitForSeconds(1.0f);
    setStarsInteractable(true);
    for (const Handle<GameObject>& s : SelectedStars_Img)
        if (GameObject* star = s.get()) star->SetActive(false);
    if (GameObject* text = part(ThankYou_Text, "ThankYou_Text")) {
        text->SetActive(false);
        // Shrunk to nothing so that the next thankYou can grow it again.
        Tween::ScaleTo(text->transform(), Vec3{0, 0, 0}, 0.2f);
    }
    // No wait follows, so the main panel is still hidden and rescaled in this same step.
    gameObject()->SetActive(false);
    if (GameObject* panel = part(MainPanel, "MainPanel")) {
        panel->SetActive(false);
        panel->transform()->setLocalScale({0.9f, 0.9f, 1.0f});
    }
}

PW_REGISTER(RateUsCheckObj) {
    t.field("SelectedStars_Img", &RateUsCheckObj::SelectedStars_Img)
        .field("All_StarsBtn", &RateUsCheckObj::All_StarsBtn)
        .field("SuggestionBox", &RateUsCheckObj::SuggestionBox)
        .field("ThankYou_Text", &RateUsCheckObj::ThankYou_Text)
        .field("MainPanel", &RateUsCheckObj::MainPanel)
        .method("StarClick", &RateUsCheckObj::StarClick)
        .method("PostClick", &RateUsCheckObj::PostClick)
        .method("CrossRAteUSClick", &RateUsCheckObj::CrossRAteUSClick)
        .routine("ClosePanelAfterRating", &RateUsCheckObj::ClosePanelAfterRating);
}

}  // namespace pw
