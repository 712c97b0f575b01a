/*
 * Maps game paths to a per-user data folder and reads, writes and deletes files there, turning
 * failures into log lines and return values. The public calls pass their path through resolve,
 * which puts relative ones under root and leaves absolute ones alone. Both read calls share
 * readFile and both write calls share writeFile, so text and bytes follow the same rules. The one
 * piece of shared state is the root override; setRoot should run before the first file access, or
 * earlier files stay in the former folder.
 */
#include "platform/storage/AppData.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace pw {

namespace {

// Empty means no override, and root then works out the default on each call.
std::string& rootOverride() {
    static std::string r;
    return r;
}

// Unset and empty variables both come back as "", so callers need one test.
std::string nonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string defaultRoot() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    std::string xdg = nonEmptyEnv("XDG_DATA_HOME");
    // "/data" gives "/data/playworld", while "data" is skipped and HOME is tried next.
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "playworld").string();
    std::string home = nonEmptyEnv("HOME");
    // HOME can be missing, for instance under a service manager, so the user database is asked
    // before falling back to the temp folder.
    if (home.empty())
        if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) home = entry->pw_dir;
    if (!home.empty()) return (fs::path(home) / ".local" / "share" / "playworld").string();
    std::error_code ec;
    return (fs::temp_directory_path(ec) / "playworld").string();
}

std::string errnoText() { return std::strerror(errno); }

// nullopt means the read failed, while an empty string is a file with no bytes. A missing file is
// only a warning, since it is normal on a first run; other failures are errors.
std::optional<std::string> readFile(const std::string& path) {
    std::string full = AppData::resolve(path);
    std::error_code ec;
    fs::file_status st = fs::status(full, ec);
    if (!fs::exists(st)) {
        Log::warning("AppData: no file " + full);
        return std::nullopt;
    }
    // On Linux fopen accepts a folder for reading and only the read itself fails, so this gives a
    // clearer message.
    if (fs::is_directory(st)) {
        Log::error("AppData: cannot read " + full + ": it is a folder");
        return std::nullopt;
    }
    FILE* f = std::fopen(full.c_str(), "rb");
    if (!f) {
        Log::error("AppData: cannot read " + full + ": " + errnoText());
        return std::nullopt;
    }
    std::string out;
    char buf[64 * 1024];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart. Text read
    // before an error is dropped rather than returned cut short.
    bool failed = std::ferror(f);
    std::fclose(f);
    if (failed) {
        Log::error("AppData: reading " + full + " failed");
        return std::nullopt;
    }
    return out;
}

// Writes a sibling temp file and renames it over the target, so a crash or a full disk
// mid-save leaves the previous save intact instead of a truncated one.
bool writeFile(const std::string& path, const char* data, size_t size) {
    std::string full = AppData::resolve(path);
    std::error_code ec;
    fs::path parent = fs::path(full).parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) {
            Log::error("AppData: cannot write " + full + ": cannot create folder: " + ec.message());
            return false;
        }
    }
    // The temp file sits beside the target because rename replaces a file in one step only within
    // one file system. O_TRUNC below clears what a crashed save may have left under this name.
    std::string tmp = full + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::error("AppData: cannot write " + full + ": " + errnoText());
        return false;
    }
    std::string why;
    // write may take only part of the data, so the pointer and size move on by what was accepted.
    // With size 0 the loop is skipped and an empty file results.
    while (size > 0 && why.empty()) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = errnoText();
            break;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a power cut could leave the new
    // name on an incomplete file. close runs even after a failure so the descriptor is not leaked,
    // and the first error is the one reported.
    if (why.empty() && ::fsync(fd) != 0) why = errnoText();
    if (::close(fd) != 0 && why.empty()) why = errnoText();
    if (why.empty() && std::rename(tmp.c_str(), full.c_str()) != 0) why = errnoText();
    if (!why.empty()) {
        ::unlink(tmp.c_str());
        Log::error("AppData: cannot write " + full + ": " + why);
        return false;
    }
    return true;
}

}  // namespace

void AppData::setRoot(const std::string& dir) {
    if (dir.empty()) {
        rootOverride().clear();
        return;
    }
    std::error_code ec;
    fs::path p = fs::absolute(dir, ec).lexically_normal();
    if (ec) p = fs::path(dir).lexically_normal();
    // "/home/u/saves/" has an empty last part, and its parent is "/home/u/saves". "/" itself is
    // left as it is.
    if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();  // drop a trailing '/'
    // The override stays even if the folder cannot be created; there is no return to the default.
    rootOverride() = p.string();
    fs::create_directories(p, ec);
    if (ec || !fs::is_directory(p, ec)) Log::error("AppData: cannot create data folder " + p.string());
}

std::string AppData::root() {
    const std::string& r = rootOverride();
    return r.empty() ? defaultRoot() : r;
}

std::string AppData::resolve(const std::string& path) {
    fs::path p(path);
    if (p.is_absolute()) return p.string();
    // Joining an empty path would add a trailing '/' to the root.
    if (path.empty()) return root();
    return (fs::path(root()) / p).string();
}

bool AppData::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(resolve(path), ec);
}

std::string AppData::ReadAllText(const std::string& path) { return readFile(path).value_or(std::string()); }

std::vector<uint8_t> AppData::ReadAllBytes(const std::string& path) {
    std::optional<std::string> s = readFile(path);
    if (!s) return {};
    return std::vector<uint8_t>(s->begin(), s->end());
}

bool AppData::WriteAllText(const std::string& path, const std::string& text) {
    return writeFile(path, text.data(), text.size());
}

bool AppData::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return writeFile(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool AppData::Delete(const std::string& path) {
    std::string full = resolve(path);
    std::error_code ec;
    // A stray Delete("") must not take every save with it.
    if (fs::equivalent(full, root(), ec)) {
        Log::error("AppData: refusing to delete the data folder itself");
        return false;
    }
    fs::remove(full, ec);
    if (ec) {
        Log::error("AppData: cannot delete " + full + ": " + ec.message());
        return false;
    }
    return true;
}

bool AppData::CreateDirectory(const std::string& path) {
    std::string full = resolve(path);
    std::error_code ec;
    fs::create_directories(full, ec);
    // create_directories also returns false for a folder that was already there, so its result is
    // ignored and the folder is checked instead.
    if (ec || !fs::is_directory(full, ec)) {
        Log::error("AppData: cannot create folder " + full + (ec ? ": " + ec.message() : ": a file is in the way"));
        return false;
    }
    return true;
}

}  // namespace pw
