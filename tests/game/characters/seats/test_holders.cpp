// Item holders on a character and the hand swap, driven by carrying items with touches.
#include <gtest/gtest.h>

#include "../../GameKit.h"
#include "characters/ItemPickController.h"
#include "interaction/GroundDetect.h"
#include "platform/ui/Image.h"
#include "shell/BlinkEffect.h"
#include "platform/ui/RectTransform.h"

using namespace gamekit;

namespace {

// Builds characters, holders and items in an empty world and moves the items with real touches.
// carry() makes a whole drag from press to release, so what a holder does is read from the item's
// parent, layer and collider afterwards. Objects need a frame to start before the first carry().
class Holders : public GameTest {
protected:
    DragAndDropTarvo* drag = nullptr;
    void SetUp() override {
        GameTest::SetUp();
        drag = controller();
    }
    // The item is moved to the target twice, so it is held there before the release, and two more
    // frames let the drop take effect.
    void carry(Vec2 from, Vec2 to) {
        press(from);
        moveTo(to);
        moveTo(to);
        release();
        frame(2);
    }
    // The holder sits at the character's origin, so an item carried to the character's position is
    // over the holder as well. Its owner is set here, before the first frame, because a holder
    // that starts without one logs a complaint.
    ItemPickController* holder(QuillbyCharacters* c, PickHolderType type) {
        GameObject* h = GameObject::Create("Holder", c->transform());
        h->AddComponent<BoxCollider2D>()->setSize({0.6f, 0.6f});
        auto* p = h->AddComponent<ItemPickController>();
        p->pickHolderType = type;
        p->myParentCharcter = c;
        return p;
    }
    // The item's type lives on GroundDetect, and that is what gets matched against the holder's
    // type; the tag matters for the glove's position.
    GameObject* loose(const std::string& name, ItemType type, Vec2 pos, const std::string& tag = "Untagged") {
        GameObject* it = item(name, pos, {0.4f, 0.4f});
        it->tag = tag;
        it->AddComponent<GroundDetect>()->itemType = type;
        return it;
    }
};

}  // namespace

TEST_F(Holders, HolderTakesOnlyAMatchingItemReleasedOverIt) {
    struct Case {
        const char* what;
        PickHolderType holderType;
        ItemType itemType;
        const char* tag;
        int state;  // 0 free, 1 sleeping owner, 2 owner in a panel, 3 holder already holding, 4 let go elsewhere
        bool taken;
        // Expected position within the holder, in its local units, which is why a glove can be at
        // -78.6. It is compared only when the item is taken.
        Vec3 at;
    };
    // Two undefined types do not count as a match: notSet against itemNotDefine is refused, as is
    // a hand against an undefined item.
    const Case cases[] = {
        {"hand takes a hand item", PickHolderType::hand, ItemType::hand, "Untagged", 0, true, {0, 0, 0}},
        {"a glove sits lower", PickHolderType::hand, ItemType::hand, "Glove", 0, true, {-0.1f, -78.6f, 0}},
        {"mask takes a mask", PickHolderType::mask, ItemType::mask, "Untagged", 0, true, {0, 0, 0}},
        {"mask refuses a hand item", PickHolderType::mask, ItemType::hand, "Untagged", 0, false, {}},
        {"notSet takes nothing", PickHolderType::notSet, ItemType::itemNotDefine, "Untagged", 0, false, {}},
        {"hand refuses an undefined item", PickHolderType::hand, ItemType::itemNotDefine, "Untagged", 0, false, {}},
        {"sleeping owner", PickHolderType::hand, ItemType::hand, "Untagged", 1, false, {}},
        {"owner in a panel", PickHolderType::hand, ItemType::hand, "Untagged", 2, false, {}},
        {"already holding", PickHolderType::hand, ItemType::hand, "Untagged", 3, false, {}},
        {"let go outside", PickHolderType::hand, ItemType::hand, "Untagged", 4, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A row starts in a new world, so the controller fetched for the one before is out of date
        // and is fetched again.
        resetWorld();
        drag = controller();
        QuillbyCharacters* dad = character("Dad", "Male", {0, 0});
        ItemPickController* h = holder(dad, c.holderType);
        GameObject* it = loose("Cup", c.itemType, {-3, 0}, c.tag);
        frame();
        // The owner's state is set after the first frame, when the objects have already started.
        dad->isSleeping = c.state == 1;
        dad->inPanel = c.state == 2;
        if (c.state == 3) {  // a holder that holds something has it as a child
            GameObject::Create("Held")->transform()->SetParent(h->transform(), false);
            h->isPickingItem = true;
        }
        if (c.state == 4) {
            // The item passes over the holder and is let go at (3, 3), so touching the holder on
            // the way must not be enough for a take.
            press({-3, 0});
            moveTo({0, 0});
            moveTo({3, 3});
            release();
            frame(2);
        } else {
            carry({-3, 0}, {0, 0});
        }
        // Compares both ways: a refused item must not be under the holder, just as a taken one
        // must be.
        EXPECT_EQ(it->transform()->parent() == h->transform(), c.taken);
        if (c.taken) {
            // The character is nudged by the item's solid contact before the take.
            EXPECT_NEAR(it->transform()->localPosition().x, c.at.x, 0.05f);
            EXPECT_NEAR(it->transform()->localPosition().y, c.at.y, 0.05f);
            EXPECT_EQ(it->transform()->localScale(), Vec3(1, 1, 1));
            // Held items are on layer 9; one dropped on the floor goes to layer 8, as the hat test
            // shows.
            EXPECT_EQ(it->layer(), 9);
            // As a trigger on a kinematic body, a held item no longer pushes its owner about or
            // falls.
            EXPECT_TRUE(it->GetComponent<BoxCollider2D>()->isTrigger());
            EXPECT_EQ(it->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Kinematic);
            EXPECT_EQ(it->GetComponent<GroundDetect>()->pickedBy.get(), h);
            EXPECT_TRUE(h->isPickingItem);
        }
        EXPECT_EQ(pw::Engine::get().faultCount(), 0);
    }
}

// The hat carries two pictures, one on itself for lying about and one on a child for being worn,
// and the holder switches between them. The child's starts disabled, so exactly one shows at
// either time.
TEST_F(Holders, HatHolderShowsTheWornImageAndADragFreesIt) {
    QuillbyCharacters* ann = character("Ann", "Girl", {0, 0});
    ItemPickController* h = holder(ann, PickHolderType::hat);
    GameObject* hat = loose("Hat", ItemType::hat, {-3, 0});
    auto* lying = hat->AddComponent<Image>();
    GameObject* wornObj = CreateUIObject("Worn", hat->transform());
    auto* worn = wornObj->AddComponent<Image>();
    worn->setEnabled(false);
    frame();
    carry({-3, 0}, {0, 0});
    ASSERT_EQ(hat->transform()->parent(), h->transform());
    EXPECT_FALSE(lying->enabled());
    EXPECT_TRUE(worn->enabled());

    // Dragged out again and dropped: the holder is free and the item on the floor layer.
    carry(hat->transform()->position().xy(), {3, 3});
    // Holder and item each record the link, so both sides must be cleared; a flag left set would
    // make the holder refuse the next item.
    EXPECT_FALSE(h->isPickingItem);
    EXPECT_EQ(hat->GetComponent<GroundDetect>()->pickedBy.get(), nullptr);
    EXPECT_EQ(hat->layer(), 8);
}

// The holder's owner is left unset on purpose. It reports that once at the start, and an item
// released over it later must be refused without a fault.
TEST_F(Holders, HolderWithoutCharacterSaysSoAndTakesNothing) {
    GameObject* h = GameObject::Create("Stray holder");
    h->AddComponent<BoxCollider2D>();
    auto* p = h->AddComponent<ItemPickController>();
    p->pickHolderType = PickHolderType::hand;
    GameObject* it = loose("Cup", ItemType::hand, {-3, 0});
    frame();
    EXPECT_EQ(logCount("Character Not Define"), 1);
    carry({-3, 0}, {0, 0});
    EXPECT_NE(it->transform()->parent(), h->transform());
    EXPECT_EQ(pw::Engine::get().faultCount(), 0);
}

namespace {

struct Hand {
    QuillbyCharacters* c;
    Image* picker;
};

// Tests compare the returned pointer itself, so a sprite in the hand must be this very one, not
// merely one that looks alike.
const Sprite* spriteOf(const std::string& name, Vec2 size) { return SpriteLibrary::add(name, size, -1); }

// Gravity is off so that the item stays where it is put until a touch moves it. Scale and box are
// parameters because the swap has to give them back unchanged.
GameObject* pickable(const std::string& name, Vec2 pos, const Sprite* look, Vec3 scale, Vec2 box) {
    GameObject* it = CreateUIObject(name);
    it->tag = "PickAbleItems";
    it->transform()->setPosition({pos.x, pos.y, 0});
    it->transform()->setLocalScale(scale);
    it->AddComponent<Rigidbody2D>()->setGravityScale(0);
    it->AddComponent<BoxCollider2D>()->setSize(box);
    it->AddComponent<Image>()->sprite = look;
    return it;
}

}  // namespace

// A character's hand is a picture, not a holder: the carried item is switched off and its sprite
// shown in the hand. When the hand already shows something, that item reappears among the loose
// ones.
TEST_F(Holders, HandSwapShowsTheNewItemAndGivesTheOldOneBack) {
    QuillbyCharacters* tim = character("Tim", "Boy", {0, 0});
    GameObject* hand = CreateUIObject("Hand", tim->transform());
    auto* picker = hand->AddComponent<Image>();
    // Zero alpha makes the empty hand invisible; taking an item must turn it opaque white.
    picker->color = Color{1, 1, 1, 0};
    tim->itemPicker = picker;
    const Sprite* apple = spriteOf("apple", {30, 40});
    const Sprite* ball = spriteOf("ball", {50, 50});
    GameObject* first = pickable("Apple", {-3, 0}, apple, {0.8f, 0.8f, 1}, {0.5f, 0.5f});
    GameObject* second = pickable("Ball", {-3, 3}, ball, {0.6f, 0.6f, 1}, {0.7f, 0.7f});
    // Placed at (0.2, 0.2), against the character, so a swap that took whatever touches the
    // character could take this one by mistake.
    GameObject* bystander = pickable("Spoon", {0.2f, 0.2f}, apple, {1, 1, 1}, {0.3f, 0.3f});
    frame();
    GameObject* items = drag->ItemParent.get();
    // Counted after the first frame, as the base for checking that one item moved here.
    int before = items->transform()->childCount();

    // The first item disappears into the empty hand; nothing is given back.
    carry({-3, 0}, {0, 0});
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(picker->sprite, apple);
    EXPECT_EQ(picker->color, Color::white());
    // The hand's rectangle takes the size of the sprite, 30 by 40 for the apple. The cast holds
    // because a UI object has a RectTransform.
    EXPECT_EQ(static_cast<RectTransform*>(hand->transform())->sizeDelta(), Vec2(30, 40));
    // A loose item lying against the character while another is carried stays where it is.
    EXPECT_TRUE(bystander->activeSelf());
    EXPECT_EQ(items->transform()->childCount(), before + 1);  // only the carried apple moved here

    // The second shows in the hand and the first comes back with its own scale and collider.
    carry({-3, 3}, {0, 0});
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(picker->sprite, ball);
    // The returned apple is looked for by what it is, active and tagged, rather than through
    // first, so the test does not depend on whether the same object comes back.
    GameObject* back = nullptr;
    for (Transform* ch : items->transform()->children())
        if (ch->gameObject()->activeSelf() && ch->gameObject() != bystander && ch->gameObject()->tag == "PickAbleItems")
            back = ch->gameObject();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetComponent<Image>()->sprite, apple);
    // The ball has scale 0.6 and a box of 0.7, so giving the apple the ball's values, or plain
    // defaults, would fail here.
    EXPECT_EQ(back->transform()->localScale(), Vec3(0.8f, 0.8f, 1));
    EXPECT_EQ(back->GetComponent<BoxCollider2D>()->size(), Vec2(0.5f, 0.5f));
    // Solid again, as before it was picked up.
    EXPECT_FALSE(back->GetComponent<BoxCollider2D>()->isTrigger());
    EXPECT_EQ(pw::Engine::get().faultCount(), 0);
}

// The same rules from scene data: every field the furniture and holders read comes from the file.
TEST_F(Holders, SceneDataRoomSeatsHoldsAndBeds) {
    ASSERT_TRUE(Engine::get().scenes().loadNow(std::string(PW_TEST_FIXTURES) + "/characters/seats/scenes/nursery.json").ok);
    frame();
    auto* tim = GameObject::Find("Tim")->GetComponent<QuillbyCharacters>();
    auto* hand = GameObject::Find("Hand")->GetComponent<ItemPickController>();
    GameObject* cup = GameObject::Find("Cup");
    GameObject* chair = GameObject::Find("Kitchen chair");
    GameObject* bed = GameObject::Find("Cot");
    ASSERT_TRUE(tim && hand && cup && chair && bed);

    // The cup is let go over the hand, a little above Tim's middle; the next press takes hold of
    // him lower down.
    carry({0, 3}, {-3, 0.3f});
    EXPECT_EQ(cup->transform()->parent(), hand->transform());

    carry({-3, -0.3f}, {3, 3});
    EXPECT_TRUE(tim->isSitting);

    // His position is read at this moment because sitting down has moved him. Going to bed must
    // end the sitting as well as start the sleep.
    carry(tim->transform()->position().xy(), {3, -3});
    EXPECT_FALSE(tim->isSitting);
    EXPECT_TRUE(tim->isSleeping);
    // An occupied bed is marked by its tag, "temp" instead of "Bed", so anything that looks for
    // beds by tag passes it over until the sleeper leaves.
    EXPECT_EQ(bed->tag, "temp");
    // The eyelid has no blink effect while Tim sleeps.
    EXPECT_EQ(GameObject::Find("Eyelid")->GetComponent<BlinkEffect>(), nullptr);

    // Into the boat straight from the bed; the bed is free again.
    press(tim->transform()->position().xy());
    moveTo({-3, -3});
    frame(2);
    // Checked before the release: the boat takes him aboard on contact, while the finger is still
    // down.
    EXPECT_EQ(tim->transform()->parent(), GameObject::Find("Rowing boat")->transform());
    EXPECT_EQ(tim->transform()->localPosition(), Vec3(0, 2, 0));
    release();
    // Leaving for the boat must restore the tag, or the bed would stay taken with nobody in it.
    EXPECT_EQ(bed->tag, "Bed");
    EXPECT_EQ(pw::Engine::get().faultCount(), 0);
}
