// Drawings: NAME.svg rasterised at the sprite's declared size, the same pictures in offscreen
// captures, the canvas a drawing declares, and the tally of placeholder boxes drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

using namespace pw;
namespace fs = std::filesystem;

namespace {

// Left half red, right half blue, on a W x H canvas.
std::string halves(int w, int h, const std::string& extraAttrs = "") {
    // Integer division puts the seam at w / 2, and the second rectangle takes w - w / 2, so an odd
    // width is still covered: 5 splits into 2 and 3. The extra attributes go inside the opening
    // tag straight after the viewBox, so they have to begin with a space.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\"" + extraAttrs +
           ">\n<rect x=\"0\" y=\"0\" width=\"" + std::to_string(w / 2) + "\" height=\"" + std::to_string(h) +
           "\" fill=\"#FF0000\"/>\n<rect x=\"" + std::to_string(w / 2) + "\" y=\"0\" width=\"" +
           std::to_string(w - w / 2) + "\" height=\"" + std::to_string(h) + "\" fill=\"#0000FF\"/>\n</svg>\n";
}

// Each channel may be off by less than 0.02, about five steps of an 8-bit channel, which absorbs
// rounding in the picture and the capture. Alpha is not compared.
bool near(Color got, Color want) {
    return std::fabs(got.r - want.r) < 0.02f && std::fabs(got.g - want.g) < 0.02f && std::fabs(got.b - want.b) < 0.02f;
}

// Each comparison adds 0 or 1. The count runs over the whole log, so it covers what was logged
// since the last Log::clear().
int warningsMentioning(const std::string& text) {
    int n = 0;
    for (const auto& e : Log::entries()) n += e.level == LogLevel::Warning && e.text.find(text) != std::string::npos;
    return n;
}

// The grey goes into the camera and is also what the probes expect where nothing is drawn. It is
// far from both red and blue, so near() cannot confuse an uncovered pixel with the drawing.
constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kBackground{0.2f, 0.2f, 0.2f, 1};

// The screen is 200x100 and the camera shows 20x10 world units: world (x, y) is pixel (100 + 10x, 50 + 10y).
class SpriteArt : public ::testing::Test {
protected:
    // The log is cleared after the reset so that nothing logged by it enters a test's warning
    // counts. Tests write sprites.json after setRoot has run, so they depend on the declarations
    // being read at a later lookup.
    void SetUp() override {
        Engine::get().reset();
        Log::clear();
        InputSystem::get().setScreenSize(200, 100);
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter
        // separates the tests within one process.
        root_ = fs::temp_directory_path() / ("pw_sprite_art_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(root_);
        fs::create_directories(root_);
        SpriteLibrary::setRoot(root_.string());
    }
    void TearDown() override {
        Engine::get().reset();
        fs::remove_all(root_);
    }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the next line can read it. Binary mode keeps the bytes as given.
    void write(const std::string& file, const std::string& text) { std::ofstream(root_ / file, std::ios::binary) << text; }
    static void camera() {
        GameObject* go = GameObject::Create("Camera");
        go->tag = "MainCamera";
        go->transform()->setPosition({0, 0, -10});
        auto* c = go->AddComponent<Camera>();
        // This is half the visible height: 5 units up and 5 down give 10, and the 2:1 screen makes
        // the width 20.
        c->orthographicSize = 5;
        c->clearFlags = int(CameraClearFlags::SolidColor);
        c->backgroundColor = kBackground;
    }
    // The lookup loads the picture at once, so the drawing and sprites.json must be written before
    // this is called.
    static SpriteRenderer* show(const std::string& name) {
        auto* r = GameObject::Create(name)->AddComponent<SpriteRenderer>();
        r->sprite = SpriteLibrary::get(name);
        return r;
    }
    fs::path root_;
};

TEST_F(SpriteArt, DrawingsLoadAtTheirDeclaredSizeOrTheirOwnCanvas) {
    // "own" is left out on purpose, so its size has to come from its canvas. "other_shape" asks
    // for a square while its drawing is 2:1.
    write("sprites.json", R"({"declared": {"size": [80, 40], "pivot": [0.5, 0], "pixelsPerUnit": 8},
                              "other_shape": {"size": [40, 40]}})");
    write("declared.svg", halves(40, 20));  // same shape, drawn twice as large
    write("own.svg", halves(30, 12));
    write("other_shape.svg", halves(40, 20));
    struct Case {
        const char* name;
        Vec2 size, worldSize;
        int canvasWarnings;  // a drawing of another shape than declared is fitted, and said so
    };
    // World size is pixels divided by pixelsPerUnit: 80 / 8 = 10 and 40 / 8 = 5 for the first row.
    // The other two use the default of 100, so 30 pixels become 0.3.
    const Case cases[] = {
        {"declared", {80, 40}, {10, 5}, 0},
        {"own", {30, 12}, {0.3f, 0.12f}, 0},
        {"other_shape", {40, 40}, {0.4f, 0.4f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sprite* s = SpriteLibrary::get(c.name);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->placeholder);
        EXPECT_GE(s->textureId, 0);
        EXPECT_EQ(fs::path(s->file).filename(), std::string(c.name) + ".svg");
        EXPECT_EQ(s->size, c.size);
        EXPECT_NEAR(s->worldSize().x, c.worldSize.x, 1e-5f);
        EXPECT_NEAR(s->worldSize().y, c.worldSize.y, 1e-5f);
        // The searched text names no sprite. The count belongs to this row only because the log is
        // cleared further down before the next round.
        EXPECT_EQ(warningsMentioning("fitted, not stretched"), c.canvasWarnings);
        Log::clear();
        EXPECT_EQ(SpriteLibrary::get(c.name), s) << "loaded once";
    }
    EXPECT_EQ(SpriteLibrary::get("declared")->pivot, (Vec2{0.5f, 0}));
}

TEST_F(SpriteArt, OffscreenCapturesShowTheDrawingWhereItsQuadIs) {
    // The default pivot is the centre, so the quad spans -5 to 5 by -2.5 to 2.5 units. That is
    // pixels 50 to 150 across and 25 to 75 up, with the colours meeting at x = 100.
    write("sprites.json", R"({"flag": {"size": [80, 40], "pixelsPerUnit": 8}})");  // 10 x 5 units
    write("flag.svg", halves(40, 20));
    camera();
    SpriteRenderer* r = show("flag");
    ASSERT_FALSE(r->sprite->placeholder);
    PixelBuffer px = RenderSystem::get().captureImage();
    struct Probe {
        const char* what;
        int x, y;
        Color want;
    };
    // Pixel y grows upward, so y = 80 lies just over the top edge at 75. The point (52, 73) is two
    // pixels inside the corner and would miss if the quad were slightly small or shifted.
    const Probe probes[] = {
        {"left half", 60, 50, kRed},    {"right half", 140, 50, kBlue},  {"left of the quad", 40, 50, kBackground},
        {"above the quad", 100, 80, kBackground}, {"top left corner inside", 52, 73, kRed},
    };
    for (const Probe& p : probes) {
        const Color got = px.at(p.x, p.y);
        EXPECT_TRUE(near(got, p.want)) << p.what << ": got " << got.r << ", " << got.g << ", " << got.b;
    }
    EXPECT_TRUE(SpriteLibrary::placeholderDraws().empty()) << "a drawing is no placeholder";
}

TEST_F(SpriteArt, PicturesWinOverDrawingsAndBadDrawingsWarnOnce) {
    PixelBuffer green(2, 2, Color{0, 1, 0, 1});
    // Without the PNG the drawing would be loaded instead and the checks below would mislead, so a
    // failed write ends the test. The sizes 2x2 and 40x20 tell the two files apart.
    ASSERT_TRUE(RenderSystem::writePng(green, (root_ / "both.png").string(), true));
    write("both.svg", halves(40, 20));
    write("garbage.svg", "this is not a drawing");
    write("empty.svg", "");
    write("no_canvas.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>");

    const Sprite* both = SpriteLibrary::get("both");
    EXPECT_EQ(fs::path(both->file).filename(), "both.png");
    EXPECT_EQ(both->size, (Vec2{2, 2}));
    EXPECT_EQ(SpriteLibrary::pictureFile("both"), both->file);

    // A warning does not imply a placeholder: a drawing without a canvas still loads and gets a
    // texture, while unreadable text and an empty file do not.
    struct Case {
        const char* name;
        bool placeholder;  // one warning either way
    };
    for (const Case& c : {Case{"garbage", true}, Case{"empty", true}, Case{"no_canvas", false}}) {
        SCOPED_TRACE(c.name);
        Log::clear();
        const Sprite* s = SpriteLibrary::get(c.name);
        EXPECT_EQ(s->placeholder, c.placeholder);
        EXPECT_EQ(s->textureId >= 0, !c.placeholder);
        EXPECT_EQ(warningsMentioning(c.name), 1);
    }
    EXPECT_EQ(SpriteLibrary::get("no_canvas")->size, (Vec2{100, 100})) << "no canvas and no size: the default";
    EXPECT_EQ(SpriteLibrary::pictureFile("../outside"), "") << "names stay inside the folder";
    EXPECT_EQ(SpriteLibrary::pictureFile("never_drawn"), "");
}

TEST_F(SpriteArt, TheCanvasComesFromTheViewBoxElseWidthAndHeight) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        Vec2 size;
    };
    // Each row holds only the start of a file; the closing svg tag is added in the loop. The size
    // is compared only where ok is true, so nothing is promised about it after a failure.
    const Case cases[] = {
        {"viewBox wins over width and height", R"(<svg width="10" height="10" viewBox="0 0 120 40">)", true, {120, 40}},
        {"viewBox with commas", R"(<svg viewBox="0,0,64,32" xmlns="http://www.w3.org/2000/svg">)", true, {64, 32}},
        {"width and height with units", "<svg width='90px' height=\"45px\">", true, {90, 45}},
        {"stroke-width on the root is not its width", R"(<svg stroke-width="3" width="70" height="35">)", true, {70, 35}},
        {"a comment and prolog first", "<?xml version=\"1.0\"?><!-- art --><svg viewBox=\"0 0 8 4\">", true, {8, 4}},
        {"no canvas at all", "<svg xmlns=\"http://www.w3.org/2000/svg\">", false, {}},
        {"a zero canvas", R"(<svg viewBox="0 0 0 10">)", false, {}},
        {"no svg element", "<html></html>", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("probe.svg", c.text + "</svg>");
        Vec2 size;
        EXPECT_EQ(SpriteLibrary::svgCanvas((root_ / "probe.svg").string(), size), c.ok);
        if (c.ok) {
            EXPECT_EQ(size, c.size);
        }
    }
    Vec2 size;
    EXPECT_FALSE(SpriteLibrary::svgCanvas((root_ / "missing.svg").string(), size));
}

TEST_F(SpriteArt, PlaceholderBoxesAreTalliedByNameAndDeclaredNamesListed) {
    // "apple" has no picture and is never shown, yet it is expected as not still to draw. The flag
    // follows the declaration, not what is in the folder.
    write("sprites.json", R"({"zebra": {"placeholder": true}, "drawn": {}, "apple": {"placeholder": false}})");
    write("drawn.svg", halves(20, 20));
    camera();
    show("zebra");
    show("drawn");
    show("unknown");
    RenderSystem::get().renderOffscreen();
    RenderSystem::get().renderOffscreen();
    // Each of the two renders adds one per box, which gives 2. Comparing the whole map also proves
    // that "drawn" was not counted, and that declaring a placeholder does not keep "zebra" out of
    // the tally.
    const std::map<std::string, int> want{{"unknown", 2}, {"zebra", 2}};
    EXPECT_EQ(SpriteLibrary::placeholderDraws(), want);

    const auto declared = SpriteLibrary::declared();
    ASSERT_EQ(declared.size(), 3u);
    // The list comes back sorted by name although the file starts with "zebra". "unknown" was
    // drawn but is in no declaration, so it is absent.
    const std::pair<std::string, bool> names[] = {{"apple", false}, {"drawn", false}, {"zebra", true}};
    for (size_t i = 0; i < declared.size(); ++i) {
        EXPECT_EQ(declared[i].name, names[i].first);
        EXPECT_EQ(declared[i].stillToDraw, names[i].second);
    }
    Engine::get().reset();
    EXPECT_TRUE(SpriteLibrary::placeholderDraws().empty()) << "a reset starts a new tally";
}

}  // namespace
