// The video player without a decoder: preparation a few frames after the request, the
// ready event, frames as a solid picture of the video's colour, sources that never get
// ready, and activation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/services/VideoPlayer.h"

using namespace pw;
namespace fs = std::filesystem;

namespace {

// Gives each test a reset engine, an empty log, a folder of its own and two counters fed by the
// players' events.
class Video : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        Log::clear();
        dir_ = fs::temp_directory_path() / ("pw_video_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The object stays inactive while the player is set up: the source, playOnAwake and both
    // listeners are in place before activation. Every player of a test adds to the same ready_ and
    // ends_.
    VideoPlayer* player(const std::string& url, const std::string& clip = "") {
        GameObject* go = GameObject::Create("screen");
        go->SetActive(false);
        auto* v = go->AddComponent<VideoPlayer>();
        v->playOnAwake = false;
        v->url = url;
        v->clipName = clip;
        v->prepareCompleted.AddListener([this](VideoPlayer*) { ++ready_; });
        v->loopPointReached.AddListener([this](VideoPlayer*) { ++ends_; });
        go->SetActive(true);
        return v;
    }
    fs::path dir_;
    int ready_ = 0, ends_ = 0;
};

}  // namespace

TEST_F(Video, SourcesThatPrepareAndThoseThatNever) {
    std::string good = (dir_ / "promo.pwv").string();
    ASSERT_TRUE(VideoPlayer::WriteSimVideo(good, 4, 2, {1, 0.5f, 0, 1}, 1.0f));
    std::ofstream(dir_ / "plain.mp4") << "not our header at all";
    struct Case {
        const char* what;
        std::string url, clip;
        bool prepares;
        int warnings;
    };
    const Case cases[] = {
        {"a file with the header", good, "", true, 0},
        {"the same as a file link", "file://" + good, "", true, 0},
        {"a clip that ships with the game", "", "account", true, 0},
        {"the clip wins over the url", "https://example.com/x.mp4", "account", true, 0},
        {"a file without the header", (dir_ / "plain.mp4").string(), "", false, 1},
        {"a missing file", (dir_ / "none.pwv").string(), "", false, 1},
        {"a stream", "https://example.com/x.mp4", "", false, 1},
        {"nothing", "", "", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::get().reset();
        ready_ = 0;
        // The loop does not clear the log, so each case counts its warnings from this baseline.
        int warnings = Log::count(LogLevel::Warning);
        VideoPlayer* v = player(c.url, c.clip);
        v->Play();
        EXPECT_FALSE(v->isPrepared()) << "never ready inside the call";
        // One frame short of the preparation count: even a good source must still be waiting, and
        // the next single frame decides.
        Engine::get().runFrames(VideoPlayer::prepareFrames() - 1, 0.02);
        EXPECT_FALSE(v->isPrepared());
        Engine::get().runFrames(1, 0.02);
        EXPECT_EQ(v->isPrepared(), c.prepares);
        EXPECT_EQ(v->isPlaying(), c.prepares);
        EXPECT_EQ(ready_, c.prepares ? 1 : 0);
        // Another 0.6 s, less than the 1 s of the good file: a failed source must neither recover
        // nor warn again on later frames.
        Engine::get().runFrames(30, 0.02);
        EXPECT_EQ(v->isPrepared(), c.prepares) << "a source that failed stays unprepared";
        EXPECT_EQ(ready_, c.prepares ? 1 : 0) << "ready once";
        EXPECT_EQ(v->texture().valid, c.prepares);
        EXPECT_EQ(Log::count(LogLevel::Warning), warnings + c.warnings);
    }
}

TEST_F(Video, FramesShowTheVideosColour) {
    std::string file = (dir_ / "promo.pwv").string();
    ASSERT_TRUE(VideoPlayer::WriteSimVideo(file, 4, 2, {1, 0.5f, 0, 1}, 1.0f));
    VideoPlayer* v = player(file);
    EXPECT_TRUE(v->ReadPixels().empty());
    v->Prepare();
    Engine::get().runFrames(VideoPlayer::prepareFrames(), 0.02);
    ASSERT_TRUE(v->isPrepared());
    EXPECT_FALSE(v->isPlaying()) << "prepared only";
    EXPECT_EQ(v->width(), 4);
    EXPECT_EQ(v->height(), 2);
    EXPECT_FLOAT_EQ(v->length(), 1.0f);
    std::vector<uint8_t> px = v->ReadPixels();
    ASSERT_EQ(px.size(), 4u * 2 * 3);
    // The colour's 0.5 becomes 127.5 on a scale of 255 and must round up to 128; cutting it off
    // would give 127.
    for (size_t i = 0; i < px.size(); i += 3) EXPECT_EQ((std::vector<uint8_t>{px[i], px[i + 1], px[i + 2]}),
                                                        (std::vector<uint8_t>{255, 128, 0}));
    VideoFrame f = v->texture();
    EXPECT_EQ(f.spriteName, "video/promo");
    EXPECT_EQ(f.index, 0);

    v->Play();
    // 25 steps of 0.02 s are half a second, and frame 15 there means 30 frames a second.
    // Preparation was done before, so it takes none of these steps.
    Engine::get().runFrames(25, 0.02);
    EXPECT_EQ(v->frame(), 15);
    Engine::get().runFrames(25, 0.02);
    EXPECT_FALSE(v->isPlaying()) << "played to its end";
    EXPECT_EQ(ends_, 1);
    // One second holds frames 0 to 29; the position must not run on to 30 or fall back to 0.
    EXPECT_EQ(v->frame(), 29) << "the last frame stays";

    v->isLooping = true;
    v->Play();
    // 2.4 s of a looping 1 s video pass its end twice, at 1 s and 2 s, which takes ends_ from 1 to
    // 3.
    Engine::get().runFrames(120, 0.02);
    EXPECT_TRUE(v->isPlaying());
    EXPECT_EQ(ends_, 3);

    v->Stop();
    EXPECT_FALSE(v->isPrepared());
    EXPECT_EQ(v->time(), 0.0f);
}

TEST_F(Video, ListenerFaultsAreContained) {
    VideoPlayer* v = player("", "intro");
    int after = 0;
    v->prepareCompleted.AddListener([](VideoPlayer*) { throw NullRef("no icon"); });
    // Adds 1 for the right player and 100 for any other, so a final 1 means one call with the
    // right argument, made despite the throwing listener.
    int id = v->prepareCompleted.AddListener([&](VideoPlayer* p) { after += p == v ? 1 : 100; });
    v->Prepare();
    Engine::get().runFrames(VideoPlayer::prepareFrames(), 0.02);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(ready_, 1);
    EXPECT_EQ(Engine::get().faultCount(), 1);
    v->prepareCompleted.RemoveListener(id);
    EXPECT_EQ(v->prepareCompleted.listenerCount(), 2u);
}

TEST_F(Video, ActivationStopsAndPlayOnAwakeRestarts) {
    VideoPlayer* v = player("", "intro");
    // Set after player() has activated the object, so it first matters at the next activation;
    // this first run needs Play.
    v->playOnAwake = true;
    v->Play();
    Engine::get().runFrames(10, 0.02);
    ASSERT_TRUE(v->isPlaying());
    v->gameObject()->SetActive(false);
    EXPECT_FALSE(v->isPlaying());
    EXPECT_FALSE(v->isPrepared());
    Engine::get().runFrames(10, 0.02);
    v->gameObject()->SetActive(true);
    // Nobody calls Play here: activation has to prepare the source anew and start it, which raises
    // the second ready event.
    Engine::get().runFrames(VideoPlayer::prepareFrames(), 0.02);
    EXPECT_TRUE(v->isPlaying());
    EXPECT_EQ(ready_, 2);

    // A static setting, yet it reaches the player that already exists: after four frames it must
    // still wait, and the fifth makes it ready.
    VideoPlayer::setPrepareFrames(5);
    v->setClipName("other");
    EXPECT_FALSE(v->isPrepared()) << "a new source needs preparing";
    v->Play();
    Engine::get().runFrames(4, 0.02);
    EXPECT_FALSE(v->isPrepared());
    Engine::get().runFrames(1, 0.02);
    EXPECT_TRUE(v->isPrepared());
    EXPECT_NE(v->texture().color, (Color{}));
}
