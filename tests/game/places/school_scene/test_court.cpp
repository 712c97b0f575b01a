// The shipped school's football court, played headless by tests/scenarios/school_court.json: in by
// the football button of the main corridor's item bar, the invitation's play button, a whole match
// against the computer on the on-screen buttons (one finger running while another jumps), full time
// 124.5 s after the play button, the result, play again from the result and again mid-match (one
// countdown and one clock each time), and the court's way back to the main corridor.
#include "game/ShippedScenario.h"

using namespace shipped;

namespace {

class SchoolCourt : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_school_court"; }

    static json comp(const json& d, const std::string& obj, const std::string& type, const std::string& f) {
        return field(object(d, obj), type, f);
    }
    static std::string clock(const json& d) { return text(d, "MatchClock"); }
    static bool controlsOn(const json& d) {
        bool all = true, any = false;
        for (const char* b : {"LeftBtn", "RightBtn", "JumpBtn", "ShootBtn"}) {
            const bool on = enabledOn(d, b, "Image");
            all = all && on;
            any = any || on;
        }
        EXPECT_EQ(all, any) << "the four controls show together, at " << d["at"];
        return all;
    }
};

constexpr double kPlay = 3.0;  // the invitation's play button: the match is set up

}  // namespace

TEST_F(SchoolCourt, AWholeMatchToTheResultThenPlayAgainAndBackToTheCorridor) {
    const json dumps = play(scenario("school_court.json"), "154",
                            "2.5,8.4,8.6,9.55,22.3,23.2,127.4,127.6,130.5,131.5,139.9,140.5,143,146,151,153", {"--scene", "school"});
    for (const json& d : dumps) EXPECT_EQ(d["faults"], 0) << d["at"];

    // The football button hides the corridor and the item bar and shows the court with its bar;
    // the invitation pops up at 0.7 a second later.
    const json& invited = at(dumps, 2.5);
    EXPECT_TRUE(shown(invited, "FootballCourt"));
    EXPECT_TRUE(shown(invited, "CourtBar"));
    EXPECT_FALSE(shown(invited, "MainCorridor"));
    EXPECT_FALSE(shown(invited, "ItemBar"));
    EXPECT_FLOAT_EQ(scaleX(invited, "CourtInvite"), 0.7f);
    EXPECT_FALSE(shown(invited, "Match"));

    // The match timeline from the play button: countdown with the controls off, kick-off at 5.5 s
    // with 119 on the clock, full time at 124.5 s.
    const json& countdown = at(dumps, kPlay + 5.4);
    EXPECT_EQ(clock(countdown), "120");
    EXPECT_FALSE(controlsOn(countdown));
    EXPECT_FLOAT_EQ(scaleX(countdown, "CourtInvite"), 0.0f);
    EXPECT_FLOAT_EQ(scaleX(countdown, "CourtRestartBtn"), 0.0f);
    EXPECT_FALSE(enabledOn(countdown, "Kid", "Players"));
    const json& kickedOff = at(dumps, kPlay + 5.6);
    EXPECT_EQ(clock(kickedOff), "119");
    EXPECT_TRUE(controlsOn(kickedOff));
    EXPECT_FLOAT_EQ(scaleX(kickedOff, "CourtRestartBtn"), 0.8f);
    EXPECT_TRUE(enabledOn(kickedOff, "Kid", "Players"));
    EXPECT_TRUE(enabledOn(kickedOff, "Computer", "AI"));
    EXPECT_EQ(comp(kickedOff, "Computer", "AI", "speed"), 250.0f);

    // One finger holds the left button while another taps jump: running left in the air.
    const json& twoFingers = at(dumps, 9.55);
    EXPECT_FLOAT_EQ(comp(twoFingers, "Kid", "Players", "horizonaxis").get<float>(), -1.0f);
    EXPECT_FALSE(comp(twoFingers, "Kid", "Players", "grounded").get<bool>());
    EXPECT_GT(comp(twoFingers, "Kid", "Rigidbody2D", "velocity")[1].get<float>(), 0.0f);
    EXPECT_LT(object(twoFingers, "Kid")["localPosition"][0].get<float>(), 300.0f);

    // The scripted play lets the computer roll the ball into the child's goal at 21.8 s: the net
    // lights up, the goal turns solid and the banner shows, until the reset 1 s and 1.2 s later.
    const json& scored = at(dumps, 22.3);
    EXPECT_EQ(text(scored, "GuestScore"), "1");
    EXPECT_EQ(text(scored, "CourtText2"), "1");
    EXPECT_EQ(sprite(scored, "GoalRight"), "school_court_goal_right_scored");
    EXPECT_FALSE(comp(scored, "col_goal4", "BoxCollider2D", "isTrigger").get<bool>());
    EXPECT_TRUE(shown(scored, "GoalBanner"));
    const json& reset = at(dumps, 23.2);
    EXPECT_EQ(sprite(reset, "GoalRight"), "school_court_goal_right");
    EXPECT_TRUE(comp(reset, "col_goal4", "BoxCollider2D", "isTrigger").get<bool>());
    EXPECT_FALSE(shown(reset, "GoalBanner"));
    EXPECT_EQ(text(reset, "GuestScore"), "1");

    const json& lastSecond = at(dumps, kPlay + 124.4);
    EXPECT_EQ(clock(lastSecond), "1");
    EXPECT_FALSE(shown(lastSecond, "FullTime"));
    const json& fullTime = at(dumps, kPlay + 124.6);
    EXPECT_EQ(clock(fullTime), "0");
    EXPECT_TRUE(shown(fullTime, "FullTime"));
    EXPECT_FALSE(controlsOn(fullTime));
    EXPECT_FALSE(enabledOn(fullTime, "Kid", "Players"));
    EXPECT_FALSE(enabledOn(fullTime, "Computer", "AI"));

    // Goals were scored, and both goals' counters and both displays agree.
    const int host = comp(fullTime, "col_goal1", "goal_script", "leftcounter");
    const int guest = comp(fullTime, "col_goal4", "goal_script", "right_counter");
    EXPECT_GT(host + guest, 0);
    EXPECT_EQ(comp(fullTime, "col_goal4", "goal_script", "leftcounter"), host);
    EXPECT_EQ(text(fullTime, "HostScore"), std::to_string(host));
    EXPECT_EQ(text(fullTime, "CourtText1"), std::to_string(host));
    EXPECT_EQ(text(fullTime, "GuestScore"), std::to_string(guest));
    EXPECT_EQ(text(fullTime, "CourtText2"), std::to_string(guest));

    // The full-time button shows the result of that score.
    const json& result = at(dumps, 130.5);
    EXPECT_FALSE(shown(result, "FullTime"));
    if (host == guest) {
        EXPECT_FLOAT_EQ(scaleX(result, "DrawPopup"), 1.0f);
        EXPECT_FLOAT_EQ(scaleX(result, "WinPopup"), 0.0f);
    } else {
        EXPECT_FLOAT_EQ(scaleX(result, "WinPopup"), 1.0f);
        EXPECT_FLOAT_EQ(scaleX(result, "WinnerFace"), 0.4f);
        EXPECT_EQ(sprite(result, "WinnerFace"), host > guest ? "school_court_face_kid" : "school_court_face_rival");
        EXPECT_FLOAT_EQ(scaleX(result, "DrawPopup"), 0.0f);
    }

    // Play again from the result: popups gone, scores 0, a new countdown; then again mid-match,
    // 3.5 s after that kick-off: the old clock is stopped, so the clock waits at 120 through the
    // countdown and then runs one second a second.
    const json& again = at(dumps, 131.5);
    for (const char* p : {"WinPopup", "DrawPopup", "WinnerFace", "CourtRestartBtn"}) EXPECT_FLOAT_EQ(scaleX(again, p), 0.0f) << p;
    EXPECT_EQ(text(again, "HostScore"), "0");
    EXPECT_EQ(text(again, "GuestScore"), "0");
    EXPECT_EQ(clock(again), "120");
    EXPECT_EQ(clock(at(dumps, 139.9)), "116");
    const json& restarted = at(dumps, 140.5);
    EXPECT_EQ(clock(restarted), "120");
    EXPECT_FLOAT_EQ(scaleX(restarted, "CourtRestartBtn"), 0.0f);
    EXPECT_EQ(text(restarted, "HostScore"), "0");
    EXPECT_EQ(clock(at(dumps, 143)), "120");
    EXPECT_EQ(clock(at(dumps, 146)), "119");
    EXPECT_EQ(clock(at(dumps, 151)), "114");

    // The court's back button returns to the room the court was entered from, with the item bar,
    // the family and the court put away.
    const json& back = at(dumps, 153);
    EXPECT_TRUE(shown(back, "MainCorridor"));
    EXPECT_TRUE(shown(back, "ItemBar"));
    EXPECT_TRUE(shown(back, "Items"));
    EXPECT_FALSE(shown(back, "FootballCourt"));
    EXPECT_FALSE(shown(back, "CourtBar"));
    EXPECT_FALSE(object(back, "Match")["activeSelf"]);
    EXPECT_EQ(comp(back, "FootballBtn", "soccer_match", "savescene")["ref"], object(back, "MainCorridor")["id"]);
}
