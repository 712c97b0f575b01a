// Glasses, masks and hats put on at the face: the stands, what comes back as a loose item, the
// shared size record, and the hand let go by the take-over.
#include "EatingKit.h"
#include "platform/core/Registry.h"

using namespace eatkit;

namespace {

// Every test starts with one controller and one bare-faced character at (-2, 0), whose mouth is
// 1.1 above it at (-2, 1.1). Accessories are laid out on the far side of the screen, so no contact
// happens before a test asks for one.
class FaceAccessories : public GameTest {
protected:
    DragAndDropTarvo* drag = nullptr;
    Diner d;
    void SetUp() override {
        GameTest::SetUp();
        build();
    }
    // Kept apart from SetUp so that a table test can call it again after resetWorld(), when drag
    // and d still point into the old world. The closing frame lets the new components start before
    // a test touches them.
    void build() {
        drag = controller();
        d = diner("Boy1", {-2, 0});
        frame();
    }
    // Brings the accessory to the face in the finger. The controller never picks up a mask, so a
    // mask is put in its hand directly, the way another component would hand one over.
    void wear(GameObject* acc) {
        if (acc->CompareTag("Mask")) {
            drag->draggedObject = acc;
            // Skipping the pick-up also skips the switch of the collider to a trigger that goes
            // with being carried, so it is made by hand here.
            acc->GetComponent<BoxCollider2D>()->setIsTrigger(true);
            acc->transform()->setPosition({d.mouth().x, d.mouth().y, 0});
            frame(2);
            return;
        }
        press(acc->transform()->position().xy());
        // A fatal assertion in a helper leaves only the helper: after a failed pick-up the calling
        // test still runs on, and its later checks fail too.
        ASSERT_EQ(drag->draggedObject.get(), acc);
        moveTo(d.mouth());
        frame();
    }
    // Dresses a stand directly, alpha 1 being what counts as worn. The face takes no part in this,
    // so its size record stays as it was.
    static void put(Image* stand, const char* sprite) {
        stand->color = {1, 1, 1, 1};
        stand->sprite = SpriteLibrary::get(sprite);
    }
    static std::string spriteOf(const Image* i) { return i->sprite ? i->sprite->name : ""; }
    // Returns "-" for a stand that is not worn even if it still holds a sprite, since taking off
    // only hides the image. A worn stand without a sprite gives an empty string, so the two states
    // stay distinct in a failure message.
    static std::string worn(const Image* stand) {
        return QuillbyEating::IsWorn(stand) ? spriteOf(stand) : std::string("-");
    }
    // Recognises returned items by the name "abc" among the direct children of ItemParent. An
    // object marked for destruction can still be listed there until the frame ends, so it is left
    // out to keep the count exact.
    std::vector<GameObject*> givenBack() const {
        std::vector<GameObject*> out;
        for (Transform* t : drag->ItemParent->transform()->children())
            if (t->gameObject()->name == "abc" && !t->gameObject()->isMarkedForDestroy()) out.push_back(t->gameObject());
        return out;
    }
};

}  // namespace

TEST_F(FaceAccessories, PuttingOnAndGivingBack) {
    struct Case {
        const char* name;
        const char *glasses, *mask, *hat;  // worn before, or null
        const char* tag;                   // of the accessory brought
        const char *wantGlasses, *wantMask, *wantHat;
        const char *backTag, *backSprite;  // the loose item given back, or null
    };
    // The rows pin one rule: glasses and a mask exclude each other, while a hat shares the face
    // with either. Bringing glasses to a face with mask "old" leaves glasses "new" and mask "-",
    // and the mask comes back under its own tag, not the tag of the item brought. The sprite "new"
    // is the one every brought accessory carries.
    const Case cases[] = {
        {"glasses onto a bare face", nullptr, nullptr, nullptr, "Glasses", "new", "-", "-", nullptr, nullptr},
        {"glasses over glasses", "old", nullptr, nullptr, "Glasses", "new", "-", "-", "Glasses", "old"},
        {"glasses over a mask", nullptr, "old", nullptr, "Glasses", "new", "-", "-", "Mask", "old"},
        {"a mask over glasses", "old", nullptr, nullptr, "Mask", "-", "new", "-", "Glasses", "old"},
        {"a mask over a mask", nullptr, "old", nullptr, "Mask", "-", "new", "-", "Mask", "old"},
        {"a hat over a hat, glasses stay", "shades", nullptr, "old", "Hats", "shades", "-", "new", "Hats", "old"},
        {"a hat onto a face with a mask", nullptr, "veil", nullptr, "Hats", "-", "veil", "new", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already built a world for the first case, and each later case would inherit
        // stands and loose items from the one before. Starting over keeps the expected count at 0
        // or 1.
        resetWorld();
        build();
        if (c.glasses) put(d.glasses, c.glasses);
        if (c.mask) put(d.mask, c.mask);
        if (c.hat) put(d.hat, c.hat);
        // A handle turns false once its object is destroyed, which a raw pointer could not show.
        Handle<GameObject> acc = accessory("Thing", c.tag, {2, -2}, "new");
        wear(acc.get());
        frame();
        EXPECT_FALSE(acc) << "the item itself is gone";
        // The finger, still down on the face, may take the character up next; never the item.
        GameObject* inHand = drag->draggedObject.get();
        EXPECT_TRUE(!inHand || inHand == d.root());
        EXPECT_EQ(worn(d.glasses), c.wantGlasses);
        EXPECT_EQ(worn(d.mask), c.wantMask);
        EXPECT_EQ(worn(d.hat), c.wantHat);
        auto back = givenBack();
        // Fatal on purpose, because back[0] is read below and an empty vector has no such element.
        ASSERT_EQ(back.size(), c.backTag ? 1u : 0u);
        if (c.backTag) {
            EXPECT_EQ(back[0]->tag, c.backTag);
            EXPECT_EQ(spriteOf(back[0]->GetComponent<Image>()), c.backSprite);
            EXPECT_EQ(back[0]->GetComponent<Image>()->color.a, 1.0f);
            EXPECT_TRUE(back[0]->GetComponent<BoxCollider2D>()->enabled());
            EXPECT_FALSE(back[0]->GetComponent<BoxCollider2D>()->isTrigger()) << "a loose item lies solid";
            EXPECT_EQ(d.face->lastGivenBack(), back[0]);
        }
        EXPECT_TRUE(d.face->GetComponent<BoxCollider2D>()->enabled());
        release();
        EXPECT_EQ(Engine::get().faultCount(), 0);
    }
}

TEST_F(FaceAccessories, TheGivenBackItemTakesTheSizeOfTheAccessoryPutOnLast) {
    GameObject* first = accessory("Glasses1", "Glasses", {2, -2}, "g1", {1, 1, 1}, {0.3f, 0.3f});
    wear(first);
    release();
    GameObject* hat = accessory("Hat1", "Hats", {2, -2}, "h1", {0.5f, 0.5f, 1}, {0.2f, 0.4f});
    wear(hat);
    release();
    GameObject* second = accessory("Glasses2", "Glasses", {2, -2}, "g2", {1, 1, 1}, {0.3f, 0.3f});
    wear(second);
    release();
    auto back = givenBack();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(spriteOf(back[0]->GetComponent<Image>()), "g1");
    Vec3 s = back[0]->transform()->localScale();
    EXPECT_FLOAT_EQ(s.x, 0.5f);
    EXPECT_FLOAT_EQ(s.y, 0.5f);
    Vec2 size = back[0]->GetComponent<BoxCollider2D>()->size();
    EXPECT_FLOAT_EQ(size.x, 0.2f);
    EXPECT_FLOAT_EQ(size.y, 0.4f);
    EXPECT_FLOAT_EQ(d.face->recordedScale().x, 1.0f) << "the record now holds the second glasses";
}

TEST_F(FaceAccessories, ALooseAccessoryTouchingTheFaceIsNotWornInsteadOfTheOneInTheFinger) {
    Handle<GameObject> loose = accessory("LooseGlasses", "Glasses", {3, 3}, "loose");
    Handle<GameObject> held = accessory("HeldGlasses", "Glasses", {2, -2}, "held");
    press({2, -2});
    ASSERT_EQ(drag->draggedObject.get(), held.get());
    // Moves the held pair a little while keeping it far from the mouth, so the only glasses
    // touching the face in the next frames are the loose ones.
    moveTo({2, -1.5f});
    loose->transform()->setPosition({d.mouth().x, d.mouth().y, 0});
    frame(2);
    EXPECT_TRUE(loose);
    EXPECT_FALSE(QuillbyEating::IsWorn(d.glasses));
    EXPECT_EQ(drag->draggedObject.get(), held.get()) << "the finger still holds its glasses";
    // The loose pair still lies on the face when the held one arrives, so the sprite "held" shows
    // that the choice follows the finger and not the tag or the order of contact.
    moveTo(d.mouth());
    frame();
    EXPECT_EQ(worn(d.glasses), "held");
}

TEST_F(FaceAccessories, AnAccessoryWithoutAnImageStaysInTheFinger) {
    // Built with item() because accessory() would add the Image whose absence is tested. The tag
    // alone makes the face try to put it on.
    GameObject* bad = item("Blank", {2, -2}, {0.3f, 0.3f});
    bad->tag = "Hats";
    int warnings = warningCount();
    press({2, -2});
    moveTo(d.mouth());
    frame();
    EXPECT_EQ(drag->draggedObject.get(), bad);
    EXPECT_EQ(warningCount(), warnings + 1);
    EXPECT_FALSE(QuillbyEating::IsWorn(d.hat));
}

TEST_F(FaceAccessories, SceneDataEntryPoints) {
    put(d.glasses, "g");
    put(d.mask, "m");
    put(d.hat, "h");
    // Despite its name the call hides all three stands, and it leaves their sprites in place.
    EXPECT_TRUE(callMethod(d.face, "DisableGlasses", {}, "test"));
    for (Image* s : {d.glasses, d.mask, d.hat}) {
        EXPECT_FALSE(QuillbyEating::IsWorn(s));
        EXPECT_EQ(s->sprite != nullptr, true) << "only hidden";
    }
    for (const char* m : {"hatscalling", "maskcalling", "glassescalling"})
        EXPECT_TRUE(callMethod(d.face, m, Value(std::string("Sunnies")), "test")) << m;
    EXPECT_EQ(logCount("Sunnies"), 0) << "the character has no position memory";

    // The debug position with nothing given back yet: one warning, not one a frame.
    d.face->printPos = true;
    int warnings = warningCount();
    frame(5);
    EXPECT_EQ(warningCount(), warnings + 1);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}
