/*
 * Checks a store of typed key-value settings backed by a SQLite file. Setters change the copy in
 * memory and note the change as pending; commit writes the pending changes in one transaction, and
 * close, or opening another file, commits first. Tests write, then close or kill, then open the
 * same path again, and look at the disk through a separate SQLite connection where the store's own
 * answer would not prove enough. Others cover files that will not load: damaged ones are moved
 * aside, while locked or impossible paths are left alone and the store goes on in memory.
 */
#include "platform/storage/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace fs = std::filesystem;
using pw::Log;
using pw::LogLevel;
using pw::PrefsStore;

namespace {

using Value = std::variant<int, float, std::string>;

// Lets floats be compared by their bits: a NaN then equals itself, and -0.0 differs from 0.0,
// neither of which holds for ==.
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the function returns. Binary mode keeps line ends as they are.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A second, independent connection: what is really on disk, not what the store remembers.
void sql(const std::string& path, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Stays at -1 if the query fails, for instance because the table is missing, so that cannot be
// taken for an empty table.
long long rowCount(const std::string& path, const std::string& table = "prefs") {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(db, ("SELECT count(*) FROM " + table).c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    // The statement goes before the connection, as sqlite3_close refuses to close while one is
    // open. Finalizing null, after a failed prepare, does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

void set(PrefsStore& s, const std::string& key, const Value& v) {
    if (const int* i = std::get_if<int>(&v)) s.setInt(key, *i);
    else if (const float* f = std::get_if<float>(&v)) s.setFloat(key, *f);
    else s.setString(key, std::get<std::string>(v));
}

// Reads with a default that differs from the stored value, so a miss cannot pass.
void expectHolds(const PrefsStore& s, const std::string& key, const Value& v) {
    ASSERT_TRUE(s.hasKey(key));
    if (const int* i = std::get_if<int>(&v)) {
        EXPECT_EQ(s.getInt(key, *i == 7 ? 8 : 7), *i);
    } else if (const float* f = std::get_if<float>(&v)) {
        EXPECT_EQ(bits(s.getFloat(key, *f == 7.0f ? 8.0f : 7.0f)), bits(*f)) << *f;
    } else {
        const std::string& str = std::get<std::string>(v);
        EXPECT_EQ(s.getString(key, str + "?"), str);
    }
}

// Gives each test an empty folder of its own and a cleared log, so the error and warning counts
// start at zero.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("pw_prefs_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Log::clear();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string path(const std::string& name = "prefs.db") const { return (dir_ / name).string(); }

    fs::path dir_;
};

struct Case {
    std::string key;
    Value value;
};

// Built once and shared, so the writing loop and the checking loop go through the same list. Texts
// with a zero byte carry their length, as in a\0b with 3, because the literal alone would stop at
// the zero. The empty key has to work like the others.
const std::vector<Case>& roundTripCases() {
    static const std::vector<Case> cases = {
        {"zero", 0},
        {"negative", -42},
        {"int min", INT_MIN},
        {"int max", INT_MAX},
        {"tenth", 0.1f},
        {"negative zero", -0.0f},
        {"integral float", 3.0f},
        {"just above one", std::nextafter(1.0f, 2.0f)},
        {"smallest denormal", std::numeric_limits<float>::denorm_min()},
        {"float max", FLT_MAX},
        {"minus infinity", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"empty text", std::string()},
        {"quotes", std::string("it's a \"test\"")},
        {"injection", std::string("x'); DROP TABLE prefs; --")},
        {"unicode", std::string("Grüße, 日本語, 🦖")},
        {"control chars", std::string("tab\there\nline\r\n")},
        {"embedded nul", std::string("a\0b", 3)},
        {"numeric text", std::string("42")},
        {"long text", std::string(100000, 'x')},
        {"", std::string("empty key")},
        {"key with spaces; and 'quotes\"", 7},
        {"ключ 🔑", 1.5f},
        {std::string("nul\0key", 7), 9},
        {std::string(2000, 'k'), std::string("long key")},
    };
    return cases;
}

TEST_F(PrefsTest, EveryTypeRoundTripsAcrossReopen) {
    // Close commits by itself; both ways must reach the disk.
    for (bool explicitCommit : {true, false}) {
        SCOPED_TRACE(explicitCommit ? "commit then close" : "close only");
        // Separate files for the two rounds, so the second cannot pass on what the first wrote.
        // The nested folders do not exist yet; open has to create them.
        std::string db = path(std::string(explicitCommit ? "a" : "b") + "/nested/prefs.db");
        {
            PrefsStore s;
            ASSERT_TRUE(s.open(db));
            for (const Case& c : roundTripCases()) set(s, c.key, c.value);
            if (explicitCommit) {
                s.commit();
                EXPECT_EQ(s.pendingCount(), 0u);
            }
            s.close();
            EXPECT_FALSE(s.isOpen());
            EXPECT_FALSE(s.hasKey("zero"));
        }
        PrefsStore s;
        ASSERT_TRUE(s.open(db));
        // The keys are all different, so equal counts mean none was lost, merged or added.
        EXPECT_EQ(s.toJson().size(), roundTripCases().size());
        for (size_t i = 0; i < roundTripCases().size(); ++i) {
            SCOPED_TRACE("case " + std::to_string(i));
            expectHolds(s, roundTripCases()[i].key, roundTripCases()[i].value);
        }
    }
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}

TEST_F(PrefsTest, ReadingWithTheWrongTypeGivesTheDefault) {
    // Text that looks numeric and integral floats are where a loosely typed column
    // would hand back the wrong type after a reload.
    const std::vector<Case> cases = {
        {"int", 5},
        {"zero int", 0},
        {"integral float", 3.0f},
        {"float", 0.5f},
        {"numeric text", std::string("5")},
        {"float text", std::string("2.5")},
        {"empty text", std::string()},
    };
    // Runs twice, on the values in memory and again after they were loaded from the file, where
    // the type has to come from what was stored.
    auto check = [&](const PrefsStore& s) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_TRUE(s.hasKey(c.key));
            if (!std::holds_alternative<int>(c.value)) {
                EXPECT_EQ(s.getInt(c.key, -777), -777);
            }
            if (!std::holds_alternative<float>(c.value)) {
                EXPECT_EQ(s.getFloat(c.key, -7.5f), -7.5f);
            }
            if (!std::holds_alternative<std::string>(c.value)) {
                EXPECT_EQ(s.getString(c.key, "def"), "def");
            }
            expectHolds(s, c.key, c.value);
        }
        // A key written again with another type takes the new one.
        EXPECT_EQ(s.getString("retyped", "def"), "one");
        EXPECT_EQ(s.getInt("retyped", -777), -777);
    };

    PrefsStore s;
    ASSERT_TRUE(s.open(path()));
    for (const Case& c : cases) set(s, c.key, c.value);
    s.setInt("retyped", 1);
    s.commit();
    // The int is already on disk while the text is only pending, so close has to replace the row's
    // type along with its value.
    s.setString("retyped", "one");
    {
        SCOPED_TRACE("in memory");
        check(s);
    }
    s.close();
    ASSERT_TRUE(s.open(path()));
    SCOPED_TRACE("after reopen");
    check(s);
}

TEST_F(PrefsTest, DeletionsPersistAfterCommit) {
    PrefsStore s;
    ASSERT_TRUE(s.open(path()));
    s.setInt("a", 1);
    s.setInt("b", 2);
    s.setInt("c", 3);
    s.commit();

    s.deleteKey("b");
    s.deleteKey("never set");
    s.deleteKey("c");
    s.setInt("c", 30);  // deleted then set again before the commit
    EXPECT_FALSE(s.hasKey("b"));
    s.commit();
    s.close();

    ASSERT_TRUE(s.open(path()));
    EXPECT_TRUE(s.hasKey("a"));
    EXPECT_FALSE(s.hasKey("b"));
    EXPECT_FALSE(s.hasKey("never set"));
    EXPECT_EQ(s.getInt("c"), 30);
    // Rows a and c; the deleted one is really gone from the table and not just hidden by the
    // store.
    EXPECT_EQ(rowCount(path()), 2);

    s.deleteAll();
    EXPECT_FALSE(s.hasKey("a"));
    // Set between deleteAll and the commit: the commit has to clear the old rows first, or this
    // new key would go with them.
    s.setInt("after", 4);
    s.commit();
    EXPECT_EQ(rowCount(path()), 1);
    s.close();

    ASSERT_TRUE(s.open(path()));
    EXPECT_EQ(s.toJson(), nlohmann::json::parse(R"({"after": {"type": "int", "value": 4}})"));
}

TEST_F(PrefsTest, RewritingTheSameValueIsNotAChange) {
    PrefsStore s;
    ASSERT_TRUE(s.open(path()));
    s.setInt("score", 10);
    s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s.setFloat("zero", 0.0f);
    s.setString("name", "Mia");
    s.commit();

    // What a game does every frame from Update().
    s.setInt("score", 10);
    // NaN never equals itself, so a comparison with == would see a change here on every frame.
    s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s.setString("name", "Mia");
    EXPECT_EQ(s.pendingCount(), 0u);

    s.setFloat("zero", -0.0f);  // equal as a number, but a different value to keep
    s.setInt("score", 11);
    EXPECT_EQ(s.pendingCount(), 2u);
}

TEST_F(PrefsTest, OnlyCommittedWritesSurviveAKilledProcess) {
    struct CrashCase {
        const char* name;
        std::function<void(PrefsStore&)> uncommitted;
    };
    const std::vector<CrashCase> cases = {
        {"overwrites", [](PrefsStore& s) { s.setInt("lives", 99); s.setString("name", "changed"); }},
        {"new key", [](PrefsStore& s) { s.setInt("extra", 1); }},
        {"delete", [](PrefsStore& s) { s.deleteKey("lives"); }},
        {"delete all", [](PrefsStore& s) { s.deleteAll(); }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        std::string db = path("crash" + std::to_string(i) + ".db");
        // The child opens its own store after the fork, as a SQLite connection must not be carried
        // into a child. The parent has none open here: the store of the previous case ended with
        // its loop pass.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            PrefsStore s;
            if (!s.open(db)) _exit(10);
            s.setInt("lives", 1);
            s.commit();
            s.setInt("lives", 3);
            s.setString("name", "Mia");
            s.setFloat("volume", 0.25f);
            s.commit();
            cases[i].uncommitted(s);
            if (s.pendingCount() == 0) _exit(11);
            // This signal cannot be caught, so no destructor runs that would commit the pending
            // changes on the way out.
            raise(SIGKILL);
            _exit(12);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child exited with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        PrefsStore s;
        ASSERT_TRUE(s.open(db));
        // The second commit's values, whatever the case did after it: lives is 3, not the earlier
        // 1 or the pending 99.
        EXPECT_EQ(s.getInt("lives"), 3);
        EXPECT_EQ(s.getString("name"), "Mia");
        EXPECT_EQ(s.getFloat("volume"), 0.25f);
        EXPECT_FALSE(s.hasKey("extra"));
        EXPECT_EQ(s.toJson().size(), 3u);
    }
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}

TEST_F(PrefsTest, CommitIsOneTransaction) {
    PrefsStore s;
    ASSERT_TRUE(s.open(path()));
    // A write failing halfway through must leave none of the batch on disk.
    sql(path(), "CREATE TRIGGER fail_midway BEFORE INSERT ON prefs WHEN NEW.key = 'k250' "
                "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    for (int i = 0; i < 500; ++i) s.setInt("k" + std::to_string(i), i);
    s.commit();
    // ABORT undoes only the failing insert and leaves the transaction open, so rows written before
    // k250 go away only if the store rolls back.
    EXPECT_EQ(rowCount(path()), 0);
    // The whole batch stays pending, including keys whose insert had worked, so a later commit can
    // write it all.
    EXPECT_EQ(s.pendingCount(), 500u);
    EXPECT_TRUE(Log::contains("disk trouble"));

    // Retried every frame, but the log says it once.
    s.commit();
    EXPECT_EQ(Log::count(LogLevel::Error), 1);

    sql(path(), "DROP TRIGGER fail_midway");
    s.commit();
    EXPECT_EQ(s.pendingCount(), 0u);
    EXPECT_EQ(rowCount(path()), 500);
    s.close();

    ASSERT_TRUE(s.open(path()));
    for (int i = 0; i < 500; ++i) ASSERT_EQ(s.getInt("k" + std::to_string(i), -1), i);
}

// Builds a healthy database big enough to span many pages, and returns its bytes.
std::string realDatabase(const std::string& db) {
    {
        // The inner scope ends the store, which commits and closes it, before the bytes are read.
        PrefsStore s;
        s.open(db);
        // 300 values of 200 bytes are 60000 bytes, more than 14 pages of 4096, so cutting or
        // damaging the file hits real data.
        for (int i = 0; i < 300; ++i) s.setString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    }
    return readBytes(db);
}

TEST_F(PrefsTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct CorruptCase {
        const char* name;
        std::function<std::string(const std::string& db)> make;  // writes the file, returns its bytes
        std::string wal = {};                                    // a stray journal next to it
    };
    auto junk = [](size_t n) {
        std::mt19937 rng(1234);
        std::string s(n, '\0');
        for (char& c : s) c = static_cast<char>(rng());
        return s;
    };
    const std::vector<CorruptCase> cases = {
        {"random bytes",
         [&](const std::string& db) {
             std::string b = junk(8192);
             writeBytes(db, b);
             return b;
         }},
        {"text file", [](const std::string& db) { writeBytes(db, "not a database\n"); return std::string("not a database\n"); }},
        {"header then junk",
         [&](const std::string& db) {
             // The 15 characters plus the closing zero make the 16 bytes a SQLite file begins
             // with, so this one passes for a database until more is read.
             std::string b = std::string("SQLite format 3", 16) + junk(3 * 4096);
             writeBytes(db, b);
             return b;
         }},
        {"truncated",
         [](const std::string& db) {
             std::string b = realDatabase(db);
             // Keeps two fifths: the first page still describes a database of the full size, but
             // its later pages are missing.
             b.resize(b.size() * 2 / 5);
             writeBytes(db, b);
             return b;
         }},
        {"damaged page",
         [](const std::string& db) {
             std::string b = realDatabase(db);
             // Fills bytes 8192 to 12287, the third page, and leaves the header intact, so the
             // damage shows only when the content is read or checked.
             for (size_t i = 2 * 4096; i < 3 * 4096 && i < b.size(); ++i) b[i] = 0x5a;
             writeBytes(db, b);
             return b;
         }},
        {"another table layout",
         [](const std::string& db) {
             // A sound SQLite file whose prefs table lacks the store's columns; it cannot be used
             // and is treated like damage.
             sql(db, "CREATE TABLE prefs(x); INSERT INTO prefs VALUES(1)");
             return readBytes(db);
         }},
        {"junk with a journal",
         [&](const std::string& db) {
             std::string b = junk(8192);
             writeBytes(db, b);
             return b;
         },
         std::string(4096, '\x7f')},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        Log::clear();
        std::string db = path("c" + std::to_string(i) + ".db");
        std::string original = cases[i].make(db);
        // Named as SQLite names its write-ahead log, so the new database at the same path must not
        // be upset by it.
        if (!cases[i].wal.empty()) writeBytes(db + "-wal", cases[i].wal);

        PrefsStore s;
        EXPECT_TRUE(s.open(db));
        EXPECT_TRUE(s.isOpen());
        EXPECT_EQ(s.toJson(), nlohmann::json::object());
        EXPECT_EQ(Log::count(LogLevel::Error), 1);
        EXPECT_TRUE(Log::contains(db + ".corrupt"));
        EXPECT_TRUE(readBytes(db + ".corrupt") == original) << "moved copy differs";

        s.setInt("fresh", 1);
        s.close();
        ASSERT_TRUE(s.open(db));
        EXPECT_EQ(s.getInt("fresh"), 1);
        // Still the one error from the first open: the replacement is a sound database and stays
        // in place.
        EXPECT_EQ(Log::count(LogLevel::Error), 1);
    }
}

TEST_F(PrefsTest, MovingAsideNeverOverwritesAnEarlierCopy) {
    writeBytes(path("prefs.db.corrupt"), "someone's older copy");
    // The plain name is taken by the older copy, so the first round gets .corrupt.1; the second
    // finds both taken and gets .corrupt.2.
    for (const char* expected : {".corrupt.1", ".corrupt.2"}) {
        SCOPED_TRACE(expected);
        writeBytes(path(), "garbage " + std::string(expected));
        PrefsStore s;
        EXPECT_TRUE(s.open(path()));
        EXPECT_EQ(readBytes(path() + expected), "garbage " + std::string(expected));
    }
    EXPECT_EQ(readBytes(path("prefs.db.corrupt")), "someone's older copy");
}

TEST_F(PrefsTest, UsableFilesWithoutOurTableAreKept) {
    struct KeptCase {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    // SQLite takes an empty file as an empty database, and a missing table can simply be added, so
    // neither is damage.
    const std::vector<KeptCase> cases = {
        {"empty file", [](const std::string& db) { writeBytes(db, ""); }},
        {"database without the table", [](const std::string& db) { sql(db, "CREATE TABLE other(x); INSERT INTO other VALUES(1)"); }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        Log::clear();
        std::string db = path("k" + std::to_string(i) + ".db");
        cases[i].make(db);
        PrefsStore s;
        ASSERT_TRUE(s.open(db));
        s.setInt("lives", 3);
        s.close();
        EXPECT_FALSE(fs::exists(db + ".corrupt"));
        EXPECT_EQ(Log::count(LogLevel::Error), 0);
        ASSERT_TRUE(s.open(db));
        EXPECT_EQ(s.getInt("lives"), 3);
    }
    EXPECT_EQ(rowCount(path("k1.db"), "other"), 1);
}

TEST_F(PrefsTest, OddRowsAreSkippedWithoutLosingTheRest) {
    {
        PrefsStore s;
        ASSERT_TRUE(s.open(path()));
        s.setInt("lives", 3);
    }
    // The store has no type 99, so the row is skipped with one warning while the rest loads.
    sql(path(), "INSERT INTO prefs(key, type) VALUES('from a newer build', 99)");

    PrefsStore s;
    ASSERT_TRUE(s.open(path()));
    EXPECT_EQ(s.getInt("lives"), 3);
    EXPECT_FALSE(s.hasKey("from a newer build"));
    EXPECT_EQ(Log::count(LogLevel::Warning), 1);
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
    EXPECT_FALSE(fs::exists(path() + ".corrupt"));

    s.deleteAll();
    s.commit();
    // deleteAll clears the whole table, including the row the store never loaded.
    EXPECT_EQ(rowCount(path()), 0);
}

TEST_F(PrefsTest, LockedDatabaseIsLeftAlone) {
    {
        PrefsStore s;
        ASSERT_TRUE(s.open(path()));
        s.setInt("lives", 3);
    }
    // Another process holding the file is not corruption: moving it would split the saves.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &holder), SQLITE_OK);
    // Leaving WAL mode matters, because there readers get in even beside an exclusive transaction.
    // In DELETE mode the lock keeps out readers too, so the store cannot load.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA journal_mode=DELETE; PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    PrefsStore s;
    EXPECT_FALSE(s.open(path()));
    EXPECT_FALSE(s.isOpen());
    EXPECT_EQ(Log::count(LogLevel::Error), 1);
    EXPECT_FALSE(fs::exists(path() + ".corrupt"));
    s.setInt("lives", 5);  // still works for this run
    EXPECT_EQ(s.getInt("lives"), 5);

    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    // Exclusive locking mode holds the file lock even after COMMIT; closing the connection lets it
    // go.
    sqlite3_close(holder);
    ASSERT_TRUE(s.open(path()));
    // 3 and not 5: what was set without a file does not go into the file opened later.
    EXPECT_EQ(s.getInt("lives"), 3);
}

TEST_F(PrefsTest, NoUsablePathKeepsWorkingInMemory) {
    writeBytes(path("a file"), "x");
    fs::create_directories(path("a folder"));
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"parent is a file", path("a file") + "/prefs.db"},
        {"path is a folder", path("a folder")},
    };
    for (const auto& [name, db] : cases) {
        SCOPED_TRACE(name);
        Log::clear();
        PrefsStore s;
        EXPECT_FALSE(s.open(db));
        EXPECT_FALSE(s.isOpen());
        EXPECT_EQ(Log::count(LogLevel::Error), 1);
        s.setString("name", "Mia");
        s.commit();
        EXPECT_EQ(s.getString("name"), "Mia");
        // With no file to write to, commit still leaves nothing pending, while the value stays
        // readable.
        EXPECT_EQ(s.pendingCount(), 0u);
    }
    EXPECT_TRUE(fs::is_directory(path("a folder")));
    EXPECT_EQ(readBytes(path("a file")), "x");
}

TEST_F(PrefsTest, OpeningAnotherFileSavesTheFirst) {
    PrefsStore s;
    ASSERT_TRUE(s.open(path("one.db")));
    s.setInt("lives", 3);
    // No commit or close comes before this: open itself has to save the first file, then drop its
    // keys.
    ASSERT_TRUE(s.open(path("two.db")));
    EXPECT_FALSE(s.hasKey("lives"));
    s.close();
    ASSERT_TRUE(s.open(path("one.db")));
    EXPECT_EQ(s.getInt("lives"), 3);
}

TEST_F(PrefsTest, JsonDumpNamesEachType) {
    // Not opened in this test, so the dump comes from memory alone. 0.5 has an exact binary form
    // and compares equal to the parsed number.
    PrefsStore s;
    s.setInt("lives", 3);
    s.setFloat("volume", 0.5f);
    s.setString("name", "Mia");
    EXPECT_EQ(s.toJson(), nlohmann::json::parse(R"({
        "lives": {"type": "int", "value": 3},
        "volume": {"type": "float", "value": 0.5},
        "name": {"type": "string", "value": "Mia"}})"));
}

// The global store outlives the test, so it is closed before the base class removes the folder
// with its file.
class PrefsGlobal : public PrefsTest {
protected:
    void TearDown() override {
        PrefsStore::global().close();
        PrefsTest::TearDown();
    }
};

TEST_F(PrefsGlobal, GameApiGoesThroughTheGlobalStore) {
    ASSERT_TRUE(PrefsStore::global().open(path()));
    pw::PlayerPrefs::SetInt("lives", 3);
    pw::PlayerPrefs::SetFloat("volume", 0.75f);
    pw::PlayerPrefs::SetString("name", "Mia");
    // Set and deleted before any save, so it must not show up in the file.
    pw::PlayerPrefs::SetInt("gone", 1);
    pw::PlayerPrefs::DeleteKey("gone");
    EXPECT_FALSE(pw::PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(pw::PlayerPrefs::GetInt("lives"), 3);
    EXPECT_EQ(pw::PlayerPrefs::GetString("missing", "def"), "def");
    pw::PlayerPrefs::Save();
    EXPECT_EQ(PrefsStore::global().pendingCount(), 0u);

    {
        PrefsStore other;  // a second connection sees what Save() wrote
        ASSERT_TRUE(other.open(path()));
        EXPECT_EQ(other.getInt("lives"), 3);
        EXPECT_EQ(other.getFloat("volume"), 0.75f);
        EXPECT_EQ(other.getString("name"), "Mia");
        EXPECT_FALSE(other.hasKey("gone"));
    }

    pw::PlayerPrefs::DeleteAll();
    EXPECT_FALSE(pw::PlayerPrefs::HasKey("lives"));
    pw::PlayerPrefs::Save();
    EXPECT_EQ(rowCount(path()), 0);
}

}  // namespace
