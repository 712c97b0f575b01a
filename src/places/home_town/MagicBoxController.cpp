/*
 * Tapping moves between two states: BoxClicked shows a joker and turns the lid image and both
 * buttons off, and OffBox, scheduled by name through Invoke, hides the jokers and brings the lid
 * and buttons back. With both buttons off while the box is open, they cannot start a second
 * opening before the first has ended.
 */
#include "places/home_town/MagicBoxController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/SoundManager.h"

namespace pw {

void MagicBoxController::setClosed(bool closed) {
    if (Button* b = boxBtn.get()) b->setEnabled(closed);
    if (Button* b = boxBtn2.get()) b->setEnabled(closed);
    if (Image* lid = boxLid.get()) lid->setEnabled(closed);
}

void MagicBoxController::BoxClicked() {
    if (SoundManager* sm = SoundManager::Instance.get()) sm->playParticleSound();
    GameObject* joker = (tempJoker == 1 ? joker1 : joker2).get();
    // Flipped before the warning is built, so in that text 2 stands for joker1 and 1 for joker2.
    tempJoker = tempJoker == 1 ? 2 : 1;
    if (joker) joker->SetActive(true);
    else Log::warning("MagicBoxController on \"" + name() + "\": joker" + (tempJoker == 2 ? "1" : "2") + " is not set");
    setClosed(false);
    Invoke("OffBox", 2.0f);
}

void MagicBoxController::OffBox() {
    setClosed(true);
    if (GameObject* j = joker1.get()) j->SetActive(false);
    if (GameObject* j = joker2.get()) j->SetActive(false);
}

PW_REGISTER(MagicBoxController) {
    t.field("boxLid", &MagicBoxController::boxLid)
        .field("boxBtn", &MagicBoxController::boxBtn)
        .field("boxBtn2", &MagicBoxController::boxBtn2)
        .field("joker1", &MagicBoxController::joker1)
        .field("joker2", &MagicBoxController::joker2)
        .field("tempJoker", &MagicBoxController::tempJoker)
        .method("BoxClicked", &MagicBoxController::BoxClicked)
        .method("OffBox", &MagicBoxController::OffBox);
}

}  // namespace pw
