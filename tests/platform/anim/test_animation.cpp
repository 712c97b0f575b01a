// The clip player and the clip format: wrap modes, Play without rewind, the deactivation rule,
// what clips can animate, and how bad clip and controller data is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/anim/AnimLibrary.h"
#include "platform/anim/Animation.h"
#include "platform/core/Registry.h"

using namespace pw;
using nlohmann::json;

namespace {

// ClipListener writes here and the event tests read it. It outlives the components, so SetUp has
// to empty it.
std::vector<std::string> g_heard;

struct ClipListener : Component {
    void Ping(int n) { g_heard.push_back("Ping " + std::to_string(n)); }
};
// A clip event carries just a function name, so Ping has to be registered under the same text to
// be found.
PW_REGISTER(ClipListener) { t.method("Ping", &ClipListener::Ping); }

// Scene-data fields a clip can drive.
struct Lamp : Component {
    float level = 0;
    Color tint{1, 1, 1, 1};
    std::string spriteName;
    bool lit = false;
    int steps = 0;
};
PW_REGISTER(Lamp) {
    // Curves reach these members through the registered names: "Lamp.tint.a" is the component, the
    // field and one channel of it.
    t.field("level", &Lamp::level).field("tint", &Lamp::tint).field("spriteName", &Lamp::spriteName).field("lit", &Lamp::lit)
        .field("steps", &Lamp::steps);
}

// x covers 10 units in 0.1 s, so a 0.02 s frame moves it by 2 and positions in the tests can be
// read as frame counts. In these brace lists, nlohmann turns pairs that all begin with a string
// into an object and others into an array, so the keys become [time, value] pairs.
json slide(const char* wrap) {
    return {{"length", 0.1},
            {"wrapMode", wrap},
            {"curves", {{{"property", "Transform.localPosition.x"}, {"keys", {{0, 0}, {0.1, 10}}}}}}};
}

// Holds one object with an Animation player and four copies of the slide clip, each named after
// its wrap mode, so a test picks the mode by the name it plays.
class ClipPlayer : public ::testing::Test {
protected:
    // Table tests call this again for each case, so it has to rebuild the object and empty both
    // logs, not just prepare the first run.
    void SetUp() override {
        Engine::get().reset();
        Log::clear();
        g_heard.clear();
        go = GameObject::Create("door");
        go->AddComponent<ClipListener>();
        player = go->AddComponent<Animation>();
        // Switched off before the first frame, so that a clip runs here because a test called Play
        // and for no other reason.
        player->playAutomatically = false;
        for (const char* w : {"once", "loop", "pingpong", "clampForever"}) add(w, slide(w));
    }
    // Registers the clip in the library and hands it to the player under the same name. The ASSERT
    // leaves this helper alone, not the calling test, which would carry on without the clip.
    void add(const std::string& name, const json& j) {
        std::string err;
        auto c = AnimLibrary::addClip(name, j, &err);
        ASSERT_TRUE(c) << err;
        player->AddClip(c, name);
    }
    void frames(int n, double dt = 0.02) { Engine::get().runFrames(n, dt); }
    float x() const { return go->transform()->localPosition().x; }
    GameObject* go = nullptr;
    Animation* player = nullptr;
};

}  // namespace

TEST_F(ClipPlayer, WrapModes) {
    struct Case {
        const char* wrap;
        int frames;
        float expectX;
        bool playing;
    };
    // With x at 2 per frame, "loop" after 7 frames is at 0.14 s, which wraps to 0.04 and gives 4.
    // "pingpong" at 0.14 is on its way back at 0.06 and gives 6; at 0.24 it is 0.04 into its next
    // forward pass and gives 4.
    const Case cases[] = {
        {"once", 3, 6.0f, true},          {"once", 5, 10.0f, false},  // stops at the end
        {"once", 8, 10.0f, false},        {"loop", 7, 4.0f, true},
        {"pingpong", 7, 6.0f, true},      {"pingpong", 12, 4.0f, true},
        {"clampForever", 8, 10.0f, true},  // holds the last frame and keeps playing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wrap) + " after " + std::to_string(c.frames) + " frames");
        // Without a new object, the playhead and position of the previous case would carry into
        // this one.
        SetUp();
        ASSERT_TRUE(player->Play(c.wrap));
        frames(c.frames);
        EXPECT_NEAR(x(), c.expectX, 1e-4f);
        EXPECT_EQ(player->isPlaying(), c.playing);
        EXPECT_EQ(player->IsPlaying(c.wrap), c.playing);
        // Ending a "once" clip puts its time back to 0 but leaves the pose: x is still 10 in the
        // same cases.
        if (!c.playing) {
            EXPECT_EQ(player->GetTime(c.wrap), 0.0f) << "rewound";
        }
    }
}

TEST_F(ClipPlayer, PlayDoesNotRewindAPlayingClipAndStopsTheOthers) {
    player->Play("loop");
    frames(3);
    // The call succeeds but keeps the playhead: three frames plus one make 0.08 s and x = 8. A
    // rewind would give 2.
    EXPECT_TRUE(player->Play("loop"));
    frames(1);
    EXPECT_NEAR(x(), 8.0f, 1e-4f) << "carried on";
    // The old clip stops within the call itself, since "loop" is checked before another frame
    // runs.
    EXPECT_TRUE(player->Play("clampForever"));
    EXPECT_FALSE(player->IsPlaying("loop"));
    frames(1);
    EXPECT_NEAR(x(), 2.0f, 1e-4f) << "the new clip from its start";
    EXPECT_FALSE(player->Play("nope"));
    EXPECT_EQ(Log::count(LogLevel::Warning), 1);
    EXPECT_TRUE(player->IsPlaying("clampForever")) << "a failed Play changes nothing";
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->GetTime("clampForever"), 0.0f);
    // setClip picks the clip that Play without a name will use; the test still has to call Play to
    // start it.
    EXPECT_TRUE(player->setClip("once"));
    EXPECT_TRUE(player->Play());
    EXPECT_TRUE(player->IsPlaying("once")) << "Play() plays the default clip";
}

// What counts is whether Play and the deactivation share a frame, not which of them comes first. A
// Play on a later frame, or one from an earlier frame, survives until the object is active again.
TEST_F(ClipPlayer, APlayInTheFrameOfDeactivationIsDroppedALaterOneWaits) {
    struct Case {
        const char* name;
        std::function<void(Animation*, GameObject*)> act;
        bool playsAfterReactivation;
    };
    // Runs a whole frame before the action, which moves it out of the frame in which the case's
    // first step happened.
    auto later = [](std::function<void()> f) {
        Engine::get().runFrame(0.02);
        f();
    };
    const Case cases[] = {
        {"play, then hidden in the same frame", [](Animation* a, GameObject* g) { a->Play("loop"), g->SetActive(false); }, false},
        {"hidden, then play in the same frame", [](Animation* a, GameObject* g) { g->SetActive(false), a->Play("loop"); }, false},
        {"hidden, play on a later frame", [&](Animation* a, GameObject* g) { g->SetActive(false), later([a] { a->Play("loop"); }); }, true},
        {"playing since an earlier frame", [&](Animation* a, GameObject* g) { a->Play("loop"), later([g] { g->SetActive(false); }); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Lets the new object live through a frame first, so the case does not also depend on what
        // happens in a first frame.
        frames(1);
        c.act(player, go);
        frames(2);
        go->SetActive(true);
        EXPECT_EQ(player->isPlaying(), c.playsAfterReactivation);
        // isPlaying could be true with a stuck playhead, so the position is compared as well: a
        // running loop moves x in one frame, a dropped one leaves it.
        float before = x();
        frames(1);
        EXPECT_EQ(x() != before, c.playsAfterReactivation);
    }
}

TEST_F(ClipPlayer, PlaysTheDefaultClipAtStartWhenAsked) {
    for (bool automatic : {true, false}) {
        // This test works on its own object, because playAutomatically has to be chosen before the
        // first frame. The fixture's go and player are not used after this reset.
        Engine::get().reset();
        GameObject* g = GameObject::Create("fan");
        auto* a = g->AddComponent<Animation>();
        a->playAutomatically = automatic;
        // The default clip is written straight into the field, without AddClip, so the count of 1
        // below shows that the player lists it by itself.
        a->clip.clip = AnimLibrary::addClip("spin", slide("loop"));
        a->clip.name = "spin";
        Engine::get().runFrames(2, 0.02);
        EXPECT_EQ(a->IsPlaying("spin"), automatic);
        EXPECT_EQ(a->GetClipCount(), 1) << "the default clip joins the list";
    }
}

TEST_F(ClipPlayer, EventsFireAsThePlayheadCrossesThem) {
    json j = slide("pingpong");
    // After 2 frames the playhead is at 0.04, past the event at 0.03. The next 8 frames reach the
    // turn at 0.1 and come back to 0, crossing 0.03 again, which makes three calls.
    j["events"] = {{{"time", 0.03}, {"function", "Ping"}, {"int", 1}}, {{"time", 0.1}, {"function", "Ping"}, {"int", 2}}};
    add("bounce", j);
    player->Play("bounce");
    frames(2);
    EXPECT_EQ(g_heard, std::vector<std::string>({"Ping 1"}));
    frames(8);  // to 0.1 and back to 0
    EXPECT_EQ(g_heard, std::vector<std::string>({"Ping 1", "Ping 2", "Ping 1"})) << "both ways, the turn once";
    // The object still gets its frames, but with scaled time at 0 the playhead does not move and
    // so crosses nothing.
    Time::setTimeScale(0);
    frames(20);
    EXPECT_EQ(g_heard.size(), 3u) << "frozen at time scale 0";
}

TEST_F(ClipPlayer, AnEventAtTheEndOfAPlayOnceClipFiresThoughTheLastFrameFallsJustShort) {
    // 60 frames of 0.02 s add up to a hair under 1.2 s: the clip ends in that frame all the same.
    for (double length : {1.2, 0.1, 2.0}) {
        g_heard.clear();
        json j = slide("once");
        j["length"] = length;
        j["events"] = {{{"time", length}, {"function", "Ping"}, {"int", 3}}};
        // The three rounds reuse the name "end", so this counts on the newly added clip being the
        // one played.
        add("end", j);
        player->Play("end");
        // lround keeps a quotient such as 59.999 from being cut to 59. The two spare frames give a
        // repeated event the chance to show up as a second entry.
        frames(int(std::lround(length / 0.02)) + 2);
        EXPECT_EQ(g_heard, std::vector<std::string>({"Ping 3"})) << length;
        EXPECT_FALSE(player->IsPlaying("end")) << length;
    }
}

TEST_F(ClipPlayer, ClipsDriveTransformsFlagsAndSceneDataFields) {
    GameObject* lid = GameObject::Create("lid", go->transform());
    GameObject* knob = GameObject::Create("knob", lid->transform());
    auto* knobLamp = knob->AddComponent<Lamp>();
    auto* lamp = go->AddComponent<Lamp>();
    // A child is addressed either by a prefix before the colon or by a separate "path". The last
    // two curves have no target on purpose: they must be reported while the rest of the clip still
    // plays.
    add("all", {{"length", 0.1},
                {"curves",
                 {{{"property", "Transform.localScale"}, {"keys", {{0, {1, 1, 0}}, {0.1, {2, 3, 0}}}}},
                  {{"property", "lid:GameObject.active"}, {"keys", {{0, true}, {0.05, false}}}},
                  {{"path", "lid/knob"}, {"property", "Behaviour.enabled"}, {"keys", {{0, false}}}},
                  {{"property", "Lamp.level"}, {"keys", {{0, 0}, {0.1, 1}}}},
                  {{"property", "Lamp.tint.a"}, {"keys", {{0, 1}, {0.1, 0}}}},
                  {{"property", "Lamp.spriteName"}, {"keys", {{0, "off"}, {0.09, "on"}}}},
                  {{"property", "Lamp.lit"}, {"keys", {{0, false}, {0.09, true}}}},
                  {{"property", "Lamp.steps"}, {"interpolation", "constant"}, {"keys", {{0, 1}, {0.05, 4}}}},
                  {{"property", "gone/child:Transform.localPosition"}, {"keys", {{0, {5, 5, 5}}}}},
                  {{"property", "Lamp.nothing"}, {"keys", {{0, 1}}}}}}});
    player->Play("all");
    // At 0.04 s the scale is 1 + 1 * 0.4 = 1.4 in x and 1 + 2 * 0.4 = 1.8 in y. The keys at 0.05
    // and 0.09 have not been reached.
    frames(2);
    EXPECT_NEAR(go->transform()->localScale().x, 1.4f, 1e-4f);
    EXPECT_NEAR(go->transform()->localScale().y, 1.8f, 1e-4f);
    EXPECT_TRUE(lid->activeSelf());
    EXPECT_FALSE(knobLamp->enabled()) << "the first behaviour of the child path";
    EXPECT_NEAR(lamp->level, 0.4f, 1e-4f);
    EXPECT_NEAR(lamp->tint.a, 0.6f, 1e-4f);
    EXPECT_EQ(lamp->tint.r, 1.0f) << "one channel only";
    EXPECT_EQ(lamp->spriteName, "off");
    // "constant" holds the first key. Interpolated, the value at 0.04 would be 1 + 3 * 0.8 = 3.4.
    EXPECT_EQ(lamp->steps, 1);
    // Now at 0.08, between the keys at 0.05 and 0.09: the lid and the steps have changed, the
    // sprite name has not.
    frames(2);
    EXPECT_FALSE(lid->activeSelf());
    EXPECT_EQ(lamp->spriteName, "off");
    EXPECT_EQ(lamp->steps, 4);
    frames(1);
    EXPECT_EQ(lamp->spriteName, "on");
    EXPECT_TRUE(lamp->lit);
    // Runs past the end of the clip to show that the last values stay on the components.
    frames(2);
    EXPECT_EQ(lamp->level, 1.0f);
    // Seven frames have run, so the warnings come once per broken curve and not once per frame.
    EXPECT_EQ(Log::count(LogLevel::Warning), 2) << "the missing child and the unknown property, once each";
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST(ClipData, MistakesAreReportedWithTheirPlace) {
    struct Case {
        const char* name;
        bool controller;
        json data;
        // A part of the message, not all of it. Where it begins with a slash it is the path to the
        // bad entry inside the JSON, so renaming a key or moving a check changes what is expected.
        const char* expect;
    };
    // A valid clip, so that the transition is the one thing wrong in the controller that uses it.
    const json okClip = {{"curves", {{{"property", "Transform.localPosition.x"}, {"keys", {{0, 1}}}}}}};
    const Case cases[] = {
        {"unknown key", false, {{"curvez", json::array()}}, "/curvez: unknown key \"curvez\""},
        {"property without a field", false, {{"curves", {{{"property", "Transform"}, {"keys", {{0, 1}}}}}}},
         "/curves/0/property: a property is"},
        {"unknown channel", false, {{"curves", {{{"property", "Transform.localPosition.q"}, {"keys", {{0, 1}}}}}}},
         "unknown channel \"q\""},
        {"keys of two widths", false, {{"curves", {{{"property", "Image.color"}, {"keys", {{0, {1, 1, 1, 1}}, {1, {1, 1}}}}}}}},
         "/curves/0/keys/1"},
        {"a channel with lists", false, {{"curves", {{{"property", "Image.color.a"}, {"keys", {{0, {1, 1}}}}}}}},
         "a single channel takes single numbers"},
        {"negative time", false, {{"curves", {{{"property", "A.b"}, {"keys", {{-1, 1}}}}}}}, "cannot be negative"},
        {"event without a function", false, {{"events", {{{"time", 0}}}}}, "/events/0: an event needs a \"function\""},
        {"event with two arguments", false, {{"events", {{{"time", 0}, {"function", "F"}, {"int", 1}, {"float", 2.0}}}}},
         "at most one argument"},
        {"unknown wrap mode", false, {{"wrapMode", "bounce"}}, "/wrapMode: wrapMode is"},
        {"transition to nowhere", true,
         {{"states", {{{"name", "A"}, {"clip", okClip}}}}, {"transitions", {{{"from", "A"}, {"to", "Nope"}, {"exitTime", 1}}}}},
         "/transitions/0/to: no state named \"Nope\""},
        {"unknown parameter", true,
         {{"states", {{{"name", "A"}}}}, {"transitions", {{{"from", "A"}, {"to", "A"}, {"conditions", {{{"param", "x"}}}}}}}},
         "/transitions/0/conditions/0/param: no parameter named \"x\""},
        {"int condition without op", true,
         {{"parameters", {{"n", "int"}}},
          {"states", {{{"name", "A"}}}},
          {"transitions", {{{"from", "A"}, {"to", "A"}, {"conditions", {{{"param", "n"}, {"value", 1}}}}}}}},
         "needs an \"op\""},
        {"transition that can never wait", true,
         {{"states", {{{"name", "A"}}}}, {"transitions", {{{"from", "any"}, {"to", "A"}}}}}, "needs conditions or an \"exitTime\""},
        {"unknown default state", true, {{"defaultState", "Z"}, {"states", {{{"name", "A"}}}}}, "/defaultState: no state named \"Z\""},
        {"bad parameter type", true, {{"parameters", {{"n", "vector"}}}, {"states", {{{"name", "A"}}}}}, "/parameters/n"},
        {"a bad inline clip inside a state", true, {{"states", {{{"name", "A"}, {"clip", {{"loop", 3}}}}}}}, "/states/0/clip/loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::get().reset();
        std::string err;
        // The two calls return different pointer types; turning both into bool gives the
        // conditional a single type.
        bool made = c.controller ? bool(AnimLibrary::addController("bad", c.data, &err)) : bool(AnimLibrary::addClip("bad", c.data, &err));
        EXPECT_FALSE(made);
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    }
}

TEST(ClipData, FilesLoadOnceAndMissingOnesWarnOnce) {
    namespace fs = std::filesystem;
    Engine::get().reset();
    Log::clear();
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("pw_clips_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the library reads it. The second file is cut off in the middle of a value to make parsing
    // fail.
    std::ofstream(dir / "Blink.json") << R"({"length": 0.5, "loop": true, "curves": []})";
    std::ofstream(dir / "Broken.json") << R"({"length": )";
    AnimLibrary::setRoot(dir.string());
    auto a = AnimLibrary::clip("Blink");
    ASSERT_TRUE(a);
    // "loop": true in a file is a short way to ask for the loop wrap mode.
    EXPECT_EQ(a->wrapMode, WrapMode::Loop);
    EXPECT_EQ(AnimLibrary::clip("Blink"), a) << "read once";
    // Asked for twice on purpose: the failed lookup is remembered, so "Nope" adds one warning and
    // "Broken" the other.
    EXPECT_FALSE(AnimLibrary::clip("Nope"));
    EXPECT_FALSE(AnimLibrary::clip("Nope"));
    EXPECT_FALSE(AnimLibrary::clip("Broken"));
    EXPECT_EQ(Log::count(LogLevel::Warning), 2);
    EXPECT_TRUE(AnimLibrary::validateFile((dir / "Blink.json").string()).ok);
    // Takes a full path instead of a library name and returns the error, with the file's name in
    // it, to the caller.
    LoadResult bad = AnimLibrary::validateFile((dir / "Broken.json").string());
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("Broken.json"), std::string::npos);
    fs::remove_all(dir);
}
