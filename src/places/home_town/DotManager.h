#pragma once
// The brush: any touch on the screen moves it by the finger's movement and draws a new pink line
// from its tip; lifting the finger puts it back where it stood.
#include "platform/Engine.h"

namespace pw {

class Camera;
class LineRenderer;

class DotManager : public Component {
public:
    Handle<GameObject> currentBrush;
    Handle<GameObject> CurrObj;
    Handle<GameObject> dot;
    Color _Pink = Color::white();
    Handle<Camera> myCamera;
    Handle<GameObject> selectedItem;
    Vec3 previousPosition{};
    Vec3 offset{};
    Vec3 curScreenPoint{};
    Vec3 curPosition{};
    Handle<GameObject> currentDot;
    Handle<LineRenderer> currentLine;
    bool dotGenerated = false;

    void Start() override;
    void Update() override;
    void OnTouchBegin();
    void OnTouchMoved();
    void OnTouchEnded();

private:
    Vec3 pointerWorld() const;
    // World position of the brush's drawing point; false when the brush has none.
    bool brushPoint(Vec3& out) const;
};

}  // namespace pw
