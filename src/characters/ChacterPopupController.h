#pragma once
// The character bar's panels: one of the four (men, women, boys, girls) shows at a time, and
// `openbar` remembers that a category button opened one. The place switch reads it to close
// the bar on the way out.
#include <functional>
#include <vector>

#include "platform/Engine.h"

namespace pw {

// The school's room registry lives in a later layer; it hands the bar its rooms when linked.
// Unset (or empty) outside the school.
struct SchoolRoomsHook {
    static std::function<std::vector<Handle<GameObject>>()>& rooms();
};

class ChacterPopupController : public Component {
public:
    Handle<GameObject> male, female, boy, girl;
    bool openbar = false;

    static Handle<ChacterPopupController> instance;

    void Start() override;

    void male_click();
    void female_click();
    void boy_click();
    void girl_click();
    void DisableAllPanels();
    // Re-runs the start-up of the school room that is showing.
    void custom_check();
    void IconClicked() {}

    // The place switch: with a panel opened, every panel goes and the bar slides shut.
    static bool BarIsOpen();
    static void CloseBar();

private:
    void show(const Handle<GameObject>& panel);
};

}  // namespace pw
