// The playground props: the hoop and the slide take an item and give a copy back, a character
// slides down, the trampoline bounces, the net holds one bee for 5 s and the butterfly flies.
#include <string>

#include "TownPlay.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace townplay {
namespace {

class Playground : public TownPlay {
protected:
    static GameObject* childOf(const std::string& path, int i) {
        GameObject* g = at(path);
        if (!g || i >= g->transform()->childCount()) return nullptr;
        return g->transform()->GetChild(i)->gameObject();
    }
    // The items under the item parent whose names start with `prefix`.
    static int itemsNamed(const std::string& prefix) {
        Transform* items = at("Items")->transform();
        int n = 0;
        for (int i = 0; i < items->childCount(); ++i)
            n += items->GetChild(i)->gameObject()->name.rfind(prefix, 0) == 0;
        return n;
    }
    static GameObject* lastItem() {
        Transform* items = at("Items")->transform();
        return items->GetChild(items->childCount() - 1)->gameObject();
    }
    static bool clipPlaying(const std::string& prop) { return part<Animation>(prop)->isPlaying(); }
};

TEST_F(Playground, TheHoopDunksABallAndGivesACopyBack) {
    open("playground");
    GameObject* ball = at("Items/Ball");
    carry("Items/Ball", "Playground/Hoop");
    EXPECT_EQ(ball->name, "BasketBall");
    EXPECT_EQ(childOf("Playground/Hoop", 1), ball);
    EXPECT_FALSE(ball->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_FLOAT_EQ(ball->GetComponent<Rigidbody2D>()->gravityScale(), 0.0f);
    EXPECT_FALSE(inHand());
    runFor(0.1);
    EXPECT_EQ(played("celebration"), 1);
    EXPECT_TRUE(clipPlaying("Playground/Hoop"));

    runFor(0.6);
    GameObject* copy = lastItem();
    EXPECT_EQ(copy->name.rfind("Ball", 0), 0u) << copy->name;
    EXPECT_TRUE(copy->CompareTag("Ball"));
    EXPECT_NEAR(copy->transform()->localPosition().x, -247.0988f, 1e-3);
    EXPECT_NEAR(copy->transform()->localPosition().y, 40.54549f, 1e-3);
    EXPECT_TRUE(copy->GetComponent<Image>()->enabled());
    EXPECT_TRUE(copy->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_EQ(at("Playground/Hoop")->transform()->childCount(), 1);  // only the rim
    EXPECT_EQ(errors(), 0);

    // The copy is an item like any other.
    const Vec2 before = where(copy);
    testkit::Finger::press(before);
    testkit::Finger::moveTo(before + Vec2{1.0f, -1.0f});
    frame(2);
    EXPECT_EQ(inHand(), copy);
    testkit::Finger::release();
}

// A toy entering a prop that already holds one stays outside and keeps its collider; once the
// first is given back the prop takes the next.
TEST_F(Playground, APropHoldsOneItemAtATime) {
    struct Row {
        const char* prop;
        const char* first;
        const char* second;
        const char* heldName;
        double clip;
    };
    const Row rows[] = {{"Playground/Hoop", "Items/Ball", "Items/Ball2", "BasketBall", 0.5},
                        {"Playground/Slide", "Items/Toy", "Items/Toy2", "Bunny", 0.6}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.prop);
        open("playground");
        GameObject* second = at(r.second);
        const std::string secondName = second->name;
        const Vec3 home = second->transform()->position();
        carry(r.first, r.prop);
        carry(r.second, r.prop);
        EXPECT_EQ(second->name, secondName);
        EXPECT_EQ(second->transform()->parent()->gameObject()->name, "Items");
        EXPECT_TRUE(second->GetComponent<BoxCollider2D>()->enabled());
        // Back where it started, so that it comes in afresh later.
        auto* body = second->GetComponent<Rigidbody2D>();
        body->setGravityScale(0.0f);
        body->setVelocity({0, 0});
        second->transform()->setPosition(home);
        runFor(r.clip + 0.1);
        EXPECT_EQ(itemsNamed(std::string(r.first).substr(6)), 2);  // the copy and the second toy
        EXPECT_FALSE(at(r.prop)->transform()->Find(r.heldName));

        carry(r.second, r.prop);
        EXPECT_EQ(second->name, r.heldName);
        EXPECT_EQ(second->transform()->parent()->gameObject(), at(r.prop));
    }
}

TEST_F(Playground, AGiveBackWhoseItemIsGonePlacesNothing) {
    struct Row {
        const char* prop;
        const char* type;
        const char* item;
        const char* heldName;
    };
    const Row rows[] = {{"Playground/Hoop", "BasketBallColliderController", "Items/Ball", "BasketBall"},
                        {"Playground/Slide", "SlideController", "Items/Toy", "Bunny"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.prop);
        open("playground");
        carry(r.item, r.prop);
        const int before = at("Items")->transform()->childCount();
        Destroy(at(std::string(r.prop) + "/" + r.heldName));
        frame();
        call(r.prop, r.type, "EnableBallCollider");
        frame();
        EXPECT_EQ(at("Items")->transform()->childCount(), before);
        EXPECT_EQ(errors(), 0);
    }
}

// Each slide name with a toy ("Player"), a character and an untagged stone.
TEST_F(Playground, WhatEachSlideDoesWithWhatLandsOnIt) {
    struct Row {
        const char* slide;
        const char* item;
        const char* expect;  // "toy", "kid" or "nothing"
        Vec2 copyAt;         // the toy's copy, local under the item parent
        const char* state;   // the kid's animator state
    };
    const Row rows[] = {
        {"Slide", "Toy", "toy", {-768.9f, -6.5f}, nullptr},
        {"SmallSlide", "Toy", "toy", {-493.9745f, 6.577698f}, nullptr},
        {"Ramp", "Toy", "toy", {0, 0}, nullptr},
        {"Slide", "Kid", "kid", {}, "CharacterBig"},
        {"SmallSlide", "Kid", "kid", {}, "CharacterSmallSlide"},
        {"Ramp", "Kid", "kid", {}, "Idle"},
        {"Slide", "Stone", "nothing", {}, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.item) + " on " + r.slide);
        open("playground");
        at("Playground/Slide")->name = r.slide;
        const std::string slide = std::string("Playground/") + r.slide;
        GameObject* item = at(std::string("Items/") + r.item);
        carry(std::string("Items/") + r.item, slide);
        const std::string kind = r.expect;
        runFor(0.1);
        // The drop makes the kid solid, a new contact: it may laugh again then.
        EXPECT_EQ(played("laugh") > 0, kind == "kid");
        EXPECT_EQ(clipPlaying(slide), kind == "toy");
        if (kind == "nothing") {
            EXPECT_EQ(item->name, "Stone");
            EXPECT_EQ(item->transform()->parent()->gameObject()->name, "Items");
            continue;
        }
        if (kind == "kid") {
            auto* anim = item->GetComponent<Animator>();
            EXPECT_TRUE(anim->enabled());
            EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, r.state);
            continue;
        }
        EXPECT_EQ(item->name, "Bunny");
        EXPECT_EQ(childOf(slide, 0), item);
        EXPECT_FALSE(item->GetComponent<BoxCollider2D>()->enabled());
        EXPECT_FALSE(inHand());
        const Vec3 heldAt = item->transform()->localPosition();
        runFor(0.7);
        GameObject* copy = lastItem();
        EXPECT_EQ(copy->name, "Toy");
        EXPECT_TRUE(copy->GetComponent<Image>()->enabled());
        EXPECT_TRUE(copy->GetComponent<BoxCollider2D>()->enabled());
        if (std::string(r.slide) == "Ramp") {
            EXPECT_NEAR(copy->transform()->localPosition().x, heldAt.x, 1e-3);
            EXPECT_NEAR(copy->transform()->localPosition().y, heldAt.y, 1e-3);
        } else {
            EXPECT_NEAR(copy->transform()->localPosition().x, r.copyAt.x, 1e-3);
            EXPECT_NEAR(copy->transform()->localPosition().y, r.copyAt.y, 1e-3);
        }
        EXPECT_EQ(at(slide)->transform()->childCount(), 0);
        EXPECT_EQ(errors(), 0);
    }
}

// The rock resting above the trampoline lands on it; taken away, the trampoline has no collider
// for 0.3 s, then takes the next landing with its sound again.
TEST_F(Playground, TheTrampolineBouncesAndRestsAfterEachBounce) {
    open("playground");
    GameObject* rock = at("Items/Rock");
    auto* image = part<Image>("Playground/Trampoline");
    auto* box = part<BoxCollider2D>("Playground/Trampoline");
    const Vec3 start = rock->transform()->position();
    runFor(0.6);
    EXPECT_EQ(image->sprite->name, "tramp_jumping");
    EXPECT_EQ(played("bounce"), 1);

    auto* body = rock->GetComponent<Rigidbody2D>();
    body->setGravityScale(0.0f);
    body->setVelocity({0, 0});
    rock->transform()->setPosition(start + Vec3{0, 2.0f, 0});
    frame(2);
    EXPECT_EQ(image->sprite->name, "tramp_normal");
    EXPECT_FALSE(box->enabled());
    runFor(0.24);
    EXPECT_FALSE(box->enabled());
    runFor(0.08);
    EXPECT_TRUE(box->enabled());

    rock->transform()->setPosition(start);
    body->setGravityScale(1.0f);
    runFor(0.6);
    EXPECT_EQ(image->sprite->name, "tramp_jumping");
    EXPECT_EQ(played("bounce"), 2);
}

// The net lets its bee go 5 s after the catch, also when its place was hidden meanwhile; a second
// bee flying in while the net is full stays free.
TEST_F(Playground, TheNetHoldsOneBeeForFiveSeconds) {
    for (bool hideGarden : {false, true}) {
        SCOPED_TRACE(hideGarden ? "garden hidden" : "garden shown");
        open("playground");
        const Vec3 net = at("Playground/Garden/Net")->transform()->position();
        at("Items/Bee")->transform()->setPosition(net);
        frame(2);
        const double caughtAt = now() - 0.03;
        EXPECT_EQ(logged("Bee Catch"), 1);
        EXPECT_FALSE(shown("Items/Bee"));
        EXPECT_TRUE(shown("Playground/Garden/Net/NetBee"));

        at("Items/Bee2")->transform()->setPosition(net);
        frame(2);
        EXPECT_EQ(logged("Bee Catch"), 1);
        EXPECT_TRUE(shown("Items/Bee2"));

        if (hideGarden) at("Playground/Garden")->SetActive(false);
        runFor(4.8);
        EXPECT_FALSE(shown("Items/Bee"));
        EXPECT_TRUE(shown("Playground/Garden/Net/NetBee"));
        for (int i = 0; i < 30 && !shown("Items/Bee"); ++i) frame();
        EXPECT_TRUE(shown("Items/Bee"));
        EXPECT_NEAR(now() - caughtAt, 5.0, 0.06);
        EXPECT_FALSE(shown("Playground/Garden/Net/NetBee"));
    }
}

TEST_F(Playground, TheButterflyFliesOnceUntilItsRouteEnds) {
    open("playground");
    auto* anim = part<Animator>("Playground/Butterfly");
    auto* sound = part<AudioSource>("Playground/Butterfly");
    tap("Playground/FlyBtn1");
    EXPECT_TRUE(anim->enabled());
    EXPECT_FALSE(part<Button>("Playground/FlyBtn1")->enabled());
    EXPECT_FALSE(part<Button>("Playground/FlyBtn2")->enabled());
    EXPECT_TRUE(sound->isPlaying());
    tap("Playground/FlyBtn2");
    EXPECT_EQ(played("flutter"), 1);

    call("Playground/Butterfly", "ButterfullyFlyRouteController", "DisableAnimator");
    EXPECT_FALSE(anim->enabled());
    EXPECT_TRUE(part<Button>("Playground/FlyBtn1")->enabled());
    EXPECT_TRUE(part<Button>("Playground/FlyBtn2")->enabled());
    EXPECT_FALSE(sound->isPlaying());
    tap("Playground/FlyBtn2");
    EXPECT_TRUE(anim->enabled());
    EXPECT_EQ(played("flutter"), 2);
}

}  // namespace
}  // namespace townplay
