// The internet check: a ping within the time-out and at most 119 ms says yes; a slow, late or
// unanswered ping says no and frees the checker; a request while a ping runs is refused.
#include <memory>
#include <optional>

#include "AdsCoreKit.h"

using namespace adskit;

namespace {

class InternetCheck : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { Engine::get().reset(); }
    static CheckInternetConnectivity_WQ* checker() {
        return GameObject::Create("Net")->AddComponent<CheckInternetConnectivity_WQ>();
    }
};

TEST_F(InternetCheck, AnswersByRoundTripAndTimeOut) {
    struct Case {
        const char* what;
        std::optional<double> seconds;  // none: never answers
        int ms;
        bool expect;
        int answerFrame;  // frames run before the answer (0: inside the request's frame)
    } cases[] = {
        {"119 ms at once", 0.0, 119, true, 0},
        {"120 ms at once", 0.0, 120, false, 0},
        {"119 ms after 0.2 s", 0.2, 119, true, -1},
        {"never answers", std::nullopt, 20, false, -1},
    };
    for (const Case& c : cases) {
        SetUp();
        settings().ping.seconds = c.seconds;
        settings().ping.ms = c.ms;
        CheckInternetConnectivity_WQ* net = checker();
        frame();
        int answers = 0;
        bool got = !c.expect;
        std::shared_ptr<Ping> ping;
        ASSERT_TRUE(net->CheckInternetConnection([&](bool resp, std::shared_ptr<Ping> p) {
            ++answers;
            got = resp;
            ping = std::move(p);
        })) << c.what;
        if (c.answerFrame == 0) {
            EXPECT_EQ(answers, 1) << c.what << ": a done ping answers at the first poll";
        }
        for (int i = 0; i < 400 && answers == 0; ++i) frame();
        ASSERT_EQ(answers, 1) << c.what;
        EXPECT_EQ(got, c.expect) << c.what;
        ASSERT_TRUE(ping) << c.what;
        EXPECT_FALSE(net->busy) << c.what;
        EXPECT_EQ(net->tempTime, 0.0f) << c.what;
        frame(50);
        EXPECT_EQ(answers, 1) << c.what << ": one answer only";
    }
}

TEST_F(InternetCheck, TheTimeOutCountsOneFrameEachTwentiethOfASecond) {
    settings().ping.seconds = std::nullopt;
    CheckInternetConnectivity_WQ* net = checker();
    frame();
    bool answered = false;
    net->CheckInternetConnection([&](bool, std::shared_ptr<Ping>) { answered = true; });
    // 0.02 s frames, a poll each 0.05 s (every third frame): 1.0 s of counted frames takes about 3 s.
    runFor(2.0);
    EXPECT_FALSE(answered);
    runFor(1.5);
    EXPECT_TRUE(answered);
}

TEST_F(InternetCheck, ARequestDuringAPingIsRefusedAndTheNextOneIsServed) {
    settings().ping.seconds = 0.3;
    CheckInternetConnectivity_WQ* net = checker();
    frame();
    int first = 0, second = 0, third = 0;
    EXPECT_TRUE(net->CheckInternetConnection([&](bool, std::shared_ptr<Ping>) { ++first; }));
    EXPECT_TRUE(net->busy);
    EXPECT_FALSE(net->CheckInternetConnection([&](bool, std::shared_ptr<Ping>) { ++second; }));
    runFor(1.0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "a refused request never hears back";
    EXPECT_TRUE(net->CheckInternetConnection([&](bool r, std::shared_ptr<Ping>) { third += r ? 1 : 100; }));
    runFor(1.0);
    EXPECT_EQ(third, 1);
}

TEST_F(InternetCheck, TheFirstCheckerStaysAndAnInactiveOneRefuses) {
    CheckInternetConnectivity_WQ* a = checker();
    checker();
    EXPECT_EQ(CheckInternetConnectivity_WQ::_instance.get(), a);
    Destroy(a->gameObject());
    frame();
    CheckInternetConnectivity_WQ* c = checker();
    EXPECT_EQ(CheckInternetConnectivity_WQ::_instance.get(), c);
    // A checker that cannot poll must not stay busy for good.
    c->gameObject()->SetActive(false);
    bool called = false;
    EXPECT_FALSE(c->CheckInternetConnection([&](bool, std::shared_ptr<Ping>) { called = true; }));
    EXPECT_FALSE(c->busy);
    EXPECT_FALSE(called);
}

}  // namespace
