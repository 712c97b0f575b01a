#pragma once
// The main menu: keeps the banner up, greets the child once a run, and plays with the toy bus.
#include "platform/Engine.h"
#include "platform/core/RunStatic.h"

namespace pw {

class AudioSource;
class ParticleSystem;
class Button;

class MainMenu : public Component {
public:
    Handle<AudioSource> welcomeSound;
    static RunStatic<int> playSound;
    Handle<GameObject> bus;
    Handle<ParticleSystem> smoke;
    static Handle<MainMenu> instance;
    Vec2 startpos{0, 0};
    Handle<GameObject> btns;
    Handle<GameObject> lights;
    Handle<GameObject> headlight;
    Handle<Button> doorbtn;
    Handle<GameObject> char1, char2, char3, char4;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void bus_click();
    void bus_action();
    void btnscale();
    // Called by name, 1, 2 and 3 s after the menu opens.
    void w8();

private:
    void showBannerNowAndLater();
};

}  // namespace pw
