// Copies made by tapping a bar icon: named, tagged and layered as characters of their kind,
// carried out by the finger while the icon stays, and with parts of their own.
#include <gtest/gtest.h>

#include "BarKit.h"
#include "characters/ChacterPopupController.h"
#include "characters/Dublicate_character.h"
#include "platform/ui/Image.h"
#include "shell/BlinkEffect.h"

using namespace barkit;

namespace {

class CharacterCopies : public BarHouse {
protected:
    // Opens the bar and the panel that holds `icon`.
    void openPanel(const char* category) {
        tap("MainButton");
        wait(1.4f);
        tap(category);
    }
    // Taps the icon, carries what the finger took to `to` and lets go there.
    GameObject* copyOut(GameObject* icon, Vec2 to) {
        press(at(icon));
        GameObject* carried = DragAndDropTarvo::Instance()->draggedObject.get();
        moveTo(to);
        moveTo(to);
        release();
        frame(2);
        return carried;
    }
    static std::vector<GameObject*> named(const std::string& n) {
        std::vector<GameObject*> out;
        for (Transform* t : GameObject::Find("Items")->transform()->children())
            if (t->gameObject()->name == n) out.push_back(t->gameObject());
        return out;
    }
};

}  // namespace

TEST_F(CharacterCopies, EachTapCarriesOutANewCopyOfItsKindAndTheIconStays) {
    openPanel("GirlsButton");
    GameObject* icon = obj("girl2");
    auto* iconChar = icon->GetComponent<QuillbyCharacters>();
    Vec3 iconLocal = icon->transform()->localPosition();
    Transform* panel = icon->transform()->parent();

    const Vec2 spots[] = {{-2, -1}, {0, -1}, {2, -1}};
    for (Vec2 spot : spots) {
        GameObject* copy = copyOut(icon, spot);
        ASSERT_TRUE(copy);
        ASSERT_NE(copy, icon);
        EXPECT_EQ(copy->name, "girl2");
        EXPECT_EQ(copy->tag, "Girl");
        EXPECT_EQ(copy->layer(), 9);
        EXPECT_EQ(copy->GetComponent<Dublicate_character>(), nullptr);
        EXPECT_FALSE(copy->GetComponent<QuillbyCharacters>()->inPanel);
        EXPECT_NEAR(copy->transform()->position().x, spot.x, 0.01f);
        // The icon waits where it was, still a template that copies.
        EXPECT_EQ(icon->transform()->parent(), panel);
        EXPECT_EQ(icon->transform()->localPosition(), iconLocal);
        EXPECT_TRUE(iconChar->inPanel);
        EXPECT_EQ(icon->tag, "Untagged");
        EXPECT_TRUE(icon->GetComponent<Dublicate_character>());
        EXPECT_EQ(icon->GetComponent<Dublicate_character>()->lastCopy(), copy);
    }
    EXPECT_EQ(named("girl2").size(), 3u);

    // A copy lies on the icon: it is the one a touch there finds, even in the same frame.
    GameObject* guest = copyOut(obj("guest"), {3, -1});
    ASSERT_TRUE(guest);
    EXPECT_EQ(guest->tag, "Female") << "a name outside the icon table keeps the icon's tag";
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST(CharacterCopyTags, KindTagFollowsTheIconName) {
    struct Case {
        const char* icon;
        const char* ownTag;
        const char* copyTag;
    };
    const Case cases[] = {
        {"male1", "Untagged", "Male"},   {"male3", "Boy", "Male"},       {"female2", "Untagged", "Female"},
        {"boy3", "Girl", "Boy"},         {"girl1", "Untagged", "Girl"},  {"girl4", "Untagged", "Untagged"},
        {"male", "Female", "Female"},    {"Boy1", "Male", "Male"},       {"girl2(Clone)", "Boy", "Boy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dublicate_character::TagForIcon(c.icon, c.ownTag), c.copyTag) << c.icon << " / " << c.ownTag;
}

TEST_F(CharacterCopies, DressingOrMovingACopyLeavesTheIconAlone) {
    openPanel("MenButton");
    GameObject* icon = obj("male1");
    auto* iconChar = icon->GetComponent<QuillbyCharacters>();
    GameObject* video = obj("VideoButton");
    Image* iconShirt = iconChar->shirt.get();
    const Sprite* iconShirtSprite = iconShirt->sprite;
    Vec3 iconAt = icon->transform()->position();

    GameObject* copy = copyOut(icon, {-1, -2});
    ASSERT_TRUE(copy);
    EXPECT_FALSE(video->activeSelf()) << "the video button goes with the first copy";
    EXPECT_EQ(copy->tag, "Male");
    auto* c = copy->GetComponent<QuillbyCharacters>();

    // Every part the copy refers to is its own.
    for (auto* part : {c->shirt.get(), c->pant.get(), c->eyes.get()}) {
        ASSERT_TRUE(part);
        EXPECT_TRUE(part->transform()->IsChildOf(copy->transform())) << part->gameObject()->name;
    }
    EXPECT_TRUE(c->face.get()->transform()->IsChildOf(copy->transform()));
    EXPECT_EQ(c->eye.get(), c->eyes.get()->gameObject());
    EXPECT_EQ(c->normalShirts, iconChar->normalShirts);

    // Dressing the copy's shirt and pose sprites, and moving it again.
    const Sprite* striped = SpriteLibrary::get("striped_shirt");
    c->shirt->sprite = striped;
    c->normalShirts = striped;
    c->pant->gameObject()->SetActive(false);
    press(copy->transform()->position().xy());
    moveTo({2, -2});
    moveTo({2, -2});
    release();
    EXPECT_NEAR(copy->transform()->position().x, 2, 0.01f);

    EXPECT_EQ(iconShirt->sprite, iconShirtSprite);
    EXPECT_NE(iconChar->normalShirts, striped);
    EXPECT_TRUE(iconChar->pant->gameObject()->activeSelf());
    EXPECT_EQ(icon->transform()->position(), iconAt);
    EXPECT_TRUE(iconChar->inPanel);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(CharacterCopies, CopyBlinksFromTheStart) {
    openPanel("GirlsButton");
    GameObject* icon = obj("girl2");
    press(at(icon));
    GameObject* copy = DragAndDropTarvo::Instance()->draggedObject.get();
    ASSERT_TRUE(copy && copy != icon);
    GameObject* lid = copy->GetComponent<QuillbyCharacters>()->eyes->gameObject();
    ASSERT_TRUE(lid->GetComponent<BlinkEffect>());
    // Its first change comes within the icon's last blink delay (at most 1 s), then they alternate.
    int changes = 0;
    bool shown = lid->activeSelf();
    for (int f = 0; f < 150; ++f) {
        frame();
        if (lid->activeSelf() != shown) ++changes, shown = lid->activeSelf();
        if (f == 50) {
            EXPECT_GE(changes, 1) << "blinking by 1 s";
        }
    }
    EXPECT_GE(changes, 3);
    release();
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(CharacterCopies, AnIconMissingADeepChildStillCopiesAndSaysSo) {
    openPanel("GirlsButton");
    GameObject* icon = obj("girl3");
    for (auto* box : icon->GetComponentsInChildren<BoxCollider2D>()) box->setEnabled(false);
    icon->GetComponent<BoxCollider2D>()->setEnabled(true);  // the tap needs one
    Log::clear();

    GameObject* copy = copyOut(icon, {1, -2});
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->tag, "Girl");
    EXPECT_EQ(copy->layer(), 9);
    EXPECT_TRUE(Log::contains("no child 0 > 1")) << "the missing child is reported";
    // The colliders that exist are on again, ready for the next tap.
    EXPECT_TRUE(icon->transform()->GetChild(0)->gameObject()->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_TRUE(icon->transform()->GetChild(1)->gameObject()->GetComponent<BoxCollider2D>()->enabled());

    // Reported once, and the next tap copies as well.
    int warnings = warningCount();
    GameObject* second = copyOut(icon, {-1, -2});
    ASSERT_TRUE(second && second != copy);
    EXPECT_EQ(warningCount(), warnings);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(CharacterCopies, EyesWithoutABlinkBreakTheTapWithAnError) {
    openPanel("GirlsButton");
    GameObject* icon = obj("guest");
    Destroy(icon->GetComponent<QuillbyCharacters>()->eyes->gameObject()->GetComponent<BlinkEffect>());
    frame();
    press(at(icon));
    release();
    EXPECT_TRUE(Log::contains("has eyes without a BlinkEffect"));
    EXPECT_EQ(Log::count(LogLevel::Error), 1);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}
