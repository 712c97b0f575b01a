// The item generator: coconuts from a placed generator, and the copies that characters give back.
#include <gtest/gtest.h>

#include <memory>

#include "GameKit.h"
#include "interaction/GeneratePrefab.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace gamekit;

namespace {

// Checks how a GeneratePrefab turns one template into copies placed under the drag controller's
// item parent. The fixture builds the controller, a small-scaled place and an inactive coconut
// with a trigger collider; each test hands the template and place to a generator and calls one of
// its creating methods. CoconutGenerate runs on an attached component and delays its sound, so its
// test steps the engine clock, while the other tests use a generator that sits on no object.
class Generator : public GameTest {
protected:
    DragAndDropTarvo* drag = nullptr;
    GameObject* place = nullptr;
    GameObject* tmpl = nullptr;
    void SetUp() override {
        GameTest::SetUp();
        drag = controller();
        // Kept off the origin so that mixing up local and world coordinates while reparenting
        // shows in the positions.
        drag->ItemParent->transform()->setPosition({-1, 0, 0});
        place = GameObject::Create("Tree");
        place->transform()->setPosition({2, 3, 0});
        place->transform()->setLocalScale({0.01f, 0.01f, 1});  // canvas units, 100 a world unit
        tmpl = CreateUIObject("Coconut");
        tmpl->AddComponent<Rigidbody2D>();
        tmpl->AddComponent<BoxCollider2D>()->setIsTrigger(true);
        tmpl->AddComponent<Image>()->sprite = SpriteLibrary::add("coconut", {40, 30}, -1);
        // No test expects a 3 back, so a copy that merely keeps the template's scale fails.
        tmpl->transform()->setLocalScale({3, 3, 1});
        tmpl->SetActive(false);
    }
    static std::vector<GameObject*> childrenOf(GameObject* g) {
        std::vector<GameObject*> out;
        for (Transform* t : g->transform()->children()) out.push_back(t->gameObject());
        return out;
    }
};

}  // namespace

TEST_F(Generator, AtMostFiveCoconutsEachFallingWithASoundASecondLater) {
    auto* gen = place->AddComponent<GeneratePrefab>();
    gen->prefabToGenerate = tmpl;
    gen->posWhereToGenerate = place->transform();
    auto* thud = place->AddComponent<AudioSource>();
    thud->playOnAwake = false;
    // 4410 samples at 44100 Hz last 0.1 s, so a sound started near 1 s is still playing at 1.04.
    thud->setClip(AudioClip::Create("thud", 4410, 1, 44100));
    thud->Stop();
    tmpl->SetActive(true);
    frame();

    gen->CoconutGenerate();
    GameObject* first = gen->lastGenerated();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform()->parent(), drag->ItemParent->transform());
    Vec3 at = first->transform()->position();
    EXPECT_NEAR(at.x, 2.0f, 1e-5f);
    EXPECT_NEAR(at.y, 3.0f, 1e-5f);
    // A local scale of 1 under the place is 0.01 in the world; the template's 3 would give 0.03.
    EXPECT_NEAR(first->transform()->lossyScale().x, 0.01f, 1e-6f) << "scale one at the place";
    EXPECT_FALSE(first->GetComponent<BoxCollider2D>()->isTrigger());
    Engine::get().runUntil(0.98);
    EXPECT_FALSE(thud->isPlaying());
    Engine::get().runUntil(1.04);
    EXPECT_TRUE(thud->isPlaying());

    // With the first copy this makes six calls, and the last must add neither a child nor a count.
    for (int i = 0; i < 5; ++i) gen->CoconutGenerate();
    EXPECT_EQ(childrenOf(drag->ItemParent.get()).size(), 5u);
    EXPECT_EQ(gen->coconutCount(), 5);
    // Lets the sounds of the earlier calls come due, so that none is still pending when IsInvoking
    // is asked.
    Engine::get().runUntil(3.0);
    thud->Stop();
    gen->CoconutGenerate();
    EXPECT_FALSE(gen->IsInvoking("PlayCoconutFallSound")) << "the sixth call plays no sound";
    EXPECT_EQ(childrenOf(drag->ItemParent.get()).size(), 5u);
}

TEST_F(Generator, GenerateItemsGivesExactlyTheAskedScaleAndColliderSize) {
    struct Case {
        Vec3 scale;
        Vec2 colsize;
        float width, height;
    };
    // The second case changes only width and height, yet expects the same copy: neither argument
    // may affect the result.
    const Case cases[] = {
        {{0.5f, 0.5f, 1}, {80, 60}, 0, 0},
        {{0.5f, 0.5f, 1}, {80, 60}, 123, -7},
        {{1.2f, 0.8f, 0}, {10, 200}, 1, 1},
    };
    GeneratePrefab gen;  // kept by a character: on no object
    gen.prefabToGenerate = tmpl;
    gen.posWhereToGenerate = place->transform();
    frame();
    for (const Case& c : cases) {
        GameObject* copy = gen.GenerateItems(c.scale, c.colsize, c.width, c.height);
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->activeInHierarchy());
        EXPECT_EQ(copy->transform()->parent(), drag->ItemParent->transform());
        EXPECT_EQ(copy->transform()->localScale(), c.scale);
        EXPECT_EQ(copy->GetComponent<BoxCollider2D>()->size(), c.colsize);
        EXPECT_FALSE(copy->GetComponent<BoxCollider2D>()->isTrigger());
        EXPECT_EQ(static_cast<RectTransform*>(copy->transform())->sizeDelta(), (Vec2{40, 30})) << "native size";
        // With the place at (2, 3) and scale 0.01 the offset shrinks to (-2, 2.503), so the copy
        // belongs at about (0, 5.503).
        Vec3 expected = place->transform()->TransformPoint({-200, 250.3f, 0});
        EXPECT_NEAR(copy->transform()->position().x, expected.x, 1e-4f);
        EXPECT_NEAR(copy->transform()->position().y, expected.y, 1e-4f);
    }
    EXPECT_EQ(gen.describe(), "GeneratePrefab (kept by a character)");
}

TEST_F(Generator, GenerateMakesASmallCopyThreeHundredUnitsToTheRight) {
    tmpl->SetActive(true);
    auto gen = std::make_unique<GeneratePrefab>();
    gen->prefabToGenerate = tmpl;
    gen->posWhereToGenerate = place->transform();
    gen->Generate();
    GameObject* copy = gen->lastGenerated();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform()->parent(), drag->ItemParent->transform());
    // 300 units times 0.01 is 3, which moves x from 2 to 5.
    EXPECT_NEAR(copy->transform()->position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(copy->transform()->position().y, 3.0f, 1e-4f);
    EXPECT_EQ(copy->transform()->localScale(), (Vec3{0.35f, 0.35f, 0}));
    EXPECT_FALSE(copy->GetComponent<BoxCollider2D>()->isTrigger());
    EXPECT_EQ(copy->name, "Coconut(Clone)");
}

TEST_F(Generator, WithoutAControllerTheCopyStaysAtItsPlace) {
    Destroy(drag->gameObject());
    // The destruction has to finish before the generator looks for a controller.
    frame();
    int before = warningCount();
    GeneratePrefab gen;
    gen.prefabToGenerate = tmpl;
    gen.posWhereToGenerate = place->transform();
    GameObject* copy = gen.GenerateItems({1, 1, 1}, {5, 5}, 0, 0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform()->parent(), place->transform());
    gen.prefabToGenerate = nullptr;
    EXPECT_EQ(gen.GenerateItems({1, 1, 1}, {5, 5}, 0, 0), nullptr);
    // The call without a controller and the one without a template add two warnings between them,
    // and no engine fault.
    EXPECT_EQ(warningCount() - before, 2);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}
