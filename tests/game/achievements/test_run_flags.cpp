// The per-run flag holder and the canvases' camera step without a camera.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "shell/Dont_Destroy1.h"
#include "shell/Dont_Destroy2.h"
#include "shell/GameManager.h"
#include "platform/core/Registry.h"

using namespace pw;

namespace {

TEST(GameManager, MadeOnFirstUseAndFreshInEveryRun) {
    Engine::get().reset();
    // Reads the field, since calling Instance() would make the object that is expected not to
    // exist yet.
    EXPECT_FALSE(GameManager::instance.get()) << "nothing made before the first reader";
    GameManager* gm = GameManager::Instance();
    ASSERT_TRUE(gm);
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_FALSE(gm->b_gift_p_1);
    EXPECT_FALSE(gm->check);
    EXPECT_EQ(gm->i_is_getInt, 0);
    EXPECT_EQ(gm->f_is_scaling, 0.0f);
    gm->b_gift_p_1 = true;
    SceneManager::GetActiveScene();  // flags are not tied to any scene
    EXPECT_TRUE(GameManager::Instance()->b_gift_p_1);
    // A reset drops the holder, so the next Instance() call makes a new one with its flags clear.
    Engine::get().reset();
    EXPECT_FALSE(GameManager::Instance()->b_gift_p_1);
}

// Shows by its count that other objects still get their Update in a frame where the canvases fail
// to find a camera.
struct FrameCounter : Component {
    int updates = 0;
    void Update() override { ++updates; }
};
PW_REGISTER(FrameCounter) { (void)t; }

// Without a main camera the canvases log an error each frame and the frame goes on.
TEST(OverlayCanvas, NoMainCameraIsLoggedAndTheFrameGoesOn) {
    Engine::get().reset();
    Log::clear();
    GameObject* a = GameObject::Create("Canvas1", nullptr, "RectTransform");
    a->AddComponent<Canvas>();
    a->AddComponent<Dont_Destroy1>();
    GameObject* b = GameObject::Create("Canvas2", nullptr, "RectTransform");
    b->AddComponent<Canvas>();
    b->AddComponent<Dont_Destroy2>();
    auto* ticker = GameObject::Create("FrameCounter")->AddComponent<FrameCounter>();
    Engine::get().runFrames(3, 0.02);
    // Two canvases over three frames: 2 x 3 = 6.
    EXPECT_EQ(Log::count(LogLevel::Error), 6);
    EXPECT_EQ(ticker->updates, 3);
    EXPECT_EQ(Engine::get().faultCount(), 0);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    // One frame is enough for both canvases to take the new camera, so the lookup has to be
    // repeated after a failure rather than done once at the start.
    Engine::get().runFrame(0.02);
    EXPECT_EQ(a->GetComponent<Canvas>()->worldCamera.get(), camera);
    EXPECT_EQ(b->GetComponent<Canvas>()->worldCamera.get(), camera);
    // Still the 6 from before: finding a camera ends the logging.
    EXPECT_EQ(Log::count(LogLevel::Error), 6);
    Engine::get().reset();
}

}  // namespace
