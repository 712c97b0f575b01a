#pragma once
// A wardrobe with two doors and three pages of clothes, turned by a next and a back button.
#include <vector>

#include "platform/Engine.h"

namespace pw {

class closet_script : public Component {
public:
    Handle<GameObject> door1close, door2close, door1open, door2open;
    Handle<GameObject> nextbtn, backbtn;
    std::vector<Handle<GameObject>> clothes;  // pages, at least three
    int clothescount = 0;
    std::vector<Handle<GameObject>> MyList;

    void Start() override;
    void door_clicked();
    void next_btn();
    void back_btn();

private:
    void showPage(int n);
    bool pagesUsable();
    bool warned_ = false;
};

}  // namespace pw
