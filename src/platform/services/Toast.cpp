/*
 * Records each toast and hands its text to the Toast overlay, which current reads back, so this
 * code keeps no text of its own.
 */
#include "platform/services/Toast.h"

#include "platform/services/ServiceLog.h"
#include "platform/services/ServicesInternal.h"

namespace pw {

void Toast::Show(const std::string& text, bool longDuration) {
    ServiceLog::record("Toast", "Show", {{"text", text}, {"long", longDuration}});
    services::showOverlay(services::OverlayKind::Toast, text, longDuration ? kLongSeconds : kShortSeconds);
}

std::string Toast::current() { return services::overlayText(services::OverlayKind::Toast); }

}  // namespace pw
