// The match flow on the court fixture: countdown, clock, goals, result popups and restarts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoccerRun.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Image.h"

namespace pw::testkit {
namespace {

// These tests play the football court fixture from set-up to full time and check the pictures,
// clock, scores and popups at chosen moments. Times count from the match's set-up: four countdown
// pictures come up 1.5 s apart, play starts at 5.5 s, and the clock then drops by one a second.
// Goals are made by putting the ball on a trigger, while results and restarts are reached by
// calling the match component's methods. The scores are static counters, so tests can write them
// directly. Most checks sit a few frames to either side of a change, which pins down when it
// happens.
class SoccerMatch : public SoccerRun {
protected:
    // All four buttons must be up, and controlsOff wants all four down, so a half-switched set
    // fails both helpers. Neither may be replaced by the negation of the other.
    static bool controlsOn() {
        for (const char* b : {"LeftBtn", "RightBtn", "JumpBtn", "ShootBtn"})
            if (!imageOn(b)) return false;
        return true;
    }
    static bool controlsOff() {
        for (const char* b : {"LeftBtn", "RightBtn", "JumpBtn", "ShootBtn"})
            if (imageOn(b)) return false;
        return true;
    }
    static void shootInto(const std::string& goal) {
        // The ball is put on the trigger with zero velocity, and the two frames let physics notice
        // the overlap before a test reads the score.
        place("ball", at(goal));
        frame(2);
    }
};

TEST_F(SoccerMatch, TimelineFromSetupToFullTime) {
    struct Step {
        double t;
        int pictures;  // how many of three, two, one and the whistle are up
        std::string clock;
        bool playing, fullTime;
    };
    // The first tick comes with the kick-off at 5.5 s, so a running clock shows 119 less the whole
    // seconds since then. At 64.54 s, 59 have passed and it reads 60; zero falls at 124.5 s.
    const std::vector<Step> steps = {
        {0.04, 1, "120", false, false},  {1.46, 1, "120", false, false}, {1.54, 2, "120", false, false},
        {3.04, 3, "120", false, false},  {4.46, 3, "120", false, false}, {4.54, 4, "120", false, false},
        {5.46, 4, "120", false, false},  {5.54, 0, "119", true, false},  {6.54, 0, "118", true, false},
        {64.54, 0, "60", true, false},   {124.44, 0, "1", true, false},  {124.56, 0, "0", false, true},
        {130.0, 0, "0", false, true},
    };
    const std::vector<std::string> countdown = {"Three", "Two", "One", "Whistle"};
    for (const Step& s : steps) {
        till(s.t);
        SCOPED_TRACE("at " + std::to_string(s.t) + " s");
        // Pictures add up rather than replace each other: with a count of 2, Three and Two are up
        // and One and Whistle are not.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(shown(countdown[i]), i < s.pictures) << countdown[i];
        EXPECT_EQ(text("Clock"), s.clock);
        EXPECT_EQ(kid()->enabled(), s.playing);
        EXPECT_EQ(computer()->enabled(), s.playing);
        EXPECT_EQ(shown("FullTime"), s.fullTime);
        if (s.playing) EXPECT_TRUE(controlsOn());
        else EXPECT_TRUE(controlsOff());
        if (s.t > 5.5 && s.t < 124.5) {
            EXPECT_FLOAT_EQ(scaleOf("NextBtn"), 0.8f);
            EXPECT_FLOAT_EQ(computer()->speed, 250.0f);
            EXPECT_FLOAT_EQ(body("ball")->gravityScale(), 1.5f);
        }
    }
    EXPECT_EQ(match()->counter, 0);
    EXPECT_EQ(audio("play", "Three"), 1);
    EXPECT_EQ(audio("play", "Whistle"), 1);
}

TEST_F(SoccerMatch, CountdownSoundsComeHalfASecondAfterTheirPicture) {
    till(0.46);
    EXPECT_EQ(audio("play", "Three"), 0);
    till(0.54);
    EXPECT_EQ(audio("play", "Three"), 1);
    till(1.96);
    EXPECT_EQ(audio("play", "Two"), 0);
    till(2.04);
    EXPECT_EQ(audio("play", "Two"), 1);
    // The whistle does not follow the half-second delay: its picture came up at 4.5 s and its
    // sound has already played at 4.54 s.
    till(4.54);
    EXPECT_EQ(audio("play", "One"), 1);
    EXPECT_EQ(audio("play", "Whistle"), 1);
}

TEST_F(SoccerMatch, GoalsDoNotPauseTheClock) {
    till(20.04);
    // Ticks fall on the half seconds, so from 20.04 to 30.04 s there are exactly ten, at 20.5 up
    // to 29.5.
    const int before = match()->counter;
    shootInto("col_goal4");
    till(30.04);
    // Play goes on for ten seconds after the shot and the goal reopens, so more than one goal is
    // allowed here.
    EXPECT_GE(goal_script::right_counter, 1);
    EXPECT_EQ(match()->counter, before - 10);
}

// Each goal: its score and second display go up, its picture swaps and the goal shuts for 1 s.
TEST_F(SoccerMatch, AGoalCountsOnceAndTheGoalShutsForOneSecond) {
    struct Goal {
        const char* trigger;
        const char* parent;
        const char* score;
        const char* second;
        const char* otherScore;
        const char* scoredPicture;
        const char* restPicture;
    };
    for (const Goal& g : {Goal{"col_goal1", "GoalLeft", "HostScore", "CourtText1", "GuestScore", "goal_left_scored", "goal_left"},
                          Goal{"col_goal4", "GoalRight", "GuestScore", "CourtText2", "HostScore", "goal_right_scored", "goal_right"}}) {
        SCOPED_TRACE(g.trigger);
        SetUp();
        till(0.2);  // the scores were reset at 0.1 s
        EXPECT_EQ(text("HostScore"), "0");
        EXPECT_EQ(text("GuestScore"), "0");
        // The child is moved off its place so that finding it at x 2 after the goal proves it was
        // put back.
        place("Kid", {3, -2});
        shootInto(g.trigger);
        const double goalAt = now();
        EXPECT_EQ(text(g.score), "1");
        EXPECT_EQ(text(g.second), "1");
        EXPECT_EQ(text(g.otherScore), "0");
        EXPECT_EQ(spriteOf(g.parent), g.scoredPicture);
        // A shut goal is a solid collider instead of a trigger, so the ball bumps into it and no
        // entry is counted.
        EXPECT_FALSE(part<BoxCollider2D>(g.trigger)->isTrigger());
        EXPECT_TRUE(shown("GoalBanner"));
        EXPECT_EQ(audio("play", "Celebration"), 1);

        // Back in within the second: the shut goal turns it away.
        place("ball", {0, 2});
        frame(2);
        shootInto(g.trigger);
        EXPECT_EQ(text(g.score), "1");
        place("ball", {0, 2});
        runUntil(goalAt + 0.9);
        EXPECT_FALSE(part<BoxCollider2D>(g.trigger)->isTrigger());

        // Reopening, the resting picture and the players' return come about 1 s after the goal,
        // while the banner outlasts them and goes between 1.06 and 1.26 s.
        runUntil(goalAt + 1.06);
        EXPECT_TRUE(part<BoxCollider2D>(g.trigger)->isTrigger());
        EXPECT_EQ(spriteOf(g.parent), g.restPicture);
        EXPECT_NEAR(at("ball").x, 0.0f, 0.05f);
        EXPECT_NEAR(at("Kid").x, 2.0f, 0.05f);
        EXPECT_NEAR(at("Computer").x, -3.0f, 0.05f);
        EXPECT_TRUE(shown("GoalBanner"));
        runUntil(goalAt + 1.26);
        EXPECT_FALSE(shown("GoalBanner"));

        // A second goal counts once the trigger is back, which shows that the shutting was
        // temporary.
        shootInto(g.trigger);
        EXPECT_EQ(text(g.score), "2");
        TearDown();
    }
}

TEST_F(SoccerMatch, ResultPopupFollowsTheScore) {
    struct Case {
        int player, enemy;
        const char* log;
        const char* popup;
        const char* face;  // "" for the draw
    };
    // The draw is tried at 0:0 and at 3:3, because equal scores decide it and not empty ones.
    for (const Case& c : {Case{0, 1, "enemy wins!!", "WinPopup", "enemy_face"}, Case{0, 0, "Draws!!", "DrawPopup", ""},
                          Case{3, 3, "Draws!!", "DrawPopup", ""}, Case{2, 1, "Player wins!!", "WinPopup", "player_face"}}) {
        SCOPED_TRACE(c.log + std::string(" ") + std::to_string(c.player) + ":" + std::to_string(c.enemy));
        SetUp();
        till(8.0);  // mid-match: the result shows whatever the score is now
        goal_script::leftcounter = c.player;
        goal_script::right_counter = c.enemy;
        call("Match", "gameplay_soccer", "exit_action");
        EXPECT_TRUE(Log::contains(c.log));
        // The result was asked for at 8 s, so the full-time sign must stay down even though a
        // result popup opens.
        EXPECT_FALSE(shown("FullTime"));
        runFor(0.9);
        EXPECT_FLOAT_EQ(scaleOf(c.popup), 1.0f);
        EXPECT_FLOAT_EQ(scaleOf(std::string(c.popup) == "WinPopup" ? "DrawPopup" : "WinPopup"), 0.0f);
        if (*c.face) {
            EXPECT_EQ(spriteOf("WinnerFace"), c.face);
            EXPECT_FLOAT_EQ(scaleOf("WinnerFace"), 0.4f);
        } else {
            EXPECT_FLOAT_EQ(scaleOf("WinnerFace"), 0.0f);
        }
        TearDown();
    }
}

TEST_F(SoccerMatch, FullTimeResultButtonThenPlayAgain) {
    till(124.6);
    ASSERT_TRUE(shown("FullTime"));
    tap("ResultBtn");
    EXPECT_TRUE(Log::contains("Draws!!"));
    runFor(0.9);
    EXPECT_FLOAT_EQ(scaleOf("DrawPopup"), 1.0f);

    // A score of 2 is planted so that the zero read after the restart proves a reset. That reset
    // comes 0.1 s after set-up, hence the 0.12 s wait below.
    goal_script::leftcounter = 2;
    call("Match", "gameplay_soccer", "play_again");
    for (const char* popup : {"DrawPopup", "WinPopup", "WinnerFace", "NextBtn", "Popup"})
        EXPECT_FLOAT_EQ(scaleOf(popup), 0.0f) << popup;
    EXPECT_FALSE(shown("FullTime"));
    EXPECT_EQ(text("Clock"), "120");
    EXPECT_TRUE(shown("Three"));
    runFor(0.12);
    EXPECT_EQ(goal_script::leftcounter, 0);
    EXPECT_EQ(text("HostScore"), "0");
}

// A restart at any moment leaves one countdown and then one clock ticking once a second.
TEST_F(SoccerMatch, OneClockAfterARestart) {
    // The moments cover the first picture before the scores are reset, the middle of the
    // countdown, the whistle, running play and a finished match.
    for (double restartAt : {0.05, 2.0, 5.0, 30.0, 130.0}) {
        SCOPED_TRACE("restart at " + std::to_string(restartAt));
        SetUp();
        till(restartAt);
        call("Match", "gameplay_soccer", "play_again");
        const double r = now();
        EXPECT_EQ(text("Clock"), "120");
        // This is long enough to catch a leftover countdown: after a restart at 2.0 s the old one
        // would show One at 3.0 s, which is r + 1.0.
        runUntil(r + 1.2);
        EXPECT_FALSE(shown("One")) << "an older countdown is still running";
        // Only restarts before 5.5 s have a kick-off still pending, so later ones are left out of
        // this check.
        EXPECT_FALSE(kid()->enabled() && restartAt < 5.5) << "an older countdown kicked off";
        runUntil(r + 5.54);
        EXPECT_EQ(text("Clock"), "119");
        runUntil(r + 15.54);
        EXPECT_EQ(text("Clock"), "109");
        // The single routine left is the clock. A second one would take two off each second, and
        // 109 would not be reached on time.
        EXPECT_EQ(match()->runningRoutineCount(), 1);
        runUntil(r + 124.44);
        EXPECT_EQ(text("Clock"), "1");
        EXPECT_FALSE(shown("FullTime"));
        runUntil(r + 124.56);
        EXPECT_TRUE(shown("FullTime"));
        EXPECT_EQ(match()->runningRoutineCount(), 0);
        TearDown();
    }
}

TEST_F(SoccerMatch, InvitationPopupAppearsAndComesBack) {
    EXPECT_FLOAT_EQ(scaleOf("Popup"), 0.0f);
    till(1.06);
    EXPECT_FLOAT_EQ(scaleOf("Popup"), 0.7f);
    call("Court", "football_court", "disappear");
    EXPECT_FLOAT_EQ(scaleOf("Popup"), 0.0f);
    // The popup stays away for about ten seconds after being closed: still at scale 0 after 9.9 s,
    // back at 0.7 by 10.1 s.
    runFor(9.9);
    EXPECT_FLOAT_EQ(scaleOf("Popup"), 0.0f);
    runFor(0.2);
    EXPECT_FLOAT_EQ(scaleOf("Popup"), 0.7f);
}

}  // namespace
}  // namespace pw::testkit
