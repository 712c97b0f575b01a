// The settings panel's volume sliders: the volume of each slider's source follows within 0.1 s and
// the other source keeps its own; however many changes start one routine; closing and reopening
// keeps the volume and a new move works again; and the control that silences the music while held.
#include <string>

#include "SettingsRoom.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Slider.h"
#include "shell/sound_Settings.h"

using namespace settingsroom;

namespace {

class Volume : public SettingsRoom {
protected:
    static Slider* slider(const std::string& n) { return find(n)->GetComponent<Slider>(); }
    static sound_Settings* settings() { return find("Settings")->GetComponent<sound_Settings>(); }
    static int routines() { return settings()->runningRoutineCount(); }
};

struct Pair {
    const char* slider;
    const char* moved;  // the source that follows it
    const char* other;  // keeps its volume
};
const Pair kPairs[] = {{"MusicSlider", "BgSound", "Sounds"}, {"SoundSlider", "Sounds", "BgSound"}};

}  // namespace

TEST_F(Volume, DraggingASliderToZeroSilencesItsSourceWithinATenthOfASecond) {
    // Shown, but no slider moved yet: the sources keep the volume they had (the music 0.7 under a
    // slider at 1).
    runFor(1.0);
    EXPECT_FLOAT_EQ(volume("BgSound"), 0.7f);
    EXPECT_FLOAT_EQ(volume("Sounds"), 0.8f);
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(p.slider);
        const float otherBefore = volume(p.other);

        // From the right end of the track to the left end, 10 px a frame.
        pointerDown(at(p.slider, 100));
        double reachedZero = -1, silent = -1;
        for (float dx = 100; dx >= -110; dx -= 10) {
            pointerMove(at(p.slider, dx));
            if (reachedZero < 0 && slider(p.slider)->value() == 0.0f) reachedZero = now();
            if (silent < 0 && volume(p.moved) == 0.0f) silent = now();
        }
        pointerUp();
        for (int i = 0; i < 10 && silent < 0; ++i) {
            frame();
            if (volume(p.moved) == 0.0f) silent = now();
        }
        ASSERT_GE(reachedZero, 0.0);
        ASSERT_GE(silent, 0.0) << "never silent";
        EXPECT_LE(silent - reachedZero, 0.1 + 1e-6);
        EXPECT_FLOAT_EQ(volume(p.other), otherBefore);
        EXPECT_EQ(routines(), int(&p - kPairs) + 1) << "twenty changes, one routine a slider";
        EXPECT_EQ(faults(), 0);
    }
    // The music source wired in the scene data was replaced by the one named "BgSound".
    EXPECT_FLOAT_EQ(volume("OldMusic"), 0.3f);
}

TEST_F(Volume, AHundredChangesStartOneRoutineThatReadsTheLatestValue) {
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(p.slider);
        const int before = routines();
        const float otherBefore = volume(p.other);
        for (int i = 1; i <= 100; ++i) {
            slider(p.slider)->setValue(i / 200.0f);  // 0.005 .. 0.5
            if (i % 10 == 0) frame();
        }
        EXPECT_EQ(routines(), before + 1);
        runFor(0.1);
        EXPECT_FLOAT_EQ(volume(p.moved), 0.5f);
        // No further event needed: the running routine picks up a change made without one.
        slider(p.slider)->SetValueWithoutNotify(0.25f);
        runFor(0.1);
        EXPECT_FLOAT_EQ(volume(p.moved), 0.25f);
        EXPECT_FLOAT_EQ(volume(p.other), otherBefore);
    }
}

TEST_F(Volume, ClosingAndReopeningKeepsTheVolumeAndANewMoveTakesEffect) {
    GameObject* panel = find("Settings");
    sound_Settings* s = settings();
    slider("MusicSlider")->setValue(0.4f);
    runFor(0.2);
    EXPECT_FLOAT_EQ(volume("BgSound"), 0.4f);
    panel->SetActive(false);
    EXPECT_EQ(s->runningRoutineCount(), 0);
    runFor(1.0);
    EXPECT_FLOAT_EQ(volume("BgSound"), 0.4f);

    panel->SetActive(true);
    EXPECT_EQ(routines(), 0) << "reopening alone starts nothing";
    runFor(0.5);
    EXPECT_FLOAT_EQ(volume("BgSound"), 0.4f);
    slider("MusicSlider")->setValue(0.9f);
    EXPECT_EQ(routines(), 1);
    runFor(0.1);
    EXPECT_FLOAT_EQ(volume("BgSound"), 0.9f);

    // Nothing is stored: the next run of the app starts from the scene's volume.
    restart();
    EXPECT_FLOAT_EQ(volume("BgSound"), 0.7f);
}

TEST_F(Volume, ASourceNeitherWiredNorFoundIsSkipped) {
    // A second panel component that starts after "Sounds" went by another name, with no sound
    // source wired: its sound routine runs and skips the missing source.
    find("Sounds")->name = "Effects";
    auto* late = find("Settings")->AddComponent<sound_Settings>();
    late->musicslider = slider("MusicSlider");
    late->soundslider = slider("SoundSlider");
    frame();
    slider("SoundSlider")->SetValueWithoutNotify(0.2f);
    slider("MusicSlider")->SetValueWithoutNotify(0.6f);
    late->sound_controller();
    late->bgmusic_controller();
    runFor(0.5);
    EXPECT_TRUE(late->soundFollowing());
    EXPECT_FLOAT_EQ(volume("Effects"), 0.8f);
    EXPECT_FLOAT_EQ(volume("BgSound"), 0.6f) << "the music is still found by name";
    EXPECT_EQ(faults(), 0);
}

TEST_F(Volume, HoldingTheControlSilencesTheMusicAndReleasingPlaysItFromTheStart) {
    AudioSource* music = source("BgSound");
    music->setClip(AudioClip::Create("tune", 8000 * 60, 1, 8000));
    music->Play();
    runFor(2.0);
    ASSERT_TRUE(music->isPlaying());
    EXPECT_GT(music->time(), 1.5f);

    pointerDown(at("HoldToSilence"));
    EXPECT_FALSE(music->isPlaying());
    runFor(1.0);
    EXPECT_FALSE(music->isPlaying());
    pointerUp();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_LT(music->time(), 0.05f);

    // With no "BgSound", holding and releasing do nothing.
    find("BgSound")->name = "Music";
    pointerDown(at("HoldToSilence"));
    pointerUp();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(faults(), 0);
}
