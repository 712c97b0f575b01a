// A body dropped through a trigger zone onto a floor: the enter/stay/exit sequence as the
// headless dump shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Runner.h"
#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/core/Registry.h"

using namespace pw;
namespace fs = std::filesystem;

namespace {

// Drops a box through a trigger zone onto a floor in a headless run and checks the order of the
// contact callbacks. ContactRecorder turns the callbacks into a list of enter and exit lines and
// two stay counters, which the dump shows as component fields. The test runs the "drop" scene for
// three seconds, dumps at 0.5 and 3, and compares the box's recorder in both.
struct ContactRecorder : Component {
    std::vector<std::string> events;
    int triggerStays = 0, collisionStays = 0;
    // Drops a line equal to the one before it, so repeated identical callbacks give one entry. An
    // enter, exit and second enter still give three.
    void note(const std::string& e) {
        if (events.empty() || events.back() != e) events.push_back(e);
    }
    void OnTriggerEnter2D(Collider2D* o) override { note("trigger enter " + o->gameObject()->name); }
    void OnTriggerStay2D(Collider2D*) override { ++triggerStays; }
    void OnTriggerExit2D(Collider2D* o) override { note("trigger exit " + o->gameObject()->name); }
    void OnCollisionEnter2D(const Collision2D& c) override { note("collision enter " + c.gameObject->name); }
    void OnCollisionStay2D(const Collision2D&) override { ++collisionStays; }
    void OnCollisionExit2D(const Collision2D& c) override { note("collision exit " + c.gameObject->name); }
};
PW_REGISTER(ContactRecorder) {
    t.field("events", &ContactRecorder::events)
        .field("triggerStays", &ContactRecorder::triggerStays)
        .field("collisionStays", &ContactRecorder::collisionStays);
}

}  // namespace

TEST(PhysicsScenario, DroppedBoxPassesTheZoneAndRestsOnTheFloor) {
    Engine::get().reset();
    fs::path dir = fs::temp_directory_path() / ("pw_drop_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::vector<std::string> args = {"playworld", "--headless", "--assets", std::string(PW_TEST_FIXTURES) + "/assets",
                                     "--scene", "drop", "--seconds", "3", "--dump", (dir / "out.json").string(),
                                     "--dump-at", "0.5,3", "--data-dir", (dir / "data").string()};
    // Needed before the run, which writes its dump straight into this folder.
    fs::create_directories(dir);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    ASSERT_EQ(app::runMain(int(argv.size()), argv.data()), 0);
    std::ifstream in(dir / "out.json");
    auto out = nlohmann::json::parse(in);
    // Gives a copy of the Box's recorder fields from one dump, or null JSON when there is no such
    // object or component, so the comparisons below then fail.
    auto recorder = [&](const nlohmann::json& dump) {
        for (auto& o : dump["objects"])
            if (o["name"] == "Box")
                for (auto& c : o["components"])
                    if (c["type"] == "ContactRecorder") return c["fields"];
        return nlohmann::json();
    };
    auto early = recorder(out["dumps"][0]);
    auto late = recorder(out["dumps"][1]);
    // The box reaches the zone after about 0.45 s of free fall and the floor after about 0.9 s.
    EXPECT_EQ(early["events"], nlohmann::json::array({"trigger enter Zone"}));
    // With no "collision exit Floor" at the end, the box has not left the floor after landing; a
    // bounce that broke contact would add lines here.
    EXPECT_EQ(late["events"], nlohmann::json::array({"trigger enter Zone", "trigger exit Zone", "collision enter Floor"}));
    EXPECT_GT(late["triggerStays"].get<int>(), 0);
    // Landing at about 0.9 s leaves some 2.1 s of contact before the last dump, ample for more
    // than 20 calls.
    EXPECT_GT(late["collisionStays"].get<int>(), 20) << "resting bodies keep getting stay callbacks";
    for (auto& o : out["dumps"][1]["objects"])
        if (o["name"] == "Box") {
            EXPECT_NEAR(o["position"][1].get<double>(), -2.0, 0.05) << "resting on the floor";
        }
    // The global store's file lies under dir, so it is closed before the folder is removed.
    PrefsStore::global().close();
    Engine::get().reset();
    fs::remove_all(dir);
}
