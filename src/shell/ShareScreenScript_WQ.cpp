/*
 * Passes a ShareScreenShot call on to the GeneralScript instance with two empty arguments, or logs
 * a warning and shares nothing when there is no instance.
 */
#include "shell/ShareScreenScript_WQ.h"

#include "platform/core/Registry.h"
#include "shell/GeneralScript.h"

namespace pw {

void ShareScreenScript_WQ::ShareScreenShot() {
    GeneralScript* g = GeneralScript::_instance.get();
    if (!g) {
        Log::warning("ShareScreenScript_WQ on '" + name() + "': no GeneralScript in the run; nothing shared");
        return;
    }
    g->TakeScreenShot({}, {});
}

PW_REGISTER(ShareScreenScript_WQ) { t.method("ShareScreenShot", &ShareScreenScript_WQ::ShareScreenShot); }

}  // namespace pw
