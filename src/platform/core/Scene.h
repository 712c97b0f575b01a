#pragma once
// Scenes: the build list, scene files and templates in JSON, loading by name or index
// (at the end of the frame, or asynchronously with activation held), objects kept
// across loads, and the template store that Instantiate copies from.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"

namespace pw {

class Scene {
public:
    std::string name;
    int buildIndex = -1;
    std::string path;
    std::vector<GameObject*> roots;
    bool kept = false;       // the objects kept for the whole run
    bool templates = false;  // the template store: never active, never found
    bool live = false;       // objects here can be active
};

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    enum class Kind { Load, Unload } kind_ = Kind::Load;
    std::string scene;
    int requestFrame = 0;
    float progress_ = 0.0f;
    bool done_ = false;
    std::shared_ptr<nlohmann::json> data;
};

// What a scene (or the scene manager) reports about a file it could not use.
struct LoadResult {
    bool ok = true;
    std::string error;  // file and JSON path first
};

class SceneManager {
public:
    explicit SceneManager();
    ~SceneManager();

    // Game-facing calls.
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    static Scene& GetActiveScene();
    static int sceneCountInBuildSettings();

    // Assets.
    void setAssetsRoot(const std::string& dir);  // reads build.json there
    const std::string& assetsRoot() const { return assets_; }
    const std::vector<std::string>& buildList() const { return build_; }
    int buildIndexOf(const std::string& name) const;
    // The file of a scene name, inside the scenes folder; "" for a name that would leave it.
    std::string scenePath(const std::string& name) const;
    // A template by name (assets/templates/NAME.json), loaded once; null with a logged error.
    GameObject* getTemplate(const std::string& name, std::string* error = nullptr);

    // Loads a scene by name, or a file path ending in .json, now, outside the frame (runner start, tests).
    LoadResult loadNow(const std::string& nameOrPath);
    // Parses, builds and throws away a file: every type, field and method name checked.
    LoadResult validateFile(const std::string& path, bool isTemplate);

    Scene* active() { return active_.get(); }
    Scene* kept() { return kept_.get(); }
    Scene* templateStore() { return templates_.get(); }
    void moveToKept(GameObject* root);
    // Frame step 15.
    void processEndOfFrame();
    void clearAll();  // engine reset

private:
    LoadResult switchTo(const std::string& path, const std::string& name, const nlohmann::json* preparsed);
    std::string assets_;
    std::vector<std::string> build_;
    std::unique_ptr<Scene> active_, kept_, templates_;
    std::unordered_map<std::string, GameObject*> templateCache_;
    std::vector<std::string> templatesBuilding_;  // the include chain being built now
    std::string pendingSync_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncQueue_;
};

// Builds objects from JSON into a scene; used for scene files and templates.
struct SceneBuilder {
    // Builds every object of `doc` (a scene document) inactive into `scene`; throws SceneError.
    static std::vector<GameObject*> build(const nlohmann::json& doc, const std::string& file, Scene* scene);
    // Runs Awake/OnEnable over a subtree that has just become active (scene load order).
    static void activateTree(GameObject* go);
    static void deactivateTree(GameObject* go);
    // Frees objects that never ran (a failed build).
    static void discard(GameObject* go);
    struct Impl;
};

// Reads and parses a JSON file; on failure `err` names the file and what went wrong.
bool readJsonFile(const std::string& path, nlohmann::json& out, std::string& err);
// The same for text already read: `file` names it in the error, with the JSON path of a value
// that cannot be read (a number too large for a double, nesting deeper than a scene ever needs).
bool parseJsonText(const std::string& text, const std::string& file, nlohmann::json& out, std::string& err);

// A detached, inactive deep copy (fields copied, inner references remapped).
GameObject* copyObjectTree(GameObject* original, Scene* scene);
GameObject* instantiateCopy(GameObject* original, Transform* parent, bool keepWorld, const Vec3* position);

}  // namespace pw
