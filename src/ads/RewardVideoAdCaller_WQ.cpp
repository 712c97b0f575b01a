#include "ads/RewardVideoAdCaller_WQ.h"
#include "platform/core/Registry.h"

namespace pw {

bool RewardVideoAdCaller_WQ::grant(GameObject* go, const char* type, const char* method) {
    Component* c = go ? go->GetComponent(type) : nullptr;
    if (!c) {
        Log::warning("RewardVideoAdCaller_WQ on '" + name() + "': no " + type + " to reward");
        return false;
    }
    return callMethod(c, method, {}, "VideoWatches");
}

void RewardVideoAdCaller_WQ::VideoWatches() {
    switch (RewardInteger) {
        case 0:
            if (!grant(GameObject::Find("flying_star"), "star_gotopos", "flyingstar_press")) return;
            break;
        case 1:
            if (!grant(GameObject::Find("meuseum"), "meuseum_basement", "unlock_char")) return;
            break;
        case 2: {
            if (!grant(items.get(), "itemchk", "unlock")) return;
            if (Transform* p = transform()->parent()) p->gameObject()->SetActive(false);
            break;
        }
        case 3:
            if (!grant(gameObject(), "unlock_character_video", "unlock_char")) return;
            gameObject()->SetActive(false);
            break;
        case 4:
            if (gameplay && !grant(gameplay.get(), "gameplay_soccer", "play_again")) return;
            break;
        default:
            break;
    }
    if (showPopup)
        if (GameObject* popup = confirmationPopup.get()) popup->SetActive(false);
}

PW_REGISTER(RewardVideoAdCaller_WQ) {
    t.field("showPopup", &RewardVideoAdCaller_WQ::showPopup)
        .field("confirmationPopup", &RewardVideoAdCaller_WQ::confirmationPopup)
        .field("RewardInteger", &RewardVideoAdCaller_WQ::RewardInteger)
        .field("items", &RewardVideoAdCaller_WQ::items)
        .field("gameplay", &RewardVideoAdCaller_WQ::gameplay)
        .method("VideoWatches", &RewardVideoAdCaller_WQ::VideoWatches)
        .method("RewardedVideoFailed", &RewardVideoAdCaller_WQ::RewardedVideoFailed);
}

}  // namespace pw
