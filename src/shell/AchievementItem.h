#pragma once
// One pre-made row of the achievements panel: icon, name, description, progress bar and
// numbers, reward, and the claim button once the target is reached. The panel fills it.
#include <string>

#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pw {

class AchievementItem : public Component {
public:
    Handle<Image> image;  // the achievement icon
    Handle<Text> name;    // hides Component::name(); the claim key is built from its text
    std::string key;
    Handle<Text> Description;
    Handle<Text> rewardText;
    Handle<Text> target;
    Handle<Text> curentProgress;
    Handle<GameObject> claimedImage;
    Handle<Image> progressSlider;  // its fill amount is the bar
    Handle<GameObject> rewardImage;
    Handle<GameObject> claimBtn;
    float currentp = 0.0f;  // stored progress at the last refresh
    float targetP = 0.0f;
    bool chk = false;  // claimed while this component lives
    Handle<GameObject> achevmenticon;
    Handle<GameObject> progresstext;
    Handle<GameObject> fill;
    Handle<GameObject> background;

    void Start() override;

    void SetProgressBar();
    void ClaimBtn();
    Routine repeat();

    // The icon slides to its claimed place and grows.
    void moveIconToClaimed();
    // Warns once per row about the references the scene data left empty.
    void checkWiring();

    // Row parts may be missing from the scene data; those writes are skipped (checkWiring tells).
    static void show(const Handle<GameObject>& part, bool on);
    static void setText(const Handle<Text>& part, const std::string& s);

private:
    bool wiringChecked_ = false;
};

}  // namespace pw
