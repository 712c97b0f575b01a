#pragma once
// Engine-internal state shared by the simulated services.
#include <string>

namespace pw::services {

// A note drawn over the game for a while (toasts, what a share would send).
enum class OverlayKind { Toast, Share };
void showOverlay(OverlayKind kind, const std::string& text, double seconds);
// The texts shown right now, oldest first.
std::string overlayText(OverlayKind kind);

void resetApplication();
void resetOverlays();

}  // namespace pw::services
