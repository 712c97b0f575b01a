/*
 * Checks file storage under one root folder: where the root lies, reading and writing of text and
 * bytes, existence, deletion and what happens on failure. The root is state shared by the whole
 * process, so the fixture points it at a temporary folder before each test and hands it back to
 * the default afterwards. Relative names go below that root, while absolute paths are used as they
 * are. Failures show up as return values and log counts, so the log is cleared before each test
 * and, in the table of failures, before each case.
 */
#include "platform/storage/AppData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace fs = std::filesystem;
using pw::AppData;
using pw::Log;
using pw::LogLevel;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class EnvVar {
public:
    // No value means the variable is removed, which is not the same as set to an empty text. The
    // old value is copied before the change, since the pointer from getenv may not survive setenv.
    EnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name has to outlive the object; the tests pass literals.
    const char* name_;
    // Empty if the variable did not exist, so the destructor removes it instead of leaving it set
    // to nothing.
    std::optional<std::string> old_;
};

// Each test gets its own folder, named by process id and a running number, so parallel runs do not
// collide. The root is the data folder inside it, which leaves room beside the root for files that
// must land outside.
class AppDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("pw_appdata_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir_);
        Log::clear();
        AppData::setRoot((dir_ / "data").string());
    }
    void TearDown() override {
        AppData::setRoot("");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string under(const std::string& rel) const { return (dir_ / "data" / rel).string(); }

    fs::path dir_;
};

TEST_F(AppDataTest, RootOverrideIsCreatedAndUsedForRelativePaths) {
    EXPECT_EQ(AppData::root(), (dir_ / "data").string());
    EXPECT_EQ(AppData::persistentDataPath(), AppData::root());
    EXPECT_TRUE(fs::is_directory(dir_ / "data"));

    AppData::setRoot((dir_ / "deeper" / "still" / "").string());  // trailing slash and missing parents
    EXPECT_EQ(AppData::root(), (dir_ / "deeper" / "still").string());
    EXPECT_TRUE(fs::is_directory(AppData::root()));

    ASSERT_TRUE(AppData::WriteAllText("save.json", "{}"));
    EXPECT_TRUE(fs::exists(dir_ / "deeper" / "still" / "save.json"));
    std::string absolute = (dir_ / "elsewhere.txt").string();
    ASSERT_TRUE(AppData::WriteAllText(absolute, "abs"));
    EXPECT_EQ(AppData::ReadAllText(absolute), "abs");
    EXPECT_FALSE(fs::exists(dir_ / "deeper" / "still" / "elsewhere.txt"));
}

TEST_F(AppDataTest, DefaultRootFollowsTheEnvironment) {
    struct EnvCase {
        const char* name;
        std::optional<std::string> xdg;
        std::string home;
        std::string expected;
    };
    const std::vector<EnvCase> cases = {
        {"xdg set", "/srv/xdg", "/home/kid", "/srv/xdg/playworld"},
        {"xdg unset", std::nullopt, "/home/kid", "/home/kid/.local/share/playworld"},
        {"xdg empty", std::string(), "/home/kid", "/home/kid/.local/share/playworld"},
        {"xdg relative is ignored", std::string("rel/dir"), "/home/kid", "/home/kid/.local/share/playworld"},
    };
    // One call drops the fixture's override for all cases; the root must then be worked out from
    // the environment on each request, as the variables change after this line.
    AppData::setRoot("");
    for (const EnvCase& c : cases) {
        SCOPED_TRACE(c.name);
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(AppData::root(), c.expected);
        EXPECT_EQ(AppData::persistentDataPath(), c.expected);
    }
}

TEST_F(AppDataTest, TextAndBytesRoundTrip) {
    // The length 10 counts the zero byte in the middle, 3 + 1 + 6; without it the text would end
    // after three characters. 3 << 20 is 3145728 bytes.
    const std::vector<std::string> texts = {
        "",
        "hello",
        "Grüße 🦖\n",
        "windows\r\nline ends\r\n",  // must not be translated
        std::string("nul\0inside", 10),
        std::string(3 << 20, 'z'),  // bigger than any read buffer
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE("text " + std::to_string(i));
        // Nothing creates the texts folder beforehand, so the write has to.
        std::string name = "texts/t" + std::to_string(i) + ".txt";
        ASSERT_TRUE(AppData::WriteAllText(name, texts[i]));
        EXPECT_TRUE(AppData::Exists(name));
        EXPECT_EQ(AppData::ReadAllText(name), texts[i]);
    }

    std::vector<uint8_t> every(256);
    for (int b = 0; b < 256; ++b) every[b] = static_cast<uint8_t>(b);
    // The empty case runs first, and its blob must read back empty without the warning a missing
    // file gives.
    for (const auto& bytes : {std::vector<uint8_t>{}, every}) {
        SCOPED_TRACE("bytes " + std::to_string(bytes.size()));
        ASSERT_TRUE(AppData::WriteAllBytes("blob.bin", bytes));
        EXPECT_EQ(AppData::ReadAllBytes("blob.bin"), bytes);
    }
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
    EXPECT_EQ(Log::count(LogLevel::Warning), 0);
}

TEST_F(AppDataTest, RewriteReplacesTheWholeFileAndLeavesNoTempFiles) {
    ASSERT_TRUE(AppData::WriteAllText("save.json", std::string(5000, 'L')));
    // 5000 bytes, then 5: a write that did not cut the file would leave L's behind the new text.
    ASSERT_TRUE(AppData::WriteAllText("save.json", "short"));
    EXPECT_EQ(AppData::ReadAllText("save.json"), "short");

    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_ / "data")) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"save.json"});
}

TEST_F(AppDataTest, ExistsAndDelete) {
    EXPECT_FALSE(AppData::Exists("save.json"));
    ASSERT_TRUE(AppData::WriteAllText("save.json", "x"));
    EXPECT_TRUE(AppData::Exists("save.json"));
    EXPECT_TRUE(AppData::Exists(under("save.json")));
    EXPECT_TRUE(AppData::Delete("save.json"));
    EXPECT_FALSE(AppData::Exists("save.json"));
    EXPECT_TRUE(AppData::Delete("save.json"));  // already gone is fine
    EXPECT_EQ(Log::count(LogLevel::Error), 0);

    ASSERT_TRUE(AppData::CreateDirectory("slots/1"));
    EXPECT_TRUE(AppData::Exists("slots/1"));
    ASSERT_TRUE(AppData::WriteAllText("slots/1/save.json", "x"));
    EXPECT_FALSE(AppData::Delete("slots/1"));  // not empty: refuse rather than take the saves
    EXPECT_TRUE(AppData::Exists("slots/1/save.json"));
    EXPECT_TRUE(AppData::Delete("slots/1/save.json"));
    EXPECT_TRUE(AppData::Delete("slots/1"));
    EXPECT_FALSE(AppData::Exists("slots/1"));
    // Creating slots/1 made the parent too; taking it away leaves the root empty for the loop
    // below.
    EXPECT_TRUE(AppData::Delete("slots"));

    // With the root empty, only the guard stands between these and removing it.
    for (const std::string& rootAlias : {std::string(), std::string("."), AppData::root()}) {
        SCOPED_TRACE("'" + rootAlias + "'");
        EXPECT_FALSE(AppData::Delete(rootAlias));
        EXPECT_TRUE(fs::is_directory(dir_ / "data"));
    }
}

TEST_F(AppDataTest, MissingFileReadsEmptyWithAWarning) {
    EXPECT_EQ(AppData::ReadAllText("nothing.txt"), "");
    EXPECT_TRUE(AppData::ReadAllBytes("nothing.bin").empty());
    EXPECT_EQ(Log::count(LogLevel::Warning), 2);
    EXPECT_TRUE(Log::contains("nothing.txt"));
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}

TEST_F(AppDataTest, FailuresAreLoggedNotThrown) {
    ASSERT_TRUE(AppData::WriteAllText("a file", "x"));
    ASSERT_TRUE(AppData::CreateDirectory("a folder"));
    struct FailCase {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing. True means the operation
        // worked; for reads, that some content came back.
        bool (*op)();
    };
    const std::vector<FailCase> cases = {
        {"write under a file", [] { return AppData::WriteAllText("a file/save.json", "x"); }},
        {"write bytes over a folder", [] { return AppData::WriteAllBytes("a folder", {1, 2}); }},
        {"read a folder", [] { return !AppData::ReadAllText("a folder").empty(); }},
        {"read bytes of a folder", [] { return !AppData::ReadAllBytes("a folder").empty(); }},
        {"folder where a file is", [] { return AppData::CreateDirectory("a file"); }},
        {"folder under a file", [] { return AppData::CreateDirectory("a file/sub"); }},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clear();
        // Starts as true, so an operation that throws before the assignment fails the next check
        // too.
        bool ok = true;
        EXPECT_NO_THROW(ok = c.op());
        EXPECT_FALSE(ok);
        EXPECT_EQ(Log::count(LogLevel::Error), 1);
    }
    // The failed operations must not have harmed what was there.
    EXPECT_EQ(AppData::ReadAllText("a file"), "x");
    EXPECT_TRUE(fs::is_directory(under("a folder")));
}

}  // namespace
