#pragma once
// A named path in scene data for path tweens ("star_path1", "insect3"): points in this object's
// space, or, with no points, the positions of its children in order.
#include <string>
#include <vector>

#include "platform/anim/Tween.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw {

class TweenPath : public Component {
public:
    std::string pathName;       // empty: the object's name
    std::vector<Vec3> points;   // local to this object
    PathType pathType = PathType::Linear;
    bool closed = false;        // back to where the tween started

    const std::string& effectiveName() const { return pathName.empty() ? name() : pathName; }
    std::vector<Vec3> worldPoints() const;

    // The first path of that name in creation order, inactive holders included; null if none.
    static TweenPath* Find(const std::string& name);
};

}  // namespace pw
