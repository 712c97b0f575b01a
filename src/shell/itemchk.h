#pragma once
// The lock of one gift item, kept in the preferences store under two keys the scene data names:
// `savestring` (1 = unlocked) and `giftopens` (1 = its small gift box has already been opened).
// A locked item is hidden; an unlocked one is revealed once with a shaking gift box, and shown
// directly every later time. The item is the holder's child 0.
#include <set>
#include <string>

#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;

class itemchk : public Component {
public:
    std::string savestring;
    std::string giftopens;
    Handle<GameObject> gb;  // the item's small gift box

    void OnEnable() override;

    // What the holder does when it is shown: hide a locked item, open the gift of a newly unlocked
    // one, or show an opened one after 0.75 s.
    void StateCheck();
    // The same check, showing an opened item after 0.5 s.
    void custom_start();
    bool ItemUnlocked() const;
    // Unlocks the item for good and reveals it.
    void unlock();
    void opengift();
    void w8s();
    void w8();

    static void reflect(TypeBuilder<itemchk>& t);

private:
    void check(float showDelay);
    Routine start_anim();
    GameObject* item();
    void hideBox();
    void warnOnce(const std::string& key, const std::string& text);
    std::set<std::string> warned_;
};

}  // namespace pw
