// Plucking sources: each press leaves a plain copy in the source's place that the finger carries off
// at once, tagged and dressed by the kind of source, and the source stays to be pressed again.
#include <string>
#include <vector>

#include "TapRoom.h"
#include "interaction/DragAndDropTarvo.h"
#include "interaction/pluck_flower.h"
#include "interaction/pluck_tissue.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/RectTransform.h"

using namespace taproom;

namespace {

class Plucking : public TapRoom {
protected:
    // Objects named as the source beside it or under the item parent, the source excluded.
    static std::vector<GameObject*> copiesOf(GameObject* source) {
        std::vector<GameObject*> out;
        for (Transform* p : {source->transform()->parent(), find("Items")->transform()})
            for (Transform* ch : p->children())
                if (ch->gameObject() != source && ch->gameObject()->name == source->name) out.push_back(ch->gameObject());
        return out;
    }
    // Press the source, carry what the finger holds well away from it, and let go.
    static GameObject* pluckAndCarry(GameObject* source, float dx) {
        press(source);
        GameObject* held = DragAndDropTarvo::Instance()->draggedObject.get();
        const Vec3 from = source->transform()->position();
        pointAt(screenOf(from) + Vec2{dx, -300});
        frame();
        release();
        return held;
    }
};

}  // namespace

TEST_F(Plucking, EachPressLeavesAPlainCopyTheFingerCarriesOff) {
    struct Case {
        const char* source;
        const char* tag;     // of every copy
        const char* sprite;  // every copy shows
    };
    const Case cases[] = {
        {"tissue", "BinItem", "tissue_loose"},
        {"flower", "cone", "flower_picked"},
        {"TissueBox", "Untagged", "tissue_sheet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        GameObject* source = find(c.source);  // before any copy shares its name
        const std::string sourceSprite = spriteOf(c.source);
        std::vector<GameObject*> carried;
        for (int i = 0; i < 3; ++i) carried.push_back(pluckAndCarry(source, 150.0f * float(i + 1)));
        frame();

        const auto copies = copiesOf(source);
        ASSERT_EQ(copies.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            GameObject* copy = carried[i];
            ASSERT_TRUE(copy) << "the press took nothing";
            EXPECT_NE(copy, source) << "the finger took the source instead of its copy";
            EXPECT_EQ(copy->name, c.source);
            EXPECT_EQ(copy->tag, c.tag);
            auto* img = copy->GetComponent<Image>();
            ASSERT_TRUE(img);
            EXPECT_TRUE(img->enabled());
            EXPECT_EQ(img->sprite ? img->sprite->name : "", c.sprite);
            EXPECT_TRUE(copy->GetComponent<BoxCollider2D>()->enabled());
            EXPECT_FALSE(copy->GetComponent<pluck_flower>());
            EXPECT_FALSE(copy->GetComponent<pluck_tissue>());
        }
        // The source is untouched and remembers the last copy.
        EXPECT_EQ(source->tag, "special");
        auto* img = source->GetComponent<Image>();
        EXPECT_EQ(img->sprite ? img->sprite->name : "", sourceSprite);
        auto* flower = source->GetComponent<pluck_flower>();
        auto* tissue = source->GetComponent<pluck_tissue>();
        ASSERT_TRUE(flower || tissue);
        EXPECT_EQ((flower ? flower->tempFish : tissue->tempFish).get(), carried.back());
    }
    EXPECT_EQ(warnings("pluck_"), 0);
}

TEST_F(Plucking, AFreshCopyTakesTheSourcesPlaceAtNativeSizeAndMakesNoCopies) {
    GameObject* source = find("tissue");
    press(source);
    // On the press frame the copy is in the finger, still where its source lies.
    GameObject* copy = DragAndDropTarvo::Instance()->draggedObject.get();
    ASSERT_TRUE(copy);
    ASSERT_NE(copy, source);
    const Vec3 at = source->transform()->position();
    EXPECT_NEAR(copy->transform()->position().x, at.x, 1e-3f);
    EXPECT_NEAR(copy->transform()->position().y, at.y, 1e-3f);
    const Sprite* loose = copy->GetComponent<Image>()->sprite;
    ASSERT_TRUE(loose);
    auto* rect = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_TRUE(rect);
    EXPECT_NEAR(rect->sizeDelta().x, loose->size.x, 1e-3f);
    EXPECT_NEAR(rect->sizeDelta().y, loose->size.y, 1e-3f);
    pointAt(screenOf(at) + Vec2{0, -300});
    frame();
    release();

    // Pressing the copy where it was let go only picks it up again.
    press(copy);
    EXPECT_EQ(DragAndDropTarvo::Instance()->draggedObject.get(), copy);
    release();
    frame();
    EXPECT_EQ(copiesOf(source).size(), 1u);
}
