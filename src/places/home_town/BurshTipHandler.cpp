/*
 * Lets a brush take up a paint and fade a picture in with it. Touching a "Color" object other than
 * the picture gives the brush that object's name and sets tempcolor to zero; staying on the
 * picture then raises its alpha step by step. A sound starts on entering the picture and stops on
 * leaving it.
 */
#include "places/home_town/BurshTipHandler.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Image.h"
#include "shell/SoundManager.h"

namespace pw {

// Being static, the value is shared by every brush tip.
RunStatic<float> BurshTipHandler::tempcolor{0.0f};

namespace {
constexpr const char* kPicture = "CharacterImgs";

bool isPicture(GameObject* g) { return g->CompareTag("Color") && g->name == kPicture; }
}  // namespace

void BurshTipHandler::OnTriggerEnter2D(Collider2D* other) {
    GameObject* g = other->gameObject();
    if (!g->CompareTag("Color")) return;
    if (g->name != kPicture) {
        gameObject()->name = g->name;
        tempcolor = 0.0f;
    } else {
        SoundManager::Instance.checked()->PlayObjectsSounds(23);
    }
}

void BurshTipHandler::OnTriggerStay2D(Collider2D* other) {
    GameObject* g = other->gameObject();
    if (!isPicture(g)) return;
    Image* img = g->GetComponent<Image>();
    if (!img) throw NullRef("the picture '" + g->name + "' has no image to paint");
    // The value is applied before it grows: after new paint the first call shows alpha 0, the
    // 101st about 0.5 and the 201st about 1. Leaving the picture does not reset it, so a stroke
    // broken off goes on where it stopped.
    img->color = Color{1, 1, 1, tempcolor.get()};
    tempcolor = tempcolor.get() + 0.005f;
}

void BurshTipHandler::OnTriggerExit2D(Collider2D* other) {
    if (isPicture(other->gameObject())) SoundManager::Instance.checked()->StopSound();
}

PW_REGISTER(BurshTipHandler) {
    t.state("tempcolor", [](const BurshTipHandler&) { return BurshTipHandler::tempcolor.get(); });
}

}  // namespace pw
