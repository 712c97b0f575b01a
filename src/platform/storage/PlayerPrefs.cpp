/*
 * Keeps typed settings in memory and saves them to one SQLite table. open loads every readable row
 * into values_, and the getters and setters then work on that map alone. Setters note changed keys
 * in dirty_, deleteAll sets clearAll_, and commit writes both in one transaction, clearing them
 * only on success. If the file cannot be used, even after a damaged one is moved aside, db_ stays
 * null and the same calls work in memory only. close commits first and then forgets everything, so
 * open can be called again for another file.
 */
#include "platform/storage/PlayerPrefs.h"

#include <sqlite3.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace pw {

namespace {

// Stored in the `type` column. Floats keep their bit pattern in ival: REAL would turn
// NaN into NULL and -0.0 into 0; fval is only there to make the file readable by hand.
enum StoredType : int { kInt = 1, kFloat = 2, kString = 3 };

// Long enough to ride out another connection's checkpoint, short enough not to freeze
// the game when a second copy of it holds the file.
constexpr int kBusyTimeoutMs = 500;

// Runs one fixed statement; `firstText` gets the first column of the first row.
int runSql(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
    // A failed prepare leaves st null, so the early return has nothing to finalize.
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    // Later rows are stepped through but ignored, so the statement runs to its end. Of several
    // quick_check problems only the first is reported.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (first && firstText) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            *firstText = t ? reinterpret_cast<const char*>(t) : "";
        }
        first = false;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads by length, not up to a zero byte, so "a\0b" comes back with all 3 bytes. SQLite gives a
// null pointer for NULL and for a zero-length blob; both become "".
std::string columnString(sqlite3_stmt* st, int col) {
    const void* p = sqlite3_column_blob(st, col);
    int n = sqlite3_column_bytes(st, col);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

// Looks at the link itself, so a dangling symlink still counts as a name in use.
bool exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Renames the database (and the journal files that belong to it) out of the way.
// Returns the new name, or "" when it could not be moved.
std::string moveAside(const std::string& path) {
    // "prefs.db" goes to "prefs.db.corrupt", then "prefs.db.corrupt.1" and so on. The journal
    // names are checked too, so files from an earlier move are not overwritten.
    std::string dest = path + ".corrupt";
    for (int n = 1; exists(dest) || exists(dest + "-wal") || exists(dest + "-journal"); ++n)
        dest = path + ".corrupt." + std::to_string(n);
    std::error_code ec;
    fs::rename(path, dest, ec);
    if (ec) return "";
    // A leftover journal would be replayed into the fresh database, so it goes too.
    for (const char* suffix : {"-wal", "-journal"})
        if (exists(path + suffix)) fs::rename(path + suffix, dest + suffix, ec);
    // The -shm file is only an index of the -wal file and SQLite builds it anew, so it is not
    // kept.
    fs::remove(path + "-shm", ec);
    return dest;
}

}  // namespace

PrefsStore::PrefsStore() {
    // Touch the log first so it outlives the global store, whose destructor may log.
    (void)Log::entries();
}

PrefsStore::~PrefsStore() { close(); }

PrefsStore& PrefsStore::global() {
    // Destroyed at normal exit, where the destructor's close makes a last commit.
    static PrefsStore store;
    return store;
}

// On success db_ and both statements are set. On failure they are null, the connection is closed,
// and sqliteCode and why hold the reason; rows may be partly filled, so the caller clears it.
bool PrefsStore::tryOpen(const std::string& path, std::unordered_map<std::string, Value>& rows, int& sqliteCode,
                         std::string& why) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The message belongs to the connection, so it is copied before closing. A failed open usually
    // still gives a handle that must be closed; it is null when memory ran out, hence
    // sqlite3_errstr. The mask reduces an extended code to its primary one, so 517 becomes 5,
    // SQLITE_BUSY, which open can compare.
    auto fail = [&](int code, const std::string& what) {
        sqliteCode = code & 0xff;
        why = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        sqlite3_close_v2(db);
        return false;
    };
    if (rc != SQLITE_OK) return fail(rc, "open");
    // Set before the first query, so even the check waits for a lock instead of failing at once.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Check before changing anything, so a file we give up on is moved aside untouched.
    std::string check;
    if ((rc = runSql(db, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc, "quick_check");
    if (check != "ok") {
        // Damage is reported as text in an otherwise successful query, so the code is set by hand;
        // open then treats the file as one to move aside.
        sqliteCode = SQLITE_CORRUPT;
        for (char& c : check)
            if (c == '\n') c = ' ';  // keep it one log line
        why = "quick_check: " + check;
        sqlite3_close_v2(db);
        return false;
    }

    rc = runSql(db,
                "CREATE TABLE IF NOT EXISTS prefs("
                "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT)");
    if (rc != SQLITE_OK) return fail(rc, "create table");

    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, type, ival, sval FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "read");
    int skipped = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key = columnString(st, 0);
        int type = sqlite3_column_int(st, 1);
        sqlite3_int64 ival = sqlite3_column_int64(st, 2);
        // The range is checked on the 64-bit value before narrowing, so an oversized number is
        // skipped instead of wrapping to a different setting.
        if (type == kInt && ival >= INT_MIN && ival <= INT_MAX) {
            rows[key] = static_cast<int>(ival);
        } else if (type == kFloat && ival >= 0 && ival <= UINT32_MAX) {
            // The stored number is the float's bits: 1065353216 (0x3F800000) loads as 1.0.
            rows[key] = std::bit_cast<float>(static_cast<uint32_t>(ival));
        } else if (type == kString && sqlite3_column_type(st, 3) != SQLITE_NULL) {
            rows[key] = columnString(st, 3);
        } else {
            ++skipped;
        }
    }
    // Finalized before rc is tested, so the failure path frees the statement too.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(rc, "read");
    // One odd row (hand edits, a newer build's type) is not worth losing the rest over.
    if (skipped) Log::warning("prefs: skipped " + std::to_string(skipped) + " unreadable row(s) in " + path);

    // SQLite answers with the mode in force, not an error, when WAL is impossible. The store works
    // in either mode, so this is just a warning.
    std::string mode;
    if ((rc = runSql(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc, "journal mode");
    if (mode != "wal") Log::warning("prefs: " + path + " stays in journal mode '" + mode + "'");
    if ((rc = runSql(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc, "synchronous");

    // Prepared once for reuse by each commit. This has to follow CREATE TABLE, because preparing
    // fails when the table does not exist.
    rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, ival, fval, sval) VALUES(?, ?, ?, ?, ?)",
                            -1, &upsert_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?", -1, &erase_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(upsert_);
        upsert_ = nullptr;
        return fail(rc, "prepare");
    }
    // Set last: a non-null db_ tells the other methods that the statements are ready as well.
    db_ = db;
    return true;
}

// False means memory only, not unusable: the getters and setters still work, but nothing is saved.
bool PrefsStore::open(const std::string& path) {
    // Must come before path_ is set, since close saves pending changes to the old file and then
    // clears path_.
    close();
    path_ = path;

    auto memoryOnly = [&](const std::string& why) {
        Log::error("prefs: cannot use " + path + " (" + why + "); settings are kept in memory only this run");
        return false;
    };

    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        // SQLite creates the file but not the folders above it.
        fs::create_directories(parent, ec);
        if (ec) return memoryOnly("cannot create folder " + parent.string() + ": " + ec.message());
    }

    int code = SQLITE_OK;
    std::string why;
    if (tryOpen(path, values_, code, why)) return true;
    values_.clear();

    // Busy or locked means another process is using a healthy file: never move that.
    bool transient = code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_NOMEM;
    // A folder or a missing file at this path is not a damaged database, so there is nothing to
    // move aside.
    if (transient || !fs::is_regular_file(path, ec)) return memoryOnly(why);

    std::string dest = moveAside(path);
    if (dest.empty()) return memoryOnly(why + "; moving it aside failed too");
    Log::error("prefs: " + path + " is unreadable (" + why + "); moved to " + dest + ", starting empty");

    std::string retryWhy;
    // One retry on the now free name. A second failure is not moved aside again, so open cannot
    // loop.
    if (tryOpen(path, values_, code, retryWhy)) return true;
    values_.clear();
    return memoryOnly(retryWhy);
}

void PrefsStore::closeHandle() {
    // Statements go before the connection they belong to. Finalizing or closing null does nothing.
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void PrefsStore::close() {
    if (db_) {
        commit();
        // Anything still pending after commit means the write failed, and there is no later retry
        // once the handle is gone.
        if (pendingCount() > 0)
            Log::error("prefs: " + std::to_string(pendingCount()) + " unsaved change(s) lost closing " + path_);
        closeHandle();
    }
    values_.clear();
    // Leftover marks would otherwise be written into the next file opened.
    dirty_.clear();
    clearAll_ = false;
    commitFailing_ = false;
    path_.clear();
}

// Types are not converted: after setInt("a", 1), getFloat("a", 2) returns 2. A key of another type
// gives the default just like a missing one.
int PrefsStore::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : def;
}

float PrefsStore::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PrefsStore::getString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

bool PrefsStore::hasKey(const std::string& key) const { return values_.count(key) > 0; }

// A changed type counts as a change even if the number is equal, as with int 1 and float 1.0.
// dirty_ holds only keys, so many writes to one key before a commit cost one row.
void PrefsStore::set(const std::string& key, Value v) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second.index() == v.index()) {
        // Games often write the same value every frame; that should not reach the disk.
        const float* f = std::get_if<float>(&v);
        // Comparing bits lets a repeated NaN count as unchanged, though NaN != NaN, and keeps a
        // change from 0.0 to -0.0, which == would miss.
        bool same = f ? std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(it->second))
                      : v == it->second;
        if (same) return;
    }
    values_[key] = std::move(v);
    dirty_.insert(key);
}

void PrefsStore::setInt(const std::string& key, int v) { set(key, v); }
void PrefsStore::setFloat(const std::string& key, float v) { set(key, v); }
void PrefsStore::setString(const std::string& key, const std::string& v) { set(key, v); }

void PrefsStore::deleteKey(const std::string& key) {
    // A dirty key with no entry in values_ is how commit recognises a deletion.
    if (values_.erase(key)) dirty_.insert(key);
}

void PrefsStore::deleteAll() {
    values_.clear();
    // Clearing the table covers earlier changes; keys set after this are marked again and inserted
    // into the emptied table.
    dirty_.clear();
    // Always clear the table, so rows that were skipped on load go as well.
    clearAll_ = true;
}

void PrefsStore::commit() {
    if (pendingCount() == 0) return;
    if (!db_) {  // memory only: nothing to write to
        dirty_.clear();
        clearAll_ = false;
        return;
    }

    // The result is taken before the reset, which makes the statement ready for the next key.
    auto step = [](sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    // SQLITE_STATIC means SQLite keeps the pointer without copying. The strings live in dirty_ and
    // values_, which do not change until the step is done.
    auto bindText = [](sqlite3_stmt* st, int col, const std::string& s) {
        return sqlite3_bind_text(st, col, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    };

    // Takes the write lock at the start, so a busy file fails here before any row is changed. From
    // here on all changes are saved together or not at all.
    int rc = runSql(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && clearAll_) rc = runSql(db_, "DELETE FROM prefs");
    for (auto kit = dirty_.begin(); rc == SQLITE_OK && kit != dirty_.end(); ++kit) {
        const std::string& key = *kit;
        auto it = values_.find(key);
        if (it == values_.end()) {
            if (clearAll_) continue;  // the table is already empty
            rc = bindText(erase_, 1, key);
            if (rc == SQLITE_OK) rc = step(erase_);
            continue;
        }
        sqlite3_stmt* st = upsert_;
        // A reset keeps old bindings. Without this, an int saved after a string would carry that
        // string in its sval column.
        sqlite3_clear_bindings(st);
        rc = bindText(st, 1, key);
        if (const int* i = std::get_if<int>(&it->second)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, kInt);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 3, *i);
        } else if (const float* f = std::get_if<float>(&it->second)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, kFloat);
            // Passing the bits as unsigned keeps ival from going negative, which tryOpen would
            // skip: -0.0 is stored as 2147483648.
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 3, std::bit_cast<uint32_t>(*f));
            if (rc == SQLITE_OK) rc = sqlite3_bind_double(st, 4, *f);
        } else {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, kString);
            if (rc == SQLITE_OK) rc = bindText(st, 5, std::get<std::string>(it->second));
        }
        if (rc == SQLITE_OK) rc = step(st);
    }
    if (rc == SQLITE_OK) rc = runSql(db_, "COMMIT");

    if (rc != SQLITE_OK) {
        // Copied first, because ROLLBACK would replace the message.
        std::string why = sqlite3_errmsg(db_);
        // Autocommit is on when BEGIN failed or SQLite already rolled back by itself, and a
        // ROLLBACK would then be an error.
        if (!sqlite3_get_autocommit(db_)) runSql(db_, "ROLLBACK");
        if (!commitFailing_)
            Log::error("prefs: saving to " + path_ + " failed (" + why + "); will keep retrying");
        // Logs once per run of failures. dirty_ and clearAll_ are kept, so the next commit tries
        // the same changes again.
        commitFailing_ = true;
        return;
    }
    if (commitFailing_) Log::info("prefs: saving to " + path_ + " works again");
    commitFailing_ = false;
    dirty_.clear();
    clearAll_ = false;
}

// Gives entries such as "volume": {"type": "float", "value": 0.5}, taken from memory and so
// including changes not yet committed. The type is written out because an int and a float can look
// alike in JSON.
nlohmann::json PrefsStore::toJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value))
            out[key] = {{"type", "int"}, {"value", *i}};
        else if (const float* f = std::get_if<float>(&value))
            out[key] = {{"type", "float"}, {"value", *f}};
        else
            out[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    return out;
}

}  // namespace pw
