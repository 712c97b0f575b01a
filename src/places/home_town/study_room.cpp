/*
 * Handles the study room's buttons and the board's pointer events, mostly by switching objects in
 * items and their children on and off. The lights, printer and board find their objects by fixed
 * index through item, which warns when one is missing. Each computer screen goes through
 * screenTap, a delayed call by name to w8 or w81, and screenBooted, with its own tap counter
 * telling an opening tap from a closing one.
 */
#include "places/home_town/study_room.h"

#include <string>

#include "interaction/DragAndDropTarvo.h"
#include "platform/core/Registry.h"
#include "platform/render/LineRenderer.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "shell/AchievementUpdater.h"

namespace pw {

namespace {

// Gives null for a null object or an index past the last child, so calls can be chained on item
// without a check between them. A negative index is not caught.
GameObject* childOf(GameObject* o, int i) {
    Transform* t = o ? o->transform() : nullptr;
    return t && i < t->childCount() ? t->GetChild(i)->gameObject() : nullptr;
}

void setButton(GameObject* screen, bool on) {
    if (auto* b = screen->GetComponent<Button>()) b->setEnabled(on);
    else Debug::LogWarning("study_room: screen '" + screen->name + "' has no button");
}

}  // namespace

// Returns null both for an index past the end and for an empty handle, with a warning, so callers
// need only a null test.
GameObject* study_room::item(int index) const {
    GameObject* o = index < static_cast<int>(items.size()) ? items[index].get() : nullptr;
    if (!o) Debug::LogWarning("study_room on '" + name() + "' has no item " + std::to_string(index));
    return o;
}

// Hides the popup only when the stored RoomUnlock value is 1; otherwise it stays as the scene has
// it.
void study_room::Start() {
    if (PlayerPrefs::GetInt("RoomUnlock") == 1 && popup) popup->SetActive(false);
}

void study_room::toggleLight(int index) {
    GameObject* light = childOf(item(index), 0);
    if (!light) return;
    // The new state is the opposite of the light's own active flag, so no separate on or off state
    // can drift from what is shown.
    light->SetActive(!light->activeSelf());
}

void study_room::light1() { toggleLight(0); }
void study_room::light2() { toggleLight(1); }

void study_room::printer() {
    GameObject* sheet = item(2);
    if (!sheet) return;
    Transform* at = pos.checked();
    GameObject* copy = Instantiate(sheet, at);
    // Set before the parent is looked up, so temp refers to the new copy even when ItemParent is
    // missing.
    temp = copy;
    GameObject* parent = GameObject::Find("ItemParent");
    if (!parent) {
        Debug::LogWarning("study_room: no object named ItemParent; the copy stays at the printer");
        return;
    }
    // The parent is changed first because the local position and scale set next are relative to
    // it.
    copy->transform()->SetParent(parent->transform());
    copy->transform()->setLocalPosition(at->localPosition());
    copy->transform()->setLocalScale({1, 1, 0});
}

// Shows both drawing layer objects only while an object named "pen" is being dragged.
void study_room::enters() {
    // An empty hand is simply not the pen.
    DragAndDropTarvo* drag = DragAndDropTarvo::Instance().get();
    GameObject* held = drag ? drag->draggedObject.get() : nullptr;
    if (!held || held->name != "pen") return;
    for (int i : {3, 4})
        if (GameObject* layer = item(i)) layer->SetActive(true);
}

// Does not ask what is held: leaving hides the layer for any pointer, and does no harm if enters
// never showed it.
void study_room::exits() {
    for (int i : {3, 4})
        if (GameObject* layer = item(i)) layer->SetActive(false);
    GameObject* board = item(4);
    if (!board) return;
    // With no positions left the line is erased, so the board is blank the next time the pen
    // enters.
    if (auto* line = board->GetComponent<LineRenderer>()) line->setPositionCount(0);
    else Debug::LogWarning("study_room: the board has no line renderer");
}

// The counter belongs to the tapped screen and is changed through the reference. From 0, the first
// tap makes it 1, shows the boot picture and schedules the method named in booted; the next makes
// it 2, turns the running screen off and resets it to 0, so the tap after that boots again.
void study_room::screenTap(GameObject* screen, int& counter, const char* booted) {
    GameObject* boot = childOf(screen, 0);
    GameObject* running = childOf(screen, 1);
    // Checked before the counter moves, so a badly built screen does not use up a tap.
    if (!boot || !running) {
        Debug::LogWarning("study_room: a screen needs its boot and running pictures");
        return;
    }
    ++counter;
    if (counter == 1) {
        if (!boot->activeSelf()) {
            boot->SetActive(true);
            // The button stays off for the 1.5 seconds of booting, so no button press can count as
            // the closing tap before the running picture is up; screenBooted switches it on again.
            setButton(screen, false);
            Invoke(booted, 1.5f);
        }
    } else {
        if (running->activeSelf()) {
            running->SetActive(false);
            boot->SetActive(false);
        }
        counter = 0;
    }
}

// Second half of the boot, reached through w8 or w81. It leaves the counter at 1, so the next tap
// is the one that closes the screen.
void study_room::screenBooted(GameObject* screen) {
    GameObject* boot = childOf(screen, 0);
    GameObject* running = childOf(screen, 1);
    if (!boot || !running) return;
    boot->SetActive(false);
    running->SetActive(true);
    setButton(screen, true);
}

void study_room::screen11() { screenTap(screen1.checked(), counter1, "w8"); }
void study_room::screen22() { screenTap(screen2.checked(), counter2, "w81"); }
void study_room::w8() { screenBooted(screen1.checked()); }
void study_room::w81() { screenBooted(screen2.checked()); }

void study_room::skeletonach() {
    if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add("Skeleton", 50.0f);
}

PW_REGISTER(study_room) {
    t.field("items", &study_room::items)
        .field("screen1", &study_room::screen1)
        .field("screen2", &study_room::screen2)
        .field("popup", &study_room::popup)
        .field("pos", &study_room::pos)
        .state("temp", &study_room::temp)
        .state("counter1", &study_room::counter1)
        .state("counter2", &study_room::counter2)
        .method("light1", &study_room::light1)
        .method("light2", &study_room::light2)
        .method("printer", &study_room::printer)
        .method("enters", &study_room::enters)
        .method("exits", &study_room::exits)
        .method("screen11", &study_room::screen11)
        .method("screen22", &study_room::screen22)
        .method("w8", &study_room::w8)
        .method("w81", &study_room::w81)
        .method("skeletonach", &study_room::skeletonach);
}

}  // namespace pw
