#include "places/home_town/bathroom1.h"

#include "platform/render/SpriteField.h"

namespace pw {

Handle<bathroom1> bathroom1::_instance;

void bathroom1::Start() { _instance = this; }

PW_REGISTER(bathroom1) {
    t.field("kapra1open", &bathroom1::kapra1open)
        .field("kapra2open", &bathroom1::kapra2open)
        .field("kapra3open", &bathroom1::kapra3open)
        .field("kapra1close", &bathroom1::kapra1close)
        .field("kapra2close", &bathroom1::kapra2close)
        .field("kapra3close", &bathroom1::kapra3close)
        .field("towelopen", &bathroom1::towelopen)
        .field("towelclose", &bathroom1::towelclose)
        .state("_instance", [](const bathroom1&) { return WriteCtx{}.ref(bathroom1::Instance().get()); });
}

}  // namespace pw
