/*
 * Turns a tap on a bar item into a jump to the room where the item belongs. Ontaptochangescene
 * looks the object's name up in a fixed table, shows the matching area of the room registry, runs
 * its RoomEntry and hides the other areas. It then calls custom_check, which hands over to the
 * checking_enables of the first area still active. Both rely on the live scene_load_order instance
 * and do no switching or checking without it.
 */
#include "places/school_castle/taptochangescene.h"

#include <string>

#include "places/school_castle/RoomEntry.h"
#include "places/school_castle/scene_load_order.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "shell/checking_enables.h"

namespace pw {

namespace {

// The item text must equal the object's name exactly. The log text is only printed, so it may
// differ, as "dispencer" does for "dispenser".
struct ItemRoom {
    const char* item;
    const char* log;
    int room;  // index in the registry's scenes
};

// Tried in this order.
constexpr ItemRoom kItemRooms[] = {
    {"pc1", "PC1", 7},           {"violan", "violan", 5},     {"racket1", "racket1", 4},
    {"ball", "ball", 4},         {"ball2", "ball2", 7},       {"plant", "plant", 0},
    {"fish_bowl", "fish_bowl", 3}, {"mountain", "mountain", 2}, {"plant2", "plant2", 1},
    {"dispenser", "dispencer", 3}, {"cycle", "cycle", 0},       {"skeleton", "skeleton", 2},
    {"piano_", "piano_btn", 5},
};

// The hiding loop covers indices 0 to 8. A shorter registry is fine because area() gives null past
// its end, but an area at index 9 or above would stay as it is.
constexpr int kAreas = 9;
constexpr int kClassroom = 7;

GameObject* area(const scene_load_order& rooms, int i) {
    return i < static_cast<int>(rooms.scenes.size()) ? rooms.scenes[i].get() : nullptr;
}

// The room controller on the area's child 1.
RoomEntry* roomEntryOf(GameObject* a) {
    // GetChild(1) is the second child, so at least two are needed. The dynamic_cast also accepts
    // classes derived from RoomEntry.
    Transform* t = a->transform();
    if (t->childCount() < 2) return nullptr;
    for (Component* c : t->GetChild(1)->gameObject()->components())
        if (auto* e = dynamic_cast<RoomEntry*>(c)) return e;
    return nullptr;
}

}  // namespace

void taptochangescene::Ontaptochangescene(GameObject* obj) {
    scene_load_order* rooms = scene_load_order::instance.get();
    if (!rooms) Debug::LogWarning("taptochangescene on '" + name() + "': no room registry");
    // A null or hidden item, or a name not in the table, changes no room, yet the item checks at
    // the end still run.
    if (rooms && obj && obj->activeInHierarchy()) {
        for (const ItemRoom& r : kItemRooms) {
            if (obj->name != r.item) continue;
            Debug::Log(r.log);
            GameObject* target = area(*rooms, r.room);
            if (!target) {
                Debug::LogWarning("taptochangescene: the registry has no area " + std::to_string(r.room));
                break;
            }
            // The target is switched on and entered before the other areas go off, so EnterRoom
            // can run while the previous room is still active.
            target->SetActive(true);
            if (RoomEntry* entry = roomEntryOf(target)) entry->EnterRoom();
            else Debug::LogWarning("taptochangescene: area '" + target->name + "' has no room controller on child 1");
            // The classroom goes first, then the rest in order.
            if (r.room != kClassroom)
                if (GameObject* a = area(*rooms, kClassroom)) a->SetActive(false);
            // For "ball" (room 4), area 7 has just been hidden, and this loop hides 0, 1, 2, 3, 5,
            // 6 and 8. For "pc1" (room 7) the step above is skipped and the loop hides 0 to 6 and
            // 8.
            for (int i = 0; i < kAreas; ++i) {
                if (i == r.room || i == kClassroom) continue;
                if (GameObject* a = area(*rooms, i)) a->SetActive(false);
            }
            break;
        }
    }
    custom_check();
}

void taptochangescene::custom_check() {
    scene_load_order* rooms = scene_load_order::instance.get();
    if (!rooms) return;
    // Registry order decides when several areas are active. The search ends at the first active
    // one even if it has no checking_enables.
    for (const auto& h : rooms->scenes) {
        GameObject* a = h.get();
        if (!a || !a->activeInHierarchy()) continue;
        if (auto* hub = a->GetComponent<checking_enables>()) hub->customstart_itemchk();
        else Debug::LogWarning("taptochangescene: area '" + a->name + "' has no checking_enables");
        return;
    }
}

void taptochangescene::reset_item() {
    if (auto* b = GetComponent<Button>()) b->setEnabled(false);
    else Debug::LogWarning("taptochangescene on '" + name() + "' has no button");
    transform()->setLocalPosition({0, 0, 0});
}

PW_REGISTER(taptochangescene) {
    using C = taptochangescene;
    t.method("Ontaptochangescene", &C::Ontaptochangescene)
        .method("custom_check", &C::custom_check)
        .method("reset_item", &C::reset_item);
}

}  // namespace pw
