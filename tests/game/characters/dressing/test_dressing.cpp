// Garments put on by dropping them on a character, the folded copies of what it wore, and the
// mannequin slots.
#include <tuple>

#include "../../GameKit.h"
#include "characters/DressController.h"
#include "characters/DummyClothsColiderController.h"
#include "characters/PlayerDress.h"
#include "interaction/GroundDetect.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace {

using namespace pw;
using namespace gamekit;

// Sprites are compared by pointer throughout, which works because asking for the same name gives
// the same sprite.
const Sprite* sp(const std::string& n) { return SpriteLibrary::get(n); }

// Switches the image on or off, not its object, so a hidden part stays active and can still be
// enabled by the code under test.
Image* part(const std::string& name, Transform* parent, bool on, const std::string& sprite) {
    GameObject* go = GameObject::Create(name, parent);
    auto* img = go->AddComponent<Image>();
    img->sprite = sp(sprite);
    img->setEnabled(on);
    return img;
}

// Garments live on a canvas scaled to world units, so their pixel sizes stay small on screen.
class Dressing : public GameTest {
protected:
    // The canvas gets its scale before anything is placed on it. The garment sound sits on an
    // object called "cloth_change", and a test that wants silence destroys that object.
    void SetUp() override {
        GameTest::SetUp();
        canvas = GameObject::Create("Canvas");
        canvas->transform()->setLocalScale({0.01f, 0.01f, 1});
        drag = controller(canvas);
        GameObject* s = GameObject::Create("cloth_change");
        sound = s->AddComponent<AudioSource>();
        // 44100 samples at 44100 per second make a clip of one second, so it is still playing when
        // a test looks a few frames after the touch.
        sound->setClip(AudioClip::Create("cloth_change", 44100, 1, 44100));
    }

    // A character wearing a frock (or shirt and trousers), with its folded-garment template.
    QuillbyCharacters* dressed(const std::string& tag, Vec2 pos, bool inFrock) {
        // Each garment sprite below has a name of its own, so a value copied into the wrong field
        // shows up as the wrong sprite. The shirt image is on in both outfits; only trousers and
        // frock trade places.
        QuillbyCharacters* c = character(tag + "Doll", tag, pos);
        Transform* t = c->transform();
        c->shirt = part("Shirt", t, true, "old_shirt");
        c->pant = part("Pant", t, !inFrock, "old_pant");
        c->frog = part("Frog", t, inFrock, "old_frog");
        c->itemPicker = part("Hand", t, false, "hand");
        c->normalShirts = sp("old_shirt");
        c->holdingShirts = sp("old_shirt_holding");
        c->normalPant = sp("old_pant");
        c->sittingPant = sp("old_pant_sit");
        c->normalFrog = sp("old_frog");
        c->normalFrogHolding = sp("old_frog_holding");
        c->sittingFrog = sp("old_frog_sit");
        c->sittingFrogHolding = sp("old_frog_sit_holding");
        c->myFoldingShirt = sp("old_shirt_folded");
        c->myFoldingPant = sp("old_pant_folded");
        c->myFoldingFrog = sp("old_frog_folded");
        GameObject* tpl = GameObject::Create("FoldedTemplate");
        // The template is parked far away without gravity so that it touches nothing and does not
        // fall. It has no parent, so copies() does not count it among the canvas's children.
        tpl->transform()->setPosition({-500, -500, 0});
        tpl->AddComponent<Image>();
        tpl->AddComponent<Rigidbody2D>()->setGravityScale(0);
        tpl->AddComponent<BoxCollider2D>();
        tpl->AddComponent<PlayerDress>();
        c->myFoldingDress = tpl;
        return c;
    }

    // On the canvas the 200 by 100 collider shrinks by 0.35 and 0.01 to 0.7 by 0.35 world units.
    // The sprite names are built from the garment's name, so "boyPant" is worn as "boyPant_worn"
    // and lies as "boyPant_folded".
    GameObject* garment(const std::string& name, const std::string& tag, Vec2 pos, bool isFrog) {
        GameObject* go = item(name, pos, {200, 100}, canvas->transform());
        go->transform()->setLocalScale({0.35f, 0.35f, 0});
        go->tag = tag;
        go->AddComponent<Image>();
        auto* d = go->AddComponent<PlayerDress>();
        d->isFrog = isFrog;
        d->newWearSimple = sp(name + "_worn");
        d->newWearHolding = sp(name + "_holding");
        d->newDressFolding = sp(name + "_folded");
        d->newFrogSit = sp(name + "_sit");
        d->newFrogSitHolding = sp(name + "_sit_holding");
        return go;
    }

    // Copies of taken-off garments: every PlayerDress under the canvas that is not `except`.
    std::vector<PlayerDress*> copies(GameObject* except = nullptr) {
        std::vector<PlayerDress*> out;
        for (Transform* t : canvas->transform()->children()) {
            auto* d = t->gameObject()->GetComponent<PlayerDress>();
            // Inactive garments are left out, because one that has been put on is switched off but
            // still hangs under the canvas.
            if (d && t->gameObject() != except && t->gameObject()->activeSelf()) out.push_back(d);
        }
        return out;
    }

    // Picks the object up where it is now, not where it was made, so it can be dragged again. The
    // two frames at the target let the contact be noticed before the release acts on it.
    void dragOnto(GameObject* g, Vec2 to) {
        press(g->transform()->position().xy());
        moveTo(to);
        frame(2);
        release();
        frame();
    }

    GameObject* canvas = nullptr;
    DragAndDropTarvo* drag = nullptr;
    AudioSource* sound = nullptr;
};

TEST_F(Dressing, AcceptanceByCharacterAndContactKind) {
    struct Row {
        const char* character;
        const char* garment;
        bool trigger;
        bool solid;
    };
    // The two columns differ on purpose: a woman takes "Shirt" only from a solid contact, and a
    // boy takes "BoyDress" only from a trigger and "BoyShirt" only from a solid one. The last row
    // shows that an untagged character takes nothing.
    const Row rows[] = {
        {"Male", "MaleShirt", true, true},     {"Male", "Pant", true, true},
        {"Male", "Frog", false, false},        {"Female", "Frog", true, true},
        {"Female", "Shirt", false, true},      {"Female", "MaleShirt", false, false},
        {"Boy", "BoyDress", true, false},      {"Boy", "BoyShirt", false, true},
        {"Boy", "BoyPant", true, true},        {"Girl", "GirlDress", true, true},
        {"Girl", "GirlPant", true, true},      {"Girl", "Frog", false, false},
        {"Untagged", "Shirt", false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.character) + " / " + r.garment);
        EXPECT_EQ(PlayerDress::Accepts(r.character, r.garment, true), r.trigger);
        EXPECT_EQ(PlayerDress::Accepts(r.character, r.garment, false), r.solid);
    }
}

// Follows one whole drag: the garment unfolds in the hand, marks the girl while it is over her,
// and is put on at the release.
TEST_F(Dressing, AGirlDressedWithAFoldedFrockDropsHerOldFrockFolded) {
    QuillbyCharacters* girl = dressed("Girl", {0, 0}, true);
    GameObject* frock = garment("newFrock", "GirlDress", {3, -3}, true);
    frame();

    press({3, -3});
    EXPECT_EQ(frock->GetComponent<Image>()->sprite, sp("newFrock_worn"));
    // The collider follows the unfolded picture: it was made 200 wide and is 256 in the hand.
    EXPECT_FLOAT_EQ(frock->GetComponent<BoxCollider2D>()->size().x, 256.0f);
    moveTo({0, 0});
    frame(2);
    // Touching only marks the girl and plays the sound. While she is marked her collider is a
    // trigger and her gravity 0, so the garment cannot push her and she does not fall.
    EXPECT_TRUE(girl->changeMyDress);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(girl->GetComponent<BoxCollider2D>()->isTrigger());
    EXPECT_FLOAT_EQ(girl->GetComponent<Rigidbody2D>()->gravityScale(), 0.0f);
    release();
    frame();

    // The garment is used up and its sprites move to the girl, folded one included, so that this
    // frock can in turn be left behind folded when she changes again.
    EXPECT_FALSE(frock->activeSelf());
    EXPECT_FALSE(girl->changeMyDress);
    EXPECT_EQ(girl->frog->sprite, sp("newFrock_worn"));
    EXPECT_TRUE(girl->frog->enabled());
    EXPECT_FALSE(girl->pant->enabled());
    EXPECT_EQ(girl->myFoldingFrog, sp("newFrock_folded"));
    EXPECT_EQ(girl->sittingFrog, sp("newFrock_sit"));
    EXPECT_EQ(girl->normalFrogHolding, sp("newFrock_holding"));
    EXPECT_EQ(logCount("Standing"), 1);

    // One copy only: she wore a frock, so her trousers were off and leave nothing. The copy must
    // carry her old sprites, or putting it on again would not bring the old frock back.
    auto left = copies(frock);
    ASSERT_EQ(left.size(), 1u);
    PlayerDress* old = left[0];
    EXPECT_EQ(old->gameObject()->tag, "GirlDress");
    EXPECT_TRUE(old->isFrog);
    EXPECT_EQ(old->newWearSimple, sp("old_frog"));
    EXPECT_EQ(old->newDressFolding, sp("old_frog_folded"));
    EXPECT_EQ(old->GetComponent<Image>()->sprite, sp("old_frog_folded"));
    EXPECT_FALSE(old->GetComponent<BoxCollider2D>()->isTrigger());
}

// Covers the two ways a garment ends up unworn: a man refuses "BoyPant" and is not marked at all,
// while a boy is marked and must lose the mark when the garment leaves him before the release.
TEST_F(Dressing, AGarmentReleasedAwayOrOnARefusingCharacterIsOnlyFoldedAgain) {
    struct Case {
        const char* name;
        const char* characterTag;
        bool leaveBeforeRelease;
    };
    const Case cases[] = {
        {"refused", "Male", false},
        {"taken away again", "Boy", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's SetUp ran before the loop, so each case resets the engine and sets up
        // again; pointers from the case before are dead from here on.
        pw::Engine::get().reset();
        SetUp();
        QuillbyCharacters* ch = dressed(c.characterTag, {0, 0}, false);
        GameObject* pant = garment("boyPant", "BoyPant", {3, -3}, false);
        frame();
        press({3, -3});
        moveTo({0, 0});
        frame(2);
        if (c.leaveBeforeRelease) {
            EXPECT_TRUE(ch->changeMyDress);
            moveTo({3, 3});
            frame(2);
        }
        release();
        frame();
        EXPECT_TRUE(pant->activeSelf());
        EXPECT_FALSE(ch->changeMyDress);
        EXPECT_EQ(ch->pant->sprite, sp("old_pant"));
        EXPECT_EQ(pant->GetComponent<Image>()->sprite, sp("boyPant_folded"));
        // Back to the folded height it was made with, so the wider collider of the unfolded
        // garment does not remain.
        EXPECT_FLOAT_EQ(pant->GetComponent<BoxCollider2D>()->size().y, 100.0f);
        EXPECT_TRUE(copies(pant).empty());
    }
}

TEST_F(Dressing, ACollidersLeavingTheGarmentOtherThanTheCharacterKeepsItsTarget) {
    QuillbyCharacters* boy = dressed("Boy", {0, 0}, false);
    GameObject* pant = garment("boyPant", "BoyPant", {3, -3}, false);
    // The ball waits where the garment will be brought, so the garment touches it and the boy at
    // the same time.
    GameObject* passer = item("Ball", {0, 0}, {0.3f, 0.3f});
    frame();
    press({3, -3});
    moveTo({0, 0});
    frame(2);
    ASSERT_TRUE(boy->changeMyDress);
    passer->transform()->setPosition({-4, 4, 0});  // a loose item leaves the garment's trigger
    frame(3);
    // Shows that the ball's exit really was reported. Without this the next check could pass
    // merely because nothing had happened.
    EXPECT_GE(logCount("TriggerExit : Untagged"), 1);
    EXPECT_TRUE(boy->changeMyDress);
    release();
    frame();
    EXPECT_FALSE(pant->activeSelf());
    EXPECT_EQ(boy->pant->sprite, sp("boyPant_worn"));
}

// ChangeDress is called directly, so no drag or contact takes part and only the pose differs
// between the two rounds.
TEST_F(Dressing, TrousersOnASeatedCharacterShowTheSittingSpriteAtOnce) {
    for (bool sitting : {false, true}) {
        SCOPED_TRACE(sitting ? "sitting" : "standing");
        pw::Engine::get().reset();
        SetUp();
        QuillbyCharacters* boy = dressed("Boy", {0, 0}, false);
        boy->isSitting = sitting;
        GameObject* pant = garment("boyPant", "BoyPant", {3, -3}, false);
        frame();
        boy->ChangeDress(pant);
        // The pose picks the picture at once: newWearSimple when standing, newFrogSit when
        // sitting. The stored sittingPant comes from newWearHolding in both poses.
        EXPECT_EQ(boy->pant->sprite, sp(sitting ? "boyPant_sit" : "boyPant_worn"));
        EXPECT_EQ(boy->sittingPant, sp("boyPant_holding"));
        auto left = copies(pant);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0]->gameObject()->tag, "BoyPant");
        EXPECT_EQ(left[0]->newDressFolding, sp("old_pant_folded"));
    }
}

TEST_F(Dressing, AFrockOverShirtAndTrousersGivesTwoPairedCopies) {
    struct Case {
        bool isFemale;
        bool isFrog;
        const char* shirtTag;
        const char* pantTag;
    };
    // The separate tags for shirt and trousers need both isFemale and isFrog. With either one
    // false, both copies keep the tag "Frog".
    const Case cases[] = {
        {true, true, "FemaleShirt", "FemalePant"},
        {false, true, "Frog", "Frog"},
        {true, false, "Frog", "Frog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.isFemale) + std::to_string(c.isFrog));
        pw::Engine::get().reset();
        SetUp();
        QuillbyCharacters* woman = dressed("Female", {0, 0}, false);
        woman->isFemale = c.isFemale;
        GameObject* frock = garment("frock", "Frog", {3, -3}, c.isFrog);
        frame();
        woman->ChangeDress(frock);

        // An empty handle becomes null here, so the ASSERT below ends the test instead of a crash
        // on a missing copy.
        PlayerDress* top = woman->tempShirt ? woman->tempShirt->GetComponent<PlayerDress>() : nullptr;
        PlayerDress* bottom = woman->tempPent ? woman->tempPent->GetComponent<PlayerDress>() : nullptr;
        ASSERT_TRUE(top && bottom);
        EXPECT_EQ(top->gameObject()->tag, c.shirtTag);
        EXPECT_EQ(bottom->gameObject()->tag, c.pantTag);
        // The halves point at each other, which is what later lets putting on one of them switch
        // the other off.
        EXPECT_EQ(top->mySibling.get(), bottom->gameObject());
        EXPECT_EQ(bottom->mySibling.get(), top->gameObject());
        EXPECT_EQ(top->newWearSimple, sp("old_shirt"));
        EXPECT_TRUE(woman->frog->enabled());
        EXPECT_FALSE(woman->pant->enabled());
        EXPECT_EQ(woman->frog->sprite, sp("frock_worn"));
        EXPECT_FALSE(woman->tagchanged);
    }
}

// The copies made by the first change are the input of the second, so this also shows that a
// folded copy works as a garment.
TEST_F(Dressing, PuttingOneHalfOnAgainSwitchesTheOtherOff) {
    QuillbyCharacters* woman = dressed("Female", {0, 0}, false);
    GameObject* frock = garment("frock", "Frog", {3, -3}, true);
    frame();
    woman->isFemale = true;
    woman->ChangeDress(frock);
    GameObject* top = woman->tempShirt.get();
    GameObject* bottom = woman->tempPent.get();
    ASSERT_TRUE(top && bottom);
    woman->ChangeDress(top);  // the old shirt again, over the frock
    // Both halves go although only the shirt was put on: the worn one is used up and the other is
    // reached through mySibling.
    EXPECT_FALSE(top->activeSelf());
    EXPECT_FALSE(bottom->activeSelf());
    EXPECT_EQ(woman->shirt->sprite, sp("old_shirt"));

    // A sibling destroyed meanwhile is simply skipped.
    QuillbyCharacters* man = dressed("Male", {6, 0}, false);
    GameObject* shirt = garment("shirt", "Shirt", {3, 3}, false);
    GameObject* gone = garment("gone", "Pant", {3, 3}, false);
    shirt->GetComponent<PlayerDress>()->mySibling = gone;
    // The frame after Destroy lets the object really go, so ChangeDress meets a sibling that was
    // set once and no longer exists.
    Destroy(gone);
    frame();
    man->ChangeDress(shirt);
    EXPECT_FALSE(shirt->activeSelf());
    EXPECT_EQ(man->shirt->sprite, sp("shirt_worn"));
}

TEST_F(Dressing, WithoutTheGarmentSoundTheCharacterIsStillDressed) {
    // Destroyed before the first frame, so the garment cannot find the sound at any point of the
    // test.
    Destroy(sound->gameObject());
    QuillbyCharacters* boy = dressed("Boy", {0, 0}, false);
    GameObject* pant = garment("boyPant", "BoyPant", {3, -3}, false);
    frame();
    // Each round carries the garment on to the boy and off again before the release, so he is
    // touched anew but not dressed. The press uses the garment's current position because the
    // first round leaves it somewhere else.
    for (int i = 0; i < 2; ++i) {  // the warning comes once, not at every touch
        press(pant->transform()->position().xy());
        moveTo({3, 3});
        moveTo({0, 0});
        frame(2);
        moveTo({3, 3});
        frame(2);
        release();
    }
    // A third contact, made by hand without a drag. It must not warn again, and with no release to
    // follow it leaves the boy marked for the change below.
    pant->GetComponent<PlayerDress>()->OnTriggerEnter2D(boy->GetComponent<BoxCollider2D>());
    int soundWarnings = 0;
    for (const auto& e : Log::entries())
        soundWarnings += e.level == LogLevel::Warning && e.text.find("cloth_change") != std::string::npos;
    // Only warnings that name "cloth_change" are counted, so other warnings do not disturb the
    // result.
    EXPECT_EQ(soundWarnings, 1);
    EXPECT_TRUE(boy->changeMyDress);
    boy->ChangeDress(pant);
    EXPECT_EQ(boy->pant->sprite, sp("boyPant_worn"));
}

// Without a template no folded copy can be made, so the man keeps his old shirt. The garment is
// still switched off and the mark cleared, which leaves him ready for the next one.
TEST_F(Dressing, AMissingTemplateStopsTheSwapButStillUsesTheGarmentUp) {
    QuillbyCharacters* man = dressed("Male", {0, 0}, false);
    man->myFoldingDress = nullptr;
    GameObject* shirt = garment("shirt", "MaleShirt", {3, -3}, false);
    frame();
    // Set by hand, since no contact has marked him, so that the check below shows it being
    // cleared.
    man->changeMyDress = true;
    // Counted beforehand because only the errors added by ChangeDress matter.
    int errors = Log::count(LogLevel::Error);
    man->ChangeDress(shirt);
    EXPECT_GT(Log::count(LogLevel::Error), errors);
    EXPECT_FALSE(shirt->activeSelf());
    EXPECT_FALSE(man->changeMyDress);
    EXPECT_EQ(man->shirt->sprite, sp("old_shirt"));
    EXPECT_TRUE(copies(shirt).empty());
}

TEST_F(Dressing, ALyingGarmentMeetsADroppedCharacterAsASolidContact) {
    // The character's collider turns solid at its drop: the contact with the folded garment
    // under it starts again as a collision, which the solid column accepts without the sound.
    QuillbyCharacters* boy = dressed("Boy", {3, 3}, false);
    // Here the character is dragged and the garment lies still, the reverse of the other drags.
    GameObject* shirt = garment("boyShirt", "BoyShirt", {0, 0}, false);
    frame();
    press({3, 3});
    moveTo({0, 0.2f});
    frame(2);
    EXPECT_FALSE(boy->changeMyDress);  // trigger contact: "BoyShirt" is refused
    release();
    frame(2);
    EXPECT_TRUE(boy->changeMyDress);
    EXPECT_FALSE(sound->isPlaying());
    // The garment must remember whom it touched, not only mark him.
    EXPECT_EQ(shirt->GetComponent<PlayerDress>()->_tempPlayer.get(), boy);
}

// ----- mannequin -----

class Mannequin : public Dressing {
protected:
    // The 100 by 150 trigger is 1 by 1.5 world units on the scaled canvas. The slot's state is
    // given by the test, so a slot can start out taken.
    DummyClothsColiderController* slot(Vec2 pos, bool taken) {
        GameObject* go = GameObject::Create("DummySlot", canvas->transform());
        go->transform()->setPosition({pos.x, pos.y, 0});
        go->AddComponent<BoxCollider2D>()->setSize({100, 150});
        go->GetComponent<BoxCollider2D>()->setIsTrigger(true);
        auto* s = go->AddComponent<DummyClothsColiderController>();
        s->hasDress = taken;
        return s;
    }
    // Makes either a dress, with a DressController, or a plain item such as a weight.
    GameObject* dummyDress(const std::string& name, Vec2 pos, const std::string& tag = "Untagged", bool dress = true) {
        GameObject* go = item(name, pos, {60, 60}, canvas->transform());
        go->tag = tag;
        go->AddComponent<Image>()->setEnabled(false);
        // A dress starts with both images off, so seeing its own image on later proves that the
        // slot switched it on. A weight starts with the folded image on and must keep it.
        part("Folded", go->transform(), true, "folded")->setEnabled(!dress);
        go->AddComponent<GroundDetect>();
        if (dress) go->AddComponent<DressController>();
        return go;
    }
};

TEST_F(Mannequin, TakesADroppedDressOrWeightOnce) {
    for (bool weight : {false, true}) {
        SCOPED_TRACE(weight ? "weight" : "dress");
        pw::Engine::get().reset();
        SetUp();
        // The slot is empty in both rounds, and a second dress is ready to try it once it has been
        // filled.
        auto* s = slot({0, 0}, false);
        GameObject* first = dummyDress("first", {3, -3}, weight ? "Weight" : "Untagged", !weight);
        GameObject* second = dummyDress("second", {3, 3});
        frame();
        dragOnto(first, {0, 0});
        EXPECT_TRUE(s->hasDress);
        EXPECT_EQ(first->transform()->parent(), s->transform());
        // The height under the slot depends on the kind: a dress hangs at -114 and a weight sits
        // at -12.5, in the slot's own units.
        EXPECT_FLOAT_EQ(first->transform()->localPosition().y, weight ? -12.5f : -114.0f);
        // As a trigger without gravity the item stays where the slot put it.
        EXPECT_TRUE(first->GetComponent<BoxCollider2D>()->isTrigger());
        EXPECT_FLOAT_EQ(first->GetComponent<Rigidbody2D>()->gravityScale(), 0.0f);
        Image* folded = first->transform()->GetChild(0)->gameObject()->GetComponent<Image>();
        EXPECT_EQ(folded->enabled(), weight);
        if (!weight) {
            EXPECT_TRUE(first->GetComponent<Image>()->enabled());
            EXPECT_EQ(s->transform()->GetChild(0), first->transform());
        }
        // 0.3 off the centre is still inside the slot, which reaches 0.5 to each side, so the
        // second dress is turned away because the slot is taken and not because it missed.
        dragOnto(second, {0.3f, 0});
        EXPECT_NE(second->transform()->parent(), s->transform());
    }
}

TEST_F(Mannequin, ASlotIsFreeAgainOnceItsDressIsTaken) {
    auto* s = slot({0, 0}, false);
    GameObject* dress = dummyDress("dress", {3, -3});
    GameObject* other = dummyDress("other", {3, 3});
    frame();
    dragOnto(dress, {0, 0});
    ASSERT_TRUE(s->hasDress);
    // The drag starts from where the dress hangs in the slot, so this is the same touch a player
    // would use to take it off.
    dragOnto(dress, {-3, -3});
    EXPECT_NE(dress->transform()->parent(), s->transform());
    EXPECT_FALSE(s->hasDress);
    // A different dress is used, so the slot must be open to others and not just to the one it
    // held.
    dragOnto(other, {0, 0});
    EXPECT_EQ(other->transform()->parent(), s->transform());
    EXPECT_TRUE(s->hasDress);
}

// The flag alone decides: a slot marked as taken with no dress under it must not be freed by a
// frame or by a drop. Only a dress being taken away frees a slot.
TEST_F(Mannequin, ASlotTakenInTheSceneDataWithNothingUnderItStaysTaken) {
    auto* s = slot({0, 0}, true);
    GameObject* dress = dummyDress("dress", {3, -3});
    frame();
    dragOnto(dress, {0, 0});
    EXPECT_TRUE(s->hasDress);
    EXPECT_NE(dress->transform()->parent(), s->transform());
}

TEST_F(Mannequin, DressControllerRecordsItsTwoImages) {
    GameObject* dress = dummyDress("dress", {3, -3});
    // The sprite is set before the first frame, so that the controller finds it when it records
    // its images; the folded sprite comes from the child.
    dress->GetComponent<Image>()->sprite = sp("worn");
    frame();
    auto* dc = dress->GetComponent<DressController>();
    EXPECT_EQ(dc->myImage.get(), dress->GetComponent<Image>());
    EXPECT_EQ(dc->myImageSprite, sp("worn"));
    EXPECT_EQ(dc->foldImageSprite, sp("folded"));
}

}  // namespace

namespace {

using namespace pw;
using namespace gamekit;

// Repeats the main paths with objects and fields read from a scene file, so it also covers loading
// what the tests above fill in by hand.
class DressingScene : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(Engine::get()
                        .scenes()
                        .loadNow(std::string(PW_TEST_FIXTURES) + "/characters/dressing/scenes/wardrobe_room.json")
                        .ok);
        // One frame lets the loaded components start before a test reads or touches them.
        frame();
    }
    static GameObject* find(const char* n) { return GameObject::Find(n); }
    // Works on points rather than objects, so the starting point must match where the scene file
    // puts the thing to be dragged.
    static void dragFromTo(Vec2 from, Vec2 to) {
        press(from);
        moveTo(to);
        frame(2);
        release();
        frame();
    }
};

TEST_F(DressingScene, TheGirlPutsOnThePinkFrockAndTheBlueOneLiesFolded) {
    auto* mia = find("Mia")->GetComponent<QuillbyCharacters>();
    GameObject* frock = find("Frock");
    dragFromTo({3, -3}, {0, 0});
    EXPECT_FALSE(frock->activeSelf());
    EXPECT_EQ(mia->frog->sprite, SpriteLibrary::get("pink_frock"));
    int folded = 0;
    for (Transform* t : find("Canvas")->transform()->children()) {
        auto* d = t->gameObject()->GetComponent<PlayerDress>();
        // The pink frock is inactive by now and is passed over, which leaves only the copy of the
        // blue one.
        if (!d || !t->gameObject()->activeSelf()) continue;
        ++folded;
        EXPECT_EQ(t->gameObject()->tag, "GirlDress");
        EXPECT_EQ(d->newWearSimple, SpriteLibrary::get("blue_frock"));
        EXPECT_EQ(t->gameObject()->GetComponent<Image>()->sprite, SpriteLibrary::get("blue_frock_folded"));
    }
    // The checks inside the loop prove nothing if no copy exists, so the count has to be exactly
    // 1.
    EXPECT_EQ(folded, 1);
}

TEST_F(DressingScene, TheMannequinTakesItsDressAndGivesItBack) {
    auto* slot = find("DummySlot")->GetComponent<DummyClothsColiderController>();
    GameObject* dress = find("DummyDress");
    // Filled from the scene file; the wardrobe objects built in code leave this field alone.
    EXPECT_EQ(dress->GetComponent<DressController>()->body, SpriteLibrary::get("dummy_body"));
    dragFromTo({-3, -3}, {-3, 3});
    EXPECT_TRUE(slot->hasDress);
    EXPECT_EQ(dress->transform()->parent(), slot->transform());
    EXPECT_TRUE(dress->GetComponent<Image>()->enabled());
    // Taken from where the slot has hung the dress, which is not the point where it was dropped.
    dragFromTo(dress->transform()->position().xy(), {3, 3});
    EXPECT_FALSE(slot->hasDress);
}

}  // namespace
