// Pixels: scenes built in code drawn to the offscreen target, checked where quads,
// fills, clip effects, lines, cameras and overlay items should land; PNG capture; the window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/ExtraDrawItems.h"

#include "platform/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShaderEffect.h"
#include "platform/render/SpriteRenderer.h"

using namespace pw;
namespace fs = std::filesystem;

namespace {

using testkit::extraItems;

::testing::AssertionResult near(Color got, Color want, float tol = 3.5f / 255.0f) {
    // Alpha is not compared. The default tolerance sits between three and four steps of an 8-bit
    // channel, so rounding in blending passes while a visibly different colour fails. A NaN
    // channel makes its comparison false and so counts as a mismatch.
    if (std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol && std::fabs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
}

// Straight-alpha blending of one colour over an opaque one, giving the value a half-transparent
// draw should leave on screen. White at alpha 0.5 over the 0.2 grey gives 1 * 0.5 + 0.2 * 0.5 =
// 0.6 in each channel.
Color over(Color top, Color bottom) {
    return {top.r * top.a + bottom.r * (1 - top.a), top.g * top.a + bottom.g * (1 - top.a),
            top.b * top.a + bottom.b * (1 - top.a), 1};
}

constexpr Color kBackground{0.2f, 0.2f, 0.2f, 1};

// The screen is 200x100 and the camera shows 20x10 world units around the origin,
// so world (x, y) lands on pixel (100 + 10x, 50 + 10y).
class Offscreen : public ::testing::Test {
protected:
    // The engine, the log, the extra items and the sprite root are shared by the whole process, so
    // each test starts by putting them back. The log has to be empty here because TearDown
    // searches it for drawing failures.
    void SetUp() override {
        Engine::get().reset();
        Log::clear();
        extraItems().clear();
        // 200x100 fixes the aspect at 2. With the camera's half height of 5 that gives 100 / 10 =
        // 10 pixels to a world unit, the scale behind the pixel positions in these tests.
        InputSystem::get().setScreenSize(200, 100);
        // No picture folder: the boxes stay placeholders whatever art the game ships.
        SpriteLibrary::setRoot((fs::temp_directory_path() / "pw_offscreen_no_pictures").string());
    }
    void TearDown() override {
        // Drawing errors are logged rather than thrown, so a test whose pixels happen to match
        // would still pass without this check.
        EXPECT_FALSE(Log::contains("Drawing failed")) << "SDL refused a shape";
        extraItems().clear();
        Engine::get().reset();
    }
    // `rect` is the viewport in fractions of the screen. {0.5, 0, 0.5, 1} is the right 100x100
    // pixels; its height is still 10 units, so the scale stays at 10 pixels a unit and only the
    // visible width shrinks, to 10 units.
    static Camera* camera(Color bg = kBackground, Rect rect = {0, 0, 1, 1}, float depth = 0) {
        GameObject* go = GameObject::Create("Camera");
        go->tag = "MainCamera";
        go->transform()->setPosition({0, 0, -10});
        auto* c = go->AddComponent<Camera>();
        // This is half the visible height: 5 shows y from -5 to 5.
        c->orthographicSize = 5;
        c->clearFlags = int(CameraClearFlags::SolidColor);
        c->backgroundColor = bg;
        c->rect = rect;
        c->depth = depth;
        return c;
    }
    // A 100x100 placeholder (one world unit) scaled to `size` units.
    static SpriteRenderer* box(const std::string& name, Vec2 at, float size = 4) {
        // `name` serves both as the object's name, for GameObject::Find, and as the sprite's, so
        // colorOf(name) gives the colour to expect. The default size of 4 covers 40x40 pixels: at
        // (-5, 0) that is 30..70 both ways.
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition({at.x, at.y, 0});
        go->transform()->setLocalScale({size, size, 1});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = SpriteLibrary::get(name);
        return r;
    }
    // Holds only while the sprite is a placeholder; a sprite loaded from a picture shows the
    // picture's pixels instead.
    static Color colorOf(const std::string& name) { return SpriteLibrary::get(name)->placeholderColor; }
    // Corners run bottom-left, top-left, top-right, bottom-right. Coordinates are world units, or
    // screen pixels from the bottom left when `overlay` is set. Owner and camera are left at their
    // defaults, so a test that needs either sets it on the returned item.
    static DrawItem quad(float x0, float y0, float x1, float y1, Color c, bool overlay = false) {
        DrawItem it;
        it.kind = DrawKind::Rect;
        it.overlay = overlay;
        it.color = c;
        it.corners[0] = {x0, y0, 0};
        it.corners[1] = {x0, y1, 0};
        it.corners[2] = {x1, y1, 0};
        it.corners[3] = {x1, y0, 0};
        return it;
    }
};

TEST_F(Offscreen, PlaceholdersLandWhereTheirQuadsAreInDrawOrder) {
    camera();
    box("apple", {-5, 0});
    box("pear", {5, 0});
    box("plum", {-3, 0});  // a later sibling overlapping the apple's right part
    const PixelBuffer px = RenderSystem::get().captureImage();
    ASSERT_EQ(px.width, 200);
    ASSERT_EQ(px.height, 100);
    // Row 40 lies below the middle of the boxes, clear of the name that a large placeholder shows
    // near its top edge.
    EXPECT_TRUE(near(px.at(40, 40), colorOf("apple")));
    EXPECT_TRUE(near(px.at(150, 40), colorOf("pear")));
    // The apple covers columns 30..70 and the plum 50..90, so column 64 is inside both and shows
    // which was drawn last.
    EXPECT_TRUE(near(px.at(64, 40), colorOf("plum"))) << "the later sibling is on top";
    EXPECT_TRUE(near(px.at(100, 90), kBackground));
    EXPECT_TRUE(near(px.at(150, 80), kBackground)) << "above the pear";
    // Tint and alpha multiply the placeholder's colour.
    GameObject::Find("pear")->GetComponent<SpriteRenderer>()->color = {1, 1, 1, 0.5f};
    EXPECT_TRUE(near(RenderSystem::get().captureImage().at(150, 40), over({colorOf("pear").r, colorOf("pear").g,
                                                                            colorOf("pear").b, 0.5f}, kBackground)));
}

// Points are fractions of the quad, u from its left edge and v from its bottom edge, and are best
// kept away from the fill's boundary, where a pixel may be a blend.
struct FillCase {
    const char* what;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    bool filled;                // image type filled
    std::vector<Vec2> inside;   // quad (u, v) points that show the quad
    std::vector<Vec2> outside;  // points that show the background
    float coverage;             // share of the quad drawn, -1 not checked
};

// GoogleTest prints this description when a case fails; the generated test name holds only an
// index.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.what; }

// Offscreen already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FillTable : public Offscreen, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTable, FilledQuadShowsItsShare) {
    const FillCase& c = GetParam();
    camera();
    // A white quad of 8x8 units: pixels 60..140 x 10..90.
    DrawItem it = quad(-4, -4, 4, 4, Color::white());
    it.filled = c.filled;
    it.fillMethod = c.method;
    it.fillOrigin = c.origin;
    it.fillClockwise = c.clockwise;
    it.fillAmount = c.amount;
    extraItems().push_back(it);
    const PixelBuffer px = RenderSystem::get().captureImage();
    // The quad is 80 pixels each way from (60, 10), so (0.45, 0.9) becomes pixel (96, 82). A u or
    // v of exactly 1 would fall just outside it.
    auto pixel = [&](Vec2 uv) { return px.at(60 + int(uv.x * 80), 10 + int(uv.y * 80)); };
    for (Vec2 uv : c.inside) EXPECT_TRUE(near(pixel(uv), Color::white())) << "inside at " << uv.x << ", " << uv.y;
    for (Vec2 uv : c.outside) EXPECT_TRUE(near(pixel(uv), kBackground)) << "outside at " << uv.x << ", " << uv.y;
    if (c.coverage >= 0) {
        // Sample points could miss a wrong angle or a gap, so the whole quad is counted as well. A
        // red of 0.6 is midway between the 0.2 background and white, which makes an edge pixel
        // count once it is more than half covered.
        int white = 0;
        for (int y = 10; y < 90; ++y)
            for (int x = 60; x < 140; ++x) white += px.at(x, y).r > 0.6f;
        // 6400 is 80 * 80. The tolerance of 0.03 allows about 192 pixels of difference, room for
        // the slanted edges of the radial fills.
        EXPECT_NEAR(white / 6400.0f, c.coverage, 0.03f);
    }
}

// Radial sweeps start at the origin's side and turn the given way. From the bottom, clockwise
// heads left first, so a quarter of Radial360 fills the bottom-left and three quarters leave only
// the bottom-right empty. Radial180 pivots on the middle of the bottom edge and Radial90 on the
// corner, so half of the latter is the part above the diagonal.
const FillCase kFillCases[] = {
    {"horizontal from the left, half", FillMethod::Horizontal, 0, true, 0.5f, true, {{0.1f, 0.5f}, {0.45f, 0.9f}},
     {{0.55f, 0.5f}, {0.9f, 0.1f}}, 0.5f},
    {"horizontal from the right, a quarter", FillMethod::Horizontal, 1, true, 0.25f, true, {{0.9f, 0.5f}},
     {{0.6f, 0.5f}, {0.1f, 0.5f}}, 0.25f},
    {"vertical from the bottom, half", FillMethod::Vertical, 0, true, 0.5f, true, {{0.5f, 0.2f}}, {{0.5f, 0.8f}}, 0.5f},
    {"vertical from the top, half", FillMethod::Vertical, 1, true, 0.5f, true, {{0.5f, 0.8f}}, {{0.5f, 0.2f}}, 0.5f},
    {"radial 360 from the bottom, clockwise, a quarter", FillMethod::Radial360, 0, true, 0.25f, true,
     {{0.2f, 0.2f}}, {{0.8f, 0.2f}, {0.2f, 0.8f}, {0.8f, 0.8f}}, 0.25f},
    {"radial 360 from the top, counter-clockwise, half", FillMethod::Radial360, 2, false, 0.5f, true,
     {{0.2f, 0.5f}, {0.4f, 0.9f}}, {{0.8f, 0.5f}}, 0.5f},
    {"radial 360, three quarters", FillMethod::Radial360, 0, true, 0.75f, true, {{0.2f, 0.2f}, {0.2f, 0.8f}, {0.8f, 0.8f}},
     {{0.8f, 0.2f}}, 0.75f},
    {"radial 90 from the bottom-left corner, clockwise, half", FillMethod::Radial90, 0, true, 0.5f, true,
     {{0.1f, 0.8f}}, {{0.8f, 0.1f}}, 0.5f},
    {"radial 180 from the bottom, clockwise, half", FillMethod::Radial180, 0, true, 0.5f, true, {{0.2f, 0.5f}},
     {{0.8f, 0.5f}}, 0.5f},
    {"nothing at zero", FillMethod::Horizontal, 0, true, 0.0f, true, {}, {{0.5f, 0.5f}, {0.05f, 0.5f}}, 0.0f},
    {"a fill amount means nothing unless the image is filled", FillMethod::Horizontal, 0, true, 0.3f, false,
     {{0.9f, 0.5f}}, {}, 1.0f},
    {"out-of-range amounts clamp", FillMethod::Vertical, 0, true, 7.0f, true, {{0.5f, 0.95f}}, {}, 1.0f},
};

// The descriptions contain spaces and punctuation, which GoogleTest doesn't accept in test names,
// so the index is used. Adding a row in the middle renames the cases after it.
INSTANTIATE_TEST_SUITE_P(Cases, FillTable, ::testing::ValuesIn(kFillCases),
                         [](const ::testing::TestParamInfo<FillCase>& i) { return "Fill" + std::to_string(i.index); });

struct EffectCase {
    const char* what;
    // Runs on a newly added ShaderEffect before the capture, so a row states only what differs
    // from the defaults.
    std::function<void(ShaderEffect&)> set;
    bool leftShows, rightShows;  // the sprite's colour at its left and right halves
    // Used only for a half that shows; rows where both halves are hidden can leave it at 1.
    float alpha;                 // expected opacity where it shows
};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.what; }

class EffectTable : public Offscreen, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectTable, ClipAndDissolveShapeTheSprite) {
    const EffectCase& c = GetParam();
    camera();
    auto* r = box("cookie", {0, 0}, 8);  // pixels 60..140 x 10..90
    c.set(*r->gameObject()->AddComponent<ShaderEffect>());
    const PixelBuffer px = RenderSystem::get().captureImage();
    // Dissolving is expected to act as opacity: at 0.5 the sprite's colour and the grey are mixed
    // in equal parts.
    Color want = colorOf("cookie");
    want.a = c.alpha;
    const Color shown = over(want, kBackground);
    // Column 75 is 15/80, about 0.19 of the width, and column 125 about 0.81. Row 35 is about 0.31
    // up from the bottom, which is why clipping half from the top spares both samples and clipping
    // half from the bottom hides both.
    EXPECT_TRUE(near(px.at(75, 35), c.leftShows ? shown : kBackground)) << "left half";
    EXPECT_TRUE(near(px.at(125, 35), c.rightShows ? shown : kBackground)) << "right half";
    // Odd values, such as NaN or a clip beyond the full width, must also pass without the engine
    // recording a fault.
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

// The clip amounts are fractions of the sprite's size. Repeated adding of 0.2f may not land
// exactly on 0.6 or 1, but the samples are far enough from those edges for the rounding not to
// matter.
const EffectCase kEffectCases[] = {
    {"no effect", [](ShaderEffect&) {}, true, true, 1},
    {"clipped from the right by half", [](ShaderEffect& e) { e.clipFromRight = 0.5f; }, true, false, 1},
    {"clipped from the left by 0.6", [](ShaderEffect& e) { e.clipFromLeft = 0.6f; }, false, true, 1},
    {"three bites from the right (0.6)", [](ShaderEffect& e) { for (int i = 0; i < 3; ++i) e.clipFromRight += 0.2f; },
     true, false, 1},
    {"five bites eat it all", [](ShaderEffect& e) { for (int i = 0; i < 5; ++i) e.clipFromRight += 0.2f; }, false,
     false, 1},
    {"clipped past the whole width", [](ShaderEffect& e) { e.clipFromRight = 1.4f; }, false, false, 1},
    {"clipped from the top only", [](ShaderEffect& e) { e.clipFromTop = 0.5f; }, true, true, 1},
    {"clipped from the bottom past the sample row", [](ShaderEffect& e) { e.clipFromBottom = 0.5f; }, false, false, 1},
    {"not-a-number clips are ignored", [](ShaderEffect& e) { e.clipFromRight = NAN; }, true, true, 1},
    {"half dissolved", [](ShaderEffect& e) { e.dissolve = 0.5f; }, true, true, 0.5f},
    {"dissolved away", [](ShaderEffect& e) { e.dissolve = 1.1f; }, false, false, 1},
    {"a disabled effect does nothing", [](ShaderEffect& e) { e.clipFromRight = 0.5f; e.setEnabled(false); }, true, true, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, EffectTable, ::testing::ValuesIn(kEffectCases),
                         [](const ::testing::TestParamInfo<EffectCase>& i) { return "Effect" + std::to_string(i.index); });

TEST_F(Offscreen, GlowAndShineBrightenTheSprite) {
    camera();
    auto* r = box("lamp", {0, 0}, 8);
    auto* fx = r->gameObject()->AddComponent<ShaderEffect>();
    // Each call draws a new capture and returns the sum of the three channels, so it sees whatever
    // the effect is set to at that moment. The sum ranges from 0 to 3.
    auto brightness = [] {
        Color c = RenderSystem::get().captureImage().at(100, 35);
        return c.r + c.g + c.b;
    };
    const float plain = brightness();
    // No frame runs between the captures, so exact equality is expected. This shows that the
    // increases below come from the switches and not from one capture differing from the next.
    EXPECT_EQ(brightness(), plain) << "the same frame draws the same pixels";
    fx->SetGlow(true);
    const float glowing = brightness();
    // Glow goes off before shine goes on, so that each is measured alone against the plain sprite.
    fx->SetGlow(false);
    fx->SetShine(true);
    const float shining = brightness();
    // 0.1 on the summed channels is about 25 steps of 8 bits, well above rounding.
    EXPECT_GT(glowing, plain + 0.1f);
    EXPECT_GT(shining, plain + 0.1f);
}

TEST_F(Offscreen, CamerasDrawInAscendingDepthInsideTheirViewports) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    Camera* a = camera(red);
    // Covers columns 100..200 and, with the higher depth, is drawn second. Its clear touches only
    // its own viewport, so the red on the left survives.
    Camera* b = camera(blue, {0.5f, 0, 0.5f, 1}, 1);
    PixelBuffer px = RenderSystem::get().captureImage();
    EXPECT_TRUE(near(px.at(20, 50), red));
    EXPECT_TRUE(near(px.at(180, 50), blue)) << "the deeper camera clears its half over the first";

    // The right camera sees the world around its own centre: an item at the origin shows in both.
    box("coin", {0, 0}, 2);
    px = RenderSystem::get().captureImage();
    // The first camera draws the coin at columns 90..110, and the second then clears everything
    // from 100 on, leaving only 90..99 to sample.
    EXPECT_TRUE(near(px.at(95, 50), colorOf("coin"))) << "the first camera, left of the second's viewport";
    // The second camera's origin is at column 150, so the same coin appears again at 140..160.
    EXPECT_TRUE(near(px.at(150, 50), colorOf("coin"))) << "centre of the right viewport";

    b->depth = -1;  // now drawn first, and the full-screen camera clears over it
    px = RenderSystem::get().captureImage();
    EXPECT_TRUE(near(px.at(180, 50), red));

    // A camera canvas's item is drawn by its own camera only; culling masks hide layers.
    DrawItem onlyB = quad(-6, 2, -4, 4, {0, 1, 0, 1});
    // With a camera set, the item belongs to that camera. In the first camera the quad would cover
    // columns 40..60; in the second it runs 90..110 and the viewport cuts it at 100, which leaves
    // column 105 to show it.
    onlyB.camera = b;
    extraItems().push_back(onlyB);
    // Puts the second camera back on top; at depth -1 the first camera's full-screen clear would
    // wipe out what it drew.
    b->depth = 1;
    GameObject::Find("coin")->setLayer(8);
    // Every layer except 8, the one the coin has just been given. The second camera's mask is left
    // alone, so it goes on drawing the coin.
    a->cullingMask = ~(1 << 8);
    // The draw order is kept between frames, so it is dropped here to keep the next capture from
    // resting on one worked out before these changes.
    invalidateRenderRanks();
    px = RenderSystem::get().captureImage();
    EXPECT_TRUE(near(px.at(95, 50), red)) << "culled by the first camera";
    EXPECT_TRUE(near(px.at(150, 50), colorOf("coin"))) << "still seen by the second";
    EXPECT_TRUE(near(px.at(50, 80), red)) << "world (-5, 3) in the first camera: not its item";
    EXPECT_TRUE(near(px.at(105, 80), {0, 1, 0, 1})) << "world (-5, 3) at the second camera's left edge";
}

TEST_F(Offscreen, OverlayItemsAreScreenPixelsDrawnOverEveryCamera) {
    camera();
    box("wall", {-8, -3}, 4);  // pixels 0..40 x 10..50
    // Pixels 0..20 both ways, overlapping the wall's lower-left part. The sample at (10, 15) is
    // inside both, so green there means the overlay came last.
    extraItems().push_back(quad(0, 0, 20, 20, {0, 1, 0, 1}, true));
    PixelBuffer px = RenderSystem::get().captureImage();
    EXPECT_TRUE(near(px.at(10, 15), {0, 1, 0, 1}));
    EXPECT_TRUE(near(px.at(30, 30), colorOf("wall")));

    // Without any camera only the overlay is drawn, on black.
    Destroy(GameObject::Find("Camera"));
    // A frame runs between Destroy and the capture so that the removal has taken effect.
    Engine::get().runFrame(0.02);
    px = RenderSystem::get().captureImage();
    EXPECT_TRUE(near(px.at(10, 15), {0, 1, 0, 1}));
    // The grey came from the camera's own clear, so without a camera the screen is plain black.
    EXPECT_TRUE(near(px.at(100, 50), Color::black()));
}

TEST_F(Offscreen, LinesAreDrawnWithWorldWidthsInWorldOrLocalSpace) {
    camera();
    GameObject* go = GameObject::Create("stroke");
    auto* line = go->AddComponent<LineRenderer>();
    // World x from -5 to 5 is columns 50..150 on row 50. With the width of 10 pixels the stroke
    // covers rows 45..55, so row 53 is inside, row 58 is outside and column 160 is past the end.
    line->SetPositions({{-5, 0, 0}, {5, 0, 0}});
    line->setWidth(1.0f);  // 10 pixels
    line->setColor({1, 0, 0, 1});
    PixelBuffer px = RenderSystem::get().captureImage();
    EXPECT_TRUE(near(px.at(100, 50), {1, 0, 0, 1}));
    EXPECT_TRUE(near(px.at(100, 53), {1, 0, 0, 1}));
    EXPECT_TRUE(near(px.at(100, 58), kBackground));
    EXPECT_TRUE(near(px.at(160, 50), kBackground)) << "past the end";

    go->transform()->setPosition({0, 2, 0});
    // The same points are now relative to the object at y = 2, which moves the stroke from row 50
    // to 50 + 10 * 2 = 70.
    line->useWorldSpace = false;
    line->material.color = {0, 0, 1, 1};  // the material tints the line
    // Material and line colours multiply, so the earlier red has to go: red times blue would be
    // black, while white times blue stays blue.
    line->setColor(Color::white());
    px = RenderSystem::get().captureImage();
    EXPECT_TRUE(near(px.at(100, 70), {0, 0, 1, 1})) << "local points follow the object";
    EXPECT_TRUE(near(px.at(100, 50), kBackground));

    // A single point makes no segment. The capture still has to finish, and TearDown checks that
    // it logged no drawing failure.
    line->setPositionCount(1);
    EXPECT_NO_FATAL_FAILURE(RenderSystem::get().captureImage());
}

// Ink: pixels clearly brighter than the background inside [x0, x1) x [y0, y1).
int inkIn(const PixelBuffer& px, int x0, int y0, int x1, int y1) {
    // The threshold suits white text: over the grey a glyph pixel counts when it is more than half
    // covered, so faint edge pixels are left out. An empty rectangle gives 0.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += px.at(x, y).r > 0.6f;
    return n;
}

TEST_F(Offscreen, TextSitsWhereItsAlignmentPutsIt) {
    struct Case {
        int alignment;
        bool left, top;
    };
    // The values fit a 3x3 grid counted row by row from the top left: value / 3 is the row and
    // value % 3 the column. So 6 is row 2, column 0, the bottom left. These four are the corners.
    for (Case c : {Case{0, true, true}, Case{2, false, true}, Case{6, true, false}, Case{8, false, false}}) {
        extraItems().clear();
        DrawItem t = quad(0, 0, 200, 100, Color::white(), true);  // the whole screen, in pixels
        t.kind = DrawKind::Text;
        t.text = "Hi";
        t.fontSize = 20;
        t.alignment = c.alignment;
        extraItems().push_back(t);
        const PixelBuffer px = RenderSystem::get().captureImage();
        // Splitting the screen both ways turns a position into four counts, which avoids depending
        // on the exact shape of the glyphs.
        const int leftInk = inkIn(px, 0, 0, 100, 100), rightInk = inkIn(px, 100, 0, 200, 100);
        const int topInk = inkIn(px, 0, 50, 200, 100), bottomInk = inkIn(px, 0, 0, 200, 50);
        // Without this, text that was not drawn at all would pass the two zero checks that follow.
        EXPECT_GT(leftInk + rightInk, 20) << "alignment " << c.alignment;
        EXPECT_EQ(c.left ? rightInk : leftInk, 0) << "alignment " << c.alignment;
        EXPECT_EQ(c.top ? bottomInk : topInk, 0) << "alignment " << c.alignment;
    }
}

TEST_F(Offscreen, WorldTextIsSizedByItsObjectsScaleAndPlaceholdersCarryTheirName) {
    camera();
    GameObject* label = GameObject::Create("label");
    label->transform()->setLocalScale({0.1f, 0.1f, 1});  // font units are a tenth of a world unit
    DrawItem t = quad(-9, -4, 9, 4, Color::white());
    t.kind = DrawKind::Text;
    // The owner supplies the scale: 20 font units * 0.1 = 2 world units, or 20 pixels. Unscaled,
    // the text would be 200 pixels tall, twice the screen.
    t.owner = label;
    t.text = "Tall";
    t.fontSize = 20;  // two world units: about 20 pixels
    extraItems().push_back(t);
    PixelBuffer px = RenderSystem::get().captureImage();
    // Starting values beyond both ends, so the first row with ink replaces both.
    int top = -1, bottom = 1000;
    for (int y = 0; y < 100; ++y)
        if (inkIn(px, 0, y, 200, y + 1) > 0) top = std::max(top, y), bottom = std::min(bottom, y);
    // Has to stop the test here: with no ink the difference below would be -1 - 1000.
    ASSERT_GE(top, 0) << "the text is drawn";
    // Letters fill only part of the font's height, so the check is a range around the 20 pixels
    // rather than an exact size.
    EXPECT_GE(top - bottom, 8);
    EXPECT_LE(top - bottom, 26);

    // A big placeholder shows its name near its top edge, nothing near the bottom.
    extraItems().clear();
    box("Tree", {0, 0}, 9);  // pixels 55..145 x 5..95
    px = RenderSystem::get().captureImage();
    const Color base = colorOf("Tree");
    // Counts pixels that differ from the plain colour by more than 0.05, about 13 steps of 8 bits.
    // The rows checked, 70..91 and 10..39, stay inside the box's edges at 95 and 5, so the
    // background can't be counted as lettering.
    int labelPixels = 0, lowPixels = 0;
    for (int y = 70; y < 92; ++y)
        for (int x = 60; x < 140; ++x) labelPixels += !near(px.at(x, y), base, 0.05f);
    for (int y = 10; y < 40; ++y)
        for (int x = 60; x < 140; ++x) lowPixels += !near(px.at(x, y), base, 0.05f);
    EXPECT_GT(labelPixels, 15);
    EXPECT_EQ(lowPixels, 0);
}

TEST_F(Offscreen, PicturesAreDrawnFromTheirFilesAndFlip) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("pw_offscreen_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    PixelBuffer pic(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) pic.set(x, y, x < 2 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
    ASSERT_TRUE(RenderSystem::writePng(pic, (dir / "duo.png").string(), true));
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the library reads it. One pixel per unit makes the 4x2 picture 40x20 pixels on screen; at
    // 100 per unit it would be narrower than one pixel.
    std::ofstream(dir / "sprites.json") << R"({"duo": {"pixelsPerUnit": 1}})";
    // Must come before the sprite is asked for, since SetUp pointed the library at a folder
    // without pictures.
    SpriteLibrary::setRoot(dir.string());
    camera();
    GameObject* go = GameObject::Create("duo");
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = SpriteLibrary::get("duo");  // 4x2 units: pixels 80..120 x 40..60
    // A placeholder here would mean the file was not found, and the colour checks below would say
    // nothing about pictures.
    ASSERT_FALSE(r->sprite->placeholder);
    PixelBuffer px = RenderSystem::get().captureImage();
    // Four pixels in from each end, well away from the middle where scaling may blend red into
    // blue.
    EXPECT_TRUE(near(px.at(84, 50), {1, 0, 0, 1}));
    EXPECT_TRUE(near(px.at(116, 50), {0, 0, 1, 1}));
    r->flipX = true;
    px = RenderSystem::get().captureImage();
    EXPECT_TRUE(near(px.at(84, 50), {0, 0, 1, 1}));
    EXPECT_TRUE(near(px.at(116, 50), {1, 0, 0, 1}));
    fs::remove_all(dir);
}

TEST_F(Offscreen, CaptureWritesAReadable24BitPngOfTheScreen) {
    camera();
    box("apple", {-5, 0});
    const fs::path file = fs::temp_directory_path() / ("pw_capture_" + std::to_string(getpid()) + ".png");
    // Removing any earlier file first means that what is read back was written by this capture.
    fs::remove(file);
    ASSERT_TRUE(RenderSystem::get().capture(file.string()));
    std::ifstream in(file, std::ios::binary);
    // 26 bytes reach just far enough: an 8-byte signature, 8 bytes of chunk length and type, then
    // width, height and bit depth fill bytes 16..24, and the colour type is byte 25.
    std::string head(26, '\0');
    in.read(head.data(), 26);
    EXPECT_EQ(head.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(uint8_t(head[25]), 2) << "colour type RGB: no alpha";
    const PixelBuffer back = RenderSystem::readImageFile(file.string());
    ASSERT_EQ(back.width, 200);
    ASSERT_EQ(back.height, 100);
    const PixelBuffer now = RenderSystem::get().captureImage();
    // PNG is lossless and the scene hasn't changed, so the file and a new capture must agree
    // exactly, with no tolerance.
    for (auto [x, y] : std::initializer_list<std::pair<int, int>>{{40, 40}, {100, 90}, {0, 0}, {199, 99}}) EXPECT_EQ(back.at(x, y), now.at(x, y));
    fs::remove(file);

    EXPECT_FALSE(RenderSystem::get().capture("/no/such/folder/shot.png"));
    EXPECT_TRUE(RenderSystem::readImageFile("/no/such/file.png").empty());
    // The failed write and the failed read are each expected to leave a warning as well as a plain
    // failure value.
    EXPECT_GE(Log::count(LogLevel::Warning), 2);
}

TEST_F(Offscreen, TheWindowKeepsItsLogicalSizeWhenResized) {
    // The last argument of 0 leaves a driver already chosen in the environment alone; the dummy
    // one lets the test run without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    RenderSystem& rs = RenderSystem::get();
    if (!rs.openWindow("test", 640, 360)) GTEST_SKIP() << "no video driver here";
    EXPECT_TRUE(rs.hasWindow());
    EXPECT_EQ(rs.backend(), RenderBackend::Window);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
    camera();
    box("apple", {0, 0});
    const int before = rs.framesDrawn();
    Engine::get().runFrame(0.02);
    rs.present();
    // Exactly one more: runFrame draws the frame, and present shows it without counting another.
    EXPECT_EQ(rs.framesDrawn(), before + 1);

    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 1000;
    e.window.data2 = 900;
    // The event goes through SDL's own queue, the same way a real resize arrives. The logical size
    // must stay at 640x360, because layout and input are worked out from it.
    SDL_PushEvent(&e);
    InputSystem::get().pollSDL();
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);

    // The window feeds input with no help, and a click lands on what is drawn under it: a window twice
    // as wide and taller than that shows the picture at twice its size, letterboxed 140 px from the top.
    EXPECT_TRUE(InputSystem::get().windowAttached());
    SDL_Window* win = nullptr;
    // SDL can look a window up by its id, so the small ids are tried in turn until one answers.
    for (Uint32 id = 1; id < 16 && !win; ++id) win = SDL_GetWindowFromID(id);
    ASSERT_TRUE(win);
    // The scale is the smaller of 1280 / 640 = 2 and 1000 / 360 = 2.78. The picture becomes
    // 1280x720, leaving (1000 - 720) / 2 = 140 pixels above and below.
    SDL_SetWindowSize(win, 1280, 1000);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = SDL_GetWindowID(win);
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.x = 640;
    click.button.y = 140 + 120;
    SDL_PushEvent(&click);
    // No pollSDL call this time: the frame itself has to collect the click from the attached
    // window.
    Engine::get().runFrame(0.02);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Window x 640 / 2 = 320. Window y 260 less the 140 bar is 120, halved to 60 from the top;
    // mouse positions count from the bottom, hence 360 - 60.
    EXPECT_EQ(Input::mousePosition(), (Vec3{320, 360 - 60, 0}));
    EXPECT_EQ(Screen::width(), 640);

    rs.setBackend(RenderBackend::Null);
    const int drawn = rs.framesDrawn();
    Engine::get().runFrame(0.02);
    EXPECT_EQ(rs.framesDrawn(), drawn) << "the null backend draws nothing";
    // Ranks also decide which object a tap reaches, so they must exist even when nothing is drawn.
    EXPECT_GE(renderRankOf(GameObject::Find("apple")), 0) << "but still ranks";
    rs.closeWindow();
    EXPECT_FALSE(rs.hasWindow());
    EXPECT_FALSE(InputSystem::get().windowAttached());
    // Cleared so that the count below holds only the warning about the refused size.
    Log::clear();
    ASSERT_TRUE(rs.openWindow("bad size", 0, -5));
    EXPECT_EQ(Screen::width(), 1280) << "a refused size falls back to the default";
    EXPECT_EQ(Log::count(LogLevel::Warning), 1);
    rs.closeWindow();
}

}  // namespace

// A picture turned a quarter keeps its texture turned with it: red top half, blue bottom half.
TEST_F(Offscreen, APictureTurnedAQuarterShowsItsTopAtTheSide) {
    const fs::path dir = fs::temp_directory_path() / ("pw_offscreen_halves_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Closed at the end of the statement, so the whole SVG is on disk before the library looks for
    // it. SVG y runs downward, which puts the red rectangle at the top.
    std::ofstream(dir / "halves.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
                                      << R"(<rect x="0" y="0" width="100" height="50" fill="#FF0000"/>)"
                                      << R"(<rect x="0" y="50" width="100" height="50" fill="#0000FF"/></svg>)";
    SpriteLibrary::setRoot(dir.string());
    camera();
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    struct Case {
        float degrees;
        Color left, right;  // 8 pixels either side of the centre, on the middle row
    };
    SpriteRenderer* r = box("halves", {0, 0}, 4);  // pixels 80..120 x 30..70
    // Positive angles turn counter-clockwise, so 90 carries the red top to the left. 270 ends in
    // the same place as -90 and must look the same.
    for (const Case& c : {Case{90, red, blue}, Case{-90, blue, red}, Case{270, blue, red}}) {
        SCOPED_TRACE(c.degrees);
        // Sets the angle outright rather than adding to it, so the cases don't build on each
        // other.
        r->transform()->setLocalEulerAngles({0, 0, c.degrees});
        const PixelBuffer px = RenderSystem::get().captureImage();
        EXPECT_TRUE(near(px.at(92, 50), c.left));
        EXPECT_TRUE(near(px.at(108, 50), c.right));
    }
    fs::remove_all(dir);
}
