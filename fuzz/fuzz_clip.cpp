// Animation clip files: checked as the validator checks them, then, when they pass, played by name
// on a UI object and on a world object (each with a child) for a few frames, so curves bind to
// properties, keys are sampled and events are sent.
#include "FuzzSupport.h"
#include "platform/Engine.h"
#include "platform/anim/AnimLibrary.h"

namespace {

const char* kHost = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "id": 1, "fields": {"orthographic": true, "orthographicSize": 5}}]},
  {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas", "fields": {"renderMode": 1, "worldCamera": {"ref": 1}}}],
   "children": [
    {"name": "Panel", "rect": {"sizeDelta": [140, 140]},
     "components": [{"type": "Image", "fields": {"sprite": "star"}}, {"type": "Animation", "fields": {"clip": "fuzz_input"}}],
     "children": [{"name": "Label", "rect": {}, "components": [{"type": "Text", "fields": {"text": "hi"}}]}]}
  ]},
  {"name": "Thing", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "apple"}}, {"type": "Animation", "fields": {"clip": "fuzz_input"}}],
   "children": [{"name": "Child", "components": [{"type": "SpriteRenderer"}]}]}
]})";

std::string g_host;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pwfuzz::startEngine();
    g_host = pwfuzz::hostScene("clip_host", kHost);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = pwfuzz::writeInput("assets/anim/fuzz_input.json", data, size);
    if (pw::AnimLibrary::validateFile(path).ok) pwfuzz::loadAndRun(g_host, 5);
    pwfuzz::resetEngine();
    return 0;
}
