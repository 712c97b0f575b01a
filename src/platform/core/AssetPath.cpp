/*
 * Tests an asset name part by part, and joins it to folder and suffix only once it has passed.
 */
#include "platform/core/AssetPath.h"

#include <filesystem>

namespace pw {

namespace fs = std::filesystem;

bool isAssetName(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) return false;
    const fs::path p(name);
    if (p.has_root_path()) return false;
    // Whole parts are compared, so "a..b" passes while "a/../b" is refused.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::string assetFile(const std::string& folder, const std::string& name, const std::string& suffix) {
    if (!isAssetName(name)) return "";
    return (fs::path(folder) / (name + suffix)).string();
}

}  // namespace pw
