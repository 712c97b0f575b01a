#pragma once
// The five-star rating panel: any star sends the user to the rating page, then the panel
// thanks them and closes itself a second later.
#include <vector>

#include "platform/Engine.h"

namespace pw {

class Button;

class RateUsCheckObj : public Component {
public:
    std::vector<Handle<GameObject>> SelectedStars_Img;
    std::vector<Handle<Button>> All_StarsBtn;
    Handle<GameObject> SuggestionBox;
    Handle<GameObject> ThankYou_Text;
    Handle<GameObject> MainPanel;

    // i = 0 is the first star; an index past the last star lights them all.
    void StarClick(int i);
    void PostClick();
    void CrossRAteUSClick();
    Routine ClosePanelAfterRating();

private:
    void setStarsInteractable(bool on);
    void thankYou(float delay);
};

}  // namespace pw
