// The footballers and the ball on the court fixture: the computer's move rule, the buttons with
// several fingers, kicks, jumps, headers and the ball stuck on the computer's body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoccerRun.h"

namespace pw::testkit {
namespace {

class SoccerPlayers : public SoccerRun {};

// Defence line at x -3, attack range 2, speed 250, frame 0.02 s: a run is 5 a second.
TEST(SoccerComputerRule, MoveRule) {
    struct Case {
        const char* what;
        Vec2 ball, own;
        float vx;
    };
    const std::vector<Case> cases = {
        {"out of range, right of its line: back to it", {3, 1}, {-1, -2}, -5},
        {"out of range, low ball: back to its line all the same", {3, -2}, {-1, -2}, -5},
        {"out of range, on its line: stands", {3, 1}, {-3, -2}, 0},
        {"out of range, left of its line: stands", {1, -2}, {-4, -2}, 0},
        {"in range, low ball on its right: after it", {0, -2}, {-1, -2}, 5},
        {"in range, low ball on its left: after it", {-2, -2}, {-1, -2}, -5},
        {"in range, low ball on its left past the line: after it", {-4.5f, -2}, {-3.5f, -2}, -5},
        {"in range, high ball, right of its line: back", {0, 1}, {-1, -2}, -5},
        {"in range, high ball, on its line: stands", {-2, 1}, {-3, -2}, 0},
        {"in range, high ball, left of its line: stands", {-3, 1}, {-4, -2}, 0},
        {"in range, ball at y -0.5 is high", {0, -0.5f}, {-1, -2}, -5},
        {"just out of range (distance 2)", {1, -2}, {-1, -2}, -5},
        {"in range, ball straight above, low", {-1, -2}, {-1, -2}, -5},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(AI::runVelocity(c.ball, c.own, -3.0f, 2.0f, 250.0f, 0.02f), c.vx) << c.what;
}

// The rule as the running computer applies it each frame: a speed factor times the frame time.
TEST_F(SoccerPlayers, ComputerRunsByTheRuleEachFrame) {
    till(5.6);  // kicked off: speed 250
    ASSERT_TRUE(computer()->enabled());
    struct Case {
        Vec2 own, ball;
        float vx;
    };
    for (const Case& c : {Case{{-1, -2}, {0.5f, -2.2f}, 5}, Case{{-1, -2}, {3, 1}, -5}, Case{{-3, -2}, {-2, 2}, 0}}) {
        place("Computer", c.own);
        place("ball", c.ball);
        frame();
        EXPECT_NEAR(body("Computer")->velocity().x, c.vx, 1e-3) << c.own.x << " " << c.ball.x;
    }
}

TEST_F(SoccerPlayers, ControlsTakeSeveralFingersOnlyOnceShown) {
    touch(0, TouchPhase::Began, "LeftBtn");
    EXPECT_FLOAT_EQ(kid()->horizonaxis, 0.0f) << "a hidden control takes no touch";
    touch(0, TouchPhase::Ended, "LeftBtn");

    till(6.0);
    touch(0, TouchPhase::Began, "LeftBtn");
    EXPECT_FLOAT_EQ(kid()->horizonaxis, -1.0f);
    frame(2);
    EXPECT_LT(body("Kid")->velocity().x, -2.0f);  // 0.02 x 200 a second, less what the ground's friction takes
    ASSERT_TRUE(kid()->grounded);

    // A second finger jumps while the first still runs.
    touch(1, TouchPhase::Began, "JumpBtn");
    EXPECT_FLOAT_EQ(body("Kid")->velocity().y, 15.0f);
    EXPECT_FLOAT_EQ(kid()->horizonaxis, -1.0f);
    touch(1, TouchPhase::Ended, "JumpBtn");
    frame(3);
    EXPECT_FALSE(kid()->grounded);
    EXPECT_TRUE(kid()->canhead);

    // In the air a jump does nothing.
    const float vy = body("Kid")->velocity().y;
    touch(1, TouchPhase::Began, "JumpBtn");
    EXPECT_LT(body("Kid")->velocity().y, vy);
    touch(1, TouchPhase::Ended, "JumpBtn");

    touch(0, TouchPhase::Ended, "LeftBtn");
    EXPECT_FLOAT_EQ(kid()->horizonaxis, 0.0f);
    touch(2, TouchPhase::Began, "RightBtn");
    EXPECT_FLOAT_EQ(kid()->horizonaxis, 1.0f);
    touch(2, TouchPhase::Ended, "RightBtn");
    EXPECT_FLOAT_EQ(kid()->horizonaxis, 0.0f);
}

TEST_F(SoccerPlayers, KickOnlyWhenTheBallTouchesTheKickZone) {
    till(0.2);  // the ball hangs (no gravity before kick-off)
    call("Kid", "Players", "shoot");
    frame();
    EXPECT_NEAR(body("ball")->velocity().x, 0.0f, 1e-4);
    EXPECT_EQ(audio("play", "KidHit"), 0);

    place("ball", at("KickZone") + Vec2{-0.2f, 0.3f});
    frame(2);
    ASSERT_TRUE(kid()->canshoot);
    body("ball")->setVelocity({1, 0});
    call("Kid", "Players", "shoot");
    frame();
    // Added to what the ball carries: -400 x 0.02 on top of 1.
    EXPECT_LT(body("ball")->velocity().x, 1.0f - 6.0f);
    EXPECT_GT(body("ball")->velocity().y, 6.0f);
    EXPECT_EQ(audio("play", "KidHit"), 1);
    frame(30);
    EXPECT_FALSE(kid()->canshoot);
}

// A ball dropped on a head: the child's head bounces it only in the air, the computer's always.
TEST_F(SoccerPlayers, Headers) {
    struct Case {
        const char* head;
        bool airborne;
        float minVx, maxVx;
    };
    for (const Case& c : {Case{"KidHead", false, -1, 1}, Case{"KidHead", true, -20, -5},
                          Case{"ComputerHead", false, 3, 20}}) {
        SCOPED_TRACE(std::string(c.head) + (c.airborne ? " airborne" : ""));
        SetUp();
        till(0.2);  // the footballers stand still before kick-off
        kid()->canhead = c.airborne;
        place("ball", at(c.head) + Vec2{0, 0.7f}, {0, -4});
        frame(10);
        const float vx = body("ball")->velocity().x;
        EXPECT_GT(vx, c.minVx);
        EXPECT_LT(vx, c.maxVx);
        TearDown();
    }
}

TEST_F(SoccerPlayers, ComputerShootsEveryFrameTheBallStaysInItsZone) {
    till(0.2);
    computer()->speed = 0;
    computer()->setEnabled(true);
    const Vec2 inZone = at("ShootZone") + Vec2{0.15f, 0};  // clear of the body beside it
    place("ball", inZone);
    frame(2);
    ASSERT_TRUE(computer()->AIshoot);
    const int hits = audio("play", "ComputerHit");
    // Pinned in the zone: stopped and pushed again each frame.
    for (int i = 0; i < 3; ++i) {
        place("ball", inZone);
        frame();
    }
    EXPECT_GE(audio("play", "ComputerHit"), hits + 3);
    frame(40);
    EXPECT_FALSE(computer()->AIshoot);
    EXPECT_GT(at("ball").x, at("ShootZone").x + 0.5f);
}

TEST_F(SoccerPlayers, ABallStuckOnTheComputersBodyIsPushedOff) {
    till(0.2);
    // Just clear of the body, its skin touching it.
    const Vec2 start = at("Body") + Vec2{-0.57f, 0};
    place("ball", start);
    frame(3);
    EXPECT_TRUE(Log::contains("IN STCUK"));
    frame(30);
    EXPECT_GT(at("ball").y, start.y + 0.5f);
}

TEST_F(SoccerPlayers, SetUpClearsOnlyTheComputersShot) {
    till(8.0);
    computer()->AIshoot = true;
    computer()->canhead = true;
    kid()->canshoot = true;
    call("Match", "gameplay_soccer", "play_again");
    EXPECT_FALSE(computer()->AIshoot);
    EXPECT_TRUE(computer()->canhead);
    EXPECT_TRUE(kid()->canshoot);
    EXPECT_NEAR(body("ball")->velocity().x, 0.0f, 1e-5);
}

}  // namespace
}  // namespace pw::testkit
