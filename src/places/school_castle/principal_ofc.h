#pragma once
// The school principal's office controller: item bar and lock popup on entry, the clock, the
// picture frame, the lamp and the telephone.
#include <vector>

#include "places/school_castle/RoomEntry.h"
#include "platform/Engine.h"

namespace pw {

class principal_ofc : public Component, public RoomEntry {
public:
    // 1, 2 and 3 carry the tween components that turn the office clock.
    std::vector<Handle<GameObject>> items;
    Handle<GameObject> frame1;  // with a tween component
    Handle<GameObject> telephones;
    Handle<GameObject> content;
    Handle<GameObject> popup;  // optional lock popup
    int counter = 0;           // the telephone's taps

    void Awake() override;
    // Room entry: each time the room is shown.
    void OnEnable() override;
    void Start() override;
    void EnterRoom() override;

    // Buttons.
    void clock_action();
    void frame();
    void light(GameObject* ray);
    void telephone();
    // Called by name once, 0.5 s after the first start.
    void w8();

private:
    GameObject* item(int index) const;
};

}  // namespace pw
