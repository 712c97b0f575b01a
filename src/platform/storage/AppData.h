#pragma once
// The per-user folder the game saves into, and plain file I/O under it. Nothing here
// throws: a missing or unwritable file is logged and reported by the return value.
#include <cstdint>
#include <string>
#include <vector>

namespace pw {

class AppData {
public:
    // --data-dir. Relative dirs are made absolute now, so a later chdir does not move
    // the saves. The folder is created. An empty dir goes back to the default.
    static void setRoot(const std::string& dir);
    // $XDG_DATA_HOME/playworld, else ~/.local/share/playworld.
    static std::string root();
    static std::string persistentDataPath() { return root(); }
    // `path` relative to root() or absolute.
    static std::string resolve(const std::string& path);

    // True for anything at the path, file or folder.
    static bool Exists(const std::string& path);
    // A missing file reads as empty, with a warning.
    static std::string ReadAllText(const std::string& path);
    static std::vector<uint8_t> ReadAllBytes(const std::string& path);
    // Creates missing parent folders. The old file is replaced whole or not at all.
    static bool WriteAllText(const std::string& path, const std::string& text);
    static bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);
    // Removes a file or an empty folder. True when nothing is left at the path
    // (so deleting a missing file succeeds). Never removes the root itself.
    static bool Delete(const std::string& path);
    // Creates the folder and its parents; true if it exists afterwards.
    static bool CreateDirectory(const std::string& path);
};

}  // namespace pw
