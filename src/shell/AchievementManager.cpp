/*
 * Builds the achievements panel by pairing definitions with pre-made rows by index. Each time the
 * component is enabled, the rows are switched off and then filled again from stored progress and
 * claims, so changes since the last build show up. The first build also records every definition
 * in the static lists and has the badge counted. fillRow decides between the three looks of a row:
 * in progress, claimable and claimed.
 */
#include "shell/AchievementManager.h"

#include <cmath>

#include "platform/core/Registry.h"
#include "shell/AchievementUpdater.h"
#include "shell/MVQ_GameData.h"
#include "shell/MVQ_GlobalConstant.h"

namespace pw {

Handle<AchievementManager> AchievementManager::instance;
RunStatic<std::vector<std::string>> AchievementManager::achivementKeys;
RunStatic<std::vector<float>> AchievementManager::achivementTargetPrograss;
RunStatic<std::vector<std::string>> AchievementManager::achivementName;
RunStatic<std::vector<Handle<AchievementItem>>> AchievementManager::achivementList;

// Pushing to all three lists together keeps them parallel: index i means the same definition in
// each. Keys are not checked for duplicates.
void AchievementManager::Register(const Achievement& a) {
    achivementKeys->push_back(a.Key);
    achivementTargetPrograss->push_back(a.TargetProgress);
    achivementName->push_back(a.Name);
}

void AchievementManager::OnEnable() {
    // The first manager enabled keeps the role for as long as its handle stays valid; later ones
    // do not replace it.
    if (!instance) instance = this;
    InitaiteAchivement();
}

void AchievementManager::InitaiteAchivement() {
    DestroyAll();
    // Must be read before the flag is set below. Later builds then skip registration, which would
    // otherwise append every definition again. The flag is also a scene field, so data that sets
    // it to true skips registration altogether.
    const bool first = !getAllTargetProcess;
    // With 12 achievements and 10 rows, the last two are still registered on the first build but
    // get no row.
    if (Achievements.size() > achievementsRows.size())
        Log::error("AchievementManager on '" + name() + "': " + std::to_string(Achievements.size()) +
                   " achievements but " + std::to_string(achievementsRows.size()) +
                   " rows; the achievements without a row are not shown");

    for (size_t i = 0; i < Achievements.size(); ++i) {
        const Achievement& a = Achievements[i];
        if (first) {
            // A target that is not a positive number would unlock at the first report (or never).
            if (!std::isfinite(a.TargetProgress) || a.TargetProgress <= 0.0f)
                Log::warning("AchievementManager on '" + name() + "': achievement \"" + a.Key +
                             "\" has no positive TargetProgress");
            Register(a);
            // The row of the previous definition: nothing reads this list.
            achivementList->push_back(itemInfo);
        }
        // Goes on instead of leaving the loop, because the remaining definitions still have to be
        // registered on the first build.
        if (i >= achievementsRows.size()) continue;
        GameObject* row = achievementsRows[i].get();
        if (!row) {
            Log::error("AchievementManager on '" + name() + "': row " + std::to_string(i) + " is missing");
            continue;
        }
        row->SetActive(true);
        // The length of this list tells the next DestroyAll how many rows to go through.
        AchivementObjGenrated.push_back(row);
        itemInfo = row->GetComponent<AchievementItem>();
        if (AchievementItem* item = itemInfo.get()) fillRow(*item, a);
        else Log::error("AchievementManager on '" + name() + "': row '" + row->name + "' has no AchievementItem");
    }
    // From now on a build just refreshes rows; a claim has the badge recounted itself, in
    // ClaimBtn.
    getAllTargetProcess = true;
    // The badge is the number of reached, unclaimed achievements, counted from the store.
    if (first) MVQ_GlobalConstant::RecountNotifications();
}

// Each branch sets just the parts it names, and the others keep the state they had from the scene
// data or an earlier build. A new look must therefore switch every part it depends on.
void AchievementManager::fillRow(AchievementItem& row, const Achievement& a) {
    using Item = AchievementItem;
    row.checkWiring();
    Item::setText(row.name, a.Name);
    // Has to precede SetProgressBar, which reads the store by this key.
    row.key = a.Key;
    Item::setText(row.Description, a.Description);
    row.SetProgressBar();

    const float p = MVQ_GameData::GetAchievementProgressData(a.Key);
    const std::string target = AchievementUpdater::formatNumber(a.TargetProgress);
    Image* icon = row.image.get();
    // With a target of 100, progress 40 takes the lower branch and shows 40 beside the incomplete
    // icon. Progress 130 counts as reached and shows 100, because that branch prints the target
    // instead of the progress.
    if (p >= a.TargetProgress) {
        if (icon) icon->sprite = a.IconComplete;
        // The same string that ClaimBtn builds from the row's name text, which was set from a.Name
        // above. Changing the prefix or an achievement's Name loses sight of claims already
        // stored.
        if (MVQ_GameData::GetAchievemenClaim(" is " + a.Name)) {
            Item::show(row.claimedImage, true);
            Item::show(row.rewardImage, false);
            Item::show(row.claimBtn, false);
            Item::show(row.background, false);
            Item::show(row.fill, false);
            row.moveIconToClaimed();
        } else {
            Item::show(row.claimBtn, true);
            Item::show(row.rewardImage, false);
        }
        Item::setText(row.curentProgress, target);
    } else {
        Item::show(row.rewardImage, true);
        if (icon) icon->sprite = a.IconIncomplete;
        Item::setText(row.curentProgress, AchievementUpdater::formatNumber(p));
    }
    Debug::Log(AchievementUpdater::formatNumber(p) + "Name:" + a.Name);

    Item::setText(row.target, target);
    Item::setText(row.rewardText, std::to_string(a.RewardPoints));
    row.currentp = p;
    row.targetP = a.TargetProgress;
    // The refresh above ran before the target was known; a row that has started already
    // would otherwise keep that bar until the next build.
    row.SetProgressBar();

    // Without a container the row stays under its present parent.
    if (GameObject* container = achivementContainer.get()) row.transform()->SetParent(container->transform(), false);
}

// Nothing is destroyed: rows are switched off by index and used again by the next build. Clearing
// the list afterwards lets that build count from zero, and with an empty list the call has no
// effect.
void AchievementManager::DestroyAll() {
    for (size_t i = 0; i < AchivementObjGenrated.size(); ++i) {
        Debug::Log(std::to_string(i));
        if (i < achievementsRows.size())
            if (GameObject* row = achievementsRows[i].get()) row->SetActive(false);
    }
    AchivementObjGenrated.clear();
}

// Switching the object off means that its next activation runs OnEnable and so rebuilds the rows.
void AchievementManager::Close() { gameObject()->SetActive(false); }

// Instance members are bound as fields, while the statics, which belong to no single manager, are
// exposed through state getters. The strings are what scene data and wired calls use, so their
// spelling has to stay.
PW_REGISTER(AchievementManager) {
    t.field("Achievements", &AchievementManager::Achievements)
        .field("achievementsRows", &AchievementManager::achievementsRows)
        .field("EarnedSound", &AchievementManager::EarnedSound)
        .field("achivementPrefeb", &AchievementManager::achivementPrefeb)
        .field("achivementContainer", &AchievementManager::achivementContainer)
        .field("AchivementObjGenrated", &AchievementManager::AchivementObjGenrated)
        .field("money", &AchievementManager::money)
        .field("Gold", &AchievementManager::Gold)
        .field("getAllTargetProcess", &AchievementManager::getAllTargetProcess)
        .field("itemInfo", &AchievementManager::itemInfo)
        .state("instance", [](const AchievementManager&) { return WriteCtx{}.ref(AchievementManager::instance.get()); })
        .state("achivementKeys", [](const AchievementManager&) { return AchievementManager::achivementKeys.get(); })
        .state("achivementTargetPrograss",
               [](const AchievementManager&) { return AchievementManager::achivementTargetPrograss.get(); })
        .state("achivementName", [](const AchievementManager&) { return AchievementManager::achivementName.get(); })
        .state("achivementList",
               [](const AchievementManager&) {
                   // Handles are turned into references one by one, whereas the string and float
                   // lists convert to JSON directly.
                   json rows = json::array();
                   for (const auto& r : AchievementManager::achivementList.get()) rows.push_back(WriteCtx{}.ref(r.get()));
                   return rows;
               })
        .method("InitaiteAchivement", &AchievementManager::InitaiteAchivement)
        .method("DestroyAll", &AchievementManager::DestroyAll)
        .method("Close", &AchievementManager::Close);
}

}  // namespace pw
