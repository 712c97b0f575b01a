/*
 * Toggles a wardrobe between shut and open and pages through its three sets of clothes. A door
 * click decides by whether the first closed door is showing, then switches all four door objects,
 * the buttons and the pages together. The next and back buttons share clothescount, a one-based
 * page number that their switches map onto the zero-based index of showPage.
 */
#include "characters/closet_script.h"

#include "platform/core/Registry.h"
#include "platform/ui/Button.h"

namespace pw {

namespace {
void setButton(const Handle<GameObject>& g, bool on) {
    if (!g) return;
    if (auto* b = g->GetComponent<Button>()) b->setEnabled(on);
}
void show(const Handle<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

void closet_script::Start() {
    setButton(nextbtn, false);
    setButton(backbtn, false);
    clothescount = static_cast<int>(clothes.size());
}

bool closet_script::pagesUsable() {
    if (clothes.size() >= 3) return true;
    if (!warned_) {
        warned_ = true;
        Log::warning("closet_script on '" + gameObject()->name + "': needs three pages of clothes, has " +
                     std::to_string(clothes.size()));
    }
    return false;
}

void closet_script::showPage(int n) {
    // Guards the fixed indices 0 to 2 below; with fewer than three pages nothing is shown or
    // hidden and a single warning is logged.
    if (!pagesUsable()) return;
    for (int i = 0; i < 3; ++i) show(clothes[i], i == n);
}

void closet_script::door_clicked() {
    // An unset or inactive door1close counts as open, so the click then takes the closing branch.
    bool closedShown = door1close && door1close->activeSelf();
    if (!closedShown) {
        show(door1close, true);
        show(door2close, true);
        show(door1open, false);
        show(door2open, false);
        for (auto& page : clothes) show(page, false);
        setButton(nextbtn, false);
        setButton(backbtn, false);
    } else {
        show(door1close, false);
        show(door2close, false);
        show(door1open, true);
        show(door2open, true);
        // Only the next button comes on here; next_btn enables the back button when it is first
        // pressed.
        setButton(nextbtn, true);
        showPage(0);
        clothescount = 0;
    }
}

void closet_script::next_btn() {
    ++clothescount;
    setButton(backbtn, true);
    switch (clothescount) {
        case 1: showPage(0); break;
        case 2: showPage(1); break;
        case 3:
            showPage(2);
            // After the third page the count restarts, so the next press gives 1 and shows page 0
            // again.
            clothescount = 0;
            break;
        default:
            if (clothescount >= 4) clothescount = 0;
            break;
    }
}

void closet_script::back_btn() {
    --clothescount;
    if (clothescount < 0) clothescount = 3;
    switch (clothescount) {
        case 1: showPage(0); break;
        case 2: showPage(1); break;
        case 3: showPage(2); break;
        default: break;
    }
}

PW_REGISTER(closet_script) {
    t.field("door1close", &closet_script::door1close)
        .field("door2close", &closet_script::door2close)
        .field("door1open", &closet_script::door1open)
        .field("door2open", &closet_script::door2open)
        .field("nextbtn", &closet_script::nextbtn)
        .field("backbtn", &closet_script::backbtn)
        .field("clothes", &closet_script::clothes)
        .field("clothescount", &closet_script::clothescount)
        .state("MyList", &closet_script::MyList)
        .method("door_clicked", &closet_script::door_clicked)
        .method("next_btn", &closet_script::next_btn)
        .method("back_btn", &closet_script::back_btn);
}

}  // namespace pw
