#pragma once
// What the drag controller needs of a character it carries. The characters implement it, so this
// layer never depends on theirs.
#include "platform/Engine.h"

namespace pw {

class CarriedCharacter : public Component {
public:
    // Out of the bar panel and into the room.
    virtual void LeavePanel() = 0;
    // Whether it sat when picked up; being carried ends the sitting.
    virtual bool StandUpForCarrying() = 0;
    // The scale it keeps while carried and after the drop.
    virtual Vec3 CarriedScale() const = 0;
    // The object carrying its face button (null when the scene gives none).
    virtual GameObject* FaceObject() const = 0;
    virtual void ChairColliderOn() = 0;
    virtual void BoatColliderOn() = 0;
    virtual void AfterSleepAwake() = 0;
};

}  // namespace pw
