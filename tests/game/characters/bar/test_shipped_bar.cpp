// The shipped character bar in the shipped hall way, played by touch on a 1280×720 screen: the bar
// slid open, a panel chosen, a copy carried out of it into the room, and a double tap on the
// copy's face that gives it an expression and its sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "../../GameKit.h"
#include "characters/Dublicate_character.h"
#include "characters/tab_expressions.h"
#include "platform/audio/AudioSystem.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/FixtureRun.h"

using namespace gamekit;
using nlohmann::json;

namespace {

// Puts the bar into the hall way's canvas, under the fader, unless the scene holds it already.
bool includeBar(json& scene) {
    // Held in a std::function because the lambda calls itself, and one declared with auto could
    // not name itself in its own body. The defaults given to value() make an object without
    // "template" or "children" count as having none.
    std::function<bool(const json&)> holds = [&](const json& o) {
        if (o.value("template", "") == "CharacterBar") return true;
        for (const json& c : o.value("children", json::array()))
            if (holds(c)) return true;
        return false;
    };
    // A scene that already holds the bar at any depth is left as it is and still reports success,
    // so the bar is not put in twice.
    for (const json& o : scene["objects"])
        if (holds(o)) return true;
    for (json& o : scene["objects"]) {
        // Only top-level objects are compared here, so a Canvas nested under another object is not
        // found.
        if (o.value("name", "") != "Canvas") continue;
        json& kids = o["children"];
        auto fader = std::find_if(kids.begin(), kids.end(), [](const json& c) { return c.value("name", "") == "Fader"; });
        // Inserting at the iterator puts the bar directly before the fader among the canvas's
        // children. With no fader, find_if returns kids.end() and the same call appends the bar.
        kids.insert(fader, json{{"template", "CharacterBar"}});
        return true;
    }
    // No top-level Canvas was found; SetUp asserts on this result and stops.
    return false;
}

// Each test plays on a patched copy of the scene. The touch helpers only queue input, and the
// frame they run afterwards is what lets the game handle it, so a check placed after a helper sees
// the result.
class ShippedBar : public pw::testkit::FixtureRun {
protected:
    // The platform must be up before the screen size is set, and the screen size before the first
    // touch, because screenOf turns world points into pixels of that screen. The scene is changed
    // in memory and written to the run's own directory, so the asset on disk keeps its content.
    void SetUp() override {
        beginRun("pw_shipped_bar");
        PlatformOptions o;
        o.assetsDir = PW_ASSETS_DIR;
        o.dataDir = dir.string();
        initPlatform(o);
        InputSystem::get().setScreenSize(1280, 720);
        json scene = json::parse(std::ifstream(std::string(PW_ASSETS_DIR) + "/scenes/hall way.json"));
        ASSERT_TRUE(includeBar(scene));
        std::filesystem::create_directories(dir);
        const std::string path = (dir / "hall way.json").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before loadNow reads it.
        std::ofstream(path) << scene.dump();
        ASSERT_TRUE(Engine::get().scenes().loadNow(path).ok);
        wait(1.0f);  // the family settles on the floor and the fader lets touches through
        // Sounds from the loading second are dropped, so plays() counts only what the test itself
        // causes.
        AudioSystem::get().clearRecord();
    }
    // Touches at world points, seen through the scene's own camera.
    static Vec2 screenOf(Vec2 world) { return Camera::main()->WorldToScreenPoint({world.x, world.y, 0}).xy(); }
    static Vec2 at(GameObject* g) { return g->transform()->position().xy(); }
    // The move is queued before the button, so the press lands at the new point; one frame handles
    // both.
    static void down(Vec2 w) {
        InputSystem::get().pushMouseMove(screenOf(w));
        InputSystem::get().pushMouseButton(0, true);
        frame();
    }
    static void move(Vec2 w) {
        InputSystem::get().pushMouseMove(screenOf(w));
        frame();
    }
    // Releases wherever the pointer was last moved to.
    static void up() {
        InputSystem::get().pushMouseButton(0, false);
        frame();
    }
    // Takes two frames, one for the press and one for the release. The position is read once,
    // before the press.
    static void tap(GameObject* g) {
        down(at(g));
        up();
    }
    // Converts seconds to frames of 0.02 s. Adding 0.5 rounds to the nearest count, so a quotient
    // a hair below 35 for 0.7 s does not lose a frame.
    static void wait(float s) { frame(int(s / 0.02f + 0.5f)); }
    // A missing child is recorded as a failure but does not end the test: the result is then null,
    // and a caller that goes on to use it needs its own check.
    static GameObject* child(GameObject* root, const std::string& n) {
        Transform* t = root->transform()->Find(n);
        EXPECT_TRUE(t) << root->name << " has no " << n;
        return t ? t->gameObject() : nullptr;
    }
    static DragAndDropTarvo* drag() { return DragAndDropTarvo::Instance().get(); }
    // Counts the plays since the record was last cleared; each comparison adds 0 or 1.
    static int plays(const std::string& object, const std::string& clip) {
        int n = 0;
        for (const AudioEvent& e : AudioSystem::get().events()) n += e.kind == "play" && e.object == object && e.clip == clip;
        return n;
    }
    // Opens the bar with the main button and one panel with its category button.
    void openPanel(const std::string& category, const std::string& panel) {
        // The main button is tapped only on the first call of a test; later calls change panels in
        // the open bar. The wait of 1.4 s is 70 frames, after which the category button must be
        // enabled.
        if (!barOpen_) {
            tap(find("CharacterButton"));
            wait(1.4f);
            barOpen_ = true;
        }
        GameObject* button = find(category);
        // A failed ASSERT in a helper leaves only the helper, so the calling test still runs on
        // and needs its own checks.
        ASSERT_TRUE(button && button->GetComponent<Button>()->enabled()) << category;
        tap(button);
        ASSERT_TRUE(GameObject::Find(panel)) << panel << " is open";
    }
    bool barOpen_ = false;
};

}  // namespace

// Four categories with three icons each give twelve copies, named from "male1" to "girl3". All are
// made in one scene, so a later icon must still work with the earlier copies around.
TEST_F(ShippedBar, EveryIconGivesAFullSizeCopyOfItsKind) {
    struct Kind {
        const char* button;
        const char* panel;
        const char* prefix;
        const char* tag;
    };
    const Kind kinds[] = {{"MenButton", "MenPanel", "male", "Male"},
                          {"WomenButton", "WomenPanel", "female", "Female"},
                          {"BoysButton", "BoysPanel", "boy", "Boy"},
                          {"GirlsButton", "GirlsPanel", "girl", "Girl"}};
    GameObject* items = find("Items");
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.panel);
        openPanel(k.button, k.panel);
        for (int i = 1; i <= 3; ++i) {
            const std::string name = k.prefix + std::to_string(i);
            SCOPED_TRACE(name);
            GameObject* icon = find(name);
            ASSERT_TRUE(icon);
            // The copy must exist after the press frame alone, with no movement, and is read while
            // the finger is still down.
            down(at(icon));
            GameObject* copy = drag()->draggedObject.get();
            // Icon and copy share a name, so only the pointers tell them apart.
            ASSERT_TRUE(copy && copy != icon) << "the finger carries a copy, not the icon";
            EXPECT_EQ(copy->name, name);
            EXPECT_EQ(copy->tag, k.tag);
            EXPECT_EQ(copy->layer(), 9);
            EXPECT_FALSE(copy->GetComponent<Dublicate_character>());
            EXPECT_EQ(copy->transform()->parent(), items->transform());
            EXPECT_EQ(copy->transform()->localScale().x, 1.0f) << "as big in the room as the family";
            up();
            // The icon must stay in its panel and keep the component that its copy lacks.
            EXPECT_TRUE(icon->GetComponent<QuillbyCharacters>()->inPanel);
            EXPECT_TRUE(icon->GetComponent<Dublicate_character>());
        }
    }
    EXPECT_EQ(Engine::get().faultCount(), 0);
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}

TEST_F(ShippedBar, CarriedGirlStandsInTheRoomAndADoubleTapOnHerFaceGivesHerAnExpression) {
    openPanel("GirlsButton", "GirlsPanel");
    GameObject* icon = find("girl1");
    ASSERT_TRUE(icon);
    Vec2 from = at(icon);
    down(from);
    // Kept as a handle because the copy is used long after the release, when the drag controller
    // is no longer asked for it.
    Handle<GameObject> copy = drag()->draggedObject;
    ASSERT_TRUE(copy && copy.get() != icon);
    // Over the top of the room to a free spot between the woman and the chair.
    const Vec2 spot = at(find("Woman")) * 0.5f + at(find("Chair")) * 0.5f;
    // Straight up first, then across at height 2, so the girl does not pass through the furniture.
    // She is let go at that height and has 1.5 s, or 75 frames, to come down to the floor.
    move({from.x, 2.0f});
    move({spot.x, 2.0f});
    up();
    wait(1.5f);
    auto* girl = copy->GetComponent<QuillbyCharacters>();
    EXPECT_FALSE(girl->inPanel);
    EXPECT_NEAR(at(copy.get()).x, spot.x, 0.05f);
    EXPECT_NEAR(at(copy.get()).y, at(find("Girl")).y, 0.05f) << "standing on the floor like the girl of the house";

    GameObject* face = girl->face.get();
    ASSERT_TRUE(face && face->transform()->IsChildOf(copy->transform()));
    auto* expr = face->GetComponent<tab_expressions>();
    ASSERT_TRUE(expr);
    GameObject* bar = child(copy.get(), "girl_exp_bar");
    ASSERT_TRUE(bar);
    tap(face);
    // The 0.1 s pause is 5 frames, short enough for the two taps to count as a pair; the longer
    // wait after the second tap lets the bar finish growing.
    wait(0.1f);
    tap(face);
    wait(0.7f);
    EXPECT_EQ(bar->transform()->localScale().x, 0.8f) << "the double tap opened the copy's own bar";
    // The girl of the house has a bar of the same name. It must stay at 0, which shows that the
    // copy's face is tied to the copy's own parts.
    EXPECT_EQ(child(find("Girl"), "girl_exp_bar")->transform()->localScale().x, 0.0f);

    tap(child(bar, "girl_exp_happy"));
    // The same Image is checked again after the second expression, so that one must change its
    // sprite and not put another object in its place.
    Image* shown = expr->face_char.get();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->transform()->IsChildOf(face->transform()));
    EXPECT_TRUE(shown->gameObject()->activeInHierarchy());
    EXPECT_EQ(shown->sprite, SpriteLibrary::get("face_happy"));
    EXPECT_FALSE(child(face, "girl_eyes")->activeSelf()) << "the face's own eyes and lips give way to it";
    EXPECT_FALSE(child(face, "girl_lips")->activeSelf());
    EXPECT_EQ(plays("happy_s", "happy"), 1);
    wait(0.4f);
    EXPECT_EQ(bar->transform()->localScale().x, 0.0f);

    // Another face replaces it; the silly one has no sound.
    tap(face);
    wait(0.1f);
    tap(face);
    wait(0.7f);
    tap(child(bar, "girl_exp_silly"));
    EXPECT_EQ(shown->sprite, SpriteLibrary::get("face_silly"));
    // The record has not been cleared since the happy face, so the sum over all 25 pairs of object
    // and clip must still be 1: the laugh from before and nothing from the silly face.
    int expressionSounds = 0;
    for (const char* s : {"angry_s", "wonder_s", "happy_s", "cry_s", "poker_s"})
        for (const char* clip : {"angry", "wonder", "happy", "cry", "poker"}) expressionSounds += plays(s, clip);
    EXPECT_EQ(expressionSounds, 1);
    EXPECT_EQ(Engine::get().faultCount(), 0);
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}
