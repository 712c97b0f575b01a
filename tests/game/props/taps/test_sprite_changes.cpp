// Sprite changers: the cycle through a list with its wrap, the two-state swap, the sounds that go
// with them, the mummy that rises only in the museum basement, the light switch and the slush tap.
#include <string>
#include <vector>

#include "TapRoom.h"
#include "interaction/ChangeSpritesOnClick.h"
#include "places/home_town/CoffeeCups_WaterGlass.h"

using namespace taproom;

namespace {

class SpriteChanges : public TapRoom {
protected:
    static ChangeSpritesOnClick* changer(const std::string& objectName) {
        return find(objectName)->GetComponent<ChangeSpritesOnClick>();
    }
    static Vec3 local(const std::string& objectName) { return find(objectName)->transform()->localPosition(); }
};

}  // namespace

TEST_F(SpriteChanges, ACycleShowsEachSpriteInTurnAndWraps) {
    // Four sprites: taps show 0, 1, 2, 3 and then 0 again; each number sounds its own clip.
    const char* shown[] = {"num1", "num2", "num3", "num4", "num1", "num2"};
    const char* number[] = {"number1", "number2", "number3", "number4", "number1", "number2"};
    // tempIndex names the sprite the next tap will show, not the one on view. The fourth tap shows
    // num4 and already wraps the index to 0.
    const int nextIndex[] = {1, 2, 3, 0, 1, 2};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        clearSounds();
        tap("Numbers");
        EXPECT_EQ(spriteOf("Numbers"), shown[i]);
        EXPECT_EQ(changer("Numbers")->tempIndex, nextIndex[i]);
        // Each tap makes two sounds on separate sources: the number's clip on the shared manager,
        // and the same number_tap on the object itself.
        EXPECT_EQ(played("SoundManager"), std::vector<std::string>{number[i]});
        EXPECT_EQ(played("Numbers"), std::vector<std::string>{"number_tap"});
    }
}

TEST_F(SpriteChanges, ATwoStateObjectSwapsAndFallsBackToItsFirstLook) {
    struct Case {
        const char* object;
        const char* before;  // "" shows no sprite
        const char* after;
        const char* ownSound;      // "" for none
        const char* managerSound;  // "" for none
    };
    // Only the first look leads to the second; anything else leads back to the first. The lamp
    // showing umbrella_open, which is neither of its looks, or no sprite at all, therefore goes to
    // lamp_off.
    const Case cases[] = {
        {"Lamp", "lamp_off", "lamp_on", "lamp_tap", ""},
        {"Lamp", "lamp_on", "lamp_off", "lamp_tap", ""},
        {"Lamp", "umbrella_open", "lamp_off", "lamp_tap", ""},
        {"Lamp", "", "lamp_off", "lamp_tap", ""},
        {"Umberalla2", "umbrella_shut", "umbrella_open", "", "umbrella_sound"},
        {"Umberalla2", "umbrella_open", "umbrella_shut", "", "umbrella_sound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " showing '" + c.before + "'");
        auto* img = find(c.object)->GetComponent<Image>();
        img->sprite = *c.before ? SpriteLibrary::get(c.before) : nullptr;
        clearSounds();
        tap(c.object);
        EXPECT_EQ(spriteOf(c.object), c.after);
        // The swap goes by the sprite on view, so the cycle's index stays at 0 however often the
        // object is tapped.
        EXPECT_EQ(changer(c.object)->tempIndex, 0);
        const auto own = played(c.object);
        EXPECT_EQ(own.size(), *c.ownSound ? 1u : 0u);
        // The size check above does not stop the test, so the first clip is read only if there is
        // one.
        if (!own.empty()) {
            EXPECT_EQ(own[0], c.ownSound);
        }
        const auto manager = played("SoundManager");
        EXPECT_EQ(manager.size(), *c.managerSound ? 1u : 0u);
        if (!manager.empty()) {
            EXPECT_EQ(manager[0], c.managerSound);
        }
    }
}

TEST_F(SpriteChanges, TheMummyRisesOnlyInTheMuseumBasement) {
    // Read from the room that SetUp opened. The second case loads that same scene again, so this
    // is where its mummy must stay through all seven taps.
    const Vec3 start = local("mummy");
    const Vec3 low{194.6f, -120.0f, 0.0f}, high{194.6f, 0.0f, 0.0f};
    struct Case {
        const char* scene;
        std::vector<Vec3> after;  // where each of seven taps leaves it
    };
    const Case cases[] = {
        // Sprites 0 to 3 low, 4 high, 5 where 4 left it, then 0 low again.
        {"basemenr_meuseum", {low, low, low, low, high, high, low}},
        {"room", {start, start, start, start, start, start, start}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Loading the scene anew puts the mummy back at the start of its cycle, so tap i shows
        // sprite i % 6 in both cases. The seventh tap, i = 6, is back at mummy0, and in the
        // basement that also lowers it from y 0 to -120.
        open(c.scene);
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            tap("mummy");
            EXPECT_EQ(spriteOf("mummy"), "mummy" + std::to_string(i % 6));
            const Vec3 p = local("mummy");
            EXPECT_NEAR(p.x, c.after[i].x, 1e-3f);
            EXPECT_NEAR(p.y, c.after[i].y, 1e-3f);
            EXPECT_NEAR(p.z, c.after[i].z, 1e-3f);
        }
    }
}

TEST_F(SpriteChanges, TheSwitchTurnsTheLightOffAndOnWithAClick) {
    // The light starts on, so the first tap is expected to turn it off. The test looks at whether
    // its Image is enabled.
    const bool on[] = {false, true, false};
    for (bool want : on) {
        clearSounds();
        tap("LightSwitch");
        EXPECT_EQ(find("Light")->GetComponent<Image>()->enabled(), want);
        EXPECT_EQ(played("SoundManager"), std::vector<std::string>{"light_click"});
    }
}

TEST_F(SpriteChanges, TheSlushTapFillsTheGlass) {
    EXPECT_EQ(spriteOf("Glass"), "glass_empty");
    tap("SlushTap");
    EXPECT_EQ(spriteOf("Glass"), "glass_full");
    // With no glass in the scene the tap does nothing at all.
    find("Glass")->SetActive(false);
    // Compared with the count just before the tap, so errors logged earlier do not affect the
    // result.
    const int errors = Log::count(LogLevel::Error);
    tap("SlushTap");
    EXPECT_EQ(Log::count(LogLevel::Error), errors);
}

TEST_F(SpriteChanges, AnIndexOutsideTheCycleStartsItOver) {
    // The cycle has four sprites, so 9 is out of range. The tap warns with the bad index, shows
    // the first sprite and leaves 1 as the next, just as a tap from 0 would.
    changer("Numbers")->tempIndex = 9;
    tap("Numbers");
    EXPECT_EQ(spriteOf("Numbers"), "num1");
    EXPECT_EQ(changer("Numbers")->tempIndex, 1);
    EXPECT_EQ(warnings("tempIndex 9"), 1);
}
