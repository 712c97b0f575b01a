#pragma once
// Finger drawing: every frame the pointer is held, its world position goes onto the end of the
// line renderer on this object; on release the line may be thinned out. The line is never
// cleared, so a new stroke carries on from where the last one ended.
#include "platform/Engine.h"
#include "platform/render/LineRenderer.h"

namespace pw {

class LineDrawer : public Component {
public:
    Handle<LineRenderer> line;
    Vec2 mousePosition{};
    bool simplifyLine = false;
    float simplifyTolerance = 0.02f;

    void Start() override;
    void Update() override;

private:
    bool warned_ = false;
    void warnOnce(const std::string& text);
};

}  // namespace pw
