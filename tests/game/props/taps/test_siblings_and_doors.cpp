// The fish that hops in front of or behind the net among its siblings, and doors that open and close
// with every tap, with and without their optional pieces, or without the closed piece they read.
#include <string>
#include <vector>

#include "TapRoom.h"
#include "interaction/ChangeChildIndex.h"
#include "interaction/door_script.h"

using namespace taproom;

namespace {

class SiblingsAndDoors : public TapRoom {
protected:
    static std::vector<std::string> order(const std::string& parent) {
        std::vector<std::string> out;
        for (Transform* ch : find(parent)->transform()->children()) out.push_back(ch->gameObject()->name);
        return out;
    }
    // Fills the pond from index 0 upwards. Each name is taken from index i or later, so moving it
    // never disturbs the places already filled. From Tree, Net, Fish to Fish, Tree, Net, the first
    // move puts Fish at 0 and the other two are then already right. The names must be children of
    // Pond, and must list them all for the order to be exact.
    static void arrange(const std::vector<std::string>& names) {
        Transform* pond = find("Pond")->transform();
        for (int i = 0; i < int(names.size()); ++i) pond->Find(names[i])->SetSiblingIndex(i);
    }
    // Calls the method by name, without a tap. A failed assertion here leaves only this helper;
    // the calling test carries on with its own checks.
    static void changeLayer() {
        auto* c = find("Fish")->GetComponent<ChangeChildIndex>();
        ASSERT_TRUE(callMethod(c, "ChangeLayer", {}, "test"));
    }
};

}  // namespace

TEST_F(SiblingsAndDoors, TheFishMovesByWhereTheNetIs) {
    using Names = std::vector<std::string>;
    struct Case {
        Names before;
        Names after;
    };
    // The fish goes to one end and the others keep their order. With Fish, Net, Tree the net is at
    // 1 and the fish before it at 0, so the fish goes last and leaves Net, Tree, Fish.
    const Case cases[] = {
        {{"Fish", "Tree", "Net"}, {"Tree", "Net", "Fish"}},  // net 2: in front
        {{"Tree", "Fish", "Net"}, {"Tree", "Net", "Fish"}},
        {{"Tree", "Net", "Fish"}, {"Fish", "Tree", "Net"}},  // net 1, fish 2: behind
        {{"Fish", "Net", "Tree"}, {"Net", "Tree", "Fish"}},  // net 1, fish 0: in front
        {{"Net", "Fish", "Tree"}, {"Fish", "Net", "Tree"}},  // net 0: behind
        {{"Net", "Tree", "Fish"}, {"Fish", "Net", "Tree"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before[0] + "," + c.before[1] + "," + c.before[2]);
        arrange(c.before);
        changeLayer();
        EXPECT_EQ(order("Pond"), c.after);
        auto* fish = find("Fish")->GetComponent<ChangeChildIndex>();
        int fishAt = 0, netAt = 0;
        for (int i = 0; i < 3; ++i) {
            if (c.before[i] == "Fish") fishAt = i;
            if (c.before[i] == "Net") netAt = i;
        }
        // Both fields hold the indices read before the move. In the first case they stay 0 and 2,
        // although the fish ends at 2 and the net at 1.
        EXPECT_EQ(fish->myLayer, fishAt);
        EXPECT_EQ(fish->netLayer, netAt);
    }
}

// The first tap sees the net at 2 and sends the fish last. That shifts the net to 1 with the fish
// at 2, so the second tap sends the fish first and restores the starting order.
TEST_F(SiblingsAndDoors, TappingTheFishTakesItToTheOtherSideOfTheNetEachTime) {
    EXPECT_EQ(order("Pond"), (std::vector<std::string>{"Fish", "Tree", "Net"}));
    tap("Fish");
    EXPECT_EQ(order("Pond"), (std::vector<std::string>{"Tree", "Net", "Fish"}));
    tap("Fish");
    EXPECT_EQ(order("Pond"), (std::vector<std::string>{"Fish", "Tree", "Net"}));
}

TEST_F(SiblingsAndDoors, ANetNotAmongTheChildrenKeepsItsIndexFromBefore) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* net;  // "" leaves it unset
        int netBefore;
        Names before;
        Names after;
    };
    // Door is no child of Pond, so the seeded netLayer decides and the real Net is ignored. In the
    // first case the net really lies at 2, which would send the fish last, but the seeded 1 equals
    // the fish's own index and nothing moves.
    const Case cases[] = {
        {"Door", 1, {"Tree", "Fish", "Net"}, {"Tree", "Fish", "Net"}},  // net 1, fish 1: nothing
        {"Door", 2, {"Fish", "Tree", "Net"}, {"Tree", "Net", "Fish"}},
        {"", 0, {"Tree", "Net", "Fish"}, {"Fish", "Tree", "Net"}},
    };
    auto* fish = find("Fish")->GetComponent<ChangeChildIndex>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.net) + " " + std::to_string(c.netBefore));
        fish->net = *c.net ? find(c.net) : nullptr;
        // Seeded again for each case, because all of them use the same fish component and its last
        // value would otherwise carry over.
        fish->netLayer = c.netBefore;
        arrange(c.before);
        changeLayer();
        EXPECT_EQ(fish->netLayer, c.netBefore);
        EXPECT_EQ(order("Pond"), c.after);
    }
}

TEST_F(SiblingsAndDoors, ADoorOpensAndClosesWithEachTap) {
    struct Door {
        const char* closed;
        std::vector<std::string> openPieces;    // shown while open
        std::vector<std::string> closedPieces;  // shown while closed, the closed door first
    };
    const Door doors[] = {
        {"DoorClosed", {"DoorLeft", "DoorRight", "Inside"}, {"DoorClosed", "DoorFrame"}},
        {"CupboardClosed", {"CupboardLeft", "CupboardRight"}, {"CupboardClosed"}},
    };
    for (const Door& d : doors) {
        SCOPED_TRACE(d.closed);
        auto check = [&](bool open) {
            Transform* room = find("Room")->transform();
            // Searches by path from Room because some pieces are hidden at every check. A name
            // found under neither door gives null, which the checks below would dereference, so
            // each listed piece must exist in the scene.
            auto piece = [&](const std::string& n) -> GameObject* {
                for (const char* door : {"Door", "Cupboard"})
                    if (Transform* t = room->Find(std::string(door) + "/" + n)) return t->gameObject();
                return nullptr;
            };
            for (const auto& n : d.openPieces) EXPECT_EQ(piece(n)->activeSelf(), open) << n;
            for (const auto& n : d.closedPieces) EXPECT_EQ(piece(n)->activeSelf(), !open) << n;
        };
        check(false);
        // The sound record builds up across doors. Without clearing it, the second door would see
        // four door sounds instead of its own two.
        clearSounds();
        tap(d.closed);
        check(true);
        // The closed door is hidden by now, so the closing tap has to land on a piece that shows
        // while open.
        tap(d.openPieces[0]);  // either half closes it
        check(false);
        EXPECT_EQ(played("SoundManager"), (std::vector<std::string>{"door_sound", "door_sound"}));
    }
    // Counted over both doors: the cupboard lists neither an inside nor a frame, and going without
    // them must not warn.
    EXPECT_EQ(warnings("door_script"), 0);
}

TEST_F(SiblingsAndDoors, ADoorWithoutItsClosedPieceOnlySoundsAndSaysWhy) {
    auto* door = find("Door")->GetComponent<door_script>();
    door->doorclose = nullptr;
    clearSounds();
    ASSERT_TRUE(callMethod(door, "door_clicked", {}, "test"));
    EXPECT_EQ(played("SoundManager"), std::vector<std::string>{"door_sound"});
    EXPECT_EQ(warnings("no closed door"), 1);
    // The left half still hidden and the frame still shown are the closed state, so the click
    // switched no piece it could have switched.
    EXPECT_FALSE(find("Door")->transform()->Find("DoorLeft")->gameObject()->activeSelf());
    EXPECT_TRUE(find("Door")->transform()->Find("DoorFrame")->gameObject()->activeSelf());
}
