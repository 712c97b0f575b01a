// The bedroom wardrobes: the door, the page-to-garment map, paging with the buttons and swipes,
// taking a garment out and dressing the girl with it, and the start order of room and list.
#include <string>
#include <vector>

#include "BedroomsRun.h"
#include "characters/QuillbyCharacters.h"
#include "interaction/DragAndDropTarvo.h"
#include "platform/ui/Image.h"

namespace bedrooms {
namespace {

using Names = std::vector<std::string>;

struct Room {
    const char* scene;
    int garments;
    int startingPage;
};
const Room kRooms[] = {{"kids", 6, 0}, {"parents", 12, 2}};

class Wardrobes : public BedroomsRun {
protected:
    static std::string dressOf(int page) { return "Dress" + std::to_string(page + 1); }
    static GameObject* held() {
        DragAndDropTarvo* d = DragAndDropTarvo::Instance().get();
        return d ? d->draggedObject.get() : nullptr;
    }
};

// The kids' room starts before its list, the parents' list before its room: either way the
// closed wardrobe offers nothing to pick, not even on the list's starting page.
TEST_F(Wardrobes, AClosedWardrobeHasNoTouchableGarmentWhicheverStartsFirst) {
    for (const Room& r : kRooms) {
        SCOPED_TRACE(r.scene);
        open(r.scene);
        const int start = list()->_currentPage;
        EXPECT_EQ(start, r.startingPage);
        EXPECT_EQ(touchable(r.garments), Names{});
        press(screenOf(dressOf(start)));
        EXPECT_EQ(held(), nullptr);
        release();
        frame(5);
        EXPECT_EQ(touchable(r.garments), Names{});
        EXPECT_TRUE(shown("DoorClosed"));
        EXPECT_FALSE(shown("DoorOpen"));
    }
}

// A wardrobe hidden at load starts its list when first shown; the door is still shut then.
TEST_F(Wardrobes, AWardrobeShownLaterStillStartsClosed) {
    open("kids_late");
    Transform* hidden = find("Canvas")->transform()->Find("Wardrobe");
    ASSERT_TRUE(hidden);
    hidden->gameObject()->SetActive(true);
    frame();
    ASSERT_EQ(list()->pagePositions().size(), 7u);
    EXPECT_EQ(touchable(6), Names{});
    tap("Door");
    EXPECT_EQ(touchable(6), Names{"Dress1"});
}

TEST_F(Wardrobes, OpeningTurnsOnTheGarmentOfTheShownPageOnly) {
    for (const Room& r : kRooms) {
        open(r.scene);
        for (int page = 0; page < r.garments; ++page) {
            SCOPED_TRACE(std::string(r.scene) + " page " + std::to_string(page));
            list()->SetPage(page);
            tap("Door");
            EXPECT_EQ(touchable(r.garments), Names{dressOf(page)});
            tap("Door");
            EXPECT_EQ(touchable(r.garments), Names{});
        }
        EXPECT_EQ(errors(), 0);
    }
}

TEST_F(Wardrobes, OpenCloseOpenSoundsThreeTimesAndEndsOpen) {
    open("kids");
    list()->SetPage(3);
    frame();
    ASSERT_EQ(doorSounds(), 0);
    EXPECT_FALSE(buttonOn("Next"));
    EXPECT_FALSE(buttonOn("Back"));

    tap("Door");
    EXPECT_EQ(doorSounds(), 1);
    EXPECT_FALSE(shown("DoorClosed"));
    EXPECT_TRUE(shown("DoorOpen"));
    EXPECT_TRUE(buttonOn("Next"));
    EXPECT_TRUE(buttonOn("Back"));
    EXPECT_EQ(touchable(6), Names{"Dress4"});

    find("Dress4")->GetComponent<Rigidbody2D>()->setGravityScale(1.0f);
    tap("Door");
    EXPECT_EQ(doorSounds(), 2);
    EXPECT_TRUE(shown("DoorClosed"));
    EXPECT_FALSE(shown("DoorOpen"));
    EXPECT_FALSE(buttonOn("Next"));
    EXPECT_FALSE(buttonOn("Back"));
    EXPECT_EQ(touchable(6), Names{});
    EXPECT_FLOAT_EQ(find("Dress4")->GetComponent<Rigidbody2D>()->gravityScale(), 0.0f);

    tap("Door");
    EXPECT_EQ(doorSounds(), 3);
    EXPECT_TRUE(shown("DoorOpen"));
    EXPECT_EQ(touchable(6), Names{"Dress4"});
}

// The page buttons are off while the door is shut; once open they page, a swipe pages too, and
// the garment then shown can be carried to the girl, who puts it on.
TEST_F(Wardrobes, PagingAnOpenWardrobeThenDressingTheGirl) {
    open("kids");
    tap("Next");
    settle();
    EXPECT_EQ(list()->_currentPage, 0);

    tap("Door");
    tap("Next");
    EXPECT_EQ(list()->_currentPage, 1);
    settle();
    EXPECT_EQ(touchable(6), Names{"Dress2"});
    tap("Next");
    tap("Back");
    settle();
    EXPECT_EQ(list()->_currentPage, 1);

    swipe(-150.0f);
    settle();
    EXPECT_EQ(list()->_currentPage, 2);
    EXPECT_EQ(touchable(6), Names{"Dress3"});

    // The garment of the page just left, now out of view, cannot be picked.
    press(screenOf("Dress2"));
    EXPECT_EQ(held(), nullptr);
    release();

    GameObject* garment = find("Dress3");
    carry(screenOf("Dress3"), screenOf("Mia"));
    auto* mia = find("Mia")->GetComponent<QuillbyCharacters>();
    EXPECT_EQ(mia->frog->sprite, SpriteLibrary::get("red_frock"));
    EXPECT_FALSE(garment->activeSelf());
    EXPECT_EQ(errors(), 0);
}

TEST_F(Wardrobes, APagePastTheGarmentsWarnsAndLeavesTheGarments) {
    open("kids");
    list()->SetPage(6);  // the spare page, wired to no dress field
    collider("Dress2")->setEnabled(true);
    tap("Door");
    EXPECT_EQ(logged("page 6 has no garment"), 1);
    EXPECT_EQ(touchable(6), (Names{"Dress2"}));
    EXPECT_TRUE(shown("DoorOpen"));
    EXPECT_EQ(doorSounds(), 1);
    EXPECT_EQ(errors(), 0);
}

// A garment carried out of the wardrobe stays touchable and keeps falling whatever the door does.
TEST_F(Wardrobes, GarmentsTakenOutAreLeftAloneByTheDoor) {
    open("kids");
    tap("Door");
    const Vec2 floor = screenOf("Mia") + Vec2{0, 350};
    carry(screenOf("Dress1"), floor);
    GameObject* taken = find("Dress1");
    ASSERT_EQ(taken->transform()->parent(), find("Items")->transform());
    ASSERT_TRUE(collider("Dress1")->enabled());
    Rigidbody2D* body = taken->GetComponent<Rigidbody2D>();
    body->setGravityScale(1.0f);

    tap("Door");  // close
    EXPECT_TRUE(collider("Dress1")->enabled());
    EXPECT_FLOAT_EQ(body->gravityScale(), 1.0f);
    list()->SetPage(4);
    tap("Door");  // open on another page
    EXPECT_EQ(touchable(6), (Names{"Dress1", "Dress5"}));
}

}  // namespace
}  // namespace bedrooms
