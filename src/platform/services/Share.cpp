/*
 * Records each share request in the service log, then puts its text on the share overlay for
 * kShowSeconds, from where current() reads it back.
 */
#include "platform/services/Share.h"

#include "platform/core/Log.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServicesInternal.h"
#include "platform/storage/AppData.h"

namespace pw {

void Share::Text(const std::string& text) {
    ServiceLog::record("Share", "Text", {{"text", text}});
    services::showOverlay(services::OverlayKind::Share, "Share: " + text, kShowSeconds);
}

void Share::Image(const std::string& text, const std::string& imagePath) {
    // An empty path is not resolved, so it cannot turn into some folder that exists.
    std::string path = imagePath.empty() ? std::string() : AppData::resolve(imagePath);
    bool exists = !path.empty() && AppData::Exists(path);
    // A missing image does not stop the share: it is still recorded, with "exists" false, and
    // shown as "[no image]".
    if (!exists) Log::warning("Share.Image: no image at '" + imagePath + "'");
    ServiceLog::record("Share", "Image", {{"text", text}, {"image", path}, {"exists", exists}});
    services::showOverlay(services::OverlayKind::Share,
                          "Share: " + text + (exists ? " [" + path + "]" : " [no image]"), kShowSeconds);
}

std::string Share::current() { return services::overlayText(services::OverlayKind::Share); }

}  // namespace pw
