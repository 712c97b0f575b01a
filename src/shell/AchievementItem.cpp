/*
 * Runs one achievement row: its progress bar, the claim and the claimed look. The panel fills in
 * key, texts and target and refreshes the bar, while Start refreshes it again and launches the
 * repeat loop. ClaimBtn sets chk, which that loop watches, then switches the row's parts, stores
 * the claim under the name text and has the badge recounted.
 */
#include "shell/AchievementItem.h"

#include <vector>

#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "shell/MVQ_GameData.h"
#include "shell/MVQ_GlobalConstant.h"

namespace pw {

void AchievementItem::show(const Handle<GameObject>& part, bool on) {
    if (GameObject* g = part.get()) g->SetActive(on);
}

void AchievementItem::setText(const Handle<Text>& part, const std::string& s) {
    if (Text* t = part.get()) t->text = s;
}

void AchievementItem::Start() {
    SetProgressBar();
    StartCoroutine(repeat(), "repeat");
}

// Reads the store by key, so key must be set first. Progress 30 with target 120 gives a fill of
// 0.25; currentp is updated even when the target is still unknown.
void AchievementItem::SetProgressBar() {
    currentp = MVQ_GameData::GetAchievementProgressData(key);
    // Before the panel has filled the row its target is still 0: nothing to divide by yet.
    if (targetP <= 0.0f) return;
    if (Image* bar = progressSlider.get()) bar->setFillAmount(currentp / targetP);
}

// Serves both a fresh claim and a row found claimed while the panel is built. The tweens start
// together, so the 0.2 s move ends halfway through the 0.4 s growth.
void AchievementItem::moveIconToClaimed() {
    GameObject* icon = achevmenticon.get();
    if (!icon) return;
    Tween::LocalMoveXY(icon->transform(), {341.0f, -30.0f}, 0.2f).SetEase(Ease::Linear);
    Tween::ScaleTo(icon->transform(), 1.4f, 0.4f);
}

void AchievementItem::ClaimBtn() {
    chk = true;
    // A missing click sound must not cost the claim.
    GameObject* click = GameObject::Find("click_s");
    AudioSource* sound = click ? click->GetComponent<AudioSource>() : nullptr;
    if (sound) sound->Play();
    else Log::warning("AchievementItem on '" + Component::name() + "': no object \"click_s\" with an audio source");

    // The same switches as the claimed branch of AchievementManager::fillRow, so a rebuild shows
    // the same look. rewardImage is absent because fillRow hid it when it showed the button.
    show(claimBtn, false);
    show(claimedImage, true);
    show(background, false);
    show(fill, false);
    moveIconToClaimed();

    Text* title = name.get();
    // The text is part of the storage key, so without it nothing is stored and the badge needs no
    // recount.
    if (!title) {
        Log::error("AchievementItem on '" + Component::name() + "': no name text, so the claim cannot be stored");
        return;
    }
    // fillRow looks the claim up as " is " plus the definition's Name, so both strings must match
    // to the character, leading space included: "First Win" is stored as " is First Win". Changing
    // the row's name text after filling would store the claim under another key.
    MVQ_GameData::SetAchievemenClaim(" is " + title->text, true);
    // The badge follows the stored state, so this claim takes exactly its own achievement off.
    MVQ_GlobalConstant::RecountNotifications();
}

Routine AchievementItem::repeat() {
    // Keeps a claimed row's button hidden; ends for good when the row is disabled.
    while (true) {
        co_await WaitForSeconds(0.1f);
        // Looked up afresh after each wait, since the button may have been destroyed in the
        // meantime.
        GameObject* b = claimBtn.get();
        if (chk && b && b->activeSelf()) b->SetActive(false);
    }
}

void AchievementItem::checkWiring() {
    if (wiringChecked_) return;
    // Set before the checks, so rebuilding the panel does not repeat the warning.
    wiringChecked_ = true;
    std::vector<const char*> missing;
    auto need = [&missing](bool set, const char* field) {
        if (!set) missing.push_back(field);
    };
    need(bool(image), "image");
    need(bool(name), "name");
    need(bool(Description), "Description");
    need(bool(rewardText), "rewardText");
    need(bool(target), "target");
    need(bool(curentProgress), "curentProgress");
    need(bool(claimedImage), "claimedImage");
    need(bool(progressSlider), "progressSlider");
    need(bool(rewardImage), "rewardImage");
    need(bool(claimBtn), "claimBtn");
    need(bool(achevmenticon), "achevmenticon");
    need(bool(fill), "fill");
    need(bool(background), "background");
    if (missing.empty()) return;
    std::string list;
    // The separator goes before each name but the first: "fill, background".
    for (const char* f : missing) list += std::string(list.empty() ? "" : ", ") + f;
    Log::warning("AchievementItem on '" + Component::name() + "': not wired: " + list);
}

// Scene data and wired calls refer to these members by the strings given here, so renaming one
// breaks the data that uses it.
PW_REGISTER(AchievementItem) {
    t.field("image", &AchievementItem::image)
        .field("name", &AchievementItem::name)
        .field("key", &AchievementItem::key)
        .field("Description", &AchievementItem::Description)
        .field("rewardText", &AchievementItem::rewardText)
        .field("target", &AchievementItem::target)
        .field("curentProgress", &AchievementItem::curentProgress)
        .field("claimedImage", &AchievementItem::claimedImage)
        .field("progressSlider", &AchievementItem::progressSlider)
        .field("rewardImage", &AchievementItem::rewardImage)
        .field("claimBtn", &AchievementItem::claimBtn)
        .field("currentp", &AchievementItem::currentp)
        .field("targetP", &AchievementItem::targetP)
        .field("chk", &AchievementItem::chk)
        .field("achevmenticon", &AchievementItem::achevmenticon)
        .field("progresstext", &AchievementItem::progresstext)
        .field("fill", &AchievementItem::fill)
        .field("background", &AchievementItem::background)
        .method("SetProgressBar", &AchievementItem::SetProgressBar)
        .method("ClaimBtn", &AchievementItem::ClaimBtn)
        .routine("repeat", &AchievementItem::repeat);
}

}  // namespace pw
