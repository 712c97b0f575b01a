#include "places/home_town/bathroom2.h"

#include "platform/render/SpriteField.h"

namespace pw {

Handle<bathroom2> bathroom2::_instance;

void bathroom2::Start() { _instance = this; }

PW_REGISTER(bathroom2) {
    t.field("kapra1open", &bathroom2::kapra1open)
        .field("kapra1close", &bathroom2::kapra1close)
        .field("towelopen", &bathroom2::towelopen)
        .field("towelclose", &bathroom2::towelclose)
        .state("_instance", [](const bathroom2&) { return WriteCtx{}.ref(bathroom2::Instance().get()); });
}

}  // namespace pw
