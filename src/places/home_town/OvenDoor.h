#pragma once
// The oven door that the house kitchen, the café and the castle kitchen share: a press opens a
// closed door or closes an open one, and the first opening on the device points at the food.
#include <string>

namespace pw {

class Image;

struct OvenDoor {
    // How an opening treats the stored "IsFirstTimeClicked" while it reads 0.
    enum class Hint {
        CountFirst,     // house and castle kitchens: show the hint once and raise the count
        ShowWhileZero,  // café: show the hint at every opening, store nothing
    };
    static constexpr const char* kKey = "IsFirstTimeClicked";

    // One press of the door. `owner` names the controller in the log.
    static void Press(const std::string& owner, Image* OvenLight, Image* OvenDooropen, Image* OvenDoorClose,
                      Image* OvenitemIndicator, Hint hint);
    // The café and the castle kitchen store 0 at start when the key is missing.
    static void InitKey();
};

}  // namespace pw
