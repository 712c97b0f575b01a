#pragma once
// Pointer events wired from scene data: each entry binds an event kind to a list of calls.
// Like the reference toolkit, it answers every kind of pointer event, so the object it sits
// on takes presses, clicks and drags itself.
#include <vector>

#include "platform/core/Registry.h"
#include "platform/ui/EventSystem.h"

namespace pw {

enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

struct EventTriggerEntry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    CallList callback;
};
template <> struct StructFields<EventTriggerEntry> {
    static void fields(FieldSet<EventTriggerEntry>& f) {
        f.add("eventID", &EventTriggerEntry::eventID);
        f.add("callback", &EventTriggerEntry::callback);
    }
};

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler {
public:
    std::vector<EventTriggerEntry> triggers;

    // A run-time listener for one event kind (after the scene-data calls of that kind).
    void AddListener(EventTriggerType type, std::function<void()> f);

    void OnPointerEnter(const PointerEventData&) override { fire(EventTriggerType::PointerEnter); }
    void OnPointerExit(const PointerEventData&) override { fire(EventTriggerType::PointerExit); }
    void OnPointerDown(const PointerEventData&) override { fire(EventTriggerType::PointerDown); }
    void OnPointerUp(const PointerEventData&) override { fire(EventTriggerType::PointerUp); }
    void OnPointerClick(const PointerEventData&) override { fire(EventTriggerType::PointerClick); }
    void OnInitializePotentialDrag(PointerEventData&) override { fire(EventTriggerType::InitializePotentialDrag); }
    void OnBeginDrag(const PointerEventData&) override { fire(EventTriggerType::BeginDrag); }
    void OnDrag(const PointerEventData&) override { fire(EventTriggerType::Drag); }
    void OnEndDrag(const PointerEventData&) override { fire(EventTriggerType::EndDrag); }
    void OnDrop(const PointerEventData&) override { fire(EventTriggerType::Drop); }
    void OnScroll(const PointerEventData&) override { fire(EventTriggerType::Scroll); }

private:
    void fire(EventTriggerType type) const;
};

}  // namespace pw
