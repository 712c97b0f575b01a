#pragma once
// The study room's controller: desk lights, printer, the pen board, two computer screens that
// boot before they show their picture, and the skeleton.
#include <vector>

#include "platform/Engine.h"

namespace pw {

class study_room : public Component {
public:
    // 0 and 1 the desk lights (the light is the first child), 2 the sheet the printer copies,
    // 3 and 4 the board's drawing layer (4 carries the line).
    std::vector<Handle<GameObject>> items;
    // Each with a button; child 0 the boot picture, child 1 the running picture.
    Handle<GameObject> screen1;
    Handle<GameObject> screen2;
    Handle<GameObject> popup;
    Handle<Transform> pos;

    // Working state.
    Handle<GameObject> temp;  // the copy printed last
    int counter1 = 0;
    int counter2 = 0;

    void Start() override;

    // Buttons and the board's pointer enter and exit.
    void light1();
    void light2();
    void printer();
    void enters();
    void exits();
    void screen11();
    void screen22();
    void skeletonach();
    // Called by name once a screen has booted.
    void w8();
    void w81();

private:
    GameObject* item(int index) const;
    void toggleLight(int index);
    void screenTap(GameObject* screen, int& counter, const char* booted);
    void screenBooted(GameObject* screen);
};

}  // namespace pw
