// Scene files: loading, validation errors with file and path, templates, kept objects,
// sync and async loads, and calls by name (messages, wired calls).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/anim/AnimLibrary.h"
#include "platform/core/Registry.h"

using namespace pw;

namespace {

// Events in the order they happened, shared by all Probe objects. Tests use it to compare the
// order of teardown and wake-up, and to show that a refused scene ran nothing.
std::vector<std::string> g_events;

// Has a field for each kind of data these scenes use, plus methods and a routine to be called by
// name, so one component type serves both the loading and the calling tests.
struct Probe : Component {
    int number = 0;
    float ratio = 0;
    std::string label;
    bool flag = false;
    Handle<GameObject> target;
    Handle<GameObject> spawn;
    std::vector<Vec2> points;
    CallList onTap;
    // Not registered, so scene data cannot set it and a freshly loaded object starts at 0. Add and
    // Count change it, which makes their calls visible as a sum.
    int total = 0;
    void Awake() override { g_events.push_back("Awake " + name()); }
    void OnDestroy() override { g_events.push_back("OnDestroy " + name()); }
    void Add(int n) { total += n; }
    void Hello() { g_events.push_back("Hello " + name()); }
    // Logs its argument rather than the object's name, unlike the other entries.
    void Named(std::string s) { g_events.push_back("Named " + s); }
    // Adds one per frame, the first before any wait, and ends by itself after n steps. With n at 0
    // or below it changes nothing.
    Routine Count(int n) {
        for (int i = 0; i < n; ++i) {
            ++total;
            co_await nextFrame;
        }
    }
};
// These strings are the names scene files must use. A field or method that is not listed here is
// reported as unknown when the file is checked.
PW_REGISTER(Probe) {
    t.field("number", &Probe::number)
        .field("ratio", &Probe::ratio)
        .field("label", &Probe::label)
        .field("flag", &Probe::flag)
        .field("target", &Probe::target)
        .field("spawn", &Probe::spawn)
        .field("points", &Probe::points)
        .field("onTap", &Probe::onTap)
        .method("Add", &Probe::Add)
        .method("Hello", &Probe::Hello)
        .method("Named", &Probe::Named)
        .routine("Count", &Probe::Count);
}

struct Keeper : Component {
    // Runs for every loaded copy and does not look for an earlier one, so loading the same scene
    // again leaves one more kept object.
    void Awake() override { DontDestroyOnLoad(gameObject()); }
};
// Has no fields to set, but the type still has to be registered for scene data to name it.
PW_REGISTER(Keeper) {}

class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        // Set for every test, because one test points the assets root at a temporary folder that
        // it deletes at the end.
        Engine::get().scenes().setAssetsRoot(std::string(PW_TEST_FIXTURES) + "/assets");
        g_events.clear();
        Log::clear();
    }
};

}  // namespace

TEST_F(SceneFiles, LoadsObjectsFieldsReferencesAndTemplates) {
    LoadResult r = Engine::get().scenes().loadNow("first");
    ASSERT_TRUE(r.ok) << r.error;
    Scene& s = SceneManager::GetActiveScene();
    EXPECT_EQ(s.name, "first");
    EXPECT_EQ(s.buildIndex, 0);
    GameObject* hall = GameObject::Find("Places/Hall");
    ASSERT_TRUE(hall);
    EXPECT_EQ(hall->tag, "Place");
    EXPECT_EQ(hall->layer(), 8);
    EXPECT_EQ(hall->transform()->position(), Vec3(1, 2, 0));
    EXPECT_FLOAT_EQ(hall->transform()->rotationZ(), 90.0f);
    auto* p = hall->GetComponent<Probe>();
    EXPECT_EQ(p->number, 5);
    EXPECT_FLOAT_EQ(p->ratio, 0.25f);
    EXPECT_EQ(p->label, "it's \"quoted\"");
    // The id used in the file has become a handle to the actual object in the loaded scene.
    EXPECT_EQ(p->target.get(), GameObject::Find("Kitchen"));
    ASSERT_TRUE(p->spawn);
    EXPECT_FALSE(p->spawn->activeInHierarchy()) << "templates never run";
    EXPECT_EQ(GameObject::Find("Coconut"), nullptr) << "templates are not found";
    ASSERT_EQ(p->points.size(), 2u);
    EXPECT_EQ(p->points[1], Vec2(2, 3));
    EXPECT_FALSE(GameObject::Find("Kitchen")->GetComponent<Probe>()->enabled());
    GameObject* placed = GameObject::Find("PlacedCoconut");
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->GetComponent<Probe>()->number, 9);
    // A reference inside a template must lead to the Shell of this placed copy, not to the one in
    // the template.
    EXPECT_EQ(placed->GetComponent<Probe>()->target.get(), placed->transform()->Find("Shell")->gameObject());

    // Wired calls: in list order, disabled targets included, then run-time listeners.
    int listener = 0;
    // Records what the listener saw: 1 if Kitchen could still be found, 2 if a wired call had
    // already switched it off. Getting 2 proves that wired calls run before run-time listeners.
    p->onTap.AddListener([&] { listener = GameObject::Find("Kitchen") ? 1 : 2; });
    p->onTap.Invoke();
    EXPECT_EQ(GameObject::Find("Kitchen"), nullptr);
    EXPECT_EQ(listener, 2);
    // Kitchen is inactive by now and the global find would miss it, so the way there goes through
    // its parent. The total of 4 shows that calls reached its Probe although that component is
    // disabled.
    EXPECT_EQ(hall->transform()->parent()->Find("Kitchen")->gameObject()->GetComponent<Probe>()->total, 4);

    // Instantiating the template gives a live copy.
    GameObject* c = Instantiate(p->spawn.get());
    EXPECT_EQ(c->name, "Coconut(Clone)");
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_EQ(c->GetComponent<Probe>()->target.get(), c->transform()->Find("Shell")->gameObject());
}

TEST_F(SceneFiles, BadDataNamesFileAndPathAndLoadsNothing) {
    struct Case {
        const char* file;
        const char* expect;
    };
    const Case cases[] = {
        {"unknown_type.json", "/objects/0/children/0/components/0/type: unknown component type \"NoSuchThing\""},
        {"unknown_field.json", "/objects/0/components/0/fields/numbr: unknown field \"numbr\""},
        {"unknown_method.json", "fields/onTap/0/method: type Probe has no method \"Explode\""},
        {"wrong_value.json", "/objects/0/components/0/fields/number: expected int, got string"},
        {"wrong_arg.json", "fields/onTap/0/arg: expected int, got string"},
        {"dangling.json", "fields/target: dangling reference: no object or component has id 77"},
        {"broken.json", "broken JSON"},
        {"missing_template.json", "template \"Nope\""},
    };
    // Gives each failed load a running scene that it must leave untouched.
    ASSERT_TRUE(Engine::get().scenes().loadNow("second").ok);
    for (const Case& c : cases) {
        std::string path = std::string(PW_TEST_FIXTURES) + "/bad/" + c.file;
        // Cleared for each file, so the check for no events covers both the validation and the
        // load attempt that follow.
        g_events.clear();
        // Validation only reports. The same path then goes through a real load, which must be
        // refused as well.
        LoadResult v = Engine::get().scenes().validateFile(path, false);
        EXPECT_FALSE(v.ok) << c.file;
        EXPECT_NE(v.error.find(path), std::string::npos) << v.error;
        EXPECT_NE(v.error.find(c.expect), std::string::npos) << v.error;
        LoadResult r = Engine::get().scenes().loadNow(path);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(g_events.empty()) << "nothing of a bad scene runs: " << c.file;
        EXPECT_EQ(SceneManager::GetActiveScene().name, "second") << "the old scene stays";
        EXPECT_TRUE(GameObject::Find("Second"));
    }
}

// Data that used to crash the loader or reach outside the assets folder: each is an error
// naming the file and the place, and the scene that was playing stays.
TEST_F(SceneFiles, CyclesEscapesAndOutOfRangeNumbersAreRefused) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder. Any
    // leftover folder of that name is removed first.
    const fs::path root = fs::temp_directory_path() / ("pw_scene_bad_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "assets" / "templates");
    fs::create_directories(root / "assets" / "scenes");
    fs::create_directories(root / "assets" / "anim");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the loader reads it. It does not create folders, so they must exist already.
    auto write = [](const fs::path& p, const std::string& text) { std::ofstream(p) << text; };
    write(root / "assets" / "build.json", R"({"scenes": ["home"]})");
    write(root / "assets" / "scenes" / "home.json", R"({"objects": [{"name": "Home"}]})");
    write(root / "assets" / "templates" / "Loop.json", R"({"objects": [{"name": "L", "children": [{"template": "Loop"}]}]})");
    // A includes B and B includes A, so the loop only shows after two steps. Loop.json is the
    // one-step case.
    write(root / "assets" / "templates" / "A.json", R"({"objects": [{"name": "A", "children": [{"template": "B"}]}]})");
    write(root / "assets" / "templates" / "B.json", R"({"objects": [{"name": "B", "children": [{"template": "A"}]}]})");
    // Well-formed files just outside the folders a name may reach.
    write(root / "outside.json", R"({"objects": [{"name": "Outside"}]})");
    // Sits one level above scenes, templates and anim, so "../outside" from scenes or anim would
    // hit a real file. A refusal is then due to the name and not to a missing file.
    write(root / "assets" / "outside.json", R"({"length": 1, "curves": []})");
    Engine::get().scenes().setAssetsRoot((root / "assets").string());
    ASSERT_TRUE(Engine::get().scenes().loadNow("home").ok);

    // Deliberately left open after "fields": each case adds the fields object and then the
    // brackets that close the component, the object and the file.
    const std::string probe = R"({"objects": [{"id": 1, "name": "P", "components": [{"id": 2, "type": "Probe", "fields": )";
    struct Case {
        const char* what;
        std::string text;
        std::string expect;
    };
    // The large numbers are chosen to look valid if cut to 32 bits: 4294967299 would become 3, a
    // legal layer, 4294967297 would become 1, and 4294967301 would become 5. The range must
    // therefore be checked before the value is narrowed.
    const Case cases[] = {
        {"a template including itself", R"({"objects": [{"template": "Loop"}]})", R"("Loop" includes itself: "Loop" -> "Loop")"},
        {"templates including each other", R"({"objects": [{"template": "A"}]})", R"("A" includes itself: "A" -> "B" -> "A")"},
        {"a template name leaving the folder", R"({"objects": [{"template": "../../outside"}]})",
         "not a name inside the templates folder"},
        {"an absolute template name", R"({"objects": [{"template": "/etc/passwd"}]})", "not a name inside the templates folder"},
        {"a layer past the int range", R"({"objects": [{"name": "x", "layer": 4294967299}]})", "/objects/0/layer: layer must be an integer 0..31"},
        {"an int field past the int range", probe + R"({"number": 4294967299}}]}]})",
         "fields/number: expected int from -2147483648 to 2147483647, got 4294967299"},
        {"a negative int past the range", probe + R"({"number": -2147483649}}]}]})", "expected int from -2147483648"},
        {"a bool that wraps to 1", probe + R"({"flag": 4294967297}}]}]})", "fields/flag: expected bool"},
        {"a call argument past the int range",
         probe + R"({"onTap": [{"target": {"ref": 2}, "method": "Add", "arg": 4294967301}]}}]}]})", "arg: expected int from"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = root / ("case" + std::to_string(n++) + ".json");
        write(file, c.text);
        LoadResult v = Engine::get().scenes().validateFile(file.string(), false);
        EXPECT_FALSE(v.ok);
        EXPECT_NE(v.error.find(file.string()), std::string::npos) << v.error;
        EXPECT_NE(v.error.find(c.expect), std::string::npos) << v.error;
        EXPECT_FALSE(Engine::get().scenes().loadNow(file.string()).ok);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "home");
        // Would be found if the template path had been followed out of the folder.
        EXPECT_FALSE(GameObject::Find("Outside"));
    }

    // A long wrong value is cut short in the message.
    const std::string many = "[" + [] {
        std::string s;
        // Builds 5000 ones with commas between them. With the brackets that is 10001 characters of
        // wrong value.
        for (int i = 0; i < 5000; ++i) s += (i ? ",1" : "1");
        return s;
    }() + "]";
    write(root / "long.json", probe + R"({"label": )" + many + "}}]}]}");
    LoadResult v = Engine::get().scenes().validateFile((root / "long.json").string(), false);
    EXPECT_NE(v.error.find("expected string, got array [1,1,1"), std::string::npos) << v.error;
    // The bound covers the whole message, file path included, so the value can only have been
    // quoted in part.
    EXPECT_LT(v.error.size(), 400u) << v.error;

    // Scene names and animation names from game data stay inside their folders too.
    Log::clear();
    SceneManager::LoadScene("../outside");
    // A scene switch waits for the end of a frame. Running one shows that the request was refused
    // and is not just pending.
    Engine::get().runFrame(0.02);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "home");
    EXPECT_TRUE(Log::contains("../outside"));
    AnimLibrary::setRoot((root / "assets" / "anim").string());
    EXPECT_EQ(AnimLibrary::clip("../outside"), nullptr);
    EXPECT_TRUE(Log::contains("not a name inside the anim folder"));
    AnimLibrary::clear();
    // Ends the scene loaded from the temporary folder before its files are deleted.
    Engine::get().reset();
    fs::remove_all(root);
}

TEST_F(SceneFiles, EveryShippedFixtureValidates) {
    for (auto* f : {"/assets/scenes/first.json", "/assets/scenes/second.json"}) {
        LoadResult v = Engine::get().scenes().validateFile(std::string(PW_TEST_FIXTURES) + f, false);
        EXPECT_TRUE(v.ok) << v.error;
    }
    // The last argument tells the validator to treat the file as a template; scene files pass
    // false.
    EXPECT_TRUE(Engine::get().scenes().validateFile(std::string(PW_TEST_FIXTURES) + "/assets/templates/Coconut.json", true).ok);
}

TEST_F(SceneFiles, SyncLoadSwitchesAtTheEndOfTheFrameAndKeepsKeptObjects) {
    ASSERT_TRUE(Engine::get().scenes().loadNow("first").ok);
    Engine::get().runFrame(0.02);
    GameObject* keeper = GameObject::Find("Keeper");
    ASSERT_TRUE(keeper);
    g_events.clear();
    // Loads by build index; 1 is the second scene. The call only queues the switch, so the old
    // objects can still be found right after it.
    SceneManager::LoadScene(1);
    EXPECT_TRUE(GameObject::Find("Places")) << "the rest of the frame runs with the old scene";
    Engine::get().runFrame(0.02);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "second");
    EXPECT_EQ(GameObject::Find("Places"), nullptr);
    // Compares the pointer and not just the name: the very same object survived, not a new one
    // with an equal name.
    EXPECT_EQ(GameObject::Find("Keeper"), keeper) << "kept across loads";
    EXPECT_TRUE(GameObject::Find("Second"));
    // Old scene's OnDestroy come before the new scene's Awake.
    auto destroyed = std::find(g_events.begin(), g_events.end(), "OnDestroy Hall");
    auto awoken = std::find(g_events.begin(), g_events.end(), "Awake Second");
    EXPECT_LT(destroyed - g_events.begin(), awoken - g_events.begin());

    // Reloading gives fresh copies; a kept object without a duplicate guard adds another copy.
    SceneManager::LoadScene("first");
    Engine::get().runFrame(0.02);
    // Hall comes from the file again, so its unregistered total is back at 0.
    EXPECT_EQ(GameObject::Find("Hall")->GetComponent<Probe>()->total, 0);
    int keepers = 0;
    for (GameObject* g : Engine::get().scenes().kept()->roots) keepers += g->name == "Keeper";
    // One Keeper from the first load of this scene and one from the reload.
    EXPECT_EQ(keepers, 2);

    Log::clear();
    SceneManager::LoadScene("nowhere");
    // No frame has run since the call, so an unknown name is reported at once.
    EXPECT_TRUE(Log::contains("couldn't be loaded"));
}

// Progress goes from 0 at the request to 0.9 once loaded but held, and to 1 only after the switch.
// Loads are handled in order, so a held one blocks those behind it.
TEST_F(SceneFiles, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    ASSERT_TRUE(Engine::get().scenes().loadNow("first").ok);
    auto op = SceneManager::LoadSceneAsync("second");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    Engine::get().runFrame(0.02);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    auto later = SceneManager::LoadSceneAsync("first");  // stalls behind the held one
    Engine::get().runFrames(10, 0.02);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    // Ten frames passed and this load was never held itself, yet it has not begun, because the one
    // before it has not finished.
    EXPECT_FLOAT_EQ(later->progress(), 0.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "first");
    op->allowSceneActivation = true;
    Engine::get().runFrame(0.02);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "second");
    // With the first load out of the way, the second goes ahead without being allowed explicitly,
    // as activation is permitted by default.
    Engine::get().runFrames(2, 0.02);
    EXPECT_TRUE(later->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "first");
    EXPECT_EQ(SceneManager::UnloadSceneAsync("never loaded"), nullptr);
}

TEST_F(SceneFiles, MessagesByName) {
    ASSERT_TRUE(Engine::get().scenes().loadNow("first").ok);
    GameObject* kitchen = GameObject::Find("Kitchen");
    auto* probe = kitchen->GetComponent<Probe>();
    struct Case {
        const char* method;
        Value arg;
        bool received;
    };
    // Kitchen's Probe is disabled in the scene file. The two Add calls bring total to 3 + 2 = 5,
    // and the other rows leave it alone.
    const Case cases[] = {
        {"Add", Value(3), true},            // disabled behaviours receive messages
        {"Add", Value(2.0f), true},         // a float fits an int parameter
        {"Hello", Value(5), true},          // a method with no parameter ignores the value
        {"Named", Value(std::string("x")), true},
        {"Missing", Value(), false},
    };
    for (const Case& c : cases) {
        Log::clear();
        bool got = kitchen->SendMessage(c.method, c.arg);
        EXPECT_EQ(got, c.received) << c.method;
        // The warning must appear exactly when nothing took the message, so this also catches a
        // false warning on a delivered one.
        EXPECT_EQ(Log::contains("has no receiver"), !c.received) << c.method;
    }
    EXPECT_EQ(probe->total, 5);
    EXPECT_FALSE(kitchen->SendMessage("Missing", {}, false));
    kitchen->SetActive(false);
    // An object switched off differs from a disabled component: had the message arrived, total
    // would be 6.
    EXPECT_FALSE(kitchen->SendMessage("Add", Value(1))) << "an inactive object receives nothing";
    EXPECT_EQ(probe->total, 5);
    kitchen->SetActive(true);
    // A routine started by name takes its argument.
    probe->StartCoroutine("Count", Value(3));
    // Count(3) takes the total from 5 to 8. Five frames are more than it needs, so a routine that
    // failed to stop would overshoot.
    Engine::get().runFrames(5, 0.02);
    EXPECT_EQ(probe->total, 8);
    Log::clear();
    kitchen->SendMessage("Named", Value(4));  // wrong argument kind: logged fault, no crash
    EXPECT_TRUE(Log::contains("fault in Named"));
}
