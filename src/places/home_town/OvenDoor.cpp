/*
 * One press flips two door images, taking the closed image's enabled flag as the door's state, and
 * a stored count decides whether the hint shows on opening. Nothing but that count is kept between
 * presses, so the caller passes its images in every time.
 */
#include "places/home_town/OvenDoor.h"

#include <exception>

#include "platform/Engine.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"

namespace pw {

namespace {

void showHint(Image* hint, bool on) {
    // Switches the hint's whole object, while the door and light lose just their image.
    if (hint) hint->gameObject()->SetActive(on);
}

}  // namespace

void OvenDoor::Press(const std::string& owner, Image* OvenLight, Image* OvenDooropen, Image* OvenDoorClose,
                     Image* OvenitemIndicator, Hint hint) {
    try {
        if (!OvenDooropen || !OvenDoorClose) {
            Debug::LogWarning(owner + ": the oven door needs OvenDooropen and OvenDoorClose");
            return;
        }
        if (OvenDoorClose->enabled()) {
            OvenDoorClose->setEnabled(false);
            OvenDooropen->setEnabled(true);
            if (OvenLight) OvenLight->setEnabled(false);
            const int shown = PlayerPrefs::GetInt(kKey, 0);
            if (shown != 0) {
                showHint(OvenitemIndicator, false);
            } else {
                // The first opening stores 0 + 1 = 1, so the next one takes the branch above and
                // hides the hint.
                if (hint == Hint::CountFirst) PlayerPrefs::SetInt(kKey, shown + 1);
                showHint(OvenitemIndicator, true);
            }
        } else {
            OvenDoorClose->setEnabled(true);
            OvenDooropen->setEnabled(false);
            showHint(OvenitemIndicator, false);
        }
    } catch (const std::exception& e) {
        Debug::Log(owner + ": " + e.what());
    }
}

void OvenDoor::InitKey() {
    if (!PlayerPrefs::HasKey(kKey)) PlayerPrefs::SetInt(kKey, 0);
}

}  // namespace pw
