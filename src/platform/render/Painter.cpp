/*
 * Paints a sorted list of draw items through an SDL renderer: world items once per camera inside
 * its viewport, then overlay items across the whole target. A Projector takes world points to
 * pixels; sprites, rectangles and text become a Frame, are cut up in its (u, v) space and reach
 * SDL through shape, while lines build their own strip of triangles. Source surfaces are shared by
 * the whole process, but each Painter owns the textures it makes from them on demand. verts_ and
 * idx_ are scratch buffers, refilled for each mesh just before geometry draws them.
 */
#include "platform/render/Painter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"

namespace pw::render {

// ---------------- pictures ----------------

namespace {

// Kept for the whole run (sprites are never freed), so never destroyed either.
std::vector<SDL_Surface*>& pictureStore() {
    static auto* s = new std::vector<SDL_Surface*>();
    return *s;
}

}  // namespace

// Takes ownership of the surface: it is either stored or freed, even when the conversion fails.
// The id is an index into a store that only grows, so it stays valid for the run; null input or a
// failed conversion gives -1.
int storePicture(SDL_Surface* s) {
    if (!s) return -1;
    SDL_Surface* rgba = s->format->format == SDL_PIXELFORMAT_RGBA32 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba != s) SDL_FreeSurface(s);
    if (!rgba) return -1;
    pictureStore().push_back(rgba);
    return int(pictureStore().size()) - 1;
}

// The store keeps ownership, so callers must not free the result. Ids out of range, including -1
// from storePicture, give null.
SDL_Surface* picture(int id) {
    auto& s = pictureStore();
    return id >= 0 && id < int(s.size()) ? s[size_t(id)] : nullptr;
}

int pictureCount() { return int(pictureStore().size()); }

// ---------------- geometry in the quad's own (u, v) space ----------------

struct UV {
    // u runs from the left edge to the right and v from the bottom to the top, both 0..1 inside
    // the quad.
    float u, v;
};

// Convex polygons only; clipping a triangle or a quad by four lines stays well inside this.
struct Poly {
    UV p[16];
    int n = 0;
    void add(UV q) {
        // A point beyond the sixteenth is dropped rather than written past the array.
        if (n < 16) p[n++] = q;
    }
};

// A parallelogram on the screen: P(u, v) = o + ex·u + ey·v, in SDL pixels (y down).
struct Frame {
    // With o = (100, 200), ex = (50, 0) and ey = (0, -20), the corner (1, 1) lands on pixel (150,
    // 180).
    SDL_FPoint o, ex, ey;
    SDL_FPoint at(UV q) const { return {o.x + ex.x * q.u + ey.x * q.v, o.y + ex.y * q.u + ey.y * q.v}; }
    float width() const { return std::hypot(ex.x, ex.y); }
    float height() const { return std::hypot(ey.x, ey.y); }
};

// Texture coordinates as a linear function of (u, v).
struct TexMap {
    // The defaults turn v over, because texture rows count downwards: the quad's top, v = 1, reads
    // texture row 0.
    float su = 1, ou = 0, sv = -1, ov = 1;
};

// ---------------- fonts ----------------

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TTF_Font* font(int px) {
    static auto& fonts = *new std::map<int, TTF_Font*>();  // open for the run
    // One flag covers both failures below, so at most one font warning appears in a run.
    static bool warned = false;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (!warned) {
            warned = true;
            Log::warning(std::string("SDL_ttf could not start (") + SDL_GetError() + "); text is not drawn");
        }
        return nullptr;
    }
    auto it = fonts.find(px);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(kFontFile, px);
    if (!f && !warned) {
        warned = true;
        Log::warning(std::string("Font ") + kFontFile + " cannot be opened (" + SDL_GetError() + "); text is not drawn");
    }
    // A failed open is stored as null as well, so the same size is not tried again on each draw.
    fonts[px] = f;
    return f;
}

// ---------------- clipping and fills ----------------

// Keeps the part where sign * (coord - at) >= 0, coord being u (axis 0) or v (axis 1).
void clip(Poly& poly, int axis, float at, float sign) {
    if (poly.n == 0) return;
    Poly out;
    auto val = [&](UV q) { return sign * ((axis == 0 ? q.u : q.v) - at); };
    // Walks the edges in order, keeping each start point that is inside and adding the crossing
    // where an edge changes sides. A polygon wholly outside ends with no points.
    for (int i = 0; i < poly.n; ++i) {
        UV a = poly.p[i], b = poly.p[(i + 1) % poly.n];
        float da = val(a), db = val(b);
        if (da >= 0) out.add(a);
        if ((da >= 0) != (db >= 0)) {
            // One distance is negative and the other is not, so the divisor cannot be zero.
            // Distances 1 and -3 put the crossing a quarter of the way from a to b.
            float t = da / (da - db);
            out.add({a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t});
        }
    }
    poly = out;
}

void clipBox(Poly& poly, float u0, float v0, float u1, float v1) {
    // Sign 1 keeps what lies above the bound and -1 what lies below it.
    clip(poly, 0, u0, 1);
    clip(poly, 0, u1, -1);
    clip(poly, 1, v0, 1);
    clip(poly, 1, v1, -1);
}

Poly box(float u0, float v0, float u1, float v1) {
    Poly p;
    // The corners go round the edge in order; clip and the triangle fans treat neighbours in the
    // array as sides of the polygon.
    p.add({u0, v0});
    p.add({u0, v1});
    p.add({u1, v1});
    p.add({u1, v0});
    return p;
}

// NaN and infinity become 0, so a bad dissolve or edge clip has no effect, while a bad fill amount
// leaves nothing to draw.
float safe01(float v) { return std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f; }

// The visible pieces of a quad for its fill, each convex.
int fillPieces(const DrawItem& it, Poly out[8]) {
    const float a = it.filled ? safe01(it.fillAmount) : 1.0f;
    if (a <= 0) return 0;
    if (!it.filled || a >= 1) {
        out[0] = box(0, 0, 1, 1);
        return 1;
    }
    const int origin = it.fillOrigin;
    switch (it.fillMethod) {
        case FillMethod::Horizontal:
            // Origin 1 fills from the right, any other value from the left: an amount of 0.3
            // covers u 0.7..1 or 0..0.3.
            out[0] = origin == 1 ? box(1 - a, 0, 1, 1) : box(0, 0, a, 1);
            return 1;
        case FillMethod::Vertical:
            out[0] = origin == 1 ? box(0, 1 - a, 1, 1) : box(0, 0, 1, a);
            return 1;
        default:
            break;
    }
    // Radial: a wedge from a centre, cut into pieces of at most 90 degrees so each stays convex.
    UV c{0.5f, 0.5f};
    float start = 0, sweep = 0;  // degrees, counter-clockwise positive
    // Wraps any origin into 0..3, negative ones included: -1 becomes 3.
    const int o = ((origin % 4) + 4) % 4;
    if (it.fillMethod == FillMethod::Radial90) {
        static const UV corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        c = corners[o];
        // Clockwise from corner 0, half a fill sweeps from 90 degrees down to 45.
        // Counter-clockwise it starts at the other edge of the same quarter, 0, and climbs to 45.
        start = 90.0f - 90.0f * float(o);
        sweep = 90.0f * a;
        if (!it.fillClockwise) start -= 90.0f;
    } else if (it.fillMethod == FillMethod::Radial180) {
        static const UV sides[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        c = sides[o];
        // From the middle of the bottom side, a clockwise fill starts at 180 degrees (left) and a
        // counter-clockwise one at 0 (right), so both stay inside the quad.
        start = 180.0f - 90.0f * float(o);
        sweep = 180.0f * a;
        if (!it.fillClockwise) start -= 180.0f;
    } else {
        // A full turn begins at the same ray in either direction, so start needs no shift: origin
        // 0 points down, 1 right, 2 up and 3 left.
        start = -90.0f + 90.0f * float(o);
        sweep = 360.0f * a;
    }
    const float dir = it.fillClockwise ? -1.0f : 1.0f;
    // The small allowance stops rounding from adding a sliver: 90 degrees stays one piece. An
    // amount of 0.6 on a full circle is 216 degrees, which makes three pieces of 72.
    int pieces = std::max(1, int(std::ceil(sweep / 90.0f - 1e-4f)));
    pieces = std::min(pieces, 4);
    int n = 0;
    for (int k = 0; k < pieces; ++k) {
        float t0 = start + dir * sweep * float(k) / float(pieces);
        float t1 = start + dir * sweep * float(k + 1) / float(pieces);
        float r0 = t0 * Mathf::Deg2Rad, r1 = t1 * Mathf::Deg2Rad;
        Poly p;
        p.add(c);
        // Far enough out that the chord lies outside the unit square.
        p.add({c.u + 4.0f * std::cos(r0), c.v + 4.0f * std::sin(r0)});
        p.add({c.u + 4.0f * std::cos(r1), c.v + 4.0f * std::sin(r1)});
        clipBox(p, 0, 0, 1, 1);
        // A wedge cut down to fewer than three points has no area and is skipped, so the result
        // can be smaller than pieces.
        if (p.n >= 3) out[n++] = p;
    }
    return n;
}

SDL_Color toSDL(Color c) {
    // Non-finite channels become 0 before rounding, because lround has no defined result for them.
    // A channel of 0.5 gives 128.
    auto ch = [](float v) { return Uint8(std::lround(Mathf::Clamp01(std::isfinite(v) ? v : 0.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// ---------------- projection ----------------

struct Painter::Projector {
    const Camera* cam = nullptr;
    float screenH = 0;
    // When true, the six numbers below do the whole projection; otherwise each point goes through
    // the camera.
    bool affine = true;
    // screen = A·(x, y) + t, bottom-left origin (orthographic cameras and overlay).
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    float camZ = 0, nearZ = 0;

    // Overlay points are already screen pixels, so the default identity matrix serves and only the
    // y flip needs the height.
    static Projector overlay(int h) {
        Projector p;
        p.screenH = float(h);
        return p;
    }
    static Projector forCamera(const Camera* cam, int h) {
        Projector p;
        p.cam = cam;
        p.screenH = float(h);
        p.camZ = cam->transform()->position().z;
        p.nearZ = cam->nearClipPlane;
        if (cam->orthographic) {
            // Recovers the matrix by projecting the camera's position and the points one unit
            // along x and y from it. With the camera at x = 10 on pixel 400 and 50 pixels per
            // unit, a is 50 and tx is 400 - 500 = -100. World z drops out of the result.
            const Vec3 at = cam->transform()->position();
            const Vec3 o = cam->WorldToScreenPoint(at);
            const Vec3 x = cam->WorldToScreenPoint(at + Vec3{1, 0, 0});
            const Vec3 y = cam->WorldToScreenPoint(at + Vec3{0, 1, 0});
            p.a = x.x - o.x;
            p.b = x.y - o.y;
            p.c = y.x - o.x;
            p.d = y.y - o.y;
            p.tx = o.x - p.a * at.x - p.c * at.y;
            p.ty = o.y - p.b * at.x - p.d * at.y;
        } else {
            p.affine = false;
        }
        return p;
    }
    bool project(Vec3 w, SDL_FPoint& out) const {
        float sx, sy;
        if (affine) {
            sx = a * w.x + c * w.y + tx;
            sy = b * w.x + d * w.y + ty;
        } else {
            // The minimum depth is 0.001 even when the near plane is zero or negative, which keeps
            // points at the camera's own depth out of the projection.
            if (w.z - camZ < std::max(1e-3f, nearZ)) return false;  // behind the camera: no projection
            Vec3 s = cam->WorldToScreenPoint(w);
            sx = s.x;
            sy = s.y;
        }
        // The size limit also keeps the later conversions to int within range. On failure out is
        // left untouched.
        if (!std::isfinite(sx) || !std::isfinite(sy) || std::fabs(sx) > 1e7f || std::fabs(sy) > 1e7f) return false;
        out = {sx, screenH - sy};
        return true;
    }
    // Screen pixels per world unit around a point (line widths).
    float pixelsPerUnit(Vec3 w) const {
        // The root of the determinant is the mean scale and ignores rotation: 40 pixels per unit
        // across and 90 up give 60.
        if (affine) return std::sqrt(std::fabs(a * d - b * c));
        SDL_FPoint p0, p1;
        // A point that cannot be placed gives 0, so a line measured there gets no width.
        if (!project(w, p0) || !project(w + Vec3{0, 1, 0}, p1)) return 0;
        return std::hypot(p1.x - p0.x, p1.y - p0.y);
    }
};

namespace {

bool frameOf(const DrawItem& it, const Painter::Projector& p, Frame& f) {
    for (const Vec3& v : it.corners)
        if (!finite(v)) return false;
    SDL_FPoint bl, tl, br;
    // Corners 0, 1 and 3 are bottom left, top left and bottom right. Corner 2 is only checked for
    // finite values, as the parallelogram implies its place; a quad seen in perspective therefore
    // shows no foreshortening.
    if (!p.project(it.corners[0], bl) || !p.project(it.corners[1], tl) || !p.project(it.corners[3], br)) return false;
    f.o = bl;
    f.ex = {br.x - bl.x, br.y - bl.y};
    f.ey = {tl.x - bl.x, tl.y - bl.y};
    return true;
}

void emit(std::vector<SDL_Vertex>& verts, std::vector<int>& idx, const Poly& poly, const Frame& f, SDL_Color col,
          const TexMap& tm) {
    if (poly.n < 3) return;
    // Indices count from the start of the whole buffer, so they are offset by the vertices already
    // in it.
    const int base = int(verts.size());
    auto vertex = [&](UV q) {
        // SDL refuses texture coordinates a rounding step outside 0..1.
        const float tu = Mathf::Clamp01(tm.su * q.u + tm.ou), tv = Mathf::Clamp01(tm.sv * q.v + tm.ov);
        verts.push_back({f.at(q), col, {tu, tv}});
    };
    for (int i = 0; i < poly.n; ++i) vertex(poly.p[i]);
    if (poly.n == 4) {
        // SDL draws a two-triangle quad that is an upright rectangle on screen as a plain copy and
        // loses a quarter turn of its texture (a picture turned by 90 degrees came out upright and
        // squashed). Fanned from a centre vertex it stays a true mesh.
        UV c{0, 0};
        // The mean of the corners of a convex polygon lies inside it, so the four triangles cover
        // it without overlap.
        for (int i = 0; i < 4; ++i) {
            c.u += poly.p[i].u / 4;
            c.v += poly.p[i].v / 4;
        }
        vertex(c);
        for (int i = 0; i < 4; ++i) {
            idx.push_back(base + 4);
            idx.push_back(base + i);
            idx.push_back(base + (i + 1) % 4);
        }
        return;
    }
    // A fan from the first point is valid because the polygon is convex; five points give three
    // triangles.
    for (int i = 1; i + 1 < poly.n; ++i) {
        idx.push_back(base);
        idx.push_back(base + i);
        idx.push_back(base + i + 1);
    }
}

}  // namespace

// ---------------- painter ----------------

Painter::~Painter() { dropTextures(); }

// Empties both caches as well as freeing the textures, so later draws simply create them again.
void Painter::dropTextures() {
    for (SDL_Texture* t : pictures_)
        if (t) SDL_DestroyTexture(t);
    pictures_.clear();
    for (auto& [k, t] : texts_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    texts_.clear();
}

SDL_Texture* Painter::pictureTexture(int id) {
    if (id < 0) return nullptr;
    if (id >= int(pictures_.size())) pictures_.resize(size_t(id) + 1, nullptr);
    // This reference is taken after the resize, which may move the array. A texture that could not
    // be created stays null and is tried again on the next call.
    SDL_Texture*& t = pictures_[size_t(id)];
    if (!t) {
        SDL_Surface* s = picture(id);
        if (!s) return nullptr;
        t = SDL_CreateTextureFromSurface(r_, s);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
    }
    return t;
}

// The cache owns the texture, and a later call may empty the cache, so use the result before
// asking for another text.
const Painter::TextTexture* Painter::textTexture(const std::string& text, int px, int wrap, SDL_Color ink) {
    if (text.empty() || px < 2) return nullptr;
    // The text goes last, so slashes inside it cannot be confused with the separators: size 18,
    // wrap 200 and ink (20, 20, 26) give "18/200/1315866/" and then the text. Ink alpha is not in
    // the key, so inks that differ only in alpha share one picture.
    std::string key = std::to_string(px) + "/" + std::to_string(wrap) + "/" +
                      std::to_string((ink.r << 16) | (ink.g << 8) | ink.b) + "/" + text;
    auto it = texts_.find(key);
    if (it != texts_.end()) return it->second.tex ? &it->second : nullptr;
    if (texts_.size() > 2048) {  // changing texts (timers, counters) would otherwise pile up
        for (auto& [k, t] : texts_)
            if (t.tex) SDL_DestroyTexture(t.tex);
        texts_.clear();
    }
    TextTexture tt;
    if (TTF_Font* f = font(px)) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), ink, Uint32(std::max(1, wrap)))) {
            tt.tex = SDL_CreateTextureFromSurface(r_, s);
            tt.w = s->w;
            tt.h = s->h;
            SDL_FreeSurface(s);
            if (tt.tex) SDL_SetTextureBlendMode(tt.tex, SDL_BLENDMODE_BLEND);
        }
    }
    // Failures are cached too, with a null texture, so text that cannot be rendered is not
    // attempted on each draw.
    auto& slot = texts_[key];
    slot = tt;
    return slot.tex ? &slot : nullptr;
}

// Items are painted in list order, later ones on top, so the caller must have sorted them.
void Painter::drawScreen(const DrawList& sorted, int width, int height) {
    w_ = width;
    h_ = height;
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    const SDL_Rect full{0, 0, width, height};
    for (Camera* cam : Camera::allCameras()) {
        const Rect pr = cam->pixelRect();
        // Written as a negation so that a NaN size is rejected as well.
        if (!(pr.width >= 1 && pr.height >= 1)) continue;
        // Both edges are rounded rather than the width, so neighbouring views meet exactly: a
        // boundary at 100.5 becomes pixel 101 for the two of them.
        const int x0 = int(std::lround(pr.x)), x1 = int(std::lround(pr.x + pr.width));
        const int y0 = int(std::lround(pr.y)), y1 = int(std::lround(pr.y + pr.height));
        // Camera rectangles count from the bottom and SDL from the top: on a target 600 high, a
        // view from y 0 to 150 starts at row 450.
        SDL_Rect vp{x0, height - y1, x1 - x0, y1 - y0};
        if (vp.w <= 0 || vp.h <= 0) continue;
        if (cam->clearsColor()) {
            // The clip left by the previous camera would otherwise crop this fill. A camera that
            // does not clear draws over what is already there.
            SDL_RenderSetClipRect(r_, nullptr);
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
            SDL_Color bg = toSDL(cam->backgroundColor);
            SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, 255);
            SDL_RenderFillRect(r_, &vp);
        }
        SDL_RenderSetClipRect(r_, &vp);
        const Projector p = Projector::forCamera(cam, height);
        const int mask = cam->cullingMask;
        for (const DrawItem& it : sorted) {
            if (it.overlay) continue;
            if (it.camera && it.camera != cam) continue;
            // The layer number picks a bit of the mask: layer 5 needs bit 5, value 32. Items
            // without an owner skip this test.
            if (it.owner && !((unsigned(mask) >> unsigned(it.owner->layer() & 31)) & 1u)) continue;
            drawItem(it, p, vp);
        }
    }
    SDL_RenderSetClipRect(r_, nullptr);
    // Overlay items come after all cameras so that they stay on top, and they ignore camera choice
    // and culling mask.
    const Projector screen = Projector::overlay(height);
    for (const DrawItem& it : sorted)
        if (it.overlay) drawItem(it, screen, full);
    SDL_RenderSetClipRect(r_, nullptr);
}

void Painter::drawItem(const DrawItem& it, const Projector& p, const SDL_Rect& baseClip) {
    bool clipped = false;
    if (it.masked) {
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        const Vec3 c[4] = {{it.maskMin.x, it.maskMin.y, it.maskMin.z},
                           {it.maskMin.x, it.maskMax.y, it.maskMin.z},
                           {it.maskMax.x, it.maskMax.y, it.maskMin.z},
                           {it.maskMax.x, it.maskMin.y, it.maskMin.z}};
        for (const Vec3& v : c) {
            SDL_FPoint s;
            if (!finite(v) || !p.project(v, s)) return;  // a mask that cannot be placed hides its content
            minX = std::min(minX, s.x);
            maxX = std::max(maxX, s.x);
            minY = std::min(minY, s.y);
            maxY = std::max(maxY, s.y);
        }
        // Rounding outwards keeps partly covered pixels: edges at 10.2 and 19.5 give columns 10 up
        // to 20. SDL clips to upright rectangles only, so a turned mask clips to its bounding box.
        SDL_Rect m{int(std::floor(minX)), int(std::floor(minY)), 0, 0};
        m.w = int(std::ceil(maxX)) - m.x;
        m.h = int(std::ceil(maxY)) - m.y;
        SDL_Rect both;
        if (!SDL_IntersectRect(&m, &baseClip, &both)) return;
        SDL_RenderSetClipRect(r_, &both);
        clipped = true;
    }
    switch (it.kind) {
        case DrawKind::Sprite:
        case DrawKind::Rect:
            drawQuad(it, p);
            break;
        case DrawKind::Text:
            drawText(it, p);
            break;
        case DrawKind::Line:
            drawLine(it, p);
            break;
    }
    // drawScreen sets the clip once for a run of items, so it must be put back for the next one.
    if (clipped) SDL_RenderSetClipRect(r_, &baseClip);
}

void Painter::drawQuad(const DrawItem& it, const Projector& p) {
    Frame f;
    if (!frameOf(it, p, f)) return;
    Color col = it.color;
    col.a *= 1.0f - safe01(it.dissolve);  // dissolve fades the picture out
    // The negated test also skips an alpha that is NaN.
    if (!(col.a > 0)) return;

    const Sprite* sp = it.kind == DrawKind::Sprite ? it.sprite : nullptr;
    SDL_Texture* tex = nullptr;
    bool placeholder = false;
    if (sp && !it.plainColor) {
        // A missing picture, or one whose texture cannot be created, is drawn as a placeholder
        // just like a sprite marked as one.
        if (sp->placeholder || sp->textureId < 0) placeholder = true;
        else tex = pictureTexture(sp->textureId);
        if (!tex) placeholder = true;
    }

    Poly pieces[8];
    const int n = fillPieces(it, pieces);
    // Each clip is the fraction hidden from its side: 0.25 from both left and right leaves u
    // 0.25..0.75. Clips that meet or cross leave nothing to draw.
    const float u0 = safe01(it.clipFromLeft), u1 = 1.0f - safe01(it.clipFromRight);
    const float v0 = safe01(it.clipFromBottom), v1 = 1.0f - safe01(it.clipFromTop);
    if (u1 <= u0 || v1 <= v0) return;
    // The cuts are made in quad space, before projection, so they follow the quad when it is
    // rotated.
    for (int i = 0; i < n; ++i) clipBox(pieces[i], u0, v0, u1, v1);

    TexMap tm;
    // A flip mirrors only the texture lookup, here to 1 - u; fills and edge clips stay on their
    // own side.
    if (it.flipX) {
        tm.su = -1;
        tm.ou = 1;
    }
    if (it.flipY) {
        tm.sv = 1;
        tm.ov = 0;
    }

    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);

    if (placeholder) {
        // A box of the sprite's colour with a darker rim and its name, so missing art is obvious.
        SpriteLibrary::notePlaceholderDrawn(*sp);
        const Color base = mul(sp->placeholderColor, col);
        const Color rim{base.r * 0.55f, base.g * 0.55f, base.b * 0.55f, base.a};
        const float wpx = f.width(), hpx = f.height();
        // Two pixels expressed as a fraction of the quad, at most a quarter so an inside remains:
        // 100 pixels wide gives 0.02, while 4 pixels wide would give 0.5 and is cut to 0.25.
        const float du = wpx > 0 ? std::min(0.25f, 2.0f / wpx) : 0.0f, dv = hpx > 0 ? std::min(0.25f, 2.0f / hpx) : 0.0f;
        // The rim is only the border ring, so a see-through placeholder is not blended twice.
        const float ring[4][4] = {{0, 0, du, 1}, {1 - du, 0, 1, 1}, {du, 0, 1 - du, dv}, {du, 1 - dv, 1 - du, 1}};
        for (int i = 0; i < n; ++i) {
            for (const auto& r : ring) {
                Poly part = pieces[i];
                clipBox(part, r[0], r[1], r[2], r[3]);
                shape(part, f, nullptr, tm, toSDL(rim));
            }
            Poly inner = pieces[i];
            clipBox(inner, du, dv, 1 - du, 1 - dv);
            shape(inner, f, nullptr, tm, toSDL(base));
        }
        // The tightest of the three limits sets the label size: a 100 by 100 box gets 14 pixels.
        // Below 7 the label is left out.
        const int px = int(std::lround(std::min({hpx * 0.14f, wpx * 0.2f, 18.0f})));
        if (px >= 7) {
            const int wrap = std::max(1, int(wpx * (1 - 2 * du)) - 2);
            // Inked dark up front: tinting white text per draw is slow on the software target.
            if (const TextTexture* t = textTexture(sp->name, px, wrap, {20, 20, 26, 255})) {
                // The label is squeezed to fit between the rims and takes at most half the height.
                const float fw = std::min(1.0f - 2 * du, float(t->w) / wpx), fh = std::min(0.5f, float(t->h) / hpx);
                const float lu0 = 0.5f - fw / 2, lu1 = 0.5f + fw / 2;
                const float top = 1 - dv - 2.0f / std::max(1.0f, hpx), bottom = top - fh;
                Poly label = box(lu0, bottom, lu1, top);
                clipBox(label, u0, v0, u1, v1);
                TexMap lt;
                // Maps the label's own box onto the whole text picture: lu0 reads 0, lu1 reads 1
                // and the top reads row 0. The sprite's flips are not applied, so the name is
                // never mirrored.
                lt.su = 1 / (lu1 - lu0);
                lt.ou = -lu0 / (lu1 - lu0);
                lt.sv = -1 / (top - bottom);
                lt.ov = top / (top - bottom);
                shape(label, f, t->tex, lt, toSDL({1, 1, 1, base.a}));
            }
        }
    } else {
        for (int i = 0; i < n; ++i) shape(pieces[i], f, tex, tm, toSDL(col));
    }

    // Glow and shine have no shader here: an additive pass over the same shape brightens it.
    const float glow = std::isfinite(it.glow) ? Mathf::Clamp(it.glow, 0.0f, 2.0f) : 0.0f;
    const float shine = std::isfinite(it.shine) ? Mathf::Clamp(it.shine, 0.0f, 2.0f) : 0.0f;
    if (glow > 0 || shine > 0) {
        // Glow adds a warm tint and shine an even grey: both at 1 add (0.75, 0.68, 0.45). The
        // item's alpha scales the effect, so it fades with dissolve.
        const Color add{std::min(1.0f, 0.45f * glow + 0.3f * shine), std::min(1.0f, 0.38f * glow + 0.3f * shine),
                        std::min(1.0f, 0.15f * glow + 0.3f * shine), col.a};
        SDL_Texture* t = placeholder ? nullptr : tex;
        // With a texture the blend mode comes from the texture, without one from the renderer. The
        // texture is cached and shared by other items, so its mode has to be restored afterwards.
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_ADD);
        else SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_ADD);
        for (int i = 0; i < n; ++i) shape(pieces[i], f, t, tm, toSDL(add));
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    }
}

void Painter::drawText(const DrawItem& it, const Projector& p) {
    Frame f;
    if (!frameOf(it, p, f)) return;
    Color col = it.color;
    col.a *= 1.0f - safe01(it.dissolve);
    if (!(col.a > 0) || it.text.empty()) return;
    const float wpx = f.width(), hpx = f.height();
    const Vec3 up = it.corners[1] - it.corners[0];
    const float unitsTall = std::hypot(up.x, up.y);
    if (!(unitsTall > 0) || !(hpx > 0) || !(wpx > 0)) return;
    float scale = it.textScale;
    // A text scale that is not finite means the owner's own vertical scale is used, or 1 without
    // an owner.
    if (!std::isfinite(scale)) scale = it.owner ? std::fabs(it.owner->transform()->lossyScale().y) : 1.0f;
    // The last factor is pixels per world unit: a box 2 units tall covering 100 pixels gives 50,
    // so font size 1 at scale 0.5 becomes 25 pixels.
    const float size = it.fontSize * scale * (hpx / unitsTall);
    if (!std::isfinite(size)) return;
    const int px = int(std::lround(std::min(size, 400.0f)));
    const TextTexture* t = textTexture(it.text, px, std::max(1, int(wpx)));
    if (!t) return;
    // These fractions can exceed 1; the text then spills over its box and is not cut here.
    const float fw = float(t->w) / wpx, fh = float(t->h) / hpx;
    const int a = Mathf::Clamp(it.alignment, 0, 8);
    // Alignment counts across and then down from the top left. Value 7 is column 1, row 2: with fh
    // = 0.4 the top is at 0.4 and the bottom at 0, centred across.
    const int colIx = a % 3, row = a / 3;
    const float lu0 = float(colIx) * (1 - fw) / 2, lu1 = lu0 + fw;
    const float top = 1 - float(row) * (1 - fh) / 2, bottom = top - fh;
    Poly rect = box(lu0, bottom, lu1, top);
    TexMap tm;
    tm.su = 1 / (lu1 - lu0);
    tm.ou = -lu0 / (lu1 - lu0);
    tm.sv = -1 / (top - bottom);
    tm.ov = top / (top - bottom);
    shape(rect, f, t->tex, tm, toSDL(col));
}

void Painter::drawLine(const DrawItem& it, const Projector& p) {
    const size_t count = it.points.size();
    if (count < 2) return;
    struct Pt {
        SDL_FPoint s;
        float t;  // 0..1 along the line
    };
    std::vector<Pt> pts;
    pts.reserve(count + 1);
    float total = 0;
    // Width and colour follow distance travelled in the world, not point number: points at 0, 1
    // and 4 along a line get t = 0, 0.25 and 1.
    for (size_t i = 1; i < count; ++i) total += Vec3::Distance(it.points[i - 1], it.points[i]);
    if (it.lineLoop) total += Vec3::Distance(it.points.back(), it.points.front());
    float run = 0;
    // A loop visits its first point again at the end, so the closing segment carries the end width
    // and colour.
    const size_t n = it.lineLoop ? count + 1 : count;
    for (size_t i = 0; i < n; ++i) {
        const Vec3& w = it.points[i % count];
        if (i > 0) run += Vec3::Distance(it.points[(i - 1) % count], w);
        SDL_FPoint s;
        // One point that cannot be projected drops the whole line.
        if (!finite(w) || !p.project(w, s)) return;
        const float t = total > 0 ? run / total : float(i) / float(n - 1);
        // Points that fall on the same pixel position are merged, because normal below divides by
        // the distance between neighbours.
        if (!pts.empty() && std::fabs(pts.back().s.x - s.x) < 1e-3f && std::fabs(pts.back().s.y - s.y) < 1e-3f) continue;
        pts.push_back({s, t});
    }
    if (pts.size() < 2) return;
    // Measured at the first point and used for the whole line, so perspective does not taper it.
    const float ppu = p.pixelsPerUnit(it.points.front());
    const float w0 = std::isfinite(it.lineWidth) ? std::max(0.0f, it.lineWidth) : 0.0f;
    // A negative or non-finite end width means the same width as at the start.
    const float w1 = it.lineEndWidth < 0 || !std::isfinite(it.lineEndWidth) ? w0 : it.lineEndWidth;
    Color c1 = it.lineGradient ? it.lineEndColor : it.color;
    verts_.clear();
    idx_.clear();
    const size_t m = pts.size();
    auto normal = [&](size_t a, size_t b) {
        float dx = pts[b].s.x - pts[a].s.x, dy = pts[b].s.y - pts[a].s.y;
        float l = std::hypot(dx, dy);
        return SDL_FPoint{-dy / l, dx / l};
    };
    for (size_t i = 0; i < m; ++i) {
        SDL_FPoint nrm;
        float scale = 1;
        if (i == 0) nrm = normal(0, 1);
        else if (i + 1 == m) nrm = normal(m - 2, m - 1);
        else {
            SDL_FPoint a = normal(i - 1, i), b = normal(i, i + 1);
            SDL_FPoint s{a.x + b.x, a.y + b.y};
            float l = std::hypot(s.x, s.y);
            // When the line doubles back the two normals cancel out, so the incoming one is used
            // alone.
            if (l < 1e-3f) nrm = a;
            else {
                nrm = {s.x / l, s.y / l};
                // Lengthening the offset keeps the stroke's width through a bend: a right angle
                // gives 1 / 0.707 = 1.41. The cap limits it to about 2.86.
                scale = 1.0f / std::max(0.35f, nrm.x * a.x + nrm.y * a.y);  // mitre, capped for sharp turns
            }
        }
        const float t = pts[i].t;
        const float half = 0.5f * (w0 + (w1 - w0) * t) * ppu * scale;
        Color c{it.color.r + (c1.r - it.color.r) * t, it.color.g + (c1.g - it.color.g) * t,
                it.color.b + (c1.b - it.color.b) * t, it.color.a + (c1.a - it.color.a) * t};
        c.a *= 1.0f - safe01(it.dissolve);
        const SDL_Color sc = toSDL(c);
        verts_.push_back({{pts[i].s.x + nrm.x * half, pts[i].s.y + nrm.y * half}, sc, {0, 0}});
        verts_.push_back({{pts[i].s.x - nrm.x * half, pts[i].s.y - nrm.y * half}, sc, {0, 0}});
        if (i > 0) {
            // Each point adds two vertices, so b is the first of the newest pair. The two
            // triangles join it to the pair before: for point 1 they are (0, 1, 2) and (1, 3, 2).
            const int b = int(2 * i);
            idx_.insert(idx_.end(), {b - 2, b - 1, b, b - 1, b + 1, b});
        }
    }
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    geometry(nullptr);
}

void Painter::shape(const Poly& poly, const Frame& f, SDL_Texture* tex, const TexMap& tm, SDL_Color col) {
    if (poly.n < 3) return;
    // Upright boxes (most sprites and images) go through SDL's rectangle paths, which the
    // software target draws far faster than triangles.
    float umin = poly.p[0].u, umax = umin, vmin = poly.p[0].v, vmax = vmin;
    for (int i = 1; i < poly.n; ++i) {
        umin = std::min(umin, poly.p[i].u);
        umax = std::max(umax, poly.p[i].u);
        vmin = std::min(vmin, poly.p[i].v);
        vmax = std::max(vmax, poly.p[i].v);
    }
    // Only an unrotated frame with u to the right and v upwards qualifies; a mirrored or turned
    // one takes the mesh path below.
    bool boxed = poly.n == 4 && std::fabs(f.ex.y) < 1e-3f && std::fabs(f.ey.x) < 1e-3f && f.ex.x > 0 && f.ey.y < 0;
    // Four points alone do not make a box, as a clipped radial wedge can have four too, so each
    // must sit on a corner of the bounds.
    for (int i = 0; boxed && i < poly.n; ++i) {
        const UV q = poly.p[i];
        boxed = (std::fabs(q.u - umin) < 1e-6f || std::fabs(q.u - umax) < 1e-6f) &&
                (std::fabs(q.v - vmin) < 1e-6f || std::fabs(q.v - vmax) < 1e-6f);
    }
    if (boxed) {
        // Edges snap to whole pixels so pieces that meet leave no seam.
        const int x0 = int(std::lround(f.o.x + f.ex.x * umin)), x1 = int(std::lround(f.o.x + f.ex.x * umax));
        // Pixel rows grow downwards, so the largest v gives the top edge.
        const int y0 = int(std::lround(f.o.y + f.ey.y * vmax)), y1 = int(std::lround(f.o.y + f.ey.y * vmin));
        if (x1 <= x0 || y1 <= y0) return;
        const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
        if (!tex) {
            SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
            // drawQuad's additive pass also comes through here; the shortcut below must not
            // replace that mode, and the mode found is put back after the fill.
            SDL_GetRenderDrawBlendMode(r_, &mode);
            // An opaque box needs no blending: a plain fill is much cheaper on the software target.
            if (col.a == 255 && mode == SDL_BLENDMODE_BLEND) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
            SDL_RenderFillRect(r_, &dst);
            SDL_SetRenderDrawBlendMode(r_, mode);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        float tu0 = Mathf::Clamp01(tm.su * umin + tm.ou), tu1 = Mathf::Clamp01(tm.su * umax + tm.ou);
        float tv0 = Mathf::Clamp01(tm.sv * vmax + tm.ov), tv1 = Mathf::Clamp01(tm.sv * vmin + tm.ov);  // top, bottom
        int flip = SDL_FLIP_NONE;
        // A source rectangle cannot run backwards, so a reversed range is put in order and the
        // mirroring is left to SDL.
        if (tu0 > tu1) {
            std::swap(tu0, tu1);
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (tv0 > tv1) {
            std::swap(tv0, tv1);
            flip |= SDL_FLIP_VERTICAL;
        }
        const int sx = int(std::lround(tu0 * float(tw))), sy = int(std::lround(tv0 * float(th)));
        // A thin slice can round to no texels at all, so at least one is taken in each direction.
        const SDL_Rect src{sx, sy, std::max(1, int(std::lround(tu1 * float(tw))) - sx),
                           std::max(1, int(std::lround(tv1 * float(th))) - sy)};
        const bool tinted = col.r != 255 || col.g != 255 || col.b != 255 || col.a != 255;
        if (tinted) {
            SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(tex, col.a);
        }
        if (flip == SDL_FLIP_NONE) SDL_RenderCopy(r_, tex, &src, &dst);
        else SDL_RenderCopyEx(r_, tex, &src, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
        // The tint is stored on the shared texture, and an untinted draw does not set it, so it
        // must be reset here.
        if (tinted) {
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        }
        return;
    }
    verts_.clear();
    idx_.clear();
    emit(verts_, idx_, poly, f, col, tm);
    geometry(tex);
}

// Draws whatever verts_ and idx_ hold, so the caller fills both first. A null texture draws the
// vertex colours alone, with the renderer's blend mode.
void Painter::geometry(SDL_Texture* tex) {
    if (SDL_RenderGeometry(r_, tex, verts_.data(), int(verts_.size()), idx_.data(), int(idx_.size())) != 0) {
        static bool warned = false;  // a renderer that refuses one shape refuses them all: say it once
        if (!warned) {
            warned = true;
            Log::warning(std::string("Drawing failed: ") + SDL_GetError());
        }
    }
}

}  // namespace pw::render
