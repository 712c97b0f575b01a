/*
 * Works like SaveState, with the same keys and the same pending_ rule, but looks names up in
 * SpriteSaver_dress and also dresses a character. GetSpriteNow fetches the standing garment and
 * its sitting twin, may refresh the child image of a body object, then shows the standing sprite
 * and passes both to the GarmentWearer on the character object.
 */
#include "shell/SaveState_dress.h"

#include <algorithm>
#include <array>

#include "platform/core/Registry.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "shell/GarmentWearer.h"
#include "shell/SaveState.h"
#include "shell/SpriteSaver.h"
#include "shell/SpriteSaver_dress.h"

namespace pw {

Handle<SaveState_dress> SaveState_dress::Saver;

void SaveState_dress::OnEnable() {
    // Each enabled instance takes this over, so it points to the one enabled last.
    Saver = this;
    pending_ = true;
    StartCoroutine(Test(), "Test");
}

void SaveState_dress::OnDisable() {
    const bool wasPending = pending_;
    pending_ = false;
    // The key comes from SaveState, so both components read and write the same entry for an object
    // of a given name.
    const std::string key = SaveState::keyFor(gameObject());
    // Switched off before its restore: what it shows is the default, not the child's choice.
    if (wasPending && !PlayerPrefs::GetString(key).empty()) return;
    Image* img = GetComponent<Image>();
    if (img && img->sprite) PlayerPrefs::SetString(key, img->sprite->name);
}

Routine SaveState_dress::Test() {
    co_await WaitForSecondsRealtime(0.1f);
    pending_ = false;
    GetSpriteNow();
}

void SaveState_dress::GetSpriteNow() {
    pending_ = false;
    const std::string stored = PlayerPrefs::GetString(SaveState::keyFor(gameObject()));
    SpriteSaver_dress* list = SpriteSaver_dress::Saver.get();
    if (stored.empty() || !list) return;
    standingtemp = list->GetSprite(stored);
    // GetSprite sets temp1 as a side effect, so this read has to come after the call above.
    sittingtemp = list->temp1;

    Image* img = GetComponent<Image>();
    static const std::array<const char*, 7> bodies = {"body1", "body2", "body3", "body4", "body5", "body6", "body7"};
    SpriteSaver* general = SpriteSaver::Saver.get();
    // The image has not been changed yet at this point: the slots are compared with the sprite it
    // showed before the restore, which is put on further down.
    if (img && general && std::find(bodies.begin(), bodies.end(), gameObject()->name) != bodies.end() &&
        (general->isSlot(img->sprite, 4) || general->isSlot(img->sprite, 3))) {
        Transform* parent = transform()->parent();
        Transform* grand = parent ? parent->parent() : nullptr;
        GarmentWearer* who = grand ? grand->gameObject()->GetComponent<GarmentWearer>() : nullptr;
        Image* child =
            transform()->childCount() > 0 ? transform()->GetChild(0)->gameObject()->GetComponent<Image>() : nullptr;
        if (who && child)
            child->sprite = who->SittingFrockSprite();
        else
            Log::warning("SaveState_dress on '" + name() + "': no character two levels up or no image on its first child");
    }

    Debug::Log(standingtemp ? standingtemp->name : std::string("null"));

    GarmentWearer* target = character ? character->GetComponent<GarmentWearer>() : nullptr;
    // Warns only when there is a garment to hand over; a missing character does not stop the image
    // itself from being restored below.
    if ((standingtemp || sittingtemp) && !target)
        Log::warning("SaveState_dress on '" + name() + "': no character to dress");
    if (standingtemp) {
        if (img) img->sprite = standingtemp;
        // A target exists only when character does, so reading its tag here needs no check of its
        // own. The flag is true for either of the two tags.
        if (target) target->WearRestored(standingtemp, character->CompareTag("Female") || character->CompareTag("Girl"));
    }
    if (sittingtemp && target) target->WearRestoredSitting(sittingtemp);
}

PW_REGISTER(SaveState_dress) {
    t.field("standingtemp", &SaveState_dress::standingtemp)
        .field("sittingtemp", &SaveState_dress::sittingtemp)
        .field("character", &SaveState_dress::character)
        .state("Saver", [](const SaveState_dress&) { return WriteCtx{}.ref(SaveState_dress::Saver.get()); })
        .state("pending_", [](const SaveState_dress& s) { return s.restorePending(); })
        .method("GetSpriteNow", &SaveState_dress::GetSpriteNow)
        .routine("Test", &SaveState_dress::Test);
}

}  // namespace pw
