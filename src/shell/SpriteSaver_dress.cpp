/*
 * Looks up a garment by name and, through a fixed table of names and slots, its sitting twin.
 * GetSprite returns the garment and leaves the twin in temp1, where GetSpritesitting and
 * SaveState_dress pick it up, so a lookup must come before either reads it.
 */
#include "shell/SpriteSaver_dress.h"

#include "platform/core/Registry.h"

#include <utility>

namespace pw {

Handle<SpriteSaver_dress> SpriteSaver_dress::Saver;

namespace {
// Tested in this order; "blue_frog" is listed twice and its later row wins.
const std::pair<const char*, int> kSittingTwins[] = {
    {"blue_boy_shirt", 0},        {"blue_brown_shirt", 1},     {"hood_shirt", 2},
    {"orange_blue_shirt", 3},     {"pic_shirt", 4},            {"red_blue_boy_shirt", 5},
    {"white_blue_boy_shirt", 6},  {"white_tie_shirt", 7},      {"yellow_red_boy_sshirt", 8},
    {"blue_frog", 9},             {"check_frog", 10},          {"orange_frog", 11},
    {"purple_blue_frog", 12},     {"purple_frog", 13},         {"red_frog", 14},
    {"blue_frog", 15},            {"blue_pink_white_frog", 16}, {"blue_white_frog", 17},
    {"blue_yellow_frog", 18},     {"pink_blue_frog", 19},      {"white_frog", 20},
    {"white_orange_frog", 21},    {"white_pink_frog", 22},     {"black_n_white_shirt", 23},
    {"black_shirt", 24},          {"double_shirt", 25},        {"green_yellow_shirt", 26},
    {"red_blue_shirt", 27},       {"yellow_pink_shirt", 28},
};
}  // namespace

void SpriteSaver_dress::Awake() { Saver = this; }

int SpriteSaver_dress::sittingSlot(const std::string& garmentName) {
    int slot = -1;
    // The loop runs on after a match, which is what lets the later row win: "blue_frog" first
    // gives 9, then 15, and 15 is returned.
    for (const auto& [n, s] : kSittingTwins)
        if (garmentName == n) slot = s;
    return slot;
}

const Sprite* SpriteSaver_dress::GetSprite(const std::string& SpriteName) {
    temp = nullptr;
    for (const Sprite* s : AllSprites) {
        if (s && s->name == SpriteName) {
            temp = s;
            break;
        }
    }
    // An unknown name stops here with temp null and temp1 untouched.
    if (!temp) return nullptr;
    const int slot = sittingSlot(temp->name);
    // A garment outside the table has slot -1 and leaves temp1 as it was.
    if (slot >= 0) {
        // The twin list can be shorter than the table: with 20 sprites, slot 20 for "white_frog"
        // only logs a warning, and the garment itself is still returned.
        if (slot < static_cast<int>(Allsittingsprites.size()))
            temp1 = Allsittingsprites[slot];
        else
            Log::warning("SpriteSaver_dress on '" + name() + "': no sitting sprite in slot " + std::to_string(slot) +
                         " for \"" + temp->name + "\"");
    }
    return temp;
}

// The name is ignored; the answer is whatever twin the earlier GetSprite calls left.
const Sprite* SpriteSaver_dress::GetSpritesitting(const std::string&) const { return temp1; }

PW_REGISTER(SpriteSaver_dress) {
    t.field("AllSprites", &SpriteSaver_dress::AllSprites)
        .field("Allsittingsprites", &SpriteSaver_dress::Allsittingsprites)
        .state("Saver", [](const SpriteSaver_dress&) { return WriteCtx{}.ref(SpriteSaver_dress::Saver.get()); })
        .field("temp", &SpriteSaver_dress::temp)
        .field("temp1", &SpriteSaver_dress::temp1);
}

}  // namespace pw
