#include "places/home_town/hallway.h"

#include "platform/render/SpriteField.h"

namespace pw {

Handle<hallway> hallway::_instance;

void hallway::Start() { _instance = this; }

PW_REGISTER(hallway) {
    t.field("catstand", &hallway::catstand)
        .field("catsit", &hallway::catsit)
        .state("_instance", [](const hallway&) { return WriteCtx{}.ref(hallway::Instance().get()); });
}

}  // namespace pw
