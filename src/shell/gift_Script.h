#pragma once
// The gift box the sixth star brings out: tapped, its lid flips open, one item still locked is
// chosen at random, unlocked for good and revealed; the star bar empties and the place's stars
// come back. When the last locked item has been handed out the cycle is complete ("CycleComplete")
// and every later opening picks any gift item.
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;
class itemchk;

class gift_Script : public Component {
public:
    Handle<GameObject> closegiftbox;
    Handle<GameObject> giftbox;  // the open box picture
    Handle<GameObject> col;
    Handle<GameObject> lid;
    std::vector<Handle<GameObject>> items;
    std::vector<Handle<GameObject>> stars;    // all objects tagged "star", every physics step
    std::vector<Handle<GameObject>> chk_pos;  // all objects tagged "chk_pos", every physics step
    std::vector<Handle<GameObject>> locked_items;
    int randomno = 0;
    bool flag = false;  // the last opening handed out an item
    bool chk = false;   // an opening found a locked item among `items`
    std::vector<Handle<GameObject>> MyList;

    static Handle<gift_Script> instance;

    void Start() override;
    void FixedUpdate() override;

    void gift_box();
    void box_open();
    void reset_box();
    void zerostar();
    void resetpos();
    void reset_bar();
    void w8_sound();

    static void reflect(TypeBuilder<gift_Script>& t);

private:
    itemchk* lockOf(GameObject* go);
    void collectCandidates(bool cycleComplete);
    void reveal(GameObject* chosen, bool cycleComplete);
    void emptyBarAndBringStarsBack();
    void warnOnce(const std::string& key, const std::string& text);
    std::set<std::string> warned_;
};

}  // namespace pw
