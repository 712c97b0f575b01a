// The shipped demo scene rendered offscreen: its placeholder colours are where the rect
// transforms put them, and its moving parts move.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/anim/Animation.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"

using namespace pw;
namespace fs = std::filesystem;

namespace {
// Compares red, green and blue and leaves alpha out. Each channel must differ by less than tol;
// 0.03 is a little over seven steps of an 8-bit channel.
bool near(Color a, Color b, float tol = 0.03f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}
}  // namespace

TEST(DemoScene, RendersWhereTheRectTransformsSay) {
    fs::path dir = fs::temp_directory_path() / ("pw_demo_" + std::to_string(::getpid()));
    // Clears what earlier tests in this process left in the engine before the platform is set up.
    Engine::get().reset();
    PlatformOptions o;
    o.assetsDir = PW_ASSETS_DIR;
    o.dataDir = (dir / "data").string();
    initPlatform(o);
    const auto& build = Engine::get().scenes().buildList();
    ASSERT_NE(std::find(build.begin(), build.end(), "demo"), build.end()) << "the demo is in the build list";
    ASSERT_TRUE(Engine::get().scenes().loadNow("demo").ok);
    // Ten frames of 0.02 s give the scene 0.2 s to run before the picture is taken and the
    // particles are counted.
    Engine::get().runFrames(10, 0.02);

    PixelBuffer shot = RenderSystem::get().captureImage();
    // The sample points below are fixed pixels, so they mean something only at exactly this size;
    // a mismatch ends the test here.
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    struct Case {
        const char* what;
        int x, y;  // screen pixels, bottom-left origin
        Color expect;
    };
    // Each point lies inside the object it names. Placeholders take their colour from the sprite's
    // name, so those rows ask the library for it.
    const Case cases[] = {
        {"background", 1200, 400, {0.72f, 0.87f, 0.95f, 1}},
        {"button", 60, 60, {0.95f, 0.55f, 0.2f, 1}},
        {"slider fill (value 0.5)", 60, 585, {0.3f, 0.8f, 0.4f, 1}},
        {"first item in the bar", 440, 60, SpriteLibrary::colorFromName("item_apple")},
        {"spinner (turning, but its centre stays)", 640, 396, SpriteLibrary::colorFromName("sun")},
    };
    for (const Case& c : cases) {
        Color got = shot.at(c.x, c.y);
        EXPECT_TRUE(near(got, c.expect)) << c.what << " at (" << c.x << ", " << c.y << "): got " << got.r << ", "
                                         << got.g << ", " << got.b;
    }
    EXPECT_TRUE(GameObject::Find("Bouncer")->GetComponent<Animation>()->isPlaying());
    auto* sparkles = GameObject::Find("Sparkles")->GetComponent<ParticleSystem>();
    EXPECT_GT(sparkles->particleCount(), 0);
    // The angle is read before another 0.2 s runs, so the comparison shows that the spinner is
    // still turning, which one picture could not.
    float angle = GameObject::Find("Spinner")->transform()->localRotationZ();
    Engine::get().runFrames(10, 0.02);
    EXPECT_NE(GameObject::Find("Spinner")->transform()->localRotationZ(), angle) << "the tween turns it";
    // Checked after the last frames, so faults from both runs are counted.
    EXPECT_EQ(Engine::get().faultCount(), 0);

    // The store is closed before the folder that holds its data is removed.
    PrefsStore::global().close();
    Engine::get().reset();
    fs::remove_all(dir);
}
