/*
 * Turns each frame's pointers into events on UI objects. process() takes every reported pointer
 * through processPointer, which hit-tests the screen and then handles press, release, hover, drag
 * and scroll in that order. What a pointer pressed, hovers and drags is kept in pointers_ between
 * frames, as handles, because handlers can change the scene between two events. Events are sent
 * through execute, either to a known target or to the nearest ancestor that has a fitting handler.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UISystem.h"

namespace pw {

namespace {

// Whether the object has an active and enabled component implementing H (disabled ones are skipped).
template <class H> bool hasHandler(const GameObject* go) {
    for (Component* c : go->components())
        if (dynamic_cast<H*>(c) && c->isActiveAndEnabled()) return true;
    return false;
}

// The object itself or its nearest ancestor that handles H.
template <class H> GameObject* handlerOf(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (hasHandler<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Sends to every active and enabled handler on the object, each through the fault barrier.
template <class H, class F> bool execute(GameObject* go, const char* callback, F&& f) {
    if (!go || !go->activeInHierarchy()) return false;
    // A handler may add or remove components, so the list is copied as handles first and each one
    // is checked again just before its call.
    std::vector<Handle<Component>> comps(go->components().begin(), go->components().end());
    bool any = false;
    for (auto& hc : comps) {
        Component* c = hc.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        H* h = dynamic_cast<H*>(c);
        if (!h) continue;
        any = true;
        Engine::get().guard(c, callback, [&] { f(h); });
    }
    return any;
}

// Only the nearest object with a handler gets the event; it does not travel further up. That
// object is returned so the caller can remember who took it.
template <class H, class F> GameObject* executeHierarchy(GameObject* go, const char* callback, F&& f) {
    GameObject* target = handlerOf<H>(go);
    if (target) execute<H>(target, callback, std::forward<F>(f));
    return target;
}

// Climbs from a and returns the first object that b is also under, or null when the two share no
// ancestor.
GameObject* commonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t = a->transform(); t; t = t->parent())
        if (b->transform()->IsChildOf(t)) return t->gameObject();
    return nullptr;
}

}  // namespace

EventSystem& EventSystem::get() {
    // Created on first use and never deleted, so it stays usable while other statics are destroyed
    // at exit.
    static EventSystem* s = new EventSystem();
    return *s;
}

void EventSystem::reset() {
    pointers_.clear();
    pixelDragThreshold = 10;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPosition) {
    // Layout runs first so that the hit test sees current positions.
    return ui::raycast(ui::layout(), screenPosition);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerEnter.get() != nullptr;
}

// The result points into the map: it dangles once the pointer's entry is erased, as happens when a
// finger lifts.
const PointerEventData* EventSystem::pointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::process() {
    InputSystem& in = InputSystem::get();
    std::vector<PointerState> ptrs = in.pointers();
    for (const PointerState& p : ptrs)
        processPointer(p.id, p.position, p.delta, p.pressedThisFrame, p.releasedThisFrame,
                       p.id == -1 ? in.scrollDelta() : Vec2{});
    // A pointer no longer reported (the mouse once touches take over) leaves what it was over.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool seen = std::any_of(ptrs.begin(), ptrs.end(), [&](const PointerState& p) { return p.id == it->first; });
        if (seen) {
            ++it;
            continue;
        }
        PointerEventData& d = it->second;
        // The drag ends before the hover does, and both must come before the erase, since d refers
        // to the entry being removed.
        if (d.dragging) execute<IEndDragHandler>(d.pointerDrag.get(), "OnEndDrag", [&](auto* h) { h->OnEndDrag(d); });
        handleEnterExit(d, nullptr);
        it = pointers_.erase(it);
    }
}

void EventSystem::processPointer(int id, Vec2 position, Vec2 delta, bool pressed, bool released, Vec2 scroll) {
    bool touch = id >= 0;
    // Adds a fresh state the first time an id is seen. Map references survive changes to other
    // entries, so d holds while other pointers come and go.
    PointerEventData& d = pointers_[id];
    d.pointerId = id;
    d.button = 0;
    d.position = position;
    d.delta = delta;
    d.scrollDelta = scroll;
    // Rebuilt per pointer: an earlier pointer's handlers may have switched objects off.
    std::vector<RaycastResult> hits = ui::raycast(ui::layout(), position);
    GameObject* over = hits.empty() ? nullptr : hits.front().gameObject;
    Camera* cam = hits.empty() ? nullptr : hits.front().camera;
    d.pointerCurrentRaycast = over;
    d.enterEventCamera = cam;

    // Press goes before release so that a tap that begins and ends within one frame still gets its
    // down, up and click.
    if (pressed) processPress(d, over, cam);
    if (released) processRelease(d, over, touch);
    // A lifted finger has already left everything in processRelease; running hover again would
    // send it a new enter.
    if (!(touch && released)) {
        handleEnterExit(d, over);
        processDrag(d);
    }
    if (!(scroll == Vec2{}) && over)
        executeHierarchy<IScrollHandler>(over, "OnScroll", [&](auto* h) { h->OnScroll(d); });
    // Must stay last, as d is invalid after this.
    if (touch && released) pointers_.erase(id);  // a lifted finger is gone
}

void EventSystem::processPress(PointerEventData& d, GameObject* over, Camera* cam) {
    d.eligibleForClick = true;
    // With no movement left, processDrag does nothing in the frame of the press.
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = over;
    d.pressEventCamera = cam;
    handleEnterExit(d, over);

    GameObject* pressed = executeHierarchy<IPointerDownHandler>(over, "OnPointerDown", [&](auto* h) { h->OnPointerDown(d); });
    GameObject* click = handlerOf<IPointerClickHandler>(over);
    if (!pressed) pressed = click;  // nothing takes the press itself: the click handler does
    float now = static_cast<float>(Engine::get().unscaledTime());
    // The gap is measured from the previous press, not the first. Presses on one object at 1.0,
    // 1.2 and 1.6 seconds count 1, 2 and then 1 again, because 0.4 is too long.
    if (pressed && pressed == d.lastPress.get() && now - d.clickTime < 0.3f) ++d.clickCount;
    else d.clickCount = 1;
    d.clickTime = now;
    d.lastPress = pressed;
    d.pointerPress = pressed;
    d.rawPointerPress = over;
    d.pointerClick = click;
    d.pointerDrag = handlerOf<IDragHandler>(over);
    if (GameObject* drag = d.pointerDrag.get())
        execute<IInitializePotentialDragHandler>(drag, "OnInitializePotentialDrag",
                                                  [&](auto* h) { h->OnInitializePotentialDrag(d); });
}

void EventSystem::processRelease(PointerEventData& d, GameObject* over, bool touch) {
    execute<IPointerUpHandler>(d.pointerPress.get(), "OnPointerUp", [&](auto* h) { h->OnPointerUp(d); });
    // A click needs the same handler at press and release, not the same graphic: pressing a
    // button's label and releasing on its icon still counts.
    GameObject* clickNow = handlerOf<IPointerClickHandler>(over);
    GameObject* click = d.pointerClick.get();
    if (click && click == clickNow && d.eligibleForClick)
        execute<IPointerClickHandler>(click, "OnPointerClick", [&](auto* h) { h->OnPointerClick(d); });
    bool wasDragging = d.dragging && d.pointerDrag.get();
    // Drop goes to what lies under the pointer and comes before the end of the drag, while
    // pointerDrag still names the dragged object.
    if (wasDragging) executeHierarchy<IDropHandler>(over, "OnDrop", [&](auto* h) { h->OnDrop(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerClick = nullptr;
    if (wasDragging) execute<IEndDragHandler>(d.pointerDrag.get(), "OnEndDrag", [&](auto* h) { h->OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag = nullptr;
    if (touch) {
        handleEnterExit(d, nullptr);  // the finger leaves everything it was over
    } else if (over != d.pointerEnter.get()) {
        // Leaving everything first makes shared parents get an exit and a new enter too, unlike a
        // plain move between objects.
        handleEnterExit(d, nullptr);
        handleEnterExit(d, over);
    }
}

void EventSystem::processDrag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.get();
    if (!d.IsPointerMoving() || !drag) return;
    if (!d.dragging) {
        float t = static_cast<float>(pixelDragThreshold);
        // Compares squares to avoid a root. With a threshold of 10, a move of 6 by 8 pixels gives
        // 100 >= 100 and starts the drag.
        if (!d.useDragThreshold || (d.pressPosition - d.position).sqrMagnitude() >= t * t) {
            execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](auto* h) { h->OnBeginDrag(d); });
            d.dragging = true;
        }
    }
    if (!d.dragging) return;
    // A press that turned into a drag of something else is let go, and its click is off.
    GameObject* press = d.pointerPress.get();
    // For example, a button inside a draggable list is released without a click once the list
    // starts to move. When one object takes both press and drag, its click stays possible. On
    // later frames press is null and execute ignores it.
    if (press != drag) {
        execute<IPointerUpHandler>(press, "OnPointerUp", [&](auto* h) { h->OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Read from the handle again, since the handlers above may have changed the target.
    execute<IDragHandler>(d.pointerDrag.get(), "OnDrag", [&](auto* h) { h->OnDrag(d); });
}

// Keeps hovered equal to the objects that were sent an enter: the one under the pointer and its
// parents. A null newEnter means the pointer is over nothing.
void EventSystem::handleEnterExit(PointerEventData& d, GameObject* newEnter) {
    if (!newEnter || !d.pointerEnter.get()) {
        // Leaving everything: the innermost object first, up its parents, then anything left over.
        std::vector<Handle<GameObject>> order;
        if (GameObject* old = d.pointerEnter.get())
            for (Transform* t = old->transform(); t; t = t->parent()) order.push_back(t->gameObject());
        for (auto& h : d.hovered)
            if (std::find(order.begin(), order.end(), h) == order.end()) order.push_back(h);
        // Only objects still listed in hovered get the exit, so a parent that was never entered is
        // skipped.
        for (auto& h : order)
            if (std::find(d.hovered.begin(), d.hovered.end(), h) != d.hovered.end())
                execute<IPointerExitHandler>(h.get(), "OnPointerExit", [&](auto* x) { x->OnPointerExit(d); });
        d.hovered.clear();
        if (!newEnter) {
            d.pointerEnter = nullptr;
            return;
        }
    }
    GameObject* old = d.pointerEnter.get();
    if (old == newEnter) return;
    // Objects above the common parent stay hovered and hear nothing. Moving from a label to an
    // icon in the same button exits the label and enters the icon only. With no common parent,
    // both loops run to the top.
    GameObject* common = commonRoot(old, newEnter);
    if (old) {
        for (Transform* t = old->transform(); t; t = t->parent()) {
            GameObject* g = t->gameObject();
            if (g == common) break;
            execute<IPointerExitHandler>(g, "OnPointerExit", [&](auto* x) { x->OnPointerExit(d); });
            // Also drops entries whose object no longer exists.
            d.hovered.erase(std::remove_if(d.hovered.begin(), d.hovered.end(),
                                           [g](const Handle<GameObject>& h) { return h.get() == g || !h.get(); }),
                            d.hovered.end());
        }
    }
    // Set before the enter events so that their handlers already see the new object.
    d.pointerEnter = newEnter;
    for (Transform* t = newEnter->transform(); t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (g == common) break;
        execute<IPointerEnterHandler>(g, "OnPointerEnter", [&](auto* x) { x->OnPointerEnter(d); });
        d.hovered.push_back(g);
    }
}

}  // namespace pw
