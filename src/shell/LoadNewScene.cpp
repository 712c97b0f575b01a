/*
 * Handles the press of a navigation button: LoadScene runs the side effects, then either loads a
 * scene by name or hands over to w8, which swaps active objects inside the current scene.
 * Meanwhile Update keeps the hooks polled, so NextSceneName can change while the button waits. The
 * flag set by chk_scene is static, so a call on one button affects what another button's swap
 * shows.
 */
#include "shell/LoadNewScene.h"

#include "ads/ads_sequence.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/services/Handheld.h"
#include "shell/SoundManager.h"

namespace pw {

std::function<bool()> CharacterBarHook::isOpen;
std::function<void()> CharacterBarHook::close;

Handle<LoadNewScene> LoadNewScene::instance;
RunStatic<bool> LoadNewScene::come_from_footbalcourt{false};

// The last button to start replaces any earlier one here.
void LoadNewScene::Start() { instance = this; }

void LoadNewScene::Update() {
    // The running check keeps this to one polling routine per button, and lets a stopped one start
    // again.
    if ((footballmain || scroll) && !returnRoutine_.running())
        returnRoutine_ = StartCoroutine(FollowSoccerRoom(), "FollowSoccerRoom");

    // The hook runs once per frame for each active button, not once per scene.
    if (auto& rooms = SchoolHook::rooms()) rooms();
}

Routine LoadNewScene::FollowSoccerRoom() {
    while (true) {
        // When the hook returns false, NextSceneName keeps its wired target or the last room
        // reported.
        if (auto& back = SchoolHook::soccerReturn()) {
            Handle<GameObject> room;
            if (back(room)) NextSceneName = room;
        }
        co_await WaitForSeconds(0.1f);
    }
}

void LoadNewScene::LoadScene() {
    for (const char* n : {"clock_s", "announcment1", "announcment2"}) {
        GameObject* go = GameObject::Find(n);
        AudioSource* a = go ? go->GetComponent<AudioSource>() : nullptr;
        if (a && a->isPlaying()) a->Stop();
    }
    if (SoundManager* sm = SoundManager::Instance.get()) sm->playClick();
    if (GameObject* ads = GameObject::Find("ad_sequence")) {
        if (ads_sequence* pacing = ads->GetComponent<ads_sequence>()) pacing->checking_counter();
    }
    Handheld::Vibrate(70);

    // An object target takes precedence: SceneName is read only when no object is set.
    if (!NextSceneName) {
        if (SceneName.empty()) {
            Log::warning("LoadNewScene on '" + name() + "': neither a next place nor a scene name is set");
            return;
        }
        SceneManager::LoadScene(SceneName);
        return;
    }
    w8();
}

void LoadNewScene::w8() {
    Debug::Log("inssssssssssssssssss111111");
    // Off comes before on, so if both handles name the same object it ends up shown.
    if (GameObject* cur = currentscene.get()) cur->SetActive(false);
    if (GameObject* next = NextSceneName.get()) next->SetActive(true);
    if (GameObject* f = footballmain.get()) f->SetActive(come_from_footbalcourt);
    if (GameObject* s = scroll.get()) s->SetActive(true);
    // Both functions are tested before either is called, because calling an empty std::function
    // throws.
    if (CharacterBarHook::isOpen && CharacterBarHook::close && CharacterBarHook::isOpen()) CharacterBarHook::close();
    if (GameObject* c = charbtn.get()) c->SetActive(true);
}

void LoadNewScene::chk_scene() { come_from_footbalcourt = true; }

PW_REGISTER(LoadNewScene) { LoadNewScene::reflect(t); }

void LoadNewScene::reflect(TypeBuilder<LoadNewScene>& t) {
    t.field("currentscene", &LoadNewScene::currentscene)
        .field("NextSceneName", &LoadNewScene::NextSceneName)
        .field("scroll", &LoadNewScene::scroll)
        .field("footballmain", &LoadNewScene::footballmain)
        .field("SceneName", &LoadNewScene::SceneName)
        .field("charbtn", &LoadNewScene::charbtn)
        .state("instance", [](const LoadNewScene&) { return WriteCtx{}.ref(LoadNewScene::instance.get()); })
        .state("come_from_footbalcourt", [](const LoadNewScene&) { return LoadNewScene::come_from_footbalcourt.get(); })
        .state("returnRoutine_", [](const LoadNewScene& s) { return s.returnRoutine_.running(); })
        .method("LoadScene", &LoadNewScene::LoadScene)
        .method("chk_scene", &LoadNewScene::chk_scene)
        .method("w8", &LoadNewScene::w8);
}

}  // namespace pw
