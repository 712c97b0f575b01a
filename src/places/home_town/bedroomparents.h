/*
 * Declares a component whose public handles are registered by name in reflect() and whose button
 * methods act on them. Start(), Update() and wardrobedoor() all feed the wardrobe door through
 * parts(). The other buttons share three private helpers, which differ in what they do to the
 * object they are given.
 */
#pragma once
// The parents' bedroom: drawer, two plants and mushrooms that shake, a teddy and a clock on loop
// tweens, three lights and the wardrobe of twelve pages.
#include "places/home_town/bedroom_kids.h"
#include "platform/Engine.h"

namespace pw {

class bedroomparents : public Component {
public:
    Handle<GameObject> draw;
    Handle<GameObject> plants1;
    Handle<GameObject> plants2;
    Handle<GameObject> mashroom;
    Handle<GameObject> teady;
    Handle<GameObject> needle;
    Handle<GameObject> light1;
    Handle<GameObject> light2;
    Handle<GameObject> light3;
    // Numbered in page order, as parts() lists them: dress1 is page 0, dress12 is page 11.
    Handle<BoxCollider2D> dress1;
    Handle<BoxCollider2D> dress2;
    Handle<BoxCollider2D> dress3;
    Handle<BoxCollider2D> dress4;
    Handle<BoxCollider2D> dress5;
    Handle<BoxCollider2D> dress6;
    Handle<BoxCollider2D> dress7;
    Handle<BoxCollider2D> dress8;
    Handle<BoxCollider2D> dress9;
    Handle<BoxCollider2D> dress10;
    Handle<BoxCollider2D> dress11;
    Handle<BoxCollider2D> dress12;
    Handle<Button> next;
    Handle<Button> back;
    Handle<GameObject> dleft;
    Handle<GameObject> dright;
    Handle<GameObject> scroll;

    void Start() override;
    void Update() override;

    // Buttons.
    void drawer();
    void plant1();
    void plant2();
    void mashrooms();
    void teady_action();
    void clock_action();
    void light1_action();
    void light2_action();
    void light3_action();
    void wardrobedoor();

    int doorTaps() const { return count; }

    static void reflect(TypeBuilder<bedroomparents>& t);

private:
    WardrobeDoor::Parts parts() const;
    // In the helpers, what is the field's name and serves only the warning text.
    void toggle(const Handle<GameObject>& o, const char* what);
    void shake(const Handle<GameObject>& o, float amount, const char* what);
    void toggleTween(const Handle<GameObject>& o, const char* what);

    // Lent to door_ by reference on each tap and read back through doorTaps().
    int count = 0;
    WardrobeDoor door_;
};

}  // namespace pw
