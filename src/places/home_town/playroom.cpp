#include "places/home_town/playroom.h"

#include "platform/render/SpriteField.h"

namespace pw {

Handle<playroom> playroom::_instance;

void playroom::Start() { _instance = this; }

PW_REGISTER(playroom) {
    t.field("catstand", &playroom::catstand)
        .field("catsit", &playroom::catsit)
        .state("_instance", [](const playroom&) { return WriteCtx{}.ref(playroom::Instance().get()); });
}

}  // namespace pw
