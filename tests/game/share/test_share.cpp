// The share button on its fixture room: the picture's name from the local clock, the one
// screenshot kept in the data folder (decoded back), what the share sheet is given, the
// objects hidden or shown for the picture, a write that fails, missing services, and the
// older capture button that only hides its group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/ServiceLog.h"
#include "platform/storage/AppData.h"
#include "platform/core/Registry.h"
#include "shell/CaptureScrn.h"
#include "shell/GeneralScript.h"
#include "support/FixtureRun.h"

using namespace pw;
namespace fs = std::filesystem;

namespace {

constexpr int kW = 480, kH = 320;

class ShareRoom : public pw::testkit::FixtureRun {
protected:
    void SetUp() override {
        beginRun("pw_share");
        startPlatform("share");
        InputSystem::get().setScreenSize(kW, kH);
        setClock({2025, 12, 31, 23, 59, 59});
        ASSERT_TRUE(Engine::get().scenes().loadNow("share").ok);
        frame();
    }
    void TearDown() override {
        GeneralScript::clock = nullptr;
        FixtureRun::TearDown();
    }
    static void setClock(LocalDateTime t) {
        GeneralScript::clock = [t] { return t; };
    }
    static void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }
    // Press and release at a screen point: two frames; a button's click comes in the second.
    static void tapAt(Vec2 px) {
        InputSystem::get().pushMouseMove(px);
        InputSystem::get().pushMouseButton(0, true);
        frame();
        InputSystem::get().pushMouseButton(0, false);
        frame();
    }
    static void pressShare() { tapAt({kW / 2 - 180, kH / 2 - 120}); }
    fs::path folder() const { return dir / "Ostrevale"; }
    std::vector<std::string> folderFiles() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder(), ec)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<ServiceCall> shares() { return ServiceLog::calls("Share"); }
    static bool near(Color c, Color want) {
        return std::fabs(c.r - want.r) < 0.02f && std::fabs(c.g - want.g) < 0.02f && std::fabs(c.b - want.b) < 0.02f;
    }
};

TEST(ShareFileName, DateAndTimeUnpaddedWithOneSeparator) {
    struct Case {
        LocalDateTime t;
        const char* name;
    } cases[] = {
        {{2024, 3, 7, 9, 5, 3}, "202437_953"},
        {{2025, 12, 31, 23, 59, 59}, "20251231_235959"},
        {{2000, 1, 1, 0, 0, 0}, "200011_000"},
        {{2024, 10, 20, 10, 0, 30}, "20241020_10030"},
        // Different moments may read the same; the later picture then replaces the earlier.
        {{2024, 1, 11, 1, 1, 1}, "2024111_111"},
        {{2024, 11, 1, 1, 1, 1}, "2024111_111"},
    };
    for (const Case& c : cases) EXPECT_EQ(GeneralScript::FileNameFor(c.t), c.name);
}

TEST_F(ShareRoom, SharingTwiceKeepsOneScreenSizedPictureAndSharesTheHolderText) {
    EXPECT_FALSE(fs::exists(folder()));
    pressShare();
    EXPECT_TRUE(shares().empty()) << "the picture is saved two frames after the request";
    frame();
    const fs::path first = folder() / "TempImages20251231_235959.png";
    ASSERT_TRUE(fs::exists(first)) << "the folder is made on first use";
    ASSERT_EQ(shares().size(), 1u);
    EXPECT_EQ(shares()[0].op, "Image");
    EXPECT_EQ(shares()[0].args["text"], "Come and play in our house!");
    EXPECT_EQ(shares()[0].args["image"], first.string());
    EXPECT_EQ(shares()[0].args["exists"], true);
    auto* g = GeneralScript::_instance.get();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->fileNameByDate, "20251231_235959");
    EXPECT_EQ(g->imageFinalPath, first.string());

    // The file is the screen: its size, 8-bit RGB without alpha, and what was drawn.
    std::ifstream in(first, std::ios::binary);
    std::vector<unsigned char> head(26);
    in.read(reinterpret_cast<char*>(head.data()), 26);
    EXPECT_EQ(head[24], 8) << "bit depth";
    EXPECT_EQ(head[25], 2) << "colour type RGB";
    const PixelBuffer px = RenderSystem::readImageFile(first.string());
    ASSERT_EQ(px.width, kW);
    ASSERT_EQ(px.height, kH);
    EXPECT_TRUE(near(px.at(kW / 2, kH / 2), {0, 1, 0, 1})) << "the badge: the button hides nothing";
    EXPECT_TRUE(near(px.at(20, kH - 20), {0, 0, 1, 1})) << "the camera's background";

    // Left-overs of earlier runs: an old picture and a cut write's temporary file. Other files stay.
    std::ofstream(folder() / "TempImages2020101_000.png") << "not a picture";
    std::ofstream(folder() / "TempImages2020101_001.png.tmp") << "cut short";
    std::ofstream(folder() / "notes.txt") << "mine";
    setClock({2026, 1, 2, 8, 7, 6});
    pressShare();
    frame();
    const fs::path second = folder() / "TempImages202612_876.png";
    EXPECT_EQ(folderFiles(), (std::vector<std::string>{"TempImages202612_876.png", "notes.txt"}));
    ASSERT_EQ(shares().size(), 2u);
    EXPECT_EQ(shares()[1].args["text"], "Come and play in our house!");
    EXPECT_EQ(shares()[1].args["image"], second.string());
    EXPECT_EQ(g->shareRequest.files.size(), 0u) << "each share sends only its own picture";

    // The share sheet of the first share is still up, so only the size is the same.
    const PixelBuffer px2 = RenderSystem::readImageFile(second.string());
    EXPECT_EQ(px2.width, kW);
    EXPECT_EQ(px2.height, kH);
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}

TEST_F(ShareRoom, ObjectsHiddenOrShownOnlyForThePicture) {
    auto* g = GeneralScript::_instance.get();
    ASSERT_TRUE(g);
    GameObject* badge = GameObject::Find("Badge");
    GameObject* sticker = badge->transform()->parent()->Find("Sticker")->gameObject();
    g->TakeScreenShot(badge, sticker);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_TRUE(sticker->activeSelf());
    frame();
    EXPECT_FALSE(badge->activeSelf()) << "still hidden until the picture is taken";
    frame();
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_FALSE(sticker->activeSelf());
    const PixelBuffer px = RenderSystem::readImageFile((folder() / "TempImages20251231_235959.png").string());
    ASSERT_FALSE(px.empty());
    EXPECT_TRUE(near(px.at(kW / 2, kH / 2), {0, 0, 1, 1})) << "the badge was hidden";
    EXPECT_TRUE(near(px.at(kW / 2 + 100, kH / 2), {1, 1, 0, 1})) << "the sticker was shown";
}

TEST_F(ShareRoom, AWriteThatFailsLeavesNoPictureAndSharesNothing) {
    // Something in the way of the temporary file that cannot be cleared away.
    const fs::path blocker = folder() / "TempImages20251231_235959.png.tmp";
    fs::create_directories(blocker);
    std::ofstream(blocker / "inside") << "x";
    pressShare();
    frame(3);
    EXPECT_FALSE(fs::exists(folder() / "TempImages20251231_235959.png"));
    EXPECT_TRUE(shares().empty());
    EXPECT_TRUE(Log::contains("screenshot not saved"));
    // The game goes on: with the way clear the next share works.
    fs::remove_all(blocker);
    pressShare();
    frame();
    EXPECT_TRUE(fs::exists(folder() / "TempImages20251231_235959.png"));
    EXPECT_EQ(shares().size(), 1u);
}

TEST_F(ShareRoom, MissingServices) {
    // No ad holder: the picture still goes, without a text.
    Destroy(GameObject::Find("AdIds"));
    frame();
    pressShare();
    frame();
    ASSERT_EQ(shares().size(), 1u);
    EXPECT_EQ(shares()[0].args["text"], "");
    EXPECT_EQ(shares()[0].args["exists"], true);

    // No general service: the button does nothing, and nothing breaks.
    Destroy(GameObject::Find("Framework"));
    frame();
    fs::remove_all(folder());
    pressShare();
    frame(3);
    EXPECT_EQ(shares().size(), 1u);
    EXPECT_FALSE(fs::exists(folder()));
    EXPECT_TRUE(Log::contains("no GeneralScript"));
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}

TEST_F(ShareRoom, CaptureButtonOnlyHidesItsGroup) {
    auto* capture = GameObject::Find("CaptureButton")->GetComponent<CaptureScrn>();
    ASSERT_TRUE(capture);
    tapAt({kW / 2 + 180, kH / 2 - 120});
    EXPECT_FALSE(GameObject::Find("buttons"));
    std::vector<std::string> lines;
    for (const auto& e : Log::entries())
        if (e.level == LogLevel::Info) lines.push_back(e.text);
    const std::vector<std::string> want{"hello", "Inside the capture screen", "Application Data-->" + AppData::root()};
    EXPECT_NE(std::search(lines.begin(), lines.end(), want.begin(), want.end()), lines.end());
    frame(5);
    EXPECT_FALSE(GameObject::Find("buttons")) << "nothing shows them again by itself";
    EXPECT_FALSE(fs::exists(folder()));
    EXPECT_TRUE(shares().empty());

    ASSERT_TRUE(callMethod(capture, "enableButtons", {}, "test"));
    EXPECT_TRUE(GameObject::Find("buttons"));
    EXPECT_TRUE(Log::contains("btn visible"));
    ASSERT_TRUE(callMethod(capture, "disableButtons", {}, "test"));
    EXPECT_FALSE(GameObject::Find("buttons"));
}

}  // namespace
