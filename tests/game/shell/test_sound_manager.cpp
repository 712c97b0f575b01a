// The shared one-shot player: the fixed numbering of the object sounds, the single source that
// cuts a sound off, the piano order, and the first player and music object of a run winning.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "shell/BgSoundController.h"
#include "shell/SoundManager.h"
#include "platform/core/Registry.h"

using namespace pw;

namespace {

// Gives the sound player small sets of named two-second clips and tells what it plays by the
// clip's name. The player has no source until its first frame has run; the fixture runs that
// frame, and one test leaves it out on purpose. All sounds share the one source, so a later sound
// replaces an earlier one. The final tests add a second player and a second music object and check
// that the first of each stays.
AudioClipRef clip(const std::string& n) { return AudioClip::Create(n, 44100 * 2, 1, 44100); }

class SoundManagerTest : public ::testing::Test {
protected:
    SoundManager* sm = nullptr;
    void SetUp() override {
        Engine::get().reset();
        sm = make();
        Engine::get().runFrame(0.02);
    }
    void TearDown() override { Engine::get().reset(); }
    static SoundManager* make() {
        GameObject* go = GameObject::Create("SoundManager");
        auto* src = go->AddComponent<AudioSource>();
        src->playOnAwake = false;
        return go->AddComponent<SoundManager>();
    }
    // Gives a dash for a missing source, a stopped one or one without a clip. It reads the
    // fixture's sm, so it must not be called once sm is destroyed.
    std::string playing() const {
        AudioSource* s = sm->source();
        return s && s->isPlaying() && s->clip() ? s->clip().get()->name() : std::string("-");
    }
};

struct Numbered {
    int number;
    const char* clip;
};

// Every number callers use, with the clip field it must reach.
const Numbered kNumbered[] = {
    {1, "TelePhone"},      {2, "Lamp"},           {3, "printer"},           {4, "CoconutFalling"},
    {5, "CoffeePour"},     {6, "SandInBucket"},   {7, "SandOutFromBucket"}, {8, "BeachCrap"},
    {9, "flush"},          {10, "Cabin"},         {11, "Ball1"},            {12, "Ball2"},
    {13, "Curtain"},       {14, "Eat"},           {15, "Drink"},            {16, "Door"},
    {17, "Octopus"},       {18, "Umberallah"},    {19, "EgyptAnimal"},      {20, "VacumeCleaner"},
    {21, "Token"},         {22, "SelectItem"},    {23, "paintingSound"},    {24, "TissueOut"},
    {25, "TvClicked"},     {26, "Horse"},         {27, "trainHorn"},        {28, "Ouch"},
    {29, "Toy"},           {30, "ToyFrog"},       {31, "WaterDropSound"},   {32, "BedToys"},
    {33, "Celebration"},   {34, "LiftDoor"},      {35, "CampOpening"},      {36, "AirPump"},
    {37, "FishingRod"},    {38, "EggCrack"},      {39, "EggBroken"},        {40, "WallBell"},
    {41, "PhotoClick"},    {42, "CashMachineBtn"}, {43, "MachineSound"},    {44, "noCash"},
    {45, "noCashAvailable"}, {46, "takeYourCash"}, {47, "OvenMachine"},     {48, "OvenBtn"},
};

TEST_F(SoundManagerTest, EachNumberPlaysItsClipSetThroughSceneDataNames) {
    // Fill the clip fields by their registered names, as a scene file would.
    const TypeInfo& ti = Registry::get<SoundManager>();
    // All fields are filled before a number is played, so a number wired to the wrong field shows
    // that field's name instead of mere silence.
    for (const Numbered& n : kNumbered) {
        const auto* f = ti.field(n.clip);
        ASSERT_TRUE(f) << n.clip;
        ReadCtx ctx;
        f->read(*sm, json(n.clip), ctx);  // a silent stand-in clip named after the field
    }
    for (const Numbered& n : kNumbered) {
        sm->PlayObjectsSounds(n.number);
        EXPECT_EQ(playing(), n.clip) << "number " << n.number;
    }
}

// The table runs from 1 to 48, so 0 and 49 are the nearest numbers outside it. They must leave the
// source alone: Door, number 16, plays on.
TEST_F(SoundManagerTest, NumbersOutsideTheTableLeaveTheSoundPlaying) {
    sm->Door = clip("Door");
    sm->PlayObjectsSounds(16);
    for (int n : {0, -1, 49, 1000}) {
        sm->PlayObjectsSounds(n);
        EXPECT_EQ(playing(), "Door") << n;
    }
}

TEST_F(SoundManagerTest, ASecondSoundCutsTheFirstOffAndStopClears) {
    sm->Door = clip("Door");
    sm->Eat = clip("Eat");
    sm->PlayObjectsSounds(16);
    // Door is half a second in by now, so a time near 0 after the next call shows that Eat starts
    // from its beginning.
    Engine::get().runFrame(0.5);
    sm->PlayObjectsSounds(14);
    EXPECT_EQ(playing(), "Eat");
    EXPECT_NEAR(sm->source()->time(), 0.0f, 1e-4f);
    sm->StopSound();
    EXPECT_EQ(playing(), "-");
    EXPECT_FALSE(sm->source()->clip());
}

TEST_F(SoundManagerTest, PianoPlaysInOrderAndWraps) {
    sm->PianoClickes = {clip("c"), clip("d"), clip("e")};
    std::string heard;
    // Five presses over three clips: c, d, e, then the index wraps to 0 and gives c and d.
    for (int i = 0; i < 5; ++i) {
        sm->PlayPiano();
        heard += playing();
    }
    EXPECT_EQ(heard, "cdecd");
}

// NumbersClicked takes 1 for the first clip, playAbc takes 0. With two clips each, 0 and 3 are out
// of range for the former, -1 and 2 for the latter, and those calls start nothing.
TEST_F(SoundManagerTest, IndexedPlayersCountFromOneAndZero) {
    sm->Numbers = {clip("one"), clip("two")};
    sm->Abc = {clip("a"), clip("b")};
    struct Case {
        bool numbers;  // NumbersClicked, else playAbc
        int arg;
        const char* expect;
    } cases[] = {
        {true, 1, "one"},  {true, 2, "two"}, {true, 0, "-"},  {true, 3, "-"},
        {false, 0, "a"},   {false, 1, "b"},  {false, 2, "-"}, {false, -1, "-"},
    };
    for (const Case& c : cases) {
        // Silences the previous row, so a dash means that this row's call started nothing.
        sm->StopSound();
        if (c.numbers)
            sm->NumbersClicked(c.arg);
        else
            sm->playAbc(c.arg);
        EXPECT_EQ(playing(), c.expect) << (c.numbers ? "number " : "letter ") << c.arg;
    }
}

TEST_F(SoundManagerTest, GroupPlayersDrawFromTheirListAndEmptyListsStaySilent) {
    sm->BabyLaughing = {clip("laugh0"), clip("laugh1"), clip("laugh2")};
    for (int i = 0; i < 10; ++i) {
        sm->PlayLaughSounds();
        // The draw is random, so the expected name is built from the index the player reports:
        // index 2 must give laugh2.
        EXPECT_EQ(playing(), "laugh" + std::to_string(sm->lastRandomIndex()));
    }
    sm->StopSound();
    sm->playClick();
    sm->PlayRobot();
    EXPECT_EQ(playing(), "-");
}

TEST_F(SoundManagerTest, ACallBeforeTheSourceIsTakenPlaysNothing) {
    // This destroys the fixture's sm, so from here on only fresh may be used.
    Engine::get().reset();
    SoundManager* fresh = make();  // Start has not run yet
    fresh->Door = clip("Door");
    fresh->PlayObjectsSounds(16);
    EXPECT_FALSE(fresh->source());
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(SoundManagerTest, ASecondPlayerIsRemovedAndTheFirstKeepsItsPianoPlace) {
    sm->PianoClickes = {clip("c"), clip("d"), clip("e")};
    sm->PlayPiano();
    SoundManager* second = make();
    // A handle turns false once its object is destroyed, which a raw pointer cannot show.
    Handle<GameObject> secondObject = second->gameObject();
    Engine::get().runFrame(0.02);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(SoundManager::Instance.get(), sm);
    // One piano press moved the index from 0 to 1. That value and the clip still playing show that
    // the second player left the first untouched.
    EXPECT_EQ(sm->pianoIndex(), 1);
    EXPECT_EQ(playing(), "c");
}

// The reverse of the ad holder, where the last one created wins.
TEST_F(SoundManagerTest, TheFirstMusicObjectStaysAndALaterCopyGoes) {
    GameObject* music = GameObject::Create("BgSound");
    auto* src = music->AddComponent<AudioSource>();
    src->loop = true;
    src->setClip(clip("tune"));
    music->AddComponent<BgSoundController>();
    src->Play();
    Engine::get().runFrame(0.02);
    GameObject* copy = GameObject::Create("BgSound");
    copy->AddComponent<AudioSource>();
    copy->AddComponent<BgSoundController>();
    Handle<GameObject> copyHandle = copy;
    Engine::get().runFrame(0.02);
    EXPECT_FALSE(copyHandle);
    EXPECT_EQ(BgSoundController::Instance()->gameObject(), music);
    EXPECT_TRUE(src->isPlaying());
}

}  // namespace
