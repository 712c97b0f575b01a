// The character component: start-up, the press, loose copies, and the pose rules table.
#include <gtest/gtest.h>

#include <map>

#include "GameKit.h"
#include "interaction/GeneratePrefab.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace gamekit;

namespace {

class Character : public GameTest {};

// Sprites with sizes of their own, so a native-size call shows in the rect.
const Sprite* sprite(const std::string& name) {
    // The map is static, so a name keeps one size through every row of the table. The right side
    // is evaluated before the new entry goes in, so the first name gets 10×20, the second 11×22,
    // and so on. No two names share a size and none is 1×1, the size the images start with.
    static std::map<std::string, Vec2> sizes;
    if (!sizes.count(name)) sizes[name] = {float(10 + sizes.size()), float(20 + 2 * sizes.size())};
    return SpriteLibrary::add(name, sizes[name], -1);
}

struct Doll {
    QuillbyCharacters* c = nullptr;
    // Holds just the images that were made. A name without an entry stands for an unset field, so
    // ask count() before indexing.
    std::map<std::string, Image*> images;
};

// Images start with the sprite "start" at size 1×1; `without` leaves one image unset.
Doll doll(const std::string& without = "") {
    Doll d;
    d.c = character("Doll", "Female", {0, 0});
    for (const char* n : {"shirt", "pant", "frog", "bodymale", "babyhand", "itemPicker"}) {
        // Neither an object nor a map entry is made for this name, so the matching field below
        // becomes null.
        if (without == n) continue;
        GameObject* g = CreateUIObject(n, d.c->transform());
        auto* img = g->AddComponent<Image>();
        img->sprite = sprite("start");
        // The cast is unchecked and relies on CreateUIObject giving its objects a RectTransform.
        static_cast<RectTransform*>(g->transform())->setSizeDelta({1, 1});
        d.images[n] = img;
    }
    QuillbyCharacters* c = d.c;
    // Plain indexing would insert a null entry for the missing image, and the checking loop of the
    // test would then dereference it.
    auto img = [&](const char* n) { return d.images.count(n) ? d.images[n] : nullptr; };
    c->shirt = img("shirt");
    c->pant = img("pant");
    c->frog = img("frog");
    c->bodymale = img("bodymale");
    c->babyhand = img("babyhand");
    c->itemPicker = img("itemPicker");
    // Each sprite bears the name of the field it is put in, so an expected name in the table tells
    // directly which field the pose must have read.
    c->normalShirts = sprite("normalShirts");
    c->holdingShirts = sprite("holdingShirts");
    c->normalPant = sprite("normalPant");
    c->sittingPant = sprite("sittingPant");
    c->normalFrog = sprite("normalFrog");
    c->normalFrogHolding = sprite("normalFrogHolding");
    c->sittingFrog = sprite("sittingFrog");
    c->sittingFrogHolding = sprite("sittingFrogHolding");
    c->standingbody = sprite("standingbody");
    c->sittingbody = sprite("sittingbody");
    return d;
}

}  // namespace

TEST_F(Character, PoseRulesSetOnlyTheImagesTheyName) {
    // PantOn and PantOnFrog call the same method and differ only in its first argument.
    enum Op { Hold, ChairSit, SwingSit, StandUp, PantOn, PantOnFrog, ShirtOn, FrogOn };
    struct Case {
        const char* what;
        Op op;
        const char* outfit;  // "frog": frock and shirt on; "pant": trousers and shirt on; "frogonly": frock alone
        bool holding, sitting;
        const char* unset;
        // Expected sprite per image ("start" = untouched); a trailing '*' means resized to it.
        std::map<std::string, std::string> expect;
        // Every row starts with the baby hand switched off, so true means that the pose itself has
        // to switch it on.
        bool babyhandOn = false;
    };
    // A row lists only what changes. "swing, trousers" expects {"pant", "sittingPant*"}: the
    // trousers image gets that sprite and its size, while shirt, frock, body and baby hand must
    // keep "start" at 1×1.
    const Case cases[] = {
        {"hold in trousers", Hold, "pant", false, false, "", {{"frog", "normalFrogHolding"}, {"bodymale", "standingbody"}}},
        {"hold in trousers, sitting", Hold, "pant", false, true, "", {{"frog", "sittingFrogHolding"}, {"bodymale", "sittingbody"}}},
        {"hold in a frock: both rules, one result", Hold, "frog", false, false, "",
         {{"frog", "normalFrogHolding"}, {"bodymale", "standingbody"}}},
        {"hold in a frock alone", Hold, "frogonly", false, true, "", {{"frog", "sittingFrogHolding"}, {"bodymale", "sittingbody"}}},
        {"hold with no frock image", Hold, "pant", false, false, "frog", {{"bodymale", "standingbody"}}},
        {"chair, frock, holding", ChairSit, "frog", true, false, "", {{"frog", "sittingFrogHolding"}, {"bodymale", "sittingbody"}}},
        {"chair, frock", ChairSit, "frog", false, false, "", {{"frog", "sittingFrog"}, {"bodymale", "sittingbody"}}},
        {"chair, trousers, holding", ChairSit, "pant", true, false, "", {{"pant", "sittingFrogHolding"}, {"bodymale", "sittingbody"}}},
        {"chair, trousers", ChairSit, "pant", false, false, "", {{"pant", "sittingPant"}}},
        {"chair, trousers, no frock image", ChairSit, "pant", false, false, "frog", {{"pant", "sittingPant"}}},
        {"swing, trousers", SwingSit, "pant", true, false, "", {{"pant", "sittingPant*"}}},
        {"swing, frock, holding", SwingSit, "frog", true, false, "", {{"frog", "sittingFrogHolding*"}}},
        {"swing, frock", SwingSit, "frog", false, false, "", {{"frog", "sittingFrog*"}}},
        {"stand up, trousers", StandUp, "pant", false, true, "", {{"pant", "normalPant*"}, {"bodymale", "standingbody"}}, true},
        {"stand up, trousers, no body image", StandUp, "pant", false, true, "bodymale", {{"pant", "normalPant*"}}, true},
        {"stand up, frock, holding", StandUp, "frog", true, true, "", {{"frog", "normalFrogHolding*"}, {"bodymale", "standingbody"}}},
        {"stand up, frock", StandUp, "frog", false, true, "", {{"frog", "normalFrog*"}}, true},
        {"trousers on, standing", PantOn, "pant", false, false, "", {{"pant", "normalPant"}}},
        {"trousers on, sitting", PantOn, "pant", false, true, "", {{"pant", "newFrogSit"}}},
        {"a frock as trousers changes nothing", PantOnFrog, "pant", false, true, "", {}},
        {"shirt on, holding, standing", ShirtOn, "pant", true, false, "", {{"shirt", "holdingShirts"}}},
        {"shirt on, holding, sitting", ShirtOn, "pant", true, true, "", {{"shirt", "newFrogSit"}}},
        {"shirt on, standing", ShirtOn, "pant", false, false, "", {{"shirt", "normalShirts"}, {"pant", "normalPant"}}},
        {"shirt on, sitting", ShirtOn, "pant", false, true, "", {{"shirt", "newFrogSit"}, {"pant", "normalPant"}}},
        {"frock on, sitting, holding", FrogOn, "pant", true, true, "", {{"frog", "sittingFrogHolding"}}},
        {"frock on, sitting", FrogOn, "pant", false, true, "", {{"frog", "sittingFrog"}}},
        {"frock on, holding", FrogOn, "pant", true, false, "", {{"frog", "normalFrogHolding"}}},
        {"frock on", FrogOn, "pant", false, false, "", {{"frog", "normalFrog"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetWorld();
        Doll d = doll(c.unset);
        std::string outfit = c.outfit;
        auto enable = [&](const char* n, bool on) {
            if (d.images.count(n)) d.images[n]->setEnabled(on);
        };
        // The outfit becomes three switches: "frog" gives frock and shirt, "pant" gives trousers
        // and shirt, and "frogonly" gives the frock with neither of the others.
        enable("frog", outfit != "pant");
        enable("pant", outfit == "pant");
        enable("shirt", outfit != "frogonly");
        // Holding is set up solely through the enabled state of the item picker image, whereas
        // sitting is a plain field of the character.
        enable("itemPicker", c.holding);
        enable("babyhand", false);
        // The body image starts hidden in the frock outfits, so that the stand-up check further
        // down can see it being switched on.
        enable("bodymale", outfit == "pant");
        d.c->isSitting = c.sitting;
        // No field of the doll holds this sprite, so finding it on an image proves that the pose
        // used its argument.
        const Sprite* newFrogSit = sprite("newFrogSit");
        // The pose is called directly, with no frame() between the set-up and the checks.
        switch (c.op) {
            case Hold: d.c->HoldingPose(); break;
            case ChairSit: d.c->ChairSitPose(); break;
            case SwingSit: d.c->SwingSitPose(); break;
            case StandUp: d.c->StandUpPose(); break;
            case PantOn: d.c->PantOnPose(false, newFrogSit); break;
            case PantOnFrog: d.c->PantOnPose(true, newFrogSit); break;
            case ShirtOn: d.c->ShirtOnPose(newFrogSit); break;
            case FrogOn: d.c->FrogOnPose(); break;
        }
        for (auto& [n, img] : d.images) {
            // The item picker only tells the pose whether something is held; its sprite is not
            // part of the table.
            if (n == "itemPicker") continue;
            // An image the row doesn't name must still show "start", which is how a pose that
            // touches too much gets caught.
            std::string want = c.expect.count(n) ? c.expect.at(n) : "start";
            // "normalPant*" gives resized = true and the name "normalPant"; "start" has no star
            // and stays as it is.
            bool resized = !want.empty() && want.back() == '*';
            if (resized) want.pop_back();
            SCOPED_TRACE(n);
            ASSERT_TRUE(img->sprite);
            EXPECT_EQ(img->sprite->name, want);
            Vec2 size = static_cast<RectTransform*>(img->transform())->sizeDelta();
            // Without a star the rect must still be 1×1. With one it must equal the size of the
            // sprite now shown, which differs for each name.
            EXPECT_EQ(size, resized ? img->sprite->size : Vec2(1, 1));
        }
        if (d.images.count("babyhand")) {
            EXPECT_EQ(d.images["babyhand"]->enabled(), c.babyhandOn);
        }
        // The frock rows all start in trousers and shirt, so the frock has to be switched on and
        // the trousers off, while the shirt stays on.
        if (c.op == FrogOn) {
            EXPECT_TRUE(d.images["frog"]->enabled());
            EXPECT_FALSE(d.images["pant"]->enabled());
            EXPECT_TRUE(d.images["shirt"]->enabled());
        }
        // In this case the body keeps its sprite, so the table shows no change for it, but the
        // image that started hidden must now be enabled.
        if (c.op == StandUp && outfit == "frog" && !c.holding) {
            EXPECT_TRUE(d.images["bodymale"]->enabled());
        }
        // This matters most for the rows with an image left out: a pose has to skip the null field
        // and still do the rest.
        EXPECT_EQ(Engine::get().faultCount(), 0);
    }
}

TEST_F(Character, StartUpMakesAPanelCharacterATriggerAndRecordsItsScale) {
    for (bool inPanel : {true, false}) {
        SCOPED_TRACE(inPanel ? "in a bar panel" : "placed");
        resetWorld();
        DragAndDropTarvo* drag = controller();
        QuillbyCharacters* c = character("Man", "Male", {1, 1}, {0.6f, 0.6f, 1});
        // The flag has to be set before the first frame, because start-up runs there and picks the
        // trigger state from it.
        c->inPanel = inPanel;
        GameObject* eyes = CreateUIObject("Eyes", c->transform());
        c->eyes = eyes->AddComponent<Image>();
        // Hidden first, so that finding the eyes active after the frame shows start-up switched
        // them on.
        eyes->SetActive(false);
        frame();
        EXPECT_EQ(c->TmpDrag.get(), drag);
        EXPECT_TRUE(eyes->activeSelf());
        EXPECT_EQ(c->myLocalScale, (Vec3{0.6f, 0.6f, 1}));
        auto* root = c->GetComponent<BoxCollider2D>();
        // Child 0 is the inner box that character() makes. The eyes were added afterwards, so they
        // don't shift its index.
        auto* inner = c->transform()->GetChild(0)->gameObject()->GetComponent<BoxCollider2D>();
        EXPECT_EQ(root->isTrigger(), inPanel);
        EXPECT_EQ(inner->isTrigger(), inPanel);

        // Run again later: the scale is recorded afresh and a new generator made.
        GeneratePrefab* before = c->prefabScript.get();
        // Both values are moved away from what the first run left, so the second run has to record
        // 0.3 and, for a panel character, set the trigger again.
        c->transform()->setLocalScale({0.3f, 0.3f, 0});
        root->setIsTrigger(false);
        c->custom_start();
        EXPECT_EQ(c->myLocalScale, (Vec3{0.3f, 0.3f, 0}));
        EXPECT_NE(c->prefabScript.get(), before);
        EXPECT_EQ(root->isTrigger(), inPanel);
    }
}

TEST_F(Character, APressPutsBackTheCharactersOwnScale) {
    QuillbyCharacters* c = character("Boy1", "Boy", {1, 1}, {0.8f, 0.8f, 1});
    frame();
    // The shrinking must follow the first frame: start-up records the scale it finds, and done
    // earlier this would make 0.3 the character's own scale instead of 0.8.
    c->transform()->setLocalScale({0.3f, 0.3f, 0});  // on a beach chair
    press({1, 1});
    EXPECT_EQ(c->transform()->localScale(), (Vec3{0.8f, 0.8f, 1}));
    release();
}

TEST_F(Character, ALooseCopyIsSizedOnlyOnceAfterAHeldItemIsGivenBack) {
    DragAndDropTarvo* drag = controller();
    QuillbyCharacters* c = character("Girl1", "Girl", {0, 0});
    GameObject* hand = GameObject::Create("Hand", c->transform());
    GameObject* old = CreateUIObject("Spoon");
    old->AddComponent<BoxCollider2D>();
    frame();
    // The flag makes the next copy take the scale and collider size set here, and that copy clears
    // it.
    c->sendScale = true;
    c->pickItemScale = {0.5f, 0.4f, 1};
    c->colsize = {80, 60};
    GameObject* sized = c->generatePrefabs(old, hand->transform());
    ASSERT_TRUE(sized);
    EXPECT_FALSE(c->sendScale);
    EXPECT_EQ(sized->transform()->localScale(), (Vec3{0.5f, 0.4f, 1}));
    EXPECT_EQ(sized->GetComponent<BoxCollider2D>()->size(), (Vec2{80, 60}));
    // The source is the same but the flag is now down, so the copy gets the fixed scale 0.35,
    // 0.35, 0 and not the 0.5, 0.4, 1 still stored in the character.
    GameObject* plain = c->generatePrefabs(old, hand->transform());
    ASSERT_TRUE(plain);
    EXPECT_NE(plain, sized);
    EXPECT_EQ(plain->transform()->localScale(), (Vec3{0.35f, 0.35f, 0}));
    // The copy hangs under the controller's item parent, not under the hand passed to the call.
    EXPECT_EQ(plain->transform()->parent(), drag->ItemParent->transform());
}
