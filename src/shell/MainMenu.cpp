/*
 * Runs the main menu: it asks for the banner on enable and on start, plays a welcome sound once
 * per run, and offers handlers that toggle the bus lights or switch on the physics of the bus and
 * the colliders of the characters. The banner is requested at once and then again through w8. The
 * sound counter is static, so it outlasts a single menu object.
 */
#include "shell/MainMenu.h"

#include "ads/AssignAdIds_WQ.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"

namespace pw {

RunStatic<int> MainMenu::playSound{0};
Handle<MainMenu> MainMenu::instance;

// On first opening both OnEnable and Start call this, so with the ad component present the banner
// is requested eight times. Enabling the menu again runs OnEnable alone, which gives four.
void MainMenu::showBannerNowAndLater() {
    if (AssignAdIds_WQ* ads = AssignAdIds_WQ::instance.get()) ads->ShowBanner();
    // A banner that becomes ready within 3 s of the menu opening is still shown.
    Invoke("w8", 1.0f);
    // The method is named as text, so renaming w8 means changing these strings too.
    Invoke("w8", 2.0f);
    Invoke("w8", 3.0f);
}

void MainMenu::OnEnable() {
    instance = this;
    showBannerNowAndLater();
}

void MainMenu::Start() {
    showBannerNowAndLater();
    // This is a global input setting, and nothing here turns it back on when the menu goes.
    Input::setMultiTouchEnabled(false);
    if (playSound == 0) {
        if (AudioSource* s = welcomeSound.get())
            s->Play();
        else
            Log::warning("MainMenu: no welcome sound");
        // Counted even when the sound is missing, so a later menu neither plays nor warns again.
        ++playSound.get();
    }
}

void MainMenu::Update() {
    if (GameObject* b = bus.get()) {
        const Vec3 p = b->transform()->localPosition();
        // Without a bus the last copied position stays.
        startpos = {p.x, p.y};
    }
}

void MainMenu::w8() {
    // The ad component is looked up at each call, since it may appear or go during the delay.
    if (AssignAdIds_WQ* ads = AssignAdIds_WQ::instance.get()) ads->ShowBanner();
}

void MainMenu::bus_click() {
    GameObject* busSound = GameObject::Find("bus_s");
    AudioSource* sound = busSound ? busSound->GetComponent<AudioSource>() : nullptr;
    GameObject* l = lights.get();
    GameObject* h = headlight.get();
    // The lights object itself is the switch, and an inactive parent makes it count as off. With
    // no lights object every click takes the else branch, so the headlight stays on and the sound
    // is played again.
    if (l && l->activeInHierarchy()) {
        if (sound) sound->Stop();
        l->SetActive(false);
        if (h) h->SetActive(false);
    } else {
        if (l) l->SetActive(true);
        if (h) h->SetActive(true);
        if (sound) sound->Play();
    }
}

void MainMenu::bus_action() {
    if (GameObject* b = bus.get()) {
        // Collider and gravity go on in the same call: with gravity alone the bus would fall
        // through whatever is below it.
        if (BoxCollider2D* box = b->GetComponent<BoxCollider2D>()) box->setEnabled(true);
        if (Rigidbody2D* body = b->GetComponent<Rigidbody2D>()) body->setGravityScale(1.0f);
    }
    for (GameObject* c : {char1.get(), char2.get(), char3.get(), char4.get()}) {
        if (!c) continue;
        if (BoxCollider2D* box = c->GetComponent<BoxCollider2D>()) box->setEnabled(true);
        // Only the first child is looked at, and the count is tested first because a character may
        // have none. Colliders on other children are left as they are.
        if (c->transform()->childCount() > 0)
            if (BoxCollider2D* box = c->transform()->GetChild(0)->gameObject()->GetComponent<BoxCollider2D>())
                box->setEnabled(true);
    }
}

void MainMenu::btnscale() {
    // A zero scale makes the object invisible but leaves it active, so its scripts keep running
    // and a later Find still reaches it.
    if (GameObject* ab = GameObject::Find("AB")) ab->transform()->setLocalScale({0, 0, 0});
}

PW_REGISTER(MainMenu) {
    t.field("welcomeSound", &MainMenu::welcomeSound)
        .state("playSound", [](const MainMenu&) { return MainMenu::playSound.get(); })
        .field("bus", &MainMenu::bus)
        .field("smoke", &MainMenu::smoke)
        .state("instance", [](const MainMenu&) { return WriteCtx{}.ref(MainMenu::instance.get()); })
        .field("startpos", &MainMenu::startpos)
        .field("btns", &MainMenu::btns)
        .field("lights", &MainMenu::lights)
        .field("headlight", &MainMenu::headlight)
        .field("doorbtn", &MainMenu::doorbtn)
        .field("char1", &MainMenu::char1)
        .field("char2", &MainMenu::char2)
        .field("char3", &MainMenu::char3)
        .field("char4", &MainMenu::char4)
        .method("bus_click", &MainMenu::bus_click)
        .method("bus_action", &MainMenu::bus_action)
        .method("btnscale", &MainMenu::btnscale)
        .method("w8", &MainMenu::w8);
}

}  // namespace pw
