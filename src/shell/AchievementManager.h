#pragma once
// The achievements panel. Each time it is enabled it fills its pre-made rows from the
// definitions; its first build also registers the definitions for the progress service,
// which cannot unlock anything before that.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/AudioField.h"
#include "platform/core/RunStatic.h"
#include "platform/ui/Text.h"
#include "shell/Achievement.h"
#include "shell/AchievementItem.h"

namespace pw {

class AchievementManager : public Component {
public:
    std::vector<Achievement> Achievements;          // scene data, in display order
    std::vector<Handle<GameObject>> achievementsRows;  // row i shows definition i
    AudioClipRef EarnedSound;
    Handle<GameObject> achivementPrefeb;
    Handle<GameObject> achivementContainer;  // when set, shown rows move under it
    std::vector<Handle<GameObject>> AchivementObjGenrated;  // the rows the last build showed
    Handle<Text> money;
    Handle<Text> Gold;
    bool getAllTargetProcess = false;  // this panel has registered its definitions
    Handle<AchievementItem> itemInfo;  // the row being filled; after a build the last one

    static Handle<AchievementManager> instance;  // the first enabled panel

    // The registry the progress service reads; lookups take the first match.
    static RunStatic<std::vector<std::string>> achivementKeys;
    static RunStatic<std::vector<float>> achivementTargetPrograss;
    static RunStatic<std::vector<std::string>> achivementName;
    static RunStatic<std::vector<Handle<AchievementItem>>> achivementList;

    // Appends one definition to the registry (the panel's first build, or a test).
    static void Register(const Achievement& a);

    void OnEnable() override;

    void InitaiteAchivement();
    void DestroyAll();
    void Close();

private:
    void fillRow(AchievementItem& row, const Achievement& a);
};

}  // namespace pw
