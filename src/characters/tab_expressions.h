#pragma once
// A double tap on a character's face opens the expression bar; each of its six buttons puts an
// expression on the face, plays its sound and shrinks the bar away. The double tap also keeps
// the item bars from scrolling sideways until the finger is up.
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class DragAndDropTarvo;
class Image;

class tab_expressions : public Component {
public:
    // Taps counted towards a double tap, and the double-tap timer.
    int count = 0;
    float w8 = 0;
    float xscale = 0, yscale = 0;
    Handle<GameObject> exp_bar;
    const Sprite* face1 = nullptr;
    const Sprite* face2 = nullptr;
    const Sprite* face3 = nullptr;
    const Sprite* face4 = nullptr;
    const Sprite* face5 = nullptr;
    const Sprite* face6 = nullptr;
    Handle<Image> face_char;
    std::vector<Handle<DragAndDropTarvo>> tempdrag;

    void OnDisable() override;

    void clicks();
    Routine click();
    Routine expression_bar_appear();
    void expressions(int num);

private:
    void lockItemBars(bool locked);
    void warnOnce(const std::string& text);
    std::set<std::string> warned_;
};

}  // namespace pw
