#pragma once
// Names that scene data gives for other asset files (templates, clips, controllers, scenes,
// sprites, sounds) only ever name a file inside their own asset folder.
#include <string>

namespace pw {

// A relative name with no ".." part, no backslash and no NUL: it cannot leave its folder.
bool isAssetName(const std::string& name);
// folder/name+suffix, or "" when `name` is not an asset name.
std::string assetFile(const std::string& folder, const std::string& name, const std::string& suffix);

}  // namespace pw
