#pragma once
// Engine-internal state shared by the simulated services.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace pw::services {

// A note drawn over the game for a while (toasts, what a share would send).
enum class OverlayKind { Toast, Share };
void showOverlay(OverlayKind kind, const std::string& text, double seconds);
// The texts shown right now, oldest first.
std::string overlayText(OverlayKind kind);

void resetApplication();
void resetOverlays();

// Runs `f` on a later frame (never inside the caller), before the components' Update, once
// the unscaled clock has moved `seconds` on; due items run in the order they were asked for.
// A fault in `f` is logged under `what` and the game goes on.
void later(double seconds, std::function<void()> f, std::string what);
// Answers still to come.
size_t laterCount();

// The full-screen stand-in for an ad. `onCloseButton` runs when the window's close button is
// pressed; the network then ends the ad as closed early. `seconds`: how long a video plays (its
// progress strip), 0 for a still picture. Returns the screen's id.
int openAdScreen(const std::string& label, std::function<void()> onCloseButton, double seconds = 0);
void closeAdScreen(int id);
// What is on screen: the label of the ad shown, or "".
std::string adScreenLabel();
// The first network's banner strip, drawn while `visible` (empty id: none).
void setBannerStrip(const std::string& unitId, int position, bool visible);
void resetAdScreens();
// The banner strip as drawn: {"unit", "position", "visible"}.
nlohmann::json bannerStripJson();

}  // namespace pw::services
