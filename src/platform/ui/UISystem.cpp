/*
 * Turns the enabled canvases into one flat list of nodes, parents before children, which both hit
 * testing and drawing read. layout picks and sorts the root canvases, place fits each to its
 * screen or camera, and flatten walks its tree, handing group state, sorting and clipping down
 * from parent to child. The list lives in a single shared Frame that every layout call refills, so
 * results of an earlier pass must not be kept. Engine hooks run the passes, and drawing does a
 * fresh layout of its own.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <typeinfo>

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/SortingLayer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIInternal.h"

namespace pw {
namespace ui {

namespace {

// Built on first use, so a canvas can register whatever the order of static initialisation.
std::vector<Handle<Canvas>>& canvases() {
    static std::vector<Handle<Canvas>> v;
    return v;
}

Frame& frameStore() {
    static Frame f;
    return f;
}

std::set<std::pair<uint64_t, std::string>>& warned() {
    static std::set<std::pair<uint64_t, std::string>> w;
    return w;
}

// Starts at the parent, so a canvas does not count itself. If the outer canvas is disabled, an
// inner one becomes a root of its own.
bool hasEnabledCanvasAbove(const GameObject* g) {
    for (Transform* t = g->transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return true;
    return false;
}

// Position of an object in hierarchy order: kept objects first, then the active scene.
void hierarchyKey(const GameObject* g, std::vector<int>& out) {
    out.clear();
    for (Transform* t = g->transform(); t; t = t->parent()) out.push_back(t->GetSiblingIndex());
    SceneManager& sm = Engine::get().scenes();
    // The key is gathered from leaf to root and then reversed. Sibling 2 under root object 5 of
    // the active scene gives 2, 5, 1 and ends as 1, 5, 2, so comparing keys element by element
    // follows the hierarchy.
    out.push_back(g->scene() == sm.kept() ? 0 : g->scene() == sm.active() ? 1 : 2);
    std::reverse(out.begin(), out.end());
}

// Sets a pose only when it differs, so an idle canvas does not look moved every frame.
void setPose(Transform* t, Vec3 pos, float rotZ, Vec3 scale) {
    // Without a parent the local pose is the world pose, so exact comparison works.
    if (!t->parent()) {
        if (!(t->localPosition() == pos)) t->setLocalPosition(pos);
        if (t->localRotationZ() != rotZ) t->setLocalRotationZ(rotZ);
        if (!(t->localScale() == scale)) t->setLocalScale(scale);
        return;
    }
    // World values under a parent are computed and may differ in the last bits, so an exact test
    // could write the pose every pass. The tolerance is relative with a floor: about 0.001 at
    // 1000, but 0.000001 at 0.5.
    auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-6f * std::fmax(1.0f, std::fabs(b)); };
    Vec3 p = t->position();
    if (!near(p.x, pos.x) || !near(p.y, pos.y) || !near(p.z, pos.z)) t->setPosition(pos);
    if (!near(t->rotationZ(), rotZ)) t->setRotationZ(rotZ);
    Vec3 ps = t->parent()->lossyScale();
    // Turns the wanted world scale into a local one: 2 under a parent scaled by 4 is 0.5. A parent
    // scaled to almost nothing would give huge values, so the scale is then used undivided.
    auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    Vec3 local{div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    Vec3 cur = t->localScale();
    if (!near(cur.x, local.x) || !near(cur.y, local.y) || !near(cur.z, local.z)) t->setLocalScale(local);
}

void place(Root& r) {
    Canvas* c = r.canvas;
    Transform* t = c->transform();
    auto* rt = dynamic_cast<RectTransform*>(t);
    RenderMode mode = c->effectiveRenderMode();
    r.overlay = mode == RenderMode::ScreenSpaceOverlay;
    r.camera = c->eventCamera();
    // Reset first, so the early returns below do not leave the factor of an earlier pass.
    c->scaleFactor_ = 1.0f;
    // A world canvas keeps the pose and size it was given; only its plane is recorded, for
    // raycasts and sorting.
    if (mode == RenderMode::WorldSpace) {
        r.planeZ = t->position().z;
        r.distance = r.camera ? r.planeZ - r.camera->transform()->position().z : 0.0f;
        return;
    }
    Vec2 px;
    if (r.overlay) {
        px = {float(Screen::width()), float(Screen::height())};
    } else {
        Rect pr = r.camera->pixelRect();
        px = {pr.width, pr.height};
    }
    if (!(px.x > 0 && px.y > 0)) {
        warnOnce(c, "pixels", "Canvas on '" + c->name() + "': the screen or camera has no pixels; not laid out");
        return;
    }
    float sf = 1.0f;
    auto* scaler = c->GetComponent<CanvasScaler>();
    if (scaler && scaler->enabled()) sf = scaler->computeScaleFactor(px);
    c->scaleFactor_ = sf;
    // The root rect is in canvas units and the pose scale brings it back to pixels: 1920 x 1080 at
    // a factor of 1.5 is laid out as 1280 x 720.
    if (rt) rt->driveRootRect(px / sf);
    else warnOnce(c, "rect", "Canvas on '" + c->name() + "' has no rect transform (give its object a \"rect\")");
    if (r.overlay) {
        // One world unit is one pixel on an overlay, which lets raycast use the pointer position
        // as a world point directly.
        setPose(t, {px.x * 0.5f, px.y * 0.5f, 0.0f}, 0.0f, {sf, sf, sf});
        r.planeZ = 0.0f;
        r.distance = 0.0f;
        return;
    }
    Camera* cam = r.camera;
    float pd = c->planeDistance;
    // World units per canvas unit: the height the camera sees at the plane, divided by its pixels,
    // times the scale factor. An orthographic size of 5 over 1000 pixels with factor 2 gives 10 *
    // 2 / 1000 = 0.02. In perspective the height grows with the plane distance.
    float s = cam->orthographic ? 2.0f * cam->orthographicSize * sf / px.y
                                : 2.0f * pd * std::tan(cam->fieldOfView * Mathf::Deg2Rad * 0.5f) * sf / px.y;
    if (!finite(s) || !finite(pd)) {
        warnOnce(c, "scale", "Canvas on '" + c->name() + "': its camera gives no usable scale; not placed");
        return;
    }
    Vec3 cp = cam->transform()->position();
    setPose(t, {cp.x, cp.y, cp.z + pd}, cam->transform()->rotationZ(), {s, s, s});
    r.planeZ = cp.z + pd;
    r.distance = pd;
}

// Walks depth first with its own stack. A node is stored before its children are visited, so they
// can read its finished state by index.
void flatten(Frame& f, int rootIndex, uint64_t& order) {
    Root& r = f.roots[rootIndex];
    struct Item {
        Transform* t;
        int parent;
    };
    // Kept between calls to reuse its memory, so flatten must not be entered again while it is
    // running.
    static std::vector<Item> stack;
    stack.clear();
    stack.push_back({r.canvas->transform(), -1});
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        GameObject* go = it.t->gameObject();
        // Its children have not been pushed yet, so this drops the whole subtree.
        if (!go->activeInHierarchy()) continue;
        Node n;
        n.go = go;
        n.root = rootIndex;
        if (it.parent >= 0) {
            // This reference is good only until the push_back further down, which may move the
            // nodes; that is why parents are kept as indices.
            const Node& p = f.nodes[it.parent];
            n.sorting = p.sorting;
            n.alpha = p.alpha;
            n.interactable = p.interactable;
            n.blocksRaycasts = p.blocksRaycasts;
            // Points to the nearest clipping ancestor. Following maskNode from there visits the
            // outer ones in turn, down to -1.
            n.maskNode = p.clipsChildren ? it.parent : p.maskNode;
            n.clipped = p.childClipped;
            n.clipMin = p.childClipMin;
            n.clipMax = p.childClipMax;
        } else {
            n.sorting = r.canvas;
        }
        bool hidden = false;
        CanvasGroup* group = nullptr;
        Mask* mask = nullptr;
        RectMask2D* rectMask = nullptr;
        for (Component* c : go->components()) {
            // Exact types first: this loop runs for every UI object every pass.
            const std::type_info& type = typeid(*c);
            if (type == typeid(RectTransform) || type == typeid(Transform) || type == typeid(Button)) continue;
            if (type == typeid(Image) || type == typeid(Text)) {
                // The first graphic on an object wins; later ones are neither drawn nor hit.
                if (!n.graphic) n.graphic = static_cast<Graphic*>(c);
            } else if (type == typeid(Canvas)) {
                auto* cv = static_cast<Canvas*>(c);
                if (it.parent >= 0) {
                    if (!cv->enabled()) hidden = true;  // a switched-off nested canvas hides its tree
                    else if (cv->overrideSorting) n.sorting = cv;
                }
            } else if (type == typeid(CanvasGroup)) {
                if (c->enabled() && !group) group = static_cast<CanvasGroup*>(c);
            } else if (type == typeid(Mask)) {
                if (c->enabled()) mask = static_cast<Mask*>(c);
            } else if (type == typeid(RectMask2D)) {
                if (c->enabled()) rectMask = static_cast<RectMask2D*>(c);
            } else if (!n.graphic) {
                if (auto* g = dynamic_cast<Graphic*>(c)) n.graphic = g;  // a graphic of game code's own
            }
        }
        if (hidden) continue;
        const std::type_info& tt = typeid(*it.t);
        n.rt = tt == typeid(RectTransform) ? static_cast<RectTransform*>(it.t)
               : tt == typeid(Transform)   ? nullptr
                                           : dynamic_cast<RectTransform*>(it.t);
        if (n.rt) {
            if (it.parent < 0) {
                n.rt->syncLayout();
                n.size = {n.rt->rect().width, n.rt->rect().height};
            } else {
                // The child is laid out from the size and pivot just stored for its parent, so
                // parents must come first. A parent without a rect counts as zero size.
                const Node& p = f.nodes[it.parent];
                n.size = p.rt ? n.rt->syncLayoutIn(p.size, p.pivot) : n.rt->syncLayoutIn({}, {});
            }
            n.pivot = n.rt->pivot();
        } else if (n.graphic) {
            warnOnce(n.graphic, "rect", n.graphic->typeName() + " on '" + go->name + "' has no rect transform; not drawn");
        }
        if (group) {
            // Such a group replaces what was inherited; otherwise alphas multiply, so 0.5 inside
            // 0.5 gives 0.25, and one refusal is enough to block.
            if (group->ignoreParentGroups) {
                n.alpha = group->alpha;
                n.interactable = group->interactable;
                n.blocksRaycasts = group->blocksRaycasts;
            } else {
                n.alpha *= group->alpha;
                n.interactable = n.interactable && group->interactable;
                n.blocksRaycasts = n.blocksRaycasts && group->blocksRaycasts;
            }
        }
        // A Mask needs a graphic on its object, a RectMask2D only the rect. Either one clips the
        // children, while the node itself keeps the clip it inherited.
        n.clipsChildren = n.rt && (rectMask || (mask && n.graphic));
        n.hideOwnGraphic = mask && n.graphic && !mask->showMaskGraphic;
        n.childClipped = n.clipped;
        n.childClipMin = n.clipMin;
        n.childClipMax = n.clipMax;
        if (n.clipsChildren) {
            Vec3 c[4];
            n.rt->GetWorldCorners(c);
            // The clip is an upright box around the corners, so for a rotated mask it is larger
            // than the mask. Raycasts test the exact rects through maskNode instead.
            Vec2 mn{c[0].x, c[0].y}, mx = mn;
            for (int i = 1; i < 4; ++i) {
                mn = {std::fmin(mn.x, c[i].x), std::fmin(mn.y, c[i].y)};
                mx = {std::fmax(mx.x, c[i].x), std::fmax(mx.y, c[i].y)};
            }
            // Nested clips are intersected. Masks that do not overlap leave min above max: 0..10
            // with 20..30 gives 20..10, an empty area.
            if (n.childClipped) {
                mn = {std::fmax(mn.x, n.childClipMin.x), std::fmax(mn.y, n.childClipMin.y)};
                mx = {std::fmin(mx.x, n.childClipMax.x), std::fmin(mx.y, n.childClipMax.y)};
            }
            n.childClipped = true;
            n.childClipMin = mn;
            n.childClipMax = mx;
        }
        n.order = ++order;
        int index = static_cast<int>(f.nodes.size());
        f.nodes.push_back(n);
        const auto& kids = it.t->children();
        // Pushed backwards so the first child is popped first; later siblings then get a higher
        // order and lie on top.
        for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back({*k, index});
    }
}

bool insideRect(const Node& n, Vec3 world) {
    const Affine2& m = n.rt->localToWorld();
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;  // scaled to nothing: never hit
    Vec2 local = m.inverse().apply(world).xy();
    // Local space has its origin at the pivot: a 100 x 40 rect with a centred pivot starts at
    // (-50, -20).
    Vec2 mn{-n.pivot.x * n.size.x, -n.pivot.y * n.size.y};
    return Rect{mn.x, mn.y, n.size.x, n.size.y}.contains(local);
}

}  // namespace

void warnOnce(const Object* o, const char* topic, const std::string& text) {
    // The text is not part of the key, so a second message on the same object and topic stays
    // silent even if it reads differently.
    if (warned().insert({o ? o->instanceId() : 0, topic}).second) Log::warning(text);
}

void clearWarnings() { warned().clear(); }

void registerCanvas(Canvas* c) {
    auto& v = canvases();
    for (auto& h : v)
        if (h.get() == c) return;
    v.push_back(c);
}

void unregisterCanvas(Canvas* c) {
    auto& v = canvases();
    // Also sweeps out handles whose canvas is already gone.
    v.erase(std::remove_if(v.begin(), v.end(), [c](const Handle<Canvas>& h) { return !h.get() || h.get() == c; }),
            v.end());
}

Frame& layout() {
    Frame& f = frameStore();
    f.nodes.clear();
    f.roots.clear();
    struct Candidate {
        std::vector<int> key;
        Canvas* canvas;
    };
    std::vector<Candidate> roots;
    for (auto& h : canvases()) {
        Canvas* c = h.get();
        // Nested canvases are left out here because flatten reaches them through their root.
        if (!c || !c->isActiveAndEnabled() || hasEnabledCanvasAbove(c->gameObject())) continue;
        Candidate cand{{}, c};
        hierarchyKey(c->gameObject(), cand.key);
        roots.push_back(std::move(cand));
    }
    std::sort(roots.begin(), roots.end(), [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
    uint64_t order = 0;
    for (auto& cand : roots) {
        Root r;
        r.canvas = cand.canvas;
        place(r);
        r.first = f.nodes.size();
        f.roots.push_back(r);
        // The root must already be stored, since flatten looks it up by index. first and last then
        // bound its nodes as a half-open range, and last is written to the stored copy, not to r.
        flatten(f, static_cast<int>(f.roots.size()) - 1, order);
        f.roots.back().last = f.nodes.size();
    }
    return f;
}

std::vector<RaycastResult> raycast(const Frame& f, Vec2 screen) {
    struct Hit {
        RaycastResult r;
        bool overlay;
        float distance;
        int layerPlace;
    };
    std::vector<Hit> hits;
    if (!finite(screen)) return {};
    for (const Root& root : f.roots) {
        Vec3 world{screen.x, screen.y, 0.0f};
        if (!root.overlay) {
            // Without a camera the pointer cannot be projected onto the canvas plane.
            if (!root.camera) continue;
            if (!root.camera->pixelRect().contains(screen)) continue;
            float d = root.planeZ - root.camera->transform()->position().z;
            world = root.camera->ScreenToWorldPoint({screen.x, screen.y, d});
            if (!finite(world)) continue;
        }
        for (size_t i = root.first; i < root.last; ++i) {
            const Node& n = f.nodes[i];
            Graphic* g = n.graphic;
            // Alpha, hideOwnGraphic and hiddenByToggle play no part, so a graphic that is not
            // visible can still be hit.
            if (!g || !n.rt || !g->raycastTarget || !n.blocksRaycasts || !g->isActiveAndEnabled()) continue;
            if (!insideRect(n, world)) continue;
            bool inside = true;
            // The point must lie inside every clipping ancestor, not just the nearest.
            for (int m = n.maskNode; m >= 0 && inside; m = f.nodes[m].maskNode) inside = insideRect(f.nodes[m], world);
            if (!inside) continue;
            Hit h;
            h.r.gameObject = n.go;
            h.r.graphic = g;
            h.r.canvas = root.canvas;
            h.r.camera = root.camera;
            h.r.worldPosition = world;
            h.r.sortingLayer = n.sorting->sortingLayerID;
            h.layerPlace = SortingLayer::GetLayerValueFromID(n.sorting->sortingLayerID);
            h.r.sortingOrder = n.sorting->sortingOrder;
            h.r.depth = n.order;
            h.overlay = root.overlay;
            h.distance = root.distance;
            hits.push_back(h);
        }
    }
    // Topmost first, the same order the canvases draw in, reversed.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        // Overlays come before everything else: one with sorting order 0 beats a camera canvas
        // with order 100. Layer and distance matter only between canvases that are not overlays,
        // and the walk order settles what is left.
        if (a.overlay != b.overlay) return a.overlay;
        if (!a.overlay && a.layerPlace != b.layerPlace) return a.layerPlace > b.layerPlace;
        if (a.r.sortingOrder != b.r.sortingOrder) return a.r.sortingOrder > b.r.sortingOrder;
        if (!a.overlay && a.distance != b.distance) return a.distance < b.distance;
        return a.r.depth > b.r.depth;
    });
    std::vector<RaycastResult> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.r);
    return out;
}

void emitDraw(const Frame& f, DrawList& out) {
    for (const Node& n : f.nodes) {
        Graphic* g = n.graphic;
        if (!g || !n.rt || n.hideOwnGraphic || g->hiddenByToggle || !g->isActiveAndEnabled()) continue;
        DrawItem item;
        if (!g->fillDrawItem(item)) continue;
        const Root& r = f.roots[n.root];
        item.owner = n.go;
        item.overlay = r.overlay;
        // A camera canvas is drawn by its own camera only.
        bool cameraCanvas = r.canvas->effectiveRenderMode() == RenderMode::ScreenSpaceCamera;
        item.camera = cameraCanvas ? r.camera : nullptr;
        item.sortingLayer = n.sorting->sortingLayerID;
        item.sortingOrder = n.sorting->sortingOrder;
        item.treeOrder = treeOrderOf(n.go);
        item.creation = g->instanceId();
        // The whole canvas sorts at its plane: z inside it never changes the order.
        if (!r.overlay) item.sortZ = r.planeZ;
        // Taken without its sign, so mirrored text does not get a negative size.
        item.textScale = std::fabs(n.rt->lossyScale().y);
        Color tint = g->currentTint();
        // The graphic's own colour, the selectable's tint and the group alpha multiply: alphas of
        // 1, 0.5 and 0.5 give 0.25.
        item.color = {item.color.r * tint.r, item.color.g * tint.g, item.color.b * tint.b,
                      item.color.a * tint.a * n.alpha};
        if (n.clipped) {
            item.masked = true;
            item.maskMin = {n.clipMin.x, n.clipMin.y, r.planeZ};
            item.maskMax = {n.clipMax.x, n.clipMax.y, r.planeZ};
        }
        out.push_back(std::move(item));
    }
}

bool screenToWorldOnRect(const RectTransform* rt, Vec2 screen, Vec3& world, Camera** camOut) {
    if (!rt) return false;
    Canvas* root = nullptr;
    // There is no early exit: the last match is the outermost enabled canvas, whose mode and
    // camera apply to the nested ones too.
    for (Transform* t = rt->gameObject()->transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
    Camera* cam = root ? root->eventCamera() : nullptr;
    // A null camera is accepted for overlays, but a world canvas cannot be projected without one.
    if (root && root->effectiveRenderMode() == RenderMode::WorldSpace && !cam) return false;
    if (camOut) *camOut = cam;
    return RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, screen, cam, world);
}

bool screenToLocalOnRect(const RectTransform* rt, Vec2 screen, Vec2& local) {
    Vec3 world;
    if (!screenToWorldOnRect(rt, screen, world)) return false;
    const Affine2& m = rt->localToWorld();
    // A flattened rect has no inverse; local is then left as it was.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
    local = m.inverse().apply(world).xy();
    return true;
}

namespace {

void ensureDrawProvider() {
    // Several hooks call this, and a second provider would emit the whole UI twice.
    static bool added = false;
    if (added) return;
    added = true;
    // Laid out again at draw time, so changes made since the last pass appear in the same frame.
    addDrawProvider([](DrawList& out) { emitDraw(layout(), out); });
}

struct Hooks {
    Hooks() {
        Engine& e = Engine::get();
        ensureDrawProvider();
        // Before the fixed loop: UI objects with bodies need their laid-out poses before physics syncs.
        e.addHook(Hook::InputSnapshot, [] {
            ensureDrawProvider();
            layout();
        });
        e.addHook(Hook::UIEvents, [] {
            EventSystem::get().process();
            invalidateRenderRanks();  // handlers may have changed what the renderer cannot see
        });
        e.addHook(Hook::SceneLoaded, [] {
            ensureDrawProvider();
            layout();
        });
        e.addHook(Hook::Reset, [] {
            EventSystem::get().reset();
            canvases().clear();
            clearWarnings();
            // Nodes and roots hold raw pointers, which must not outlive the objects being reset.
            Frame& f = frameStore();
            f.nodes.clear();
            f.roots.clear();
        });
    }
};
// Constructing this object at startup is what registers the hooks.
const Hooks g_hooks;

}  // namespace

}  // namespace ui
}  // namespace pw
