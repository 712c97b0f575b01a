#pragma once
// The character bar's main button: slides the four category buttons out one after another,
// each growing from nothing, and back in again, and hides the panels when it closes.
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace pw {

class slider_script : public Component {
public:
    Handle<GameObject> obj1, obj2, obj3, obj4;
    float pos1 = 0, pos2 = 0, pos3 = 0, pos4 = 0;
    float pos = 0;
    // 0 closed, 1 open; 2 only for a moment inside onclick.
    int click = 0;
    Handle<GameObject> main_btn;
    std::vector<Handle<GameObject>> array;
    Handle<GameObject> panel1, panel2, panel3, panel4;

    static Handle<slider_script> instance;

    void Start() override;
    void Update() override;

    void onclick();
    void on();
    void main_btn_on();

private:
    void setButton(GameObject* go, bool on, const char* what);
    void warnOnce(const std::string& text);
    std::set<std::string> warned_;
};

}  // namespace pw
