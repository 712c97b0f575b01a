// sprites.json, the per-sprite sizes, pivots and placeholder colours beside the pictures. The whole
// file is read on the first sprite asked for; the first name in it and one it lacks are asked for.
// Only a couple of names per input: sprites are never freed, so every name asked for stays in memory
// for the rest of the run.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"

namespace {
std::string g_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pwfuzz::startEngine();
    g_dir = (std::filesystem::path(pwfuzz::scratch()) / "sprites").string();
    std::filesystem::create_directories(g_dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pwfuzz::writeInput("sprites/sprites.json", data, size);
    pw::SpriteLibrary::setRoot(g_dir);  // forgets the names and the file read before
    std::string first;
    const auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_object() && !doc.empty()) first = doc.begin().key();
    pw::SpriteLibrary::get("no such sprite");
    if (!first.empty()) pw::SpriteLibrary::get(first);
    pw::Log::clear();
    return 0;
}
