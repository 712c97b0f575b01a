#include "places/home_town/kitchens.h"

#include "platform/ui/Image.h"

namespace pw {

Handle<kitchens> kitchens::_instance;

void kitchens::Start() { _instance = this; }

PW_REGISTER(kitchens) {
    t.field("OvenitemIndicator", &kitchens::OvenitemIndicator)
        .field("OvenIndicator", &kitchens::OvenIndicator)
        .state("_instance", [](const kitchens&) { return WriteCtx{}.ref(kitchens::Instance().get()); });
}

}  // namespace pw
