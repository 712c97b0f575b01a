// The voice recorder: a hold is played back cut to its length, "Record Voice" gains 50 for it, and
// the music stopped at the press comes back 2 s after the release, whatever the hold recorded.
#include <vector>

#include "VoiceKit.h"

using namespace voicekit;

namespace {

constexpr int kSecond = 44100;

// Never repeats within a few seconds, so the copy shows which samples it took.
float voice(int i) { return float(i % 1000) / 1000.0f - 0.5f; }

class VoiceRecorder : public VoiceRoom {
protected:
    static AudioRecorder* recorder() { return find("RecordButton")->GetComponent<AudioRecorder>(); }
    static bool musicPlays() { return source("BgSound")->isPlaying(); }
    static float points() { return PlayerPrefs::GetFloat("Record Voice"); }
    static void press() { pressOn("RecordButton", true); }
    // The music is off until 2 s of game time after `released`, then on.
    static void expectMusicBackAfter(double released) {
        runUntil(released + 1.9);
        EXPECT_FALSE(musicPlays()) << "at release + 1.9 s";
        runUntil(released + 2.1);
        EXPECT_TRUE(musicPlays()) << "at release + 2.1 s";
    }
};

}  // namespace

TEST_F(VoiceRecorder, PlaysBackAHoldOfTwoAndAHalfSeconds) {
    open("recorder", voice);
    ASSERT_TRUE(musicPlays());
    frame(48);
    press();
    ASSERT_NEAR(now(), 1.0, 1e-9);
    EXPECT_FALSE(musicPlays()) << "stopped at the press";
    EXPECT_TRUE(Microphone::IsRecording(""));
    ASSERT_TRUE(recorder()->recording);
    EXPECT_EQ(recorder()->recording->samples(), 300 * kSecond);
    EXPECT_FLOAT_EQ(recorder()->startRecordingTime, 1.0f);

    frame(124);
    lift();
    const double released = now();
    ASSERT_NEAR(released, 3.5, 1e-9);
    EXPECT_FALSE(Microphone::IsRecording(""));
    EXPECT_FLOAT_EQ(points(), 50.0f);
    AudioSource* player = source("RecordButton");
    ASSERT_TRUE(player->clip());
    EXPECT_EQ(player->clip(), recorder()->recording);
    ASSERT_EQ(player->clip()->samples(), 110250);
    EXPECT_EQ(player->clip()->frequency(), kSecond);
    EXPECT_EQ(player->clip()->channels(), 1);
    EXPECT_EQ(player->clip()->name(), "Microphone") << "named like the recording";
    std::vector<float> got(110250);
    player->clip()->GetData(got, 0);
    std::vector<float> said;
    for (int i = 0; i < 110250; ++i) said.push_back(voice(i));
    EXPECT_EQ(got, said);
    EXPECT_TRUE(player->isPlaying());

    expectMusicBackAfter(released);
    EXPECT_TRUE(player->isPlaying()) << "a longer recording plays on over the music";
    runUntil(released + 2.6);
    EXPECT_FALSE(player->isPlaying());

    // The next hold replaces the clip and adds again.
    runUntil(7.98);
    press();
    frame(49);
    lift();
    EXPECT_EQ(player->clip()->samples(), kSecond);
    EXPECT_FLOAT_EQ(points(), 100.0f);
    EXPECT_EQ(events("play", "RecordButton"), 2);
    EXPECT_EQ(errors(), 0);
}

TEST_F(VoiceRecorder, TheMusicComesBackWhateverTheHoldRecorded) {
    enum class Hold { Finger, SameFrame, FrozenClock };
    struct Case {
        const char* what;
        bool microphone;
        Hold how;
        int frames;   // held with the finger, in frames of 0.02 s
        int samples;  // played back; 0 for nothing
        float points;
    };
    const Case cases[] = {
        {"released in the press frame", true, Hold::SameFrame, 0, 0, 0},
        {"held while the game clock stands still", true, Hold::FrozenClock, 50, 0, 0},
        {"no microphone or no permission", false, Hold::Finger, 50, 0, 0},
        {"half a second", true, Hold::Finger, 25, kSecond / 2, 50},
        {"held past the 300 s clip", true, Hold::Finger, 301 * 50, 300 * kSecond, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open("recorder", c.microphone ? Source(voice) : Source());
        ASSERT_TRUE(musicPlays());
        frame(48);  // pressed at 1 s, so the held time is exact in float
        if (c.how == Hold::SameFrame) {
            // Both events in one frame, as a platform may deliver a very quick tap.
            PointerEventData e;
            recorder()->OnPointerDown(e);
            recorder()->OnPointerUp(e);
            frame();
        } else {
            if (c.how == Hold::FrozenClock) Time::setTimeScale(0);
            press();
            EXPECT_FALSE(musicPlays());
            frame(c.frames - 1);
            InputSystem::get().pushMouseButton(0, false);
            frame();
            Time::setTimeScale(1);
        }
        const double released = now();
        EXPECT_FALSE(Microphone::IsRecording(""));
        EXPECT_FLOAT_EQ(points(), c.points);
        AudioSource* player = source("RecordButton");
        EXPECT_EQ(events("play", "RecordButton"), c.samples > 0 ? 1 : 0);
        if (c.samples > 0) {
            ASSERT_TRUE(player->clip());
            EXPECT_EQ(player->clip()->samples(), c.samples);
            EXPECT_TRUE(player->isPlaying());
        } else {
            EXPECT_FALSE(player->clip()) << "nothing copied";
        }
        expectMusicBackAfter(released);
        EXPECT_EQ(errors(), 0);
    }
}

TEST_F(VoiceRecorder, WithoutTheMusicItStillRecordsAndPlays) {
    open("recorder", voice);
    Destroy(find("BgSound"));
    frame(48);
    press();
    frame(49);
    lift();
    runUntil(now() + 2.1);
    AudioSource* player = source("RecordButton");
    ASSERT_TRUE(player->clip());
    EXPECT_EQ(player->clip()->samples(), kSecond);
    EXPECT_FLOAT_EQ(points(), 50.0f);
    EXPECT_EQ(logged("AudioRecorder: no \"BgSound\" audio source in the scene"), 2) << "at the press and at the resume";
    EXPECT_EQ(errors(), 0);
}
