// A navigation button's press inside a scene and across scenes, its one return routine, the
// achievements button by build index, and the message box's hold on game time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/ads_sequence.h"
#include "ads/timer.h"
#include "platform/Engine.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/ServiceLog.h"
#include "shell/LoadNewScene.h"
#include "shell/SoundManager.h"
#include "shell/chking.h"
#include "shell/message_box.h"

using namespace pw;

namespace {

// Presses hand-built navigation buttons, then checks an achievements button and a message box, on
// an engine without real scenes. A press runs in one go: it stops certain room sounds, plays the
// click, buzzes, counts towards the ad pacing and swaps which place object is active. The football
// flag and the character bar hooks are static, so the fixture resets the flag before each test and
// clears the hooks after it. The last two tests use no fixture and reset the engine themselves.
AudioClipRef clip(const std::string& n) { return AudioClip::Create(n, 44100 * 10, 1, 44100); }

// The clip loops and is started only by Play here, so a source found silent later was stopped and
// did not simply run out.
AudioSource* soundObject(const std::string& name, bool playing) {
    GameObject* go = GameObject::Create(name);
    auto* a = go->AddComponent<AudioSource>();
    a->playOnAwake = false;
    a->loop = true;
    a->setClip(clip(name));
    if (playing) a->Play();
    return a;
}

// hall is the current place and play the next one. The character bar is a fake: barOpen is what it
// reports, barClosed counts the requests to close it.
class PlaceSwitch : public ::testing::Test {
protected:
    SoundManager* sm = nullptr;
    ads_sequence* pacing = nullptr;
    GameObject *hall = nullptr, *play = nullptr, *scroll = nullptr, *charbtn = nullptr, *football = nullptr;
    LoadNewScene* button = nullptr;
    bool barOpen = false;
    int barClosed = 0;

    void SetUp() override {
        Engine::get().reset();
        LoadNewScene::come_from_footbalcourt = false;
        GameObject* smo = GameObject::Create("SoundManager");
        smo->AddComponent<AudioSource>()->playOnAwake = false;
        sm = smo->AddComponent<SoundManager>();
        sm->clickSound = {clip("click")};
        pacing = GameObject::Create("ad_sequence")->AddComponent<ads_sequence>();
        hall = GameObject::Create("hall way");
        play = GameObject::Create("play room");
        play->SetActive(false);
        scroll = GameObject::Create("ItemBar");
        scroll->SetActive(false);
        charbtn = GameObject::Create("CharacterButton");
        charbtn->SetActive(false);
        football = GameObject::Create("footballmain");
        // The button is a child of hall, so the press that hides hall also deactivates the button
        // and ends its routines.
        button = GameObject::Create("ToPlayRoom", hall->transform())->AddComponent<LoadNewScene>();
        button->currentscene = hall;
        button->NextSceneName = play;
        CharacterBarHook::isOpen = [this] { return barOpen; };
        CharacterBarHook::close = [this] { ++barClosed; };
        // The sound player takes its AudioSource in Start, which needs this frame; without it the
        // click would not play.
        Engine::get().runFrame(0.02);
    }
    void TearDown() override {
        // The hooks captured this fixture, so they must be cleared before it is destroyed.
        CharacterBarHook::isOpen = nullptr;
        CharacterBarHook::close = nullptr;
        Engine::get().reset();
    }
    std::string clickPlaying() const {
        AudioSource* s = sm->source();
        return s && s->isPlaying() && s->clip() ? s->clip().get()->name() : "-";
    }
};

// One press past the pacing threshold counts one, short of the two that ask for an ad. The clock
// and the announcements must be silent afterwards, while the radio shows that other sources play
// on.
TEST_F(PlaceSwitch, APressSwapsThePlaceAndRunsEveryStep) {
    AudioSource* clock = soundObject("clock_s", true);
    AudioSource* a1 = soundObject("announcment1", true);
    AudioSource* a2 = soundObject("announcment2", false);
    AudioSource* other = soundObject("radio", true);
    button->scroll = scroll;
    button->charbtn = charbtn;
    button->footballmain = football;
    timer::targetTime = 40.0f;  // past the pacing's 30 s
    Log::clear();

    button->LoadScene();

    EXPECT_FALSE(clock->isPlaying());
    EXPECT_FALSE(a1->isPlaying());
    EXPECT_FALSE(a2->isPlaying());
    EXPECT_TRUE(other->isPlaying());
    EXPECT_EQ(clickPlaying(), "click");
    EXPECT_EQ(pacing->ads_counter, 1);
    auto buzz = ServiceLog::calls("Handheld", "Vibrate");
    ASSERT_EQ(buzz.size(), 1u);
    EXPECT_EQ(buzz[0].args["ms"], 70);
    EXPECT_TRUE(Log::contains("inssssssssssssssssss111111"));
    EXPECT_FALSE(hall->activeSelf());
    EXPECT_TRUE(play->activeSelf());
    EXPECT_TRUE(scroll->activeSelf());
    EXPECT_TRUE(charbtn->activeSelf());
    EXPECT_FALSE(football->activeSelf());  // not come from the football court
    EXPECT_EQ(barClosed, 0);

    Engine::get().runFrame(0.02);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "");  // no scene load
}

TEST_F(PlaceSwitch, TheCharacterBarClosesOnlyWhenOpen) {
    for (bool open : {false, true}) {
        barOpen = open;
        barClosed = 0;
        // The previous round's press switched hall off, and the button with it.
        hall->SetActive(true);
        button->LoadScene();
        EXPECT_EQ(barClosed, open ? 1 : 0) << open;
    }
}

TEST_F(PlaceSwitch, WithoutSoundPlayerPacingOrBarThePlaceStillSwitches) {
    Destroy(sm->gameObject());
    Destroy(pacing->gameObject());
    // An unset isOpen stands for a missing bar, although close is still set. After the next frame
    // sm and pacing point at destroyed components, so clickPlaying must not be used in this test.
    CharacterBarHook::isOpen = nullptr;
    Engine::get().runFrame(0.02);
    button->LoadScene();
    EXPECT_TRUE(play->activeSelf());
    EXPECT_FALSE(hall->activeSelf());
    EXPECT_EQ(ServiceLog::count("Handheld", "Vibrate"), 1);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(PlaceSwitch, AfterTheFootballCourtTheFootballPlaceShows) {
    button->footballmain = football;
    // Without this call the same press hides footballmain, as the first test checks.
    button->chk_scene();
    button->LoadScene();
    EXPECT_TRUE(football->activeSelf());
}

TEST_F(PlaceSwitch, ButtonWithOnlyASceneNameLoadsThatScene) {
    // With no place object the press falls back on SceneName. The unknown name makes the attempt
    // visible in the log, while hall stays active.
    button->NextSceneName = nullptr;
    button->SceneName = "no such scene";
    Log::clear();
    button->LoadScene();
    EXPECT_EQ(ServiceLog::count("Handheld", "Vibrate"), 1);
    EXPECT_TRUE(hall->activeSelf());  // nothing swapped in place
    EXPECT_TRUE(Log::contains("no such scene"));
}

TEST_F(PlaceSwitch, OneReturnRoutineRunsForAMinute) {
    button->scroll = scroll;
    // 600 frames of 0.1 s are the minute; routines started without the old one ending would push
    // the count above 1. Hiding the parent hall then ends the routine, and showing it starts a
    // single new one.
    for (int i = 0; i < 60 * 10; ++i) Engine::get().runFrame(0.1);
    EXPECT_EQ(button->runningRoutineCount(), 1);
    hall->SetActive(false);
    EXPECT_EQ(button->runningRoutineCount(), 0);
    hall->SetActive(true);
    Engine::get().runFrames(5, 0.1);
    EXPECT_EQ(button->runningRoutineCount(), 1);
}

TEST(AchievementButton, ShownOutsideTheStartSceneOnly) {
    for (int index : {0, 1, 3}) {
        Engine::get().reset();
        SceneManager::GetActiveScene().buildIndex = index;
        GameObject* btn = GameObject::Create("AchievementButton");
        // Begins in the opposite of the expected state, so chking has to change it for each index:
        // active at 0, inactive at 1 and 3.
        btn->SetActive(index == 0);
        GameObject::Create("Overlay")->AddComponent<chking>()->achevmentbtn = btn;
        Engine::get().runFrame(0.02);
        EXPECT_EQ(btn->activeSelf(), index > 0) << index;
    }
    Engine::get().reset();
}

// However a box goes away, game time runs again; a delayed tween resumes where it stopped.
TEST(MessageBox, TimeRunsAgainWhicheverWayTheBoxGoes) {
    const std::function<void(GameObject*)> ways[] = {
        [](GameObject* box) { box->GetComponent<message_box>()->cross_message(); },
        [](GameObject* box) { box->SetActive(false); },
        [](GameObject* box) { Destroy(box); },
        [](GameObject* box) { box->GetComponent<message_box>()->setEnabled(false); },
    };
    int way = 0;
    for (const auto& close : ways) {
        Engine::get().reset();
        GameObject* mover = GameObject::Create("mover");
        Tween::MoveX(mover->transform(), 10.0f, 1.0f).SetEase(Ease::Linear);
        Engine::get().runFrames(25, 0.02);  // half way
        const float before = mover->transform()->position().x;
        GameObject* box = GameObject::Create("MessageBox");
        box->AddComponent<message_box>();
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
        Engine::get().runFrames(50, 0.02);
        EXPECT_FLOAT_EQ(mover->transform()->position().x, before) << "way " << way;
        close(box);
        // 30 frames of 0.02 s are 0.6 s, enough for the 0.5 s the tween has left after its pause.
        Engine::get().runFrames(30, 0.02);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "way " << way;
        EXPECT_NEAR(mover->transform()->position().x, 10.0f, 1e-3f) << "way " << way;
        ++way;
    }
    Engine::get().reset();
}

}  // namespace
