#pragma once
// A star the child can tap, hidden in a place or flying across it: a glowing copy flies to the star
// bar, the next of the six slots pops up, and the sixth star brings the gift box out.
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/RunStatic.h"

namespace pw {

template <class T> class TypeBuilder;

class star_gotopos : public Component {
public:
    Handle<Transform> posx;        // the star bar, where the copy flies to
    Handle<Transform> pos;         // where the copy is made
    Handle<GameObject> ItemParent; // unused: the copy goes under the drag controller's item parent
    Handle<GameObject> gift_box;
    std::vector<Handle<GameObject>> stars;  // the bar's slots
    std::vector<Handle<GameObject>> star;   // the place's hidden stars
    Handle<GameObject> col;
    Handle<GameObject> starTemplate;
    bool chk = false;  // the collection under way came from the flying star
    Handle<GameObject> tempObject;

    // Stars collected towards the next gift, minus one (-1: none yet). One count for the whole run,
    // in memory only.
    static RunStatic<int> counter;

    void Start() override;

    void star_press();
    void flyingstar_press();
    void stop_p();
    void stop();
    void enable();
    void w8fornewstar();
    void counterzero();
    Routine repeat();

    static void reflect(TypeBuilder<star_gotopos>& t);

private:
    void findSceneObjects();
    GameObject* launchCopy(float scale);
    void parkUnderItemParent(GameObject* copy);
    GameObject* slot(int index);
    void setStarButtons(bool on);
    void warnOnce(const std::string& key, const std::string& text);
    std::set<std::string> warned_;
};

}  // namespace pw
