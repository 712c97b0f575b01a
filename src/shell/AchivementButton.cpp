/*
 * The badge is polled: every frame copies the global count into its text and shows or hides it.
 * Opening slides the panel in with a tween, while closing parks it at once. The button hides
 * itself by scaling to zero, not by deactivation, so its object stays active while the panel is
 * open.
 */
#include "shell/AchivementButton.h"

#include <string>

#include "platform/core/Registry.h"
#include "shell/AchievementUpdater.h"
#include "shell/MVQ_GlobalConstant.h"

namespace pw {

void AchivementButton::showBadge() {
    if (GameObject* badge = notificationCircle.get()) badge->SetActive(MVQ_GlobalConstant::notificationCount != 0);
}

void AchivementButton::Start() { showBadge(); }

void AchivementButton::Update() {
    if (Text* t = notificationCircleText.get()) t->text = std::to_string(MVQ_GlobalConstant::notificationCount.get());
    showBadge();
}

void AchivementButton::btn() {
    transform()->setLocalScale({0.0f, 0.0f, 0.0f});
    GameObject* panel = content.get();
    if (!panel) {
        Log::warning("AchivementButton on '" + name() + "': no content to open");
        return;
    }
    // From the parked height of 3600 this covers 1800 units a second after the 0.2 s delay. The
    // tween is kept so that btnscale can stop it.
    slide_ = Tween::LocalMoveXY(panel->transform(), {279.0f, 0.0f}, 2.0f).SetDelay(0.2f).SetEase(Ease::Linear);
}

void AchivementButton::btnscale() {
    if (GameObject* panel = content.get()) {
        // A slide still under way would carry the parked panel back on screen.
        slide_.Kill();
        const Vec3 p = panel->transform()->localPosition();
        // Same x as the open position, so the next slide is purely vertical; z is carried over
        // unchanged.
        panel->transform()->setLocalPosition({279.0f, 3600.0f, p.z});
    }
    transform()->setLocalScale({0.8f, 0.8f, 0.8f});
}

void AchivementButton::LevelUp() {
    // Takes the ordinary report path, so presses add up: 7, 14, 21 from an empty start.
    if (AchievementUpdater* service = AchievementUpdater::Instance.get()) service->Add("BronzeFree", 7.0f);
    else Log::warning("AchivementButton on '" + name() + "': no achievement service for \"BronzeFree\"");
}

PW_REGISTER(AchivementButton) {
    t.field("notificationCircle", &AchivementButton::notificationCircle)
        .field("notificationCircleText", &AchivementButton::notificationCircleText)
        .field("star_bar", &AchivementButton::star_bar)
        .field("content", &AchivementButton::content)
        .method("btn", &AchivementButton::btn)
        .method("btnscale", &AchivementButton::btnscale)
        .method("LevelUp", &AchivementButton::LevelUp);
}

}  // namespace pw
