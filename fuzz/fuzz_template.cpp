// Template files: checked as a template, then, when they pass, placed into a small scene twice (on
// the canvas and inside another object, as the shipped scenes place the dolls) and played.
#include <filesystem>

#include "FuzzSupport.h"
#include "platform/Engine.h"

namespace {

const char* kHost = R"({"objects": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "id": 2, "fields": {"orthographic": true, "orthographicSize": 5}}]},
  {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas", "fields": {"renderMode": 1, "worldCamera": {"ref": 2}}}],
   "children": [
    {"name": "First", "template": "fuzz_input", "rect": {"anchoredPosition": [-200, 0]}},
    {"name": "Holder", "rect": {"anchoredPosition": [200, 0], "sizeDelta": [300, 300]},
     "children": [{"name": "Second", "template": "fuzz_input"}]}
  ]}
]})";

const char* kInput = "assets/templates/fuzz_input.json";
std::string g_host;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    namespace fs = std::filesystem;
    pwfuzz::startEngine();
    // The host names the input, so a shipped template stands in while the host is checked.
    fs::copy_file(fs::path(pwfuzz::assetsDir()) / "templates" / "Boy.json", fs::path(pwfuzz::scratch()) / kInput);
    g_host = pwfuzz::hostScene("template_host", kHost);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = pwfuzz::writeInput(kInput, data, size);
    if (pw::Engine::get().scenes().validateFile(path, true).ok) pwfuzz::loadAndRun(g_host, 3);
    pwfuzz::resetEngine();
    return 0;
}
