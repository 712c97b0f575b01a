#include "shell/Dont_Destroy2.h"

#include <stdexcept>

#include "platform/ui/Canvas.h"

namespace pw {

void Dont_Destroy2::Update() {
    // A scene without a main camera only costs a log line; the frame goes on.
    try {
        cam = Camera::main();
        if (!cam) throw NullRef("no main camera");
        Canvas* canvas = GetComponent<Canvas>();
        if (!canvas) throw NullRef("no canvas");
        canvas->worldCamera = cam;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Dont_Destroy2: ") + e.what());
    }
}

PW_REGISTER(Dont_Destroy2) { t.field("cam", &Dont_Destroy2::cam); }

}  // namespace pw
