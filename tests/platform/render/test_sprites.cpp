// Sprites by name: pictures from the sprites folder, placeholders where there is none,
// sprite fields in scene data, and the render components' scene-data names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/Engine.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShaderEffect.h"
#include "platform/render/SpriteField.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/Registry.h"

using namespace pw;
namespace fs = std::filesystem;

namespace {

// Carries one sprite and a list of them, to exercise both kinds of field. The pointers are
// borrowed: the library keeps the sprites, and the holder never frees them.
struct SpriteHolder : Component {
    const Sprite* icon = nullptr;
    std::vector<const Sprite*> frames;
};
// Scene data reaches the members by these strings, and the field test looks them up by the same
// ones.
PW_REGISTER(SpriteHolder) { t.field("icon", &SpriteHolder::icon).field("frames", &SpriteHolder::frames); }

int warningsMentioning(const std::string& text) {
    int n = 0;
    for (const auto& e : Log::entries()) n += e.level == LogLevel::Warning && e.text.find(text) != std::string::npos;
    return n;
}

class Sprites : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        Log::clear();
        static int counter = 0;
        dir_ = fs::temp_directory_path() / ("pw_sprites_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        // The sprites folder sits one level down so that a test can put a file beside it and
        // teardown still removes everything with dir_.
        root_ = dir_ / "sprites";
        fs::remove_all(dir_);
        fs::create_directories(root_);
        SpriteLibrary::setRoot(root_.string());
    }
    void TearDown() override {
        Engine::get().reset();
        fs::remove_all(dir_);
    }
    // The name is joined to the sprites folder unchecked, so a path with parent steps writes
    // outside it. One test uses that through writePicture below.
    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }
    // A 4x2 picture: left half red, right half blue.
    void writePicture(const std::string& file) {
        PixelBuffer px(4, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) px.set(x, y, x < 2 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
        // A fatal assertion in a helper ends only the helper; the calling test carries on and is
        // marked as failed.
        ASSERT_TRUE(RenderSystem::writePng(px, (root_ / file).string(), true));
    }
    fs::path dir_, root_;
};

TEST_F(Sprites, MissingPictureGivesOneDefaultPlaceholderPerName) {
    const Sprite* s = SpriteLibrary::get("no_such_picture");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->placeholder);
    EXPECT_EQ(s->name, "no_such_picture");
    EXPECT_EQ(s->size, (Vec2{100, 100}));
    EXPECT_EQ(s->pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(s->pixelsPerUnit, 100.0f);
    EXPECT_EQ(s->placeholderColor, SpriteLibrary::colorFromName("no_such_picture"));
    EXPECT_EQ(SpriteLibrary::get("no_such_picture"), s) << "same name, same sprite";
    EXPECT_EQ(SpriteLibrary::find("no_such_picture"), s);
    EXPECT_EQ(warningsMentioning("no_such_picture"), 1);
    // An empty name means no sprite at all, not a missing one, so it gives null and logs nothing.
    EXPECT_EQ(SpriteLibrary::get(""), nullptr);
    // find only looks up what already exists. It creates no placeholder and gives no warning,
    // unlike get.
    EXPECT_EQ(SpriteLibrary::find("never_asked"), nullptr);
    // Counting every warning, whatever its text, proves that the repeated get, both finds and the
    // empty name added none.
    EXPECT_EQ(Log::count(LogLevel::Warning), 1);
}

TEST_F(Sprites, PlaceholderColoursAreDeterministicAndTellNamesApart) {
    // The list has names one character or one capital apart, single letters and the empty string,
    // which are the likeliest to collide.
    const std::vector<std::string> names = {"blue", "green", "pink", "purple", "orange", "red_fire", "a", "b",
                                            "body1", "body2", "hat", "Hat", "", "a very long sprite name indeed"};
    // Alpha is left out of the key because it is 1 for each name; two names count as alike when
    // red, green and blue are all equal.
    std::set<std::tuple<float, float, float>> seen;
    for (const auto& n : names) {
        const Color c = SpriteLibrary::colorFromName(n);
        EXPECT_EQ(c, SpriteLibrary::colorFromName(n)) << n;
        for (float ch : {c.r, c.g, c.b}) {
            EXPECT_GE(ch, 0.0f) << n;
            EXPECT_LE(ch, 1.0f) << n;
        }
        EXPECT_EQ(c.a, 1.0f) << n;
        seen.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(seen.size(), names.size()) << "every name its own colour";
}

TEST_F(Sprites, PictureFilesLoadWithTheirSizeAndSpritesJsonGivesPivotAndPlaceholderSizes) {
    writePicture("fruit.png");
    // One entry per rule: no size beside a real picture, a size without a picture, an unusable
    // size, art declared as still to come, and fields of the wrong type or length.
    writeFile("sprites.json", R"({"fruit": {"pivot": [0, 1], "pixelsPerUnit": 2},
                                  "sign": {"size": [300, 50], "pivot": [0.5, 0]},
                                  "odd": {"size": [0, -3]},
                                  "sofa": {"size": [200, 80], "placeholder": true, "color": [0.5, 0.25, 1]},
                                  "lamp": {"placeholder": "yes", "color": [1, 2]}})");
    const Sprite* fruit = SpriteLibrary::get("fruit");
    ASSERT_NE(fruit, nullptr);
    EXPECT_FALSE(fruit->placeholder);
    EXPECT_EQ(fruit->size, (Vec2{4, 2})) << "a picture's size is the file's";
    EXPECT_EQ(fruit->pivot, (Vec2{0, 1}));
    // At 2 pixels per unit the 4x2 picture measures 2 by 1 world units.
    EXPECT_EQ(fruit->worldSize(), (Vec2{2, 1}));
    EXPECT_GE(fruit->textureId, 0);
    EXPECT_EQ(fs::path(fruit->file).filename(), "fruit.png");

    const Sprite* sign = SpriteLibrary::get("sign");
    EXPECT_TRUE(sign->placeholder);
    EXPECT_EQ(sign->size, (Vec2{300, 50}));
    EXPECT_EQ(sign->pivot, (Vec2{0.5f, 0}));

    const Sprite* odd = SpriteLibrary::get("odd");
    EXPECT_EQ(odd->size, (Vec2{100, 100})) << "a bad size falls back to the default";
    EXPECT_EQ(warningsMentioning("fruit"), 0);

    // Art still to come, declared as such: a box of the chosen colour and no warning.
    const Sprite* sofa = SpriteLibrary::get("sofa");
    EXPECT_TRUE(sofa->placeholder);
    EXPECT_EQ(sofa->size, (Vec2{200, 80}));
    // Three numbers are enough for a colour; alpha is then 1.
    EXPECT_EQ(sofa->placeholderColor, (Color{0.5f, 0.25f, 1, 1}));
    // The name is searched with its quotes, so a longer name that contains it could not be counted
    // by mistake.
    EXPECT_EQ(warningsMentioning("\"sofa\""), 0);
    // A bad declaration is reported and the sprite is an ordinary missing picture.
    const Sprite* lamp = SpriteLibrary::get("lamp");
    EXPECT_EQ(lamp->placeholderColor, SpriteLibrary::colorFromName("lamp"));
    EXPECT_EQ(warningsMentioning("\"lamp\""), 2);
}

TEST_F(Sprites, BrokenOrUnsafeFilesBecomePlaceholdersWithOneWarning) {
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
    };
    // The truncated row is a PNG signature with no data after it, so a check of the first bytes
    // alone would accept it. The photo row starts with JPEG marker bytes in the same spirit.
    const Case cases[] = {
        {"garbage", "garbage.png", "this is not a picture at all"},
        {"empty", "empty.png", ""},
        {"truncated", "truncated.png", std::string("\x89PNG\r\n\x1a\n", 8)},
        {"photo", "photo.jpg", "\xff\xd8\xff\xe0 broken jpeg"},
    };
    for (const Case& c : cases) {
        writeFile(c.file, c.bytes);
        const Sprite* s = SpriteLibrary::get(c.name);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_TRUE(s->placeholder) << c.name;
        EXPECT_EQ(s->size, (Vec2{100, 100})) << c.name;
        // A second lookup of the same name must return quietly; the count of 1 below would become
        // 2 if the broken file were tried and reported again.
        SpriteLibrary::get(c.name);
        EXPECT_EQ(warningsMentioning(std::string("\"") + c.name + "\""), 1) << c.name;
    }
    // Names from scene data never reach outside the sprites folder.
    writePicture("../outside.png");
    const Sprite* outside = SpriteLibrary::get("../outside");
    EXPECT_TRUE(outside->placeholder);
    writeFile("sprites.json", "{ not json");
    // Setting the same root again makes the library drop what it knew and read sprites.json
    // afresh. The log is not cleared in this test, so the count of 1 also shows that the earlier
    // lookups, made without that file, did not complain about it.
    SpriteLibrary::setRoot(root_.string());
    EXPECT_TRUE(SpriteLibrary::get("after_bad_json")->placeholder);
    EXPECT_EQ(warningsMentioning("sprites.json"), 1);
}

TEST_F(Sprites, EarlierSpritesStayValidAcrossRootChangesResetsAndReplacement) {
    const Sprite* before = SpriteLibrary::get("kept");
    // This folder is never created. A root that does not exist still answers lookups, with
    // placeholders.
    SpriteLibrary::setRoot((dir_ / "other").string());
    Log::clear();
    const Sprite* after = SpriteLibrary::get("kept");
    EXPECT_NE(before, after) << "another folder, another sprite";
    EXPECT_EQ(before->name, "kept") << "the old one is still readable";

    // The picture is handed to the renderer first, and the id it returns becomes the sprite's
    // texture. add then takes over the name, so later lookups give the new sprite and not the
    // earlier placeholder.
    const int pic = RenderSystem::get().addPicture(PixelBuffer(8, 8, Color::white()));
    const Sprite* shot = SpriteLibrary::add("kept", {8, 8}, pic);
    EXPECT_FALSE(shot->placeholder);
    EXPECT_EQ(SpriteLibrary::get("kept"), shot);
    // A negative texture id means there is no picture, so the added sprite is a placeholder.
    EXPECT_TRUE(SpriteLibrary::add("nothing", {0, 0}, -1)->placeholder);

    Engine::get().reset();
    Log::clear();
    // The reset forgets the added sprite and a new lookup makes another, but the old pointer must
    // stay readable, since components may still hold it.
    EXPECT_NE(SpriteLibrary::get("kept"), shot);
    EXPECT_EQ(shot->size, (Vec2{8, 8}));
}

TEST_F(Sprites, SpriteFieldsReadWriteAndCopyByName) {
    const TypeInfo& ti = Registry::get<SpriteHolder>();
    GameObject* go = GameObject::Create("holder");
    auto* h = go->AddComponent<SpriteHolder>();
    ReadCtx ctx;
    ctx.file = "inline";
    ti.field("icon")->read(*h, json("apple"), ctx);
    EXPECT_EQ(h->icon, SpriteLibrary::get("apple"));
    // Null and the empty string both mean no sprite, and they keep their places in the list: four
    // entries in, four out.
    ti.field("frames")->read(*h, json::array({"f1", nullptr, "", "f1"}), ctx);
    ASSERT_EQ(h->frames.size(), 4u);
    EXPECT_EQ(h->frames[0], SpriteLibrary::get("f1"));
    EXPECT_EQ(h->frames[1], nullptr);
    EXPECT_EQ(h->frames[2], nullptr);
    EXPECT_EQ(h->frames[0], h->frames[3]) << "identity by name";
    EXPECT_EQ(ti.field("icon")->write(*h, WriteCtx{}), json("apple"));
    // The empty string comes back as null, so the written list is not identical to the one read,
    // though it means the same.
    EXPECT_EQ(ti.field("frames")->write(*h, WriteCtx{}), json::parse(R"(["f1", null, null, "f1"])"));
    // A sprite is given by name only, so a number is an error and not an index.
    EXPECT_THROW(ti.field("icon")->read(*h, json(3), ctx), SceneError);

    GameObject* copy = Instantiate(go);
    // The copy points to the same sprites; instantiating does not duplicate them.
    EXPECT_EQ(copy->GetComponent<SpriteHolder>()->icon, h->icon);
    EXPECT_EQ(copy->GetComponent<SpriteHolder>()->frames, h->frames);
}

TEST_F(Sprites, RenderComponentsLoadFromSceneDataUnderTheirNames) {
    // The stroke leaves out the point count and gives its last point only two numbers, to test
    // both defaults. The file lies in the sprites folder merely so that teardown removes it.
    writeFile("scene.json", R"({"objects": [
        {"id": 1, "name": "food", "transform": {"position": [1, 2, 3]}, "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": "cake", "color": [1, 0.5, 0.25, 0.75], "flipX": true,
                 "flipY": false, "sortingOrder": 7, "sortingLayerName": "Default", "sortingLayerID": 0}},
            {"type": "ShaderEffect", "fields": {"clipFromRight": 0.2, "clipFromLeft": 0, "clipFromTop": 0.1,
                 "clipFromBottom": 0, "glow": true, "shine": false, "dissolve": 0.5}}]},
        {"id": 2, "name": "stroke", "components": [
            {"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [1, 1, 0], [2, 0]], "startWidth": 0.2,
                 "endWidth": 0.1, "startColor": [0, 0, 0, 1], "endColor": [1, 1, 1, 1], "useWorldSpace": false,
                 "loop": true, "material": {"shader": "Diffuse", "color": [1, 0, 1, 1]}}}]}
    ]})");
    // The lines below dereference the objects they find, so a scene that failed to load must end
    // the test here.
    ASSERT_TRUE(Engine::get().scenes().loadNow((root_ / "scene.json").string()).ok);
    auto* sr = GameObject::Find("food")->GetComponent<SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    EXPECT_EQ(sr->sprite, SpriteLibrary::get("cake"));
    EXPECT_EQ(sr->color, (Color{1, 0.5f, 0.25f, 0.75f}));
    EXPECT_TRUE(sr->flipX);
    EXPECT_EQ(sr->sortingOrder, 7);
    auto* fx = GameObject::Find("food")->GetComponent<ShaderEffect>();
    ASSERT_NE(fx, nullptr);
    // Exact comparison holds because the value read is narrowed to float, just as the literal is.
    EXPECT_EQ(fx->clipFromRight, 0.2f);
    EXPECT_TRUE(fx->glow);
    EXPECT_EQ(fx->dissolve, 0.5f);
    auto* line = GameObject::Find("stroke")->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->positionCount, 3) << "points without a count mean all of them";
    // The missing third number is taken as z = 0.
    EXPECT_EQ(line->GetPosition(2), (Vec3{2, 0, 0}));
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_TRUE(line->loop);
    EXPECT_EQ(line->material.shaderName, "Diffuse");
    EXPECT_FALSE(line->material.plainColorFallback());
    // Only errors are counted. "cake" has no picture, which is worth a warning but does not make
    // the scene faulty.
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}

}  // namespace
