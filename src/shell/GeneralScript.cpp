#include "shell/GeneralScript.h"

#include "platform/core/Registry.h"

namespace pw {

Handle<GeneralScript> GeneralScript::_instance;

void GeneralScript::Awake() {
    // A later copy is left alive and not published.
    Engine::get().guard(this, "Awake", [this] {
        if (!_instance) _instance = this;
    });
}

void GeneralScript::Start() {
    isExceptionHandlingSetup = false;
    SetupExceptionHandling();
}

void GeneralScript::SetupExceptionHandling() {
    if (isExceptionHandlingSetup) return;
    isExceptionHandlingSetup = true;
    // The handler drops every message, so there is nothing to hook into the log.
}

void GeneralScript::HandleException(const std::string&, const std::string&, LogLevel) {}

void GeneralScript::SendExceptionEmail(const std::string&, const std::string&) {}

void GeneralScript::SendEmail(const std::exception&) {}

PW_REGISTER(GeneralScript) {
    t.field("previewImageSize", &GeneralScript::previewImageSize)
        .field("fileNameByDate", &GeneralScript::fileNameByDate)
        .field("fileName", &GeneralScript::fileName)
        .field("imageFinalPath", &GeneralScript::imageFinalPath)
        .field("isExceptionHandlingSetup", &GeneralScript::isExceptionHandlingSetup)
        .method("SetupExceptionHandling", &GeneralScript::SetupExceptionHandling)
        .state("_instance", [](const GeneralScript&) { return WriteCtx{}.ref(GeneralScript::_instance.get()); });
}

}  // namespace pw
