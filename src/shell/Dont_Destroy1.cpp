#include "shell/Dont_Destroy1.h"

#include <stdexcept>

#include "platform/ui/Canvas.h"

namespace pw {

void Dont_Destroy1::Start() { DontDestroyOnLoad(gameObject()); }

void Dont_Destroy1::Update() {
    // A scene without a main camera only costs a log line; the frame goes on.
    try {
        cam = Camera::main();
        if (!cam) throw NullRef("no main camera");
        Canvas* canvas = GetComponent<Canvas>();
        if (!canvas) throw NullRef("no canvas");
        canvas->worldCamera = cam;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Dont_Destroy1: ") + e.what());
    }
}

PW_REGISTER(Dont_Destroy1) { t.field("cam", &Dont_Destroy1::cam); }

}  // namespace pw
