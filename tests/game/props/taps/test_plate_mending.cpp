// Mending a plate: a tap puts back the whole plate over either broken look of the school corridor,
// and changes nothing else; the bin's reset call and the published instance.
#include <string>

#include "TapRoom.h"
#include "interaction/reset_bin_pos.h"

using namespace taproom;

namespace {

// Each test opens the room scene afresh through SetUp, so a look, a removed object or a swapped
// sprite left by one test does not reach the next.
class PlateMending : public TapRoom {
protected:
    // Writes the image directly, so a test can start from a chosen look without playing out how
    // the plate came to show it. An empty name clears the sprite to null.
    static void show(const std::string& objectName, const char* sprite) {
        find(objectName)->GetComponent<Image>()->sprite = *sprite ? SpriteLibrary::get(sprite) : nullptr;
    }
};

}  // namespace

TEST_F(PlateMending, ATapMendsEitherBrokenLookAndNothingElse) {
    struct Case {
        const char* showing;
        const char* after;
    };
    const Case cases[] = {
        {"plate_broken1", "plate_whole"},
        {"plate_broken2", "plate_whole"},
        {"egg_broken", "egg_broken"},
        {"plate_whole", "plate_whole"},
        {"mummy0", "mummy0"},
    };
    // The cases share one plate with no reset between them. That works because show() overwrites
    // whatever the previous tap left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showing);
        show("plate2", c.showing);
        tap("plate2");
        EXPECT_EQ(spriteOf("plate2"), c.after);
    }
}

TEST_F(PlateMending, EachPlateMendsToItsOwnStartingLook) {
    show("plate3", "plate_broken2");
    // With its own temps replaced, plate3 can only reach saucer_whole through that field. The
    // checks below also show that the tap keeps the field and that plate2 still holds plate_whole.
    find("plate3")->GetComponent<reset_bin_pos>()->temps = SpriteLibrary::get("saucer_whole");
    tap("plate3");
    EXPECT_EQ(spriteOf("plate3"), "saucer_whole");
    EXPECT_EQ(find("plate3")->GetComponent<reset_bin_pos>()->temps->name, "saucer_whole");
    EXPECT_EQ(find("plate2")->GetComponent<reset_bin_pos>()->temps->name, "plate_whole");
}

TEST_F(PlateMending, WithoutTheCorridorControllerATapLeavesThePlateBroken) {
    Destroy(find("Corridor"));
    frame();
    show("plate2", "plate_broken1");
    tap("plate2");
    EXPECT_EQ(spriteOf("plate2"), "plate_broken1");
    EXPECT_EQ(warnings("no school corridor controller"), 1);
}

TEST_F(PlateMending, TheLastPlateCreatedIsTheInstanceAndItsResetChangesNothing) {
    reset_bin_pos* last = find("plate3")->GetComponent<reset_bin_pos>();
    ASSERT_EQ(reset_bin_pos::Instance.get(), last);
    show("plate3", "plate_broken1");
    // The call goes by method name. plate_broken1 is a look that a tap would mend, so finding it
    // unchanged shows that Resets does not mend.
    ASSERT_TRUE(callMethod(last, "Resets", {}, "bin"));
    EXPECT_EQ(spriteOf("plate3"), "plate_broken1");
    Destroy(find("plate3"));
    frame();
    // plate2 still carries the component, yet the instance reads null: it does not fall back to an
    // earlier plate.
    EXPECT_EQ(reset_bin_pos::Instance.get(), nullptr);
}
