// Audio sources: the logical clock that makes isPlaying end with the clip, what stops a
// source, play on enable, and the record of what was played.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"

using namespace pw;

namespace {

// Drives audio sources through scripted play, pause, stop and enable calls, then advances the
// engine by a fixed number of frames and checks what the source reports. No test here opens a
// sound device, so playback is pure arithmetic on frame time and results depend on frame counts,
// not on how fast the machine runs. The fixture's helpers build a source that is ready but silent
// and reduce the event record to its kinds. Engine, log and audio system are shared singletons, so
// a reset must come before each test and each table row that expects a fresh record.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        Log::clear();
    }
    // A source on an active object, playing nothing yet.
    AudioSource* source(float clipSeconds = 1.0f, const std::string& name = "speaker") {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);  // so play-on-awake waits until the clip is set
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->setClip(clip("tone", clipSeconds));
        go->SetActive(true);
        return s;
    }
    // Creates a mono clip by sample count. Adding 0.5 before the cast rounds to the nearest
    // sample, so a product that lands just under a whole number does not lose one: 0.2 s at 44100
    // gives 8820.
    static AudioClipRef clip(const std::string& name, float seconds, int rate = 44100) {
        return AudioClip::Create(name, int(seconds * float(rate) + 0.5f), 1, rate);
    }
    // Keeps the order of the events and drops their other fields, so a whole sequence can be
    // compared in one expectation.
    static std::vector<std::string> kinds() {
        std::vector<std::string> out;
        for (auto& e : AudioSystem::get().events()) out.push_back(e.kind);
        return out;
    }
};

}  // namespace

// Each row starts a source, runs whole frames and checks both the playing state and the position.
// The position expected after a clip ends is 0, not the clip's length.
TEST_F(AudioSourceTest, IsPlayingFollowsTheClipOnTheRealClock) {
    struct Case {
        const char* what;
        float clipSeconds;
        bool loop;
        float delay;  // < 0: Play(), else PlayDelayed(delay)
        float pitch;
        float timeScale;
        double frameDt;
        int frames;
        bool playing;
        float time;
    };
    // Position is frames times frame length times pitch, less any delay. 74 frames of 0.02 s are
    // 1.48 s; less the 0.5 s delay that leaves 0.98 s. 24 frames at pitch 2 give 0.96 s, and 120
    // looping frames give 2.4 s, which wraps to 0.4 s in a 1 s clip.
    const Case cases[] = {
        {"one frame before the end", 1, false, -1, 1, 1, 0.02, 49, true, 0.98f},
        {"at the end", 1, false, -1, 1, 1, 0.02, 50, false, 0},
        {"time scale 0 does not hold it", 1, false, -1, 1, 0, 0.02, 50, false, 0},
        {"time scale 0, halfway", 1, false, -1, 1, 0, 0.02, 25, true, 0.5f},
        {"60 Hz frames, before the end", 1, false, -1, 1, 1, 1.0 / 60, 59, true, 59.0f / 60},
        {"60 Hz frames, at the end", 1, false, -1, 1, 1, 1.0 / 60, 60, false, 0},
        {"a looping clip never ends", 1, true, -1, 1, 1, 0.02, 120, true, 0.4f},
        {"waiting for its delay counts as playing", 1, false, 0.5f, 1, 1, 0.02, 10, true, 0},
        {"delay then most of the clip", 1, false, 0.5f, 1, 1, 0.02, 74, true, 0.98f},
        {"delay then the whole clip", 1, false, 0.5f, 1, 1, 0.02, 75, false, 0},
        {"double pitch ends in half the time", 1, false, -1, 2, 1, 0.02, 25, false, 0},
        {"double pitch, before the end", 1, false, -1, 2, 1, 0.02, 24, true, 0.96f},
        {"pitch 0 holds the clip", 1, false, -1, 0, 1, 0.02, 100, true, 0},
        {"a long frame ends it at once", 0.5f, false, -1, 1, 1, 0.6, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows share one test body, so this removes the previous row's source and its time scale
        // before the next one is built.
        Engine::get().reset();
        AudioSource* s = source(c.clipSeconds);
        s->loop = c.loop;
        s->pitch = c.pitch;
        Time::setTimeScale(c.timeScale);
        if (c.delay < 0) s->Play();
        else s->PlayDelayed(c.delay);
        // Checked before any frame runs: a source counts as playing from the call itself, even at
        // pitch 0 or while a delay is pending.
        EXPECT_TRUE(s->isPlaying());
        Engine::get().runFrames(c.frames, c.frameDt);
        EXPECT_EQ(s->isPlaying(), c.playing);
        EXPECT_NEAR(s->time(), c.time, 1e-4f);
    }
}

// Walks one source through pause, resume, stop, seek and restart. The steps build on each other,
// so the frame counts of one step depend on the position the previous one left.
TEST_F(AudioSourceTest, PauseHoldsTheClockAndStopRewinds) {
    AudioSource* s = source(1.0f);
    s->Play();
    Engine::get().runFrames(10, 0.02);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // These 100 frames are 2 s, twice the clip's length, so a clock that kept running would have
    // finished. The position stays at the 10 frames played before the pause: 0.2 s, or 8820
    // samples at 44100.
    Engine::get().runFrames(100, 0.02);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
    EXPECT_EQ(s->timeSamples(), 8820);

    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // 10 frames before the pause plus 39 after make 0.98 s; the next frame reaches 1 s and ends
    // the clip.
    Engine::get().runFrames(39, 0.02);
    EXPECT_TRUE(s->isPlaying());
    Engine::get().runFrames(1, 0.02);
    EXPECT_FALSE(s->isPlaying()) << "the paused time did not count";

    s->Play();
    Engine::get().runFrames(5, 0.02);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);

    // A position set while stopped is where the next Play starts.
    s->setTimeSamples(33075);
    s->Play();
    // Sample 33075 is 0.75 s, which leaves 0.25 s or 12.5 frames. The clip therefore still plays
    // after 12 frames and has ended after 13.
    Engine::get().runFrames(12, 0.02);
    EXPECT_TRUE(s->isPlaying());
    Engine::get().runFrames(1, 0.02);
    EXPECT_FALSE(s->isPlaying());

    // Play while playing starts over.
    s->Play();
    Engine::get().runFrames(25, 0.02);
    s->Play();
    // Without the restart, 25 + 49 frames would be 1.48 s and the clip would be over. Counted from
    // the second Play it is 0.98 s.
    Engine::get().runFrames(49, 0.02);
    EXPECT_TRUE(s->isPlaying());
}

// A listener pause differs from pausing the source: the held source still reports that it is
// playing while its position stands still.
TEST_F(AudioSourceTest, ListenerPauseHoldsEverySourceButThoseIgnoringIt) {
    AudioSource* held = source(1.0f, "held");
    AudioSource* free = source(1.0f, "free");
    free->ignoreListenerPause = true;
    held->Play();
    free->Play();
    AudioListener::pause = true;
    // 1.2 s is more than either clip needs, so the source that ignores the pause ends while the
    // other stays at 0.
    Engine::get().runFrames(60, 0.02);
    EXPECT_TRUE(held->isPlaying());
    EXPECT_EQ(held->time(), 0.0f);
    EXPECT_FALSE(free->isPlaying());
    // The flag is static and not tied to a source. Once it is cleared, the held clip still needs
    // its full 50 frames.
    AudioListener::pause = false;
    Engine::get().runFrames(50, 0.02);
    EXPECT_FALSE(held->isPlaying());
}

// Each action must end playback, rewind the source and leave a stop as the newest event, however
// indirectly it reaches the source.
TEST_F(AudioSourceTest, WhatStopsASource) {
    struct Case {
        const char* what;
        std::function<void(AudioSource*)> act;
    };
    const Case cases[] = {
        {"Stop", [](AudioSource* s) { s->Stop(); }},
        {"deactivating the object", [](AudioSource* s) { s->gameObject()->SetActive(false); }},
        {"deactivating a parent", [](AudioSource* s) {
             GameObject* parent = GameObject::Create("room");
             s->transform()->SetParent(parent->transform());
             parent->SetActive(false);
         }},
        {"disabling the source", [](AudioSource* s) { s->setEnabled(false); }},
        {"another clip", [](AudioSource* s) { s->setClip(AudioClip::Create("other", 100, 1, 44100)); }},
        {"destroying the object", [](AudioSource* s) { Destroy(s->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::get().reset();
        AudioSource* s = source(1.0f);
        // Destroying the object leaves the raw pointer dangling, so later checks go through the
        // handle, which tests false once its target is gone.
        Handle<AudioSource> h(s);
        s->Play();
        Engine::get().runFrames(5, 0.02);
        c.act(s);
        // Destruction is carried out by the engine rather than inside the call, so a frame has to
        // pass before the result is checked.
        Engine::get().runFrames(1, 0.02);
        if (h) {
            EXPECT_FALSE(h->isPlaying());
            EXPECT_EQ(h->time(), 0.0f);
        }
        ASSERT_FALSE(AudioSystem::get().events().empty());
        EXPECT_EQ(AudioSystem::get().events().back().kind, "stop");
    }
}

// The object is built inactive so that the flag and the clip are both in place before the first
// enable, which is the moment the flag is read.
TEST_F(AudioSourceTest, PlayOnAwakeStartsAtEveryEnable) {
    for (bool playOnAwake : {true, false}) {
        SCOPED_TRACE(playOnAwake);
        Engine::get().reset();
        GameObject* go = GameObject::Create("bell");
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = playOnAwake;
        s->setClip(clip("ding", 1.0f));
        EXPECT_FALSE(s->isPlaying());
        go->SetActive(true);
        EXPECT_EQ(s->isPlaying(), playOnAwake);
        // Moves the clip to 0.5 s, so that a position of 0 after the next activation shows a
        // restart and not a resume.
        Engine::get().runFrames(25, 0.02);
        go->SetActive(false);
        EXPECT_FALSE(s->isPlaying());
        go->SetActive(true);
        EXPECT_EQ(s->isPlaying(), playOnAwake);
        if (playOnAwake) {
            EXPECT_EQ(s->time(), 0.0f) << "starts again from the beginning";
        }
        // Toggling the component alone must act like toggling its object.
        s->setEnabled(false);
        s->setEnabled(true);
        EXPECT_EQ(s->isPlaying(), playOnAwake);
    }
}

TEST_F(AudioSourceTest, PlayingSilenceOrWhileDisabled) {
    AudioSource* s = source(1.0f);
    s->setClip(nullptr);
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << "a null clip plays silence";
    // The request is recorded even though nothing sounds, with a JSON null as the clip. Swapping
    // the clip on the stopped source added no event.
    ASSERT_EQ(AudioSystem::get().events().size(), 1u);
    EXPECT_EQ(AudioSystem::get().record()["events"][0]["clip"], nullptr);

    s->setClip(clip("tone", 1.0f));
    s->setEnabled(false);
    int warnings = Log::count(LogLevel::Warning);
    // Playing on a disabled source is refused with one warning per call, hence two here.
    s->Play();
    s->PlayOneShot(clip("pop", 0.1f));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Log::count(LogLevel::Warning), warnings + 2);
    s->setEnabled(true);
    // Three more bad inputs, one warning each. The null one-shot is dropped, the volume keeps its
    // old value of 1, and the delay falls back to playing at once.
    s->PlayOneShot(nullptr);
    s->setVolume(std::nanf(""));
    s->PlayDelayed(std::nanf(""));
    EXPECT_EQ(Log::count(LogLevel::Warning), warnings + 5);
    EXPECT_EQ(s->volume, 1.0f);
    EXPECT_TRUE(s->isPlaying()) << "a delay that is not a number plays now";
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndAreRecorded) {
    AudioSource* s = source(1.0f, "piano");
    s->volume = 0.8f;
    Engine::get().runFrames(3, 0.02);
    // A 0.2 s one-shot lasts 10 frames: still heard after 9, over after 10. Its recorded volume is
    // the source's times its own, 0.8 * 0.5 = 0.4.
    s->PlayOneShot(clip("key", 0.2f), 0.5f);
    EXPECT_TRUE(s->isPlaying()) << "a one-shot alone plays the source";
    EXPECT_EQ(s->clip()->name(), "tone") << "the clip stays";
    Engine::get().runFrames(9, 0.02);
    EXPECT_TRUE(s->isPlaying());
    Engine::get().runFrames(1, 0.02);
    EXPECT_FALSE(s->isPlaying());

    s->loop = true;
    s->Play();
    s->PlayOneShot(clip("key", 0.2f));
    // The one-shot ends after 10 of these 20 frames, so the looping clip alone is left in the
    // playing list, at 0.4 s.
    Engine::get().runFrames(20, 0.02);
    EXPECT_TRUE(s->isPlaying());
    nlohmann::json now = AudioSystem::get().record()["playing"];
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0]["clip"], "tone");
    EXPECT_NEAR(now[0]["time"].get<double>(), 0.4, 1e-5);
    s->Stop();
    EXPECT_TRUE(AudioSystem::get().record()["playing"].empty());

    nlohmann::json r = AudioSystem::get().record();
    EXPECT_EQ(r["device"], "none");
    // A one-shot that runs out by itself adds no stop event; the single stop comes from the
    // explicit call.
    EXPECT_EQ(kinds(), (std::vector<std::string>{"oneShot", "play", "oneShot", "stop"}));
    const auto& ev = r["events"];
    ASSERT_EQ(ev.size(), 4u) << r.dump(1);
    EXPECT_EQ(ev[0]["clip"], "key");
    EXPECT_EQ(ev[0]["object"], "piano");
    EXPECT_NEAR(ev[0]["volume"].get<double>(), 0.4, 1e-6);
    EXPECT_EQ(ev[0]["frame"], 3);
    EXPECT_NEAR(ev[0]["time"].get<double>(), 0.06, 1e-9);
    EXPECT_EQ(ev[1]["clip"], "tone");
    EXPECT_EQ(ev[1]["loop"], true);
    // 3 + 9 + 1 frames before the loop started and 20 during it make frame 33.
    EXPECT_EQ(ev[3]["frame"], 33);

    Engine::get().reset();
    EXPECT_TRUE(AudioSystem::get().events().empty()) << "a reset clears the record";
}
