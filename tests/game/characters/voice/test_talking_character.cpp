// The talking character on the scripted microphone: what it hears while idle, and the cycle of
// listening for 4 s, talking back with its own voice settings and particles, and listening again.
#include <cmath>
#include <string>
#include <vector>

#include "VoiceKit.h"
#include "characters/onmouse_mic_press.h"
#include "platform/particles/ParticleSystem.h"

using namespace voicekit;

namespace {

// Clip lengths and sample indices below are counted in this unit, so 4 * kSecond is 176400
// samples, a 4 s mono clip.
constexpr int kSecond = 44100;

// Two seconds of a 220 Hz voice at 0.3, silence after; each recording hears it from its start.
float speech(int i) {
    // The voice ends halfway through a 4 s listening clip, so the copy must hold both sound and
    // silence.
    if (i >= 2 * kSecond) return 0.0f;
    return 0.3f * std::sin(2.0f * 3.14159265f * 220.0f * float(i) / float(kSecond));
}

// The helpers look objects up by name on every call and keep no pointers, so they stay valid when
// a test opens the scene again.
class TalkingCharacter : public VoiceRoom {
protected:
    static GameController* talker() { return find("Talker")->GetComponent<GameController>(); }
    static PlayerState state() { return talker()->_playerState; }
    static bool particles() { return find("MicParticles")->GetComponent<ParticleSystem>()->isPlaying(); }
    // Runs one frame with the finger down and leaves it down; the hold lasts until lift().
    static void holdMic() { pressOn("MicButton", false); }
    // The values of the "Clip Loudness = " lines so far.
    static std::vector<float> loudness() {
        const std::string head = "Clip Loudness = ";
        std::vector<float> out;
        // rfind with position 0 matches only at the start of the text, so other log lines are
        // skipped before std::stof parses the rest.
        for (const auto& e : Log::entries())
            if (e.text.rfind(head, 0) == 0) out.push_back(std::stof(e.text.substr(head.size())));
        return out;
    }
};

}  // namespace

TEST_F(TalkingCharacter, HearsOnlyALoudEnoughStartOfEachSecondWhileTheButtonIsHeld) {
    struct Case {
        const char* what;
        Source microphone;
        bool held;
        PlayerState after;
    };
    // The levels 0.02 and 0.03 bracket the threshold. The alternating +-0.03 averages to zero when
    // signed, so it passes only if magnitudes are measured. The burst covers samples 2000 to 39999
    // of each second and so misses the 1024-sample window (about 23 ms) at the start.
    const Case cases[] = {
        {"quiet (0.02), held", [](int) { return 0.02f; }, true, PlayerState::Idle},
        {"loud (0.03), not held", [](int) { return 0.03f; }, false, PlayerState::Idle},
        {"loud (0.03), held", [](int) { return 0.03f; }, true, PlayerState::Listening},
        {"loud both ways (+-0.03), held", [](int i) { return i % 2 ? 0.03f : -0.03f; }, true, PlayerState::Listening},
        {"a loud burst away from the first 23 ms of every second, held",
         [](int i) { return i % kSecond >= 2000 && i % kSecond < 40000 ? 0.5f : 0.0f; }, true, PlayerState::Idle},
        {"no microphone, held", nullptr, true, PlayerState::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open("talking", c.microphone);
        if (c.held) holdMic();
        // Also short of the 4 s listening time, so a character that began listening is still at it
        // and neither voice nor particles have started.
        runUntil(2.5);  // more than two turns of the ring
        EXPECT_EQ(state(), c.after);
        EXPECT_EQ(onmouse_mic_press::instance->press, c.held);
        EXPECT_FALSE(particles());
        EXPECT_EQ(errors(), 0);
        AudioSource* voice = source("Talker");
        EXPECT_FALSE(voice->isPlaying());
        if (!c.microphone) {
            EXPECT_FALSE(voice->clip());
            // With no clip there is no length to check, and the lines below would dereference
            // null.
            continue;
        }
        ASSERT_TRUE(voice->clip());
        if (c.after == PlayerState::Idle) {
            EXPECT_EQ(voice->clip()->samples(), kSecond) << "the one-second ring";
            EXPECT_TRUE(Microphone::IsRecording(""));
        } else {
            // The clip has its full length from the start of listening, though only about 2.5 s
            // have been recorded by now.
            EXPECT_EQ(voice->clip()->samples(), 4 * kSecond) << "listening records 4 s";
        }
    }
}

TEST_F(TalkingCharacter, MeasuresTheLoudnessInEveryIdleFrame) {
    open("talking", [](int i) { return i % 2 ? 0.03f : -0.03f; });
    frame(4);
    const std::vector<float> heard = loudness();
    // Five lines: one from the frame that open() runs, four from frame(4).
    ASSERT_EQ(heard.size(), 5u) << "one line a frame, the button not held";
    // After one frame 882 of the 1024 samples hold 0.03 and the other 142 are still zero, giving
    // about 0.0258. The second frame brings the total to 1764, which fills the window.
    EXPECT_NEAR(heard[0], 0.03f * 882 / 1024, 1e-5f) << "one frame of sound in the window so far";
    EXPECT_NEAR(heard[4], 0.03f, 1e-5f);

    holdMic();
    frame(10);
    EXPECT_EQ(state(), PlayerState::Listening);
    // The sixth line comes from the press frame, which measures once and then switches to
    // listening; the ten frames after it add none.
    EXPECT_EQ(loudness().size(), 6u) << "not measured while listening";
}

TEST_F(TalkingCharacter, RepeatsTwoSecondsOfSpeechAndListensAgain) {
    open("talking", speech);
    ASSERT_EQ(state(), PlayerState::Idle);
    holdMic();
    ASSERT_EQ(state(), PlayerState::Listening) << "listening starts at once";
    // Taken after the press frame, so the times below count from the start of listening. The
    // checks at 3.9 and 4.1 leave five frames either side of the 4 s mark.
    const double listened = now();
    lift();  // the button may go meanwhile

    runUntil(listened + 3.9);
    EXPECT_EQ(state(), PlayerState::Listening);
    EXPECT_FALSE(particles());
    EXPECT_EQ(events("play", "Talker"), 0);

    runUntil(listened + 4.1);
    ASSERT_EQ(state(), PlayerState::Talking);
    AudioSource* voice = source("Talker");
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_TRUE(particles());
    EXPECT_FALSE(Microphone::IsRecording(""));
    ASSERT_TRUE(voice->clip());
    ASSERT_EQ(voice->clip()->samples(), 4 * kSecond);
    std::vector<float> heard(static_cast<size_t>(4 * kSecond));
    voice->clip()->GetData(heard, 0);
    std::vector<float> said;
    for (int i = 0; i < 4 * kSecond; ++i) said.push_back(speech(i));
    // Exact equality holds because both sides come from the same function, with index 0 at the
    // start of the listening recording and not at the start of the ring.
    EXPECT_EQ(heard, said) << "the speech, then the silence after it";
    // Its own voice: the source's volume and pitch from the scene.
    ASSERT_EQ(events("play", "Talker"), 1);
    for (const auto& e : AudioSystem::get().events()) {
        if (e.kind == "play" && e.object == "Talker") {
            EXPECT_FLOAT_EQ(e.volume, 0.8f);
        }
    }
    EXPECT_FLOAT_EQ(voice->pitch, 1.5f);

    // This only bounds the end of talking: it must fall between 4.1 s and 8.1 s after listening
    // began.
    runUntil(listened + 8.1);
    EXPECT_EQ(state(), PlayerState::Idle);
    EXPECT_FALSE(particles());
    EXPECT_FALSE(voice->isPlaying());
    ASSERT_TRUE(voice->clip());
    EXPECT_EQ(voice->clip()->samples(), kSecond) << "listening on the ring again";
    EXPECT_TRUE(Microphone::IsRecording(""));

    // Not held: it stays idle, though the ring hears the speech again.
    runUntil(listened + 8.5);
    EXPECT_EQ(state(), PlayerState::Idle);
    // The ring's first samples must still hold speech here. The voice stops 2 s into a recording,
    // so the ring's third turn would overwrite them with silence and a much later press would stay
    // idle.
    holdMic();
    EXPECT_EQ(state(), PlayerState::Listening) << "a second turn";
    EXPECT_EQ(errors(), 0);
}

TEST_F(TalkingCharacter, WithoutAMicButtonItSaysSoAndStaysIdle) {
    open("talking", [](int) { return 0.3f; });
    // The scene has already run one frame with the button present. The sound is well above the
    // threshold, so only the missing button keeps the character idle.
    Destroy(find("MicButton"));
    frame(50);
    EXPECT_FALSE(onmouse_mic_press::instance);
    EXPECT_EQ(state(), PlayerState::Idle);
    // Logged once over 50 frames, not once a frame, and below error level, since errors() stays 0.
    EXPECT_EQ(logged("GameController on 'Talker': no mic button in the scene"), 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(TalkingCharacter, LeavingTheSceneClosesTheMicrophone) {
    // Idle keeps a ring recording, and listening a clip of its own; either way, once the character
    // has gone nothing may go on recording.
    for (bool listening : {false, true}) {
        SCOPED_TRACE(listening ? "while listening" : "while idle");
        open("talking", [](int) { return 0.3f; });
        if (listening) {
            holdMic();
            frame(2);
            ASSERT_EQ(state(), PlayerState::Listening);
        }
        // Without a recording in progress here, the check after the destruction would prove
        // nothing.
        ASSERT_TRUE(Microphone::IsRecording(""));
        Destroy(find("Talker"));
        // Checked after a full frame, so the destruction has been carried out by then.
        frame();
        EXPECT_FALSE(Microphone::IsRecording(""));
        // Ends the hold of the listening case before the engine is reset for the next turn of the
        // loop.
        lift();
        Engine::get().reset();
    }
}
