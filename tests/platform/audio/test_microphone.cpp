// The microphone with a scripted device: the position follows the real clock, a looping
// recording wraps, a full or ended one stops; and no device at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Microphone.h"

using namespace pw;

namespace {

// Never repeats within a recording, so a wrapped ring shows which pass a sample came from.
float fake(int i) { return float(i % 1500) / 1500.0f; }

// Records from a scripted device into a clip while the engine's frames supply the time, then
// compares the clip with what the script should have produced. The script is a function of the
// sample index, so the expected contents can be computed for any range without storing the
// recording. The reset before each test leaves no device installed; a test that wants one sets it
// itself.
class MicrophoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        Log::clear();
    }
    // Copies n samples starting at sample offset from; the vector's size tells GetData how many to
    // fetch.
    static std::vector<float> read(const AudioClipRef& c, int from, int n) {
        std::vector<float> out(static_cast<size_t>(n));
        c->GetData(out, from);
        return out;
    }
    // The script's output for recording indexes from to from + n - 1. These count from the start
    // of the recording, not from the start of the clip, and the two differ once a ring has
    // wrapped.
    static std::vector<float> expected(int from, int n) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) out.push_back(fake(from + i));
        return out;
    }
};

}  // namespace

// Without a device, calls return an empty or zero result instead of failing. Asking for the list
// twice warns once, and the three calls that follow add one more warning between them.
TEST_F(MicrophoneTest, NoDeviceGivesNothing) {
    int warnings = Log::count(LogLevel::Warning);
    EXPECT_TRUE(Microphone::devices().empty());
    EXPECT_TRUE(Microphone::devices().empty());
    EXPECT_EQ(Log::count(LogLevel::Warning), warnings + 1) << "said once";
    EXPECT_FALSE(Microphone::Start("", true, 1, 44100));
    EXPECT_FALSE(Microphone::IsRecording(""));
    EXPECT_EQ(Microphone::GetPosition(""), 0);
    EXPECT_EQ(Log::count(LogLevel::Warning), warnings + 2);
}

TEST_F(MicrophoneTest, RecordingFollowsTheClock) {
    struct Case {
        const char* what;
        bool loop;
        float timeScale;
        int frames;
        bool recording;
        int position;
        int written;  // samples that reached the clip
    };
    // 1 s at 1 kHz; frames of 0.02 s bring 20 samples each.
    const Case cases[] = {
        {"halfway", false, 1, 10, true, 200, 200},
        {"time scale 0 does not hold it", false, 0, 10, true, 200, 200},
        {"a full clip ends the recording", false, 1, 60, false, 0, 1000},
        {"a ring wraps", true, 1, 60, true, 200, 1200},
    };
    // An empty name and the scripted device's own name reach the same recording, so the calls
    // below mix them freely.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::get().reset();
        Microphone::setFakeSource(fake);
        ASSERT_EQ(Microphone::devices(), std::vector<std::string>{Microphone::kFakeDeviceName});
        Time::setTimeScale(c.timeScale);
        // If the position were taken from engine time, these three frames would show up as 60
        // extra samples.
        Engine::get().runFrames(3, 0.02);  // a recording counts from its own start
        AudioClipRef clip = Microphone::Start("", c.loop, 1, 1000);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->samples(), 1000);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_TRUE(Microphone::IsRecording(""));
        EXPECT_EQ(Microphone::GetPosition(""), 0);
        Engine::get().runFrames(c.frames, 0.02);
        EXPECT_EQ(Microphone::IsRecording(Microphone::kFakeDeviceName), c.recording);
        EXPECT_EQ(Microphone::GetPosition(""), c.position);
        if (c.written <= 1000) {
            EXPECT_EQ(read(clip, 0, c.written), expected(0, c.written));
            if (c.written < 1000) {
                // The sample just past the last one written must still be silent, which shows the
                // recording did not run ahead of its clock.
                EXPECT_EQ(read(clip, c.written, 1)[0], 0.0f);
            }
        } else {
            // 60 frames bring 1200 samples to a 1000 sample ring. Samples 1000 to 1199 replace the
            // first 200, while 200 to 999 are still in place from the first pass.
            int wrapped = c.written - 1000;
            EXPECT_EQ(read(clip, 0, wrapped), expected(1000, wrapped)) << "the newest samples overwrite the oldest";
            EXPECT_EQ(read(clip, wrapped, 1000 - wrapped), expected(wrapped, 1000 - wrapped));
        }
    }
}

TEST_F(MicrophoneTest, EndKeepsWhatWasRecorded) {
    Microphone::setFakeSamples(std::vector<float>(300, 0.5f));
    AudioClipRef clip = Microphone::Start(Microphone::kFakeDeviceName, false, 2, 1000);
    ASSERT_TRUE(clip);
    // 20 frames are 400 samples, 100 more than the script holds. The position keeps advancing past
    // the end of the script, and the clip's 2000 samples leave room for it.
    Engine::get().runFrames(20, 0.02);
    EXPECT_EQ(Microphone::GetPosition(""), 400);
    Microphone::End("");
    EXPECT_FALSE(Microphone::IsRecording(""));
    EXPECT_EQ(Microphone::GetPosition(""), 0);
    Engine::get().runFrames(20, 0.02);
    EXPECT_EQ(read(clip, 299, 2), (std::vector<float>{0.5f, 0.0f})) << "silence after the scripted samples";
    EXPECT_EQ(read(clip, 400, 1)[0], 0.0f) << "nothing written after End";

    // Starting again gives a fresh clip; the old one stays as it was.
    AudioClipRef again = Microphone::Start("", false, 1, 1000);
    ASSERT_TRUE(again);
    EXPECT_NE(again, clip);
    EXPECT_EQ(read(clip, 0, 1)[0], 0.5f);
}

// Each row spoils one argument and keeps the others usable, so the single warning belongs to that
// argument. A refused request returns a null clip and leaves nothing recording.
TEST_F(MicrophoneTest, RefusesUnusableRequests) {
    Microphone::setFakeSource(fake);
    struct Case {
        const char* device;
        int seconds, rate;
    };
    const Case bad[] = {{"", 0, 44100}, {"", 3601, 44100}, {"", 1, 0}, {"", 1, 200000}, {"Headset", 1, 44100}};
    for (const Case& c : bad) {
        int warnings = Log::count(LogLevel::Warning);
        EXPECT_FALSE(Microphone::Start(c.device, false, c.seconds, c.rate));
        EXPECT_EQ(Log::count(LogLevel::Warning), warnings + 1) << c.device << " " << c.seconds << " " << c.rate;
    }
    EXPECT_FALSE(Microphone::IsRecording(""));
}

TEST_F(MicrophoneTest, ARecordingPlaysBackForItsLength) {
    // Hold for 2.5 s, copy what was captured into a clip of its own and play it.
    Microphone::setFakeSource([](int i) { return i % 2 ? 0.25f : -0.25f; });
    AudioClipRef rec = Microphone::Start("", false, 300, 44100);
    ASSERT_TRUE(rec);
    Engine::get().runFrames(125, 0.02);
    // The position has to be read before End, because it drops to 0 once the recording stops.
    int n = Microphone::GetPosition("");
    Microphone::End("");
    // 125 frames of 0.02 s are 2.5 s, times 44100 gives 110250 samples. The recording clip itself
    // is 300 s long, so playing it directly would not end with the voice.
    ASSERT_EQ(n, 110250);
    std::vector<float> samples(static_cast<size_t>(n));
    rec->GetData(samples, 0);
    AudioClipRef copy = AudioClip::Create("voice", n, 1, 44100);
    ASSERT_TRUE(copy);
    copy->SetData(samples, 0);
    EXPECT_FLOAT_EQ(copy->length(), 2.5f);

    auto* s = GameObject::Create("talker")->AddComponent<AudioSource>();
    s->setClip(copy);
    s->Play();
    Engine::get().runFrames(124, 0.02);
    EXPECT_TRUE(s->isPlaying());
    // One frame advances playback by 0.02 * 44100 = 882 samples; after 124 frames one frame's
    // worth is left.
    EXPECT_EQ(s->timeSamples(), 124 * 882);
    Engine::get().runFrames(1, 0.02);
    EXPECT_FALSE(s->isPlaying());
}
