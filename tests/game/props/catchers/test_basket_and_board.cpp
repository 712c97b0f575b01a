// The basket that catches the ball with a burst and a sound, and the board that notes the pen.
#include <gtest/gtest.h>

#include "../../GameKit.h"
#include "interaction/basketball_col.h"
#include "interaction/board_col.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/particles/ParticleSystem.h"

using namespace gamekit;

namespace {

// The tests drop items through a trigger hoop and move a pen on and off a board, then check
// parents, flags and recorded sounds. Sounds are counted from the audio system's event list by
// object name, and that count keeps growing within a test, so a second catch is seen as a total of
// 2. The hoop's particle system and audio source sit on one child object, which the basket
// component reaches through prtcl. The board test uses one board component for both its trigger
// and its solid case.
int plays(const std::string& object) {
    int n = 0;
    for (const auto& e : AudioSystem::get().events()) n += e.kind == "play" && e.object == object;
    return n;
}

class Basket : public GameTest {
protected:
    GameObject* basket = nullptr;
    ParticleSystem* burst = nullptr;
    void SetUp() override {
        GameTest::SetUp();
        basket = fixedBox("Hoop", "Untagged", {0, 0}, {1, 0.5f});
        basket->GetComponent<BoxCollider2D>()->setIsTrigger(true);
        GameObject* b = GameObject::Create("Burst", basket->transform());
        burst = b->AddComponent<ParticleSystem>();
        // With playing on awake turned off, a burst seen later must come from a catch.
        burst->playOnAwake = false;
        burst->looping = false;
        burst->duration = 0.2f;
        burst->startLifetime = 0.2f;
        b->AddComponent<AudioSource>();
        basket->AddComponent<basketball_col>()->prtcl = burst;
    }
    // Starts above the hoop and gets a gravity scale of 1, so it falls through the trigger by
    // itself.
    GameObject* falling(const std::string& name, float y = 2.0f) {
        GameObject* o = item(name, {0, y}, {0.3f, 0.3f});
        o->GetComponent<Rigidbody2D>()->setGravityScale(1);
        return o;
    }
};

}  // namespace

TEST_F(Basket, ABallFallingThroughIsCaughtWithABurstAndASoundEachTime) {
    GameObject* ball = falling("ball");
    bool burstSeen = false;
    // The burst lasts just 0.2 s and may be over when the loop ends, so it is looked for after
    // every frame.
    for (int f = 0; f < 60; ++f) {
        frame();
        burstSeen = burstSeen || burst->isPlaying();
    }
    EXPECT_EQ(ball->transform()->parent(), basket->transform());
    EXPECT_LT(ball->transform()->position().y, -2.0f) << "it keeps falling under its own physics";
    EXPECT_TRUE(burstSeen);
    EXPECT_EQ(plays("Burst"), 1);

    // Thrown back up above the hoop, it drops through a second time.
    ball->transform()->setPosition({0, 2, 0});
    // The fall's speed is cleared so that the second drop starts from rest. The ball is still a
    // child of the basket here, and passing through must count again all the same.
    ball->GetComponent<Rigidbody2D>()->setVelocity({0, 0});
    Engine::get().runFrames(60, 0.02);
    EXPECT_EQ(plays("Burst"), 2);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(Basket, OnlyTheBallIsCaught) {
    // The stone is built exactly like the ball, so its name is the one thing that can keep it from
    // being caught.
    GameObject* stone = falling("Stone");
    frame(60);
    EXPECT_EQ(stone->transform()->parent(), nullptr);
    EXPECT_EQ(plays("Burst"), 0);
    EXPECT_FALSE(burst->isPlaying());
}

TEST_F(Basket, WithoutItsBurstTheBasketStillCatchesAndWarns) {
    // The sound's source sits on the burst object, so without this reference there is neither
    // burst nor sound, but the ball must still be taken as a child.
    basket->GetComponent<basketball_col>()->prtcl = nullptr;
    GameObject* ball = falling("ball");
    frame(60);
    EXPECT_EQ(ball->transform()->parent(), basket->transform());
    EXPECT_EQ(plays("Burst"), 0);
    EXPECT_EQ(warningCount(), 1);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

namespace {
class Board : public GameTest {};
}  // namespace

TEST_F(Board, TheBoardNotesThePenWhileItIsOnIt) {
    GameObject* board = fixedBox("Board", "Untagged", {0, 0}, {2, 2});
    auto* b = board->AddComponent<board_col>();
    const struct {
        bool boardIsTrigger;
        const char* how;
    } cases[] = {{true, "through the board's trigger"}, {false, "by a solid contact ending"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        board->GetComponent<BoxCollider2D>()->setIsTrigger(c.boardIsTrigger);
        GameObject* pen = item("Pen", {0.5f, 0.5f}, {0.2f, 0.2f});
        GameObject* chalk = item("Chalk", {-0.5f, -0.5f}, {0.2f, 0.2f});
        if (!c.boardIsTrigger) {
            // The board's top is at y 1 and the pen is 0.2 high, so its lower edge starts at 0.99,
            // just inside. Gravity keeps it in contact until it is moved away.
            pen->transform()->setPosition({0, 1.09f, 0});
            pen->GetComponent<Rigidbody2D>()->setGravityScale(1);
            b->chk = true;  // a solid board only ever clears it
        }
        frame(3);
        EXPECT_TRUE(b->chk);
        // The chalk leaves first, while the pen is still on the board, so a flag cleared by just
        // any object would show here.
        chalk->transform()->setPosition({5, 5, 0});
        frame(2);
        EXPECT_TRUE(b->chk) << "another object leaving changes nothing";
        pen->transform()->setPosition({5, -5, 0});
        frame(2);
        EXPECT_FALSE(b->chk);
        // Both are removed and a frame is run, so the next case starts with a new pen and chalk on
        // the same board.
        Destroy(pen);
        Destroy(chalk);
        frame();
    }
    EXPECT_EQ(board_col::instance.get(), b);
    Destroy(board);
    frame();
    EXPECT_EQ(board_col::instance.get(), nullptr) << "a board that is gone is not named any more";
}
