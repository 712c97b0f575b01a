#pragma once
// The school's football button: it enters the court and remembers the room it was entered from.
#include "platform/Engine.h"

namespace pw {

class soccer_match : public Component {
public:
    Handle<GameObject> savescene;
    Handle<GameObject> scroll;
    Handle<GameObject> nextscene;
    Handle<GameObject> football_court;
    Handle<GameObject> charbtn;
    Handle<GameObject> popups;

    static Handle<soccer_match> instance;

    void Start() override;
    void Update() override;

    // The button: enter the court, or show its invitation again when already there.
    void loadscene();
};

}  // namespace pw
