/*
 * Keeps achievement progress, claims and unlocks in PlayerPrefs under keys built from the caller's
 * name, progress as a float and the two flags as 0 or 1. Entries that were never written read as
 * no progress, unclaimed and locked.
 */
#include "shell/MVQ_GameData.h"

#include "platform/core/Registry.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

Handle<MVQ_GameData> MVQ_GameData::Instance;

void MVQ_GameData::Awake() {
    // A later copy stays alive but is never used.
    if (!Instance) Instance = this;
    // This runs for a later copy too, so that copy also survives scene changes.
    DontDestroyOnLoad(gameObject());
}

float MVQ_GameData::GetAchievementProgressData(const std::string& name) { return PlayerPrefs::GetFloat(name, 0.0f); }

void MVQ_GameData::SetAchievementProgressData(const std::string& name, float prograss) {
    PlayerPrefs::SetFloat(name, prograss);
}

// Claim and progress both use the name unchanged as the key, so the caller's prefix is what keeps
// the two entries apart.
bool MVQ_GameData::GetAchievemenClaim(const std::string& name) { return PlayerPrefs::GetInt(name, 0) == 1; }

void MVQ_GameData::SetAchievemenClaim(const std::string& name, bool value) { PlayerPrefs::SetInt(name, value ? 1 : 0); }

bool MVQ_GameData::GetAchievemenIsUnlock(const std::string& name) {
    return PlayerPrefs::GetInt(name + "unlock", 0) == 1;
}

void MVQ_GameData::SetAchievemenIsUnlock(const std::string& name, bool value) {
    PlayerPrefs::SetInt(name + "unlock", value ? 1 : 0);
}

PW_REGISTER(MVQ_GameData) {
    t.state("Instance", [](const MVQ_GameData&) { return WriteCtx{}.ref(MVQ_GameData::Instance.get()); });
}

}  // namespace pw
