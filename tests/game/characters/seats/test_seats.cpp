// Seats, beds, boats, showers and panels: characters carried by real touches onto furniture.
#include <gtest/gtest.h>

#include "../../GameKit.h"
#include "places/home_town/BoatController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "shell/AchievementUpdater.h"
#include "shell/BlinkEffect.h"
#include "shell/MVQ_GameData.h"

using namespace gamekit;

namespace {

class Seats : public GameTest {
protected:
    DragAndDropTarvo* drag = nullptr;
    void SetUp() override {
        GameTest::SetUp();
        drag = controller();
    }
    // Furniture is a trigger, so a character lying on it keeps touching it.
    GameObject* furniture(const std::string& name, const std::string& tag, Vec2 pos, Vec2 size = {1, 1}) {
        GameObject* go = fixedBox(name, tag, pos, size);
        go->GetComponent<BoxCollider2D>()->setIsTrigger(true);
        return go;
    }
    bool colliderOn(GameObject* go) { return go->GetComponent<Collider2D>()->enabled(); }
    // Carries the object at `from` to `to` and lets go there.
    void carry(Vec2 from, Vec2 to) {
        press(from);
        moveTo(to);
        moveTo(to);
        release();
        frame(2);
    }
    GameObject* eyelid(QuillbyCharacters* c) {
        GameObject* lid = GameObject::Create("Eyelid", c->transform());
        lid->AddComponent<BlinkEffect>();
        c->eye = lid;
        return lid;
    }
};

}  // namespace

TEST_F(Seats, CharacterSitsOnAFreeChairAndStandsUpWhenPickedUp) {
    GameObject* chair = furniture("Kitchen chair", "Chair", {2, 0});
    QuillbyCharacters* girl = character("Girl", "Girl", {-2, 0});
    QuillbyCharacters* boy = character("Boy", "Boy", {-2, -3});
    frame();

    carry({-2, 0}, {2, 0});
    EXPECT_TRUE(girl->isSitting);
    EXPECT_EQ(girl->TempChair.get(), chair);
    EXPECT_FALSE(colliderOn(chair));
    EXPECT_TRUE(drag->IsSitOnChair);
    // The chair's own coordinates, raised by 100 for a girl.
    EXPECT_EQ(girl->transform()->localPosition(), Vec3(2, 100, 0));

    // A second character dropped on the taken chair stays where it falls.
    carry({-2, -3}, {2, 0});
    EXPECT_FALSE(boy->isSitting);
    EXPECT_EQ(boy->TempChair.get(), nullptr);

    // Picking the sitter up frees the chair.
    carry({2, 100}, {-4, 3});
    EXPECT_FALSE(girl->isSitting);
    EXPECT_EQ(girl->TempChair.get(), nullptr);
    EXPECT_FALSE(drag->IsSitOnChair);
    EXPECT_EQ(logCount("Chair Not Null"), 1);
    EXPECT_EQ(pw::Engine::get().faultCount(), 0);
}

TEST_F(Seats, SeatTable) {
    struct Case {
        const char* seat;
        bool layout;  // the seat carries a BoatController
        const char* tag;
        const char* characterName;
        bool sits;
        bool underSeat;
        Vec3 local;  // checked when it sits under the seat, except for the swing
        Vec3 scale;
    };
    const Vec3 one{1, 1, 1};
    const Case cases[] = {
        {"Beach_Chair1", false, "Boy", "Tim", true, true, {0, 20, 0}, one},
        {"Beach_Chair4", false, "Girl", "Ann", true, true, {0, 15, 0}, {0.3f, 0.3f, 0}},
        {"Beach_Chair6", false, "Male", "Dad", true, true, {0, 20, 0}, {0.3f, 0.3f, 0}},
        {"Beach_Chair2", true, "Boy", "Tim", true, true, {5, 6, 0}, {0.5f, 0.5f, 1}},
        {"Beach_Chair7", true, "Female", "Mum", true, true, {7, 8, 0}, {0.8f, 0.8f, 1}},
        {"Seat1_Shower", true, "Girl", "Ann", true, true, {3.9f, -119.7f, 0}, {0.5f, 0.5f, 1}},
        {"Seat2_Shower", false, "Male", "Dad", true, true, {0.4f, -114.7f, 0}, one},
        {"Beach_Swing", false, "Boy", "Tim", true, true, {}, one},
        {"Beach_Swing", false, "Male", "Dad", false, false, {}, one},
        {"Beach_Swing", false, "Girl", "adult Ann", false, false, {}, one},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.seat) + " / " + c.tag + " " + c.characterName);
        resetWorld();
        controller();
        GameObject* seat = furniture(c.seat, "Chair", {1, 1});
        if (c.layout) {
            auto* l = seat->AddComponent<BoatController>();
            l->childPosition = {5, 6, 0};
            l->childScale = {0.5f, 0.5f, 1};
            l->parentPosition = {7, 8, 0};
            l->parentScale = {0.8f, 0.8f, 1};
        }
        QuillbyCharacters* ch = character(c.characterName, c.tag, {1, 1});
        frame(3);
        EXPECT_EQ(ch->isSitting, c.sits);
        EXPECT_EQ(ch->transform()->parent() == seat->transform(), c.underSeat);
        if (c.underSeat && std::string(c.seat) != "Beach_Swing") {
            EXPECT_EQ(ch->transform()->localPosition(), c.local);
            EXPECT_EQ(ch->transform()->localScale(), c.scale);
            EXPECT_EQ(ch->transform()->GetSiblingIndex() == 0, true);
        }
        EXPECT_EQ(colliderOn(seat), !c.sits);
    }
}

TEST_F(Seats, PressOnABeachChairGivesTheCharacterItsOwnScaleBack) {
    furniture("Beach_Chair3", "Chair", {1, 1});
    QuillbyCharacters* ch = character("Tim", "Boy", {1, 1}, {0.9f, 0.9f, 1});
    frame(3);
    ASSERT_EQ(ch->transform()->localScale(), Vec3(0.3f, 0.3f, 0));
    press(ch->transform()->position().xy());
    EXPECT_EQ(ch->transform()->localScale(), Vec3(0.9f, 0.9f, 1));
    release();
}

TEST_F(Seats, CamelSeatPlaysItsOwnSound) {
    GameObject* camel = furniture("CamelCollider", "Chair", {1, 1});
    auto* sound = camel->AddComponent<AudioSource>();
    sound->setClip(AudioClip::Create("camel", 44100, 1, 44100));
    character("Tim", "Boy", {1, 1});
    frame(3);
    EXPECT_TRUE(sound->isPlaying());
}

// The drop switches the character's colliders from trigger to solid while it lies over the
// bed: that restart is what puts it to bed.
TEST_F(Seats, CharacterDroppedOnABedSleepsAndADragWakesIt) {
    SceneManager::GetActiveScene().name = "Grany Room";
    GameObject::Create("Achievements")->AddComponent<AchievementUpdater>();
    GameObject* bed = furniture("Bed1", "Bed", {2, 0}, {2, 2});
    GameObject* slot = GameObject::Create("Slot", bed->transform());
    slot->transform()->setLocalPosition({0.1f, 0.2f, 0});
    slot->transform()->setLocalScale({0.7f, 0.7f, 1});
    QuillbyCharacters* ann = character("Ann", "Girl", {-2, 0});
    GameObject* lid = eyelid(ann);
    frame();

    // Carried across the bed while still held: no lying down.
    press({-2, 0});
    moveTo({2, 0});
    frame(3);
    EXPECT_FALSE(ann->isSleeping);
    EXPECT_EQ(bed->tag, "Bed");

    release();
    frame(2);
    EXPECT_TRUE(ann->isSleeping);
    EXPECT_EQ(bed->tag, "temp");
    EXPECT_EQ(ann->transform()->parent(), slot->transform());
    EXPECT_EQ(ann->transform()->localPosition(), Vec3(0.1f, 0.2f, 0));
    EXPECT_EQ(ann->transform()->localScale(), Vec3(0.7f, 0.7f, 1));
    EXPECT_EQ(lid->GetComponent<BlinkEffect>(), nullptr);
    EXPECT_TRUE(lid->activeSelf());
    EXPECT_FLOAT_EQ(MVQ_GameData::GetAchievementProgressData("Scary Bed"), 50.0f);
    EXPECT_EQ(logCount("Sleeping"), 1);

    // Another character carried across the occupied bed leaves it to the sleeper.
    QuillbyCharacters* tim = character("Tim", "Boy", {-2, -3});
    frame();
    carry({-2, -3}, {2.5f, 0.5f});
    carry(tim->transform()->position().xy(), {-3, -3});
    EXPECT_EQ(bed->tag, "temp");
    EXPECT_TRUE(ann->isSleeping);

    // Dragging the sleeper away wakes it: the bed is free and the eyelid blinks again.
    carry(ann->transform()->position().xy(), {-3, 3});
    EXPECT_FALSE(ann->isSleeping);
    EXPECT_EQ(bed->tag, "Bed");
    EXPECT_NE(lid->GetComponent<BlinkEffect>(), nullptr);

    // Each time a character lies down in this room it counts.
    carry({-3, 3}, {2, 0});
    EXPECT_TRUE(ann->isSleeping);
    EXPECT_FLOAT_EQ(MVQ_GameData::GetAchievementProgressData("Scary Bed"), 100.0f);
    EXPECT_EQ(pw::Engine::get().faultCount(), 0);
}

TEST_F(Seats, BedroomBedIsSwitchedOffWhileItsSlotHoldsTheSleeper) {
    SceneManager::GetActiveScene().name = "Scary Bedroom";
    GameObject* bed = furniture("Bed1", "Bed", {2, 0}, {2, 2});
    GameObject* slot = GameObject::Create("bed_pos", bed->transform());
    QuillbyCharacters* ann = character("Ann", "Girl", {-2, 0});
    ann->myBedPosition2 = slot->transform();
    frame();
    carry({-2, 0}, {2, 0});
    EXPECT_EQ(ann->transform()->parent(), slot->transform());
    EXPECT_GE(logCount("Bedroom"), 1);
    EXPECT_FALSE(colliderOn(bed));

    // Taken out and dropped elsewhere: the next drop switches the bed on again.
    carry(ann->transform()->position().xy(), {-3, 3});
    EXPECT_TRUE(colliderOn(bed));
    EXPECT_EQ(bed->name, "Bed");
    EXPECT_FALSE(ann->isSleeping);
}

TEST_F(Seats, BadFurnitureIsSkippedWithOneWarning) {
    furniture("Bare bed", "Bed", {1, 1});                // no lying slot
    furniture("ShowerCollider", "Untagged", {-2, -2});   // no standing slot
    GameObject* boat = furniture("Raft", "Boat", {3, 3});  // no seat layout
    QuillbyCharacters* a = character("A", "Boy", {1, 1});
    QuillbyCharacters* b = character("B", "Boy", {-2, -2});
    character("C", "Boy", {-4, 3});
    frame(3);
    carry({-4, 3}, {3, 3});
    EXPECT_FALSE(a->isSleeping);
    EXPECT_EQ(b->transform()->parent(), nullptr);
    EXPECT_TRUE(colliderOn(boat));
    int ours = 0;
    for (const auto& e : Log::entries())
        ours += e.level == LogLevel::Warning && e.text.rfind("QuillbyCharacters", 0) == 0;
    EXPECT_EQ(ours, 3);
    EXPECT_EQ(pw::Engine::get().faultCount(), 0);
}

TEST_F(Seats, ShowerTakesOneCharacterAndIsFreedWhenItsSlotEmpties) {
    GameObject* shower = furniture("ShowerCollider", "Untagged", {2, 0});
    GameObject* pos = GameObject::Create("ShowerPos", shower->transform());
    pos->transform()->setLocalPosition({0, 0.5f, 0});
    QuillbyCharacters* dad = character("Dad", "Male", {-2, 0}, {0.6f, 0.6f, 1});
    frame();
    carry({-2, 0}, {2, 0});
    EXPECT_EQ(dad->transform()->parent(), pos->transform());
    EXPECT_EQ(dad->transform()->localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(dad->transform()->localScale(), Vec3(1, 1, 1));
    EXPECT_FALSE(colliderOn(shower));

    carry(dad->transform()->position().xy(), {-3, 3});
    EXPECT_TRUE(colliderOn(shower));
}

TEST_F(Seats, BoatTakesTheCharacterOutOfTheFingerAtOnce) {
    GameObject* boat = furniture("Boat", "Boat", {2, 0});
    auto* layout = boat->AddComponent<BoatController>();
    layout->childPosition = {0, 3, 0};
    layout->childScale = {0.5f, 0.5f, 1};
    GameObject::Create("Deck", boat->transform());
    QuillbyCharacters* tim = character("Tim", "Boy", {-2, 0});
    QuillbyCharacters* dad = character("Dad", "Male", {-2, -3});
    frame();

    press({-2, 0});
    moveTo({2, 0});
    frame(2);
    EXPECT_EQ(drag->draggedObject.get(), nullptr);
    EXPECT_EQ(tim->transform()->parent(), boat->transform());
    EXPECT_EQ(tim->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(tim->transform()->localPosition(), Vec3(0, 3, 0));
    EXPECT_EQ(tim->transform()->localScale(), Vec3(0.5f, 0.5f, 1));
    EXPECT_EQ(tim->TempBoat.get(), boat);
    EXPECT_TRUE(drag->IsSitOnBoat);
    EXPECT_FALSE(colliderOn(boat));
    release();

    // The flag stays set: another character's drag calls the freeing step, which leaves the boat alone.
    carry({-2, -3}, {-4, -3});
    EXPECT_EQ(logCount("Boat Not Null"), 0);
    EXPECT_GE(logCount("Boat"), 1);
    EXPECT_FALSE(colliderOn(boat));
    EXPECT_EQ(dad->TempBoat.get(), nullptr);

    // The rider picked up again frees the boat.
    carry(tim->transform()->position().xy(), {-4, 3});
    EXPECT_EQ(logCount("Boat Not Null"), 1);
    EXPECT_EQ(tim->TempBoat.get(), nullptr);
    EXPECT_TRUE(colliderOn(boat));
}

// Released over a panel: the release switches the character's collider to solid while it is
// still the object in the hand, which starts the solid contact the panel rule needs.
TEST_F(Seats, CharacterReleasedOnAPanelGoesBackIntoTheBar) {
    GameObject* bar = GameObject::Create("Bar");
    GameObject* panel = fixedBox("Panel", "CharacterPanel", {2, 0}, {1, 1});
    panel->transform()->SetParent(bar->transform(), true);
    GameObject* view = CreateUIObject("Scroll View", bar->transform());
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = CreateUIObject("Content", view->transform());
    scroll->content = static_cast<RectTransform*>(content->transform());
    QuillbyCharacters* ann = character("Ann", "Girl", {-2, 0});
    GameObject* toy = fixedBox("Duck", "WaterItems", {-2, -3}, {1, 1});
    QuillbyCharacters* tim = character("Tim", "Boy", {-4, -3});
    frame();

    carry({-2, 0}, {2, 0});
    EXPECT_TRUE(ann->inPanel);
    EXPECT_EQ(ann->transform()->parent(), content->transform());
    EXPECT_TRUE(ann->GetComponent<BoxCollider2D>()->isTrigger());
    EXPECT_EQ(drag->draggedObject.get(), nullptr);

    // A floating toy carries whoever lands on it.
    carry({-4, -3}, {-2, -3});
    EXPECT_EQ(tim->transform()->parent(), toy->transform());
    EXPECT_EQ(pw::Engine::get().faultCount(), 0);
}

TEST_F(Seats, CharacterInAPanelTakesNoSeat) {
    GameObject* chair = furniture("Chair", "Chair", {1, 1});
    GameObject* bed = furniture("Bed", "Bed", {-2, 2});
    GameObject::Create("Slot", bed->transform());
    QuillbyCharacters* a = character("A", "Boy", {1, 1});
    QuillbyCharacters* b = character("B", "Boy", {-2, 2});
    a->inPanel = true;
    b->inPanel = true;
    frame(3);
    EXPECT_FALSE(a->isSitting);
    EXPECT_TRUE(colliderOn(chair));
    EXPECT_FALSE(b->isSleeping);
    EXPECT_EQ(bed->tag, "Bed");
}
