// Run statics: every engine reset puts them back to their start values.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/RunStatic.h"

using namespace pw;

namespace {

// Static storage, as in game code: the reset hook outlives any test body.
RunStatic<int> g_count{3};
RunStatic<bool> g_flag{true};
RunStatic<std::vector<std::string>> g_names{{"start"}};
RunStatic<std::unique_ptr<int>> g_owner;

struct Case {
    const char* name;
    std::function<void()> change;
    std::function<bool()> atStart;
};

const Case kCases[] = {
    {"int", [] { g_count = 7; }, [] { return g_count == 3; }},
    {"bool", [] { g_flag = false; }, [] { return g_flag.get(); }},
    {"container", [] { g_names->push_back("more"); },
     [] { return g_names.get() == std::vector<std::string>{"start"}; }},
    {"move-only owner", [] { g_owner = std::make_unique<int>(5); }, [] { return !g_owner.get(); }},
};

}  // namespace

TEST(RunStatic, GoesBackToItsStartValueAtEveryReset) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Engine::get().reset();
        EXPECT_TRUE(c.atStart()) << "starts at its start value";
        c.change();
        EXPECT_FALSE(c.atStart()) << "the change took";
        Engine::get().reset();
        EXPECT_TRUE(c.atStart()) << "back after a reset";
    }
}
