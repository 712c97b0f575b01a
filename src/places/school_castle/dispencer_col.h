#pragma once
// A cup that can be filled at the principal's water dispenser; its child 0 carries the image of the
// water in it. The tap spots "dispencer_col" and "dispencer_col1" take a dropped cup as their child.
#include "platform/Engine.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"

namespace pw {

class dispencer_col : public Component {
public:
    Handle<Button> dispencer;  // the dispenser's tap button
    bool chk = false;          // the cup stands at a tap spot
    Handle<GameObject> red;
    Handle<GameObject> green;
    Handle<ParticleSystem> prtcl1;  // the stream of "dispencer_col", with its sound
    Handle<ParticleSystem> prtcl2;  // the stream of "dispencer_col1"

    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

    // The dispenser's button.
    void tab();
    // Called by name 1 s after a tap that pours.
    void w8_fill();

private:
    void atSpot(bool on);
    void lamps(bool pouring);
};

}  // namespace pw
