#pragma once
// Clips and animator controllers by name: assets/anim/NAME.json and assets/anim/NAME.controller.json,
// each read once. A missing or broken file logs one warning and reads as null.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace pw {

struct AnimationClip;
struct AnimatorController;
struct LoadResult;

class AnimLibrary {
public:
    static std::shared_ptr<const AnimationClip> clip(const std::string& name);
    static std::shared_ptr<const AnimatorController> controller(const std::string& name);

    // Made in code (tests, tools); replaces one of the same name. Null with `error` set on bad data.
    static std::shared_ptr<const AnimationClip> addClip(const std::string& name, const nlohmann::json& data,
                                                        std::string* error = nullptr);
    static std::shared_ptr<const AnimatorController> addController(const std::string& name, const nlohmann::json& data,
                                                                   std::string* error = nullptr);

    // The folder; by default "anim" under the scene manager's assets root.
    static void setRoot(const std::string& dir);
    static std::string root();
    static void clear();  // forget everything loaded (engine reset)

    // Parses a clip or controller file (by its name ending) and reports the first mistake.
    static LoadResult validateFile(const std::string& path);
};

}  // namespace pw
