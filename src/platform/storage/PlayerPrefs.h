#pragma once
// Small key/value settings the game keeps between runs (volume, unlocked places,
// last character). Values live in memory; the database only sees batched commits,
// so game code can set values every frame without touching the disk.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include <nlohmann/json.hpp>

struct sqlite3;
struct sqlite3_stmt;

namespace pw {

class PrefsStore {
public:
    PrefsStore();
    ~PrefsStore();  // closes (so commits) like close()
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    static PrefsStore& global();

    // Opens or creates the database at `path`, creating parent folders, and loads every
    // row. Whatever was in memory before is replaced. A corrupt or unreadable file is
    // renamed to path + ".corrupt" (or ".corrupt.N") and a fresh one is started. A file
    // another process holds locked is left alone. Returns false only when no database
    // could be used; the store then keeps working in memory for this run.
    bool open(const std::string& path);
    void close();  // commits, closes, and leaves an empty in-memory store
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    // A key stored with another type reads as `def` (no conversions).
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    bool hasKey(const std::string& key) const;

    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes every change since the last commit in one transaction; no-op when nothing
    // changed. On failure the changes stay pending and the next commit retries them.
    void commit();
    // Keys changed or deleted since the last commit; a deleteAll counts as one more.
    size_t pendingCount() const { return dirty_.size() + (clearAll_ ? 1 : 0); }

    // {"key": {"type": "int"|"float"|"string", "value": ...}, ...}
    nlohmann::json toJson() const;

private:
    using Value = std::variant<int, float, std::string>;
    void set(const std::string& key, Value v);
    bool tryOpen(const std::string& path, std::unordered_map<std::string, Value>& rows, int& sqliteCode,
                 std::string& why);
    void closeHandle();

    std::unordered_map<std::string, Value> values_;
    std::unordered_set<std::string> dirty_;
    bool clearAll_ = false;
    bool commitFailing_ = false;  // log a failing disk once, not every frame
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
};

// Game-facing names; all go to PrefsStore::global().
struct PlayerPrefs {
    static int GetInt(const std::string& key, int def = 0) { return PrefsStore::global().getInt(key, def); }
    static float GetFloat(const std::string& key, float def = 0.0f) {
        return PrefsStore::global().getFloat(key, def);
    }
    static std::string GetString(const std::string& key, const std::string& def = "") {
        return PrefsStore::global().getString(key, def);
    }
    static void SetInt(const std::string& key, int v) { PrefsStore::global().setInt(key, v); }
    static void SetFloat(const std::string& key, float v) { PrefsStore::global().setFloat(key, v); }
    static void SetString(const std::string& key, const std::string& v) { PrefsStore::global().setString(key, v); }
    static bool HasKey(const std::string& key) { return PrefsStore::global().hasKey(key); }
    static void DeleteKey(const std::string& key) { PrefsStore::global().deleteKey(key); }
    static void DeleteAll() { PrefsStore::global().deleteAll(); }
    static void Save() { PrefsStore::global().commit(); }
};

}  // namespace pw
