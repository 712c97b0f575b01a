// Animator controller files (told from clips by their ".controller.json" ending): checked as the
// validator checks them, then, when they pass, run by an Animator on a UI object and on a world
// object for a few frames. Their states may name the shipped clips.
#include "FuzzSupport.h"
#include "platform/Engine.h"
#include "platform/anim/AnimLibrary.h"

namespace {

const char* kHost = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "id": 1, "fields": {"orthographic": true, "orthographicSize": 5}}]},
  {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas", "fields": {"renderMode": 1, "worldCamera": {"ref": 1}}}],
   "children": [
    {"name": "Panel", "rect": {"sizeDelta": [140, 140]},
     "components": [{"type": "Image", "fields": {"sprite": "star"}}, {"type": "Animator", "fields": {"controller": "fuzz_input"}}],
     "children": [{"name": "Label", "rect": {}, "components": [{"type": "Text", "fields": {"text": "hi"}}]}]}
  ]},
  {"name": "Thing", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "apple"}},
                                   {"type": "Animator", "fields": {"controller": "fuzz_input", "speed": 2.0}}],
   "children": [{"name": "Child", "components": [{"type": "SpriteRenderer"}]}]}
]})";

std::string g_host;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pwfuzz::startEngine();
    g_host = pwfuzz::hostScene("controller_host", kHost);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = pwfuzz::writeInput("assets/anim/fuzz_input.controller.json", data, size);
    if (pw::AnimLibrary::validateFile(path).ok) pwfuzz::loadAndRun(g_host, 5);
    pwfuzz::resetEngine();
    return 0;
}
