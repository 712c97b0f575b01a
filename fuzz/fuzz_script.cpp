// Headless scripts and window recordings (--script): read, then, when they parse, applied frame by
// frame to a small scene with objects of the names the shipped scenarios use, as the runner applies
// them. Frames take a second each (the engine clamps the game clock), so scripted times of the
// scenarios' range come due within a short run.
#include <algorithm>
#include <exception>

#include "FuzzSupport.h"
#include "Script.h"
#include "platform/Engine.h"

namespace {

const char* kHost = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "id": 1, "fields": {"orthographic": true, "orthographicSize": 5}}]},
  {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas", "fields": {"renderMode": 1, "worldCamera": {"ref": 1}}}],
   "children": [
    {"name": "HouseBtn", "rect": {"anchoredPosition": [0, -200], "sizeDelta": [160, 80]},
     "components": [{"type": "Image"}, {"type": "Button"}],
     "children": [{"name": "Label", "rect": {}, "components": [{"type": "Text", "fields": {"text": "Go"}}]}]}
  ]},
  {"name": "Apple", "transform": {"position": [-1, 0, 0]},
   "components": [{"type": "SpriteRenderer", "fields": {"sprite": "apple"}}, {"type": "BoxCollider2D", "fields": {"size": [0.7, 0.7]}},
                  {"type": "Rigidbody2D", "fields": {"bodyType": 1}}]},
  {"name": "cat", "transform": {"position": [1, 0, 0]},
   "components": [{"type": "SpriteRenderer", "fields": {"sprite": "cat_stand"}}, {"type": "BoxCollider2D", "fields": {"size": [1, 1]}}]}
]})";

constexpr int kFrames = 40;
std::string g_host;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pwfuzz::startEngine();
    g_host = pwfuzz::hostScene("script_host", kHost);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = pwfuzz::writeInput("script.json", data, size);
    pw::app::Script script;
    try {
        script = pw::app::Script::load(path);
    } catch (const std::exception&) {
        return 0;  // refused with a message: what a reader should do
    }
    pw::Engine& e = pw::Engine::get();
    if (!e.scenes().loadNow(g_host).ok) return 0;
    const auto& frames = script.frames();
    for (long frame = 0; frame < kFrames && !script.finished(); ++frame) {
        script.apply(e.realtime(), frame);
        e.runFrame(size_t(frame) < frames.size() ? std::min(frames[size_t(frame)], 1.0) : 1.0);
    }
    pwfuzz::resetEngine();
    return 0;
}
