/*
 * Lets the pointer drag a brush and draws a line behind its tip. Update sends each frame to one of
 * three steps: begin records the grab, moved shifts the brush and adds a point, and ended puts the
 * brush back. The first move of a stroke creates the line from a template; later moves extend it.
 * Ending drops the handles but not the line, so finished strokes stay in the scene.
 */
#include "places/home_town/DotManager.h"

#include "platform/camera/Camera.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/render/LineRenderer.h"

namespace pw {

// Replaces whatever camera the registered field held before.
void DotManager::Start() { myCamera = Camera::main(); }

void DotManager::Update() {
    // Press and release are tested before the held state, so the frame of a press only records the
    // grab and the first point waits for a later frame.
    if (Input::GetMouseButtonDown(0)) OnTouchBegin();
    else if (Input::GetMouseButtonUp(0)) OnTouchEnded();
    else if (Input::GetMouseButton(0)) OnTouchMoved();
}

Vec3 DotManager::pointerWorld() const {
    const Vec3 m = Input::mousePosition();
    if (Camera* cam = myCamera.get()) return cam->ScreenToWorldPoint({m.x, m.y, 0.0f});
    // Without a camera the raw screen position stands in for the world position.
    return m;
}

bool DotManager::brushPoint(Vec3& out) const {
    GameObject* brush = currentBrush.get();
    Transform* tip = brush ? brush->transform()->Find("BrushPoint") : nullptr;
    if (!tip) {
        Debug::LogWarning("DotManager on '" + name() + "': the brush has no BrushPoint");
        return false;
    }
    out = tip->position();
    return true;
}

void DotManager::OnTouchBegin() {
    GameObject* brush = currentBrush.get();
    if (!brush) {
        Debug::LogWarning("DotManager on '" + name() + "' has no brush");
        return;
    }
    if (!myCamera.get()) Debug::LogWarning("DotManager on '" + name() + "' has no camera");
    selectedItem = brush;
    previousPosition = brush->transform()->position();
    // Keeping the distance from pointer to brush stops the brush jumping to the pointer. A brush
    // at x 5 grabbed at x 4 gives offset 1; a pointer moved to 6 puts it at 7.
    offset = previousPosition - pointerWorld();
}

void DotManager::OnTouchMoved() {
    // A touch already down when the brush was switched on has no grab to follow.
    GameObject* item = selectedItem.get();
    if (!item) return;
    const Vec3 m = Input::mousePosition();
    curScreenPoint = {m.x, m.y, 0.0f};
    curPosition = pointerWorld() + offset;
    // The brush moves before its tip is read below, so each point lies at the tip's new place.
    item->transform()->setPosition(curPosition);

    if (!dotGenerated) {
        // Set before the checks, so a missing template is reported once per stroke and not on
        // every frame.
        dotGenerated = true;
        GameObject* tmpl = dot.get();
        if (!tmpl) {
            Debug::LogWarning("DotManager on '" + name() + "' has no line template");
            return;
        }
        GameObject* copy = Instantiate(tmpl, CurrObj.get() ? CurrObj->transform() : nullptr);
        copy->transform()->setPosition({0, 0, 0});
        currentDot = copy;
        currentLine = copy->GetComponent<LineRenderer>();
        LineRenderer* line = currentLine.get();
        if (!line) {
            Debug::LogWarning("DotManager on '" + name() + "': the line template has no line renderer");
            return;
        }
        line->material.color = _Pink;
        if (line->positionCount < 1) {
            Debug::LogWarning("DotManager on '" + name() + "': the line template holds no point");
            // Index 0 must exist before SetPosition can write to it.
            line->setPositionCount(1);
        }
        if (Vec3 p; brushPoint(p)) line->SetPosition(0, p);
        return;
    }
    if (!currentDot.get()) return;
    if (LineRenderer* line = currentLine.get()) {
        Vec3 p;
        // The tip is read before the line grows, so a missing BrushPoint leaves no unset point at
        // its end.
        if (!brushPoint(p)) return;
        line->setPositionCount(line->positionCount + 1);
        // Indexes start at 0, so the new point is at count minus one: a line of one point grows to
        // two and writes index 1.
        line->SetPosition(line->positionCount - 1, p);
    }
}

void DotManager::OnTouchEnded() {
    // The brush returns to where it was grabbed, while the drawn line stays.
    if (GameObject* item = selectedItem.get()) item->transform()->setPosition(previousPosition);
    selectedItem = nullptr;
    currentDot = nullptr;
    currentLine = nullptr;
    // Lets the next stroke create a line of its own instead of extending this one.
    dotGenerated = false;
}

PW_REGISTER(DotManager) {
    using C = DotManager;
    t.field("currentBrush", &C::currentBrush)
        .field("CurrObj", &C::CurrObj)
        .field("dot", &C::dot)
        .field("_Pink", &C::_Pink)
        .field("myCamera", &C::myCamera)
        .field("selectedItem", &C::selectedItem)
        .field("previousPosition", &C::previousPosition)
        .field("offset", &C::offset)
        .field("curScreenPoint", &C::curScreenPoint)
        .field("curPosition", &C::curPosition)
        .field("currentDot", &C::currentDot)
        .field("currentLine", &C::currentLine)
        .field("dotGenerated", &C::dotGenerated)
        .method("OnTouchBegin", &C::OnTouchBegin)
        .method("OnTouchMoved", &C::OnTouchMoved)
        .method("OnTouchEnded", &C::OnTouchEnded);
}

}  // namespace pw
