#pragma once
// What every drawing module hands the renderer each frame. The renderer sorts the
// items (overlay last; otherwise sorting layer, sorting order, distance from the
// camera farther first, then tree order), gives each its render rank, and draws.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace pw {

class GameObject;
class Camera;
struct Sprite;

enum class DrawKind { Sprite, Rect, Text, Line };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    const GameObject* owner = nullptr;  // the object whose graphic this is (render rank, hit ties)
    // Sorting.
    bool overlay = false;   // screen-space overlay canvas: corners are screen pixels (bottom-left origin)
    int sortingLayer = 0;   // the sorting layer's id (SortingLayer::NameToID); the renderer sorts by the layer's place
    int sortingOrder = 0;
    uint64_t treeOrder = 0; // depth-first hierarchy position (treeOrderOf gives one comparable everywhere)
    // The z the item sorts by; every item of one canvas uses the canvas's z so that z inside a
    // canvas never changes its order. NaN: the mean z of the corners (or points).
    float sortZ = std::numeric_limits<float>::quiet_NaN();
    uint64_t creation = 0;  // the drawing component's instance id: last tie
    const Camera* camera = nullptr;  // a camera canvas's items: drawn by that camera only; null: every camera
    // Geometry: the quad's corners (bottom-left, top-left, top-right, bottom-right) in world units,
    // or in screen pixels for overlay items. Lines use `points`.
    Vec3 corners[4];
    std::vector<Vec3> points;
    float lineWidth = 0.1f;      // lines: width at the first point, in corner units
    float lineEndWidth = -1.0f;  // width at the last point; negative: same as lineWidth
    Color lineEndColor{};        // colour at the last point when lineGradient is set
    bool lineGradient = false;
    bool lineLoop = false;       // joins the last point back to the first
    // Look.
    const Sprite* sprite = nullptr;
    Color color{};
    bool flipX = false, flipY = false;
    bool filled = false;  // image type "filled": draw `fillAmount` of the quad from the origin
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool plainColor = false;  // draw the quad in `color` only (a material whose shader was not found)
    // Approximated shader effects; the renderer fills them from the owner's ShaderEffect when it has one.
    float clipFromLeft = 0, clipFromRight = 0, clipFromTop = 0, clipFromBottom = 0;  // 0..1 of the quad
    float glow = 0, shine = 0, dissolve = 0;
    // Text.
    std::string text;
    float fontSize = 14;
    // Corner units per font unit, so glyphs are fontSize * textScale tall. NaN: the owner's world
    // scale (a canvas element's font units are its local units), or 1 without an owner.
    float textScale = std::numeric_limits<float>::quiet_NaN();
    int alignment = 4;  // 0..8, upper-left .. lower-right, 4 = middle-centre
    // Rectangular mask (scroll views): clip to this world/screen rect when set.
    bool masked = false;
    Vec3 maskMin{}, maskMax{};
};

using DrawList = std::vector<DrawItem>;

// Modules that draw register a provider once; the renderer calls each provider every frame,
// and again when a query needs fresh ranks, so a provider only reads state.
void addDrawProvider(std::function<void(DrawList&)> provider);
// The render rank of an object's graphic (higher = drawn later, on top); objects with no graphic
// take their nearest drawn ancestor's rank; -1 when nothing is drawn. Fresh outside render too:
// the last sort is kept while nothing it was made from changed (the hierarchy, a renderer or its
// transform, an invalidation), and the items of providers the renderer cannot check are asked for
// again once a frame.
int renderRankOf(const GameObject* go);
// Providers whose sorting state the renderer cannot see change (a canvas's sorting order) call this.
void invalidateRenderRanks();
// Depth-first position of an object: kept objects first, then the active scene, parents before
// children, siblings in order. Comparable between sprites and canvas items.
uint64_t treeOrderOf(const GameObject* go);

}  // namespace pw
