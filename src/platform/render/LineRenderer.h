#pragma once
// A polyline of positionCount points, in world space or local to the object, with a width
// and a colour running from start to end. Widths are world units and are not scaled by the
// transform.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace pw {

class LineRenderer : public Component {
public:
    LineRenderer();
    ~LineRenderer() override;

    // The first positionCount entries of `positions` are the line (missing ones read (0, 0, 0)).
    int positionCount = 0;
    std::vector<Vec3> positions;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;
    Material material;
    int sortingOrder = 0;
    std::string sortingLayerName;
    int sortingLayerID = 0;

    void setPositionCount(int n);  // negative counts are refused with a warning
    void SetPosition(int index, Vec3 p);  // throws IndexOutOfRange past positionCount
    Vec3 GetPosition(int index) const;    // throws IndexOutOfRange past positionCount
    void SetPositions(const std::vector<Vec3>& ps);  // also sets positionCount
    std::vector<Vec3> GetPositions() const;
    float widthMultiplier() const { return startWidth; }
    void setWidth(float w) { startWidth = endWidth = w; }
    void setColor(Color c) { startColor = endColor = c; }
    // Drops points that lie within `tolerance` of the line through their neighbours
    // (Ramer-Douglas-Peucker), keeping the first and last.
    void Simplify(float tolerance);

    // The points in world space, as drawn.
    std::vector<Vec3> worldPoints() const;

    void Awake() override;

private:
    void fit();  // positions sized to positionCount
};

}  // namespace pw
