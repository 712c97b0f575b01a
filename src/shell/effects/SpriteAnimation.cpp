#include "shell/effects/SpriteAnimation.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/AchievementUpdater.h"

namespace pw {

namespace {

void addAchievement(const char* key, float points) {
    if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add(key, points);
}

bool hidesWhenDone(const std::string& n) { return n == "Anim1" || n == "Anim2" || n == "Anim3" || n == "Anim4"; }

}  // namespace

void SpriteAnimation::Start() {
    myImage = GetComponent<Image>();
    if (!myImage) Log::warning("SpriteAnimation on '" + name() + "': no image to show the frames on");
    if (isPlaying) restartRun();
}

void SpriteAnimation::OnDisable() {
    // Switching only the component off leaves the pass running; anything else ends it here.
    const bool passGoesOn = !enabled() && gameObject()->activeInHierarchy() && !isMarkedForDestroy() &&
                            !gameObject()->isMarkedForDestroy();
    if (passGoesOn || !run_.running()) return;
    // A pass cut off before its end steps would leave the prop untappable for the rest of the
    // scene: give the button back, and let the next tap on a ping-pong prop start it again.
    if (Button* b = GetComponent<Button>()) b->setEnabled(true);
    if (pingPong) isPlaying = false;
}

void SpriteAnimation::PlayAnimation() {
    const int build = SceneManager::GetActiveScene().buildIndex;
    if (build == 10 && name() == "Potrait2") addAchievement("kid_frame", 25);
    if (build == 8 && name() == "Frog") addAchievement("frog", 50);

    // Held before the pass starts: a pass with nothing to wait for ends at once and gives it back.
    if (pingPong || oneTimePlay)
        if (Button* b = GetComponent<Button>()) b->setEnabled(false);

    if (pingPong || repeat) {
        const bool wasPlaying = isPlaying;
        isPlaying = !isPlaying;
        if (wasPlaying) {
            Debug::Log("Stop");
            return;  // the running pass sees isPlaying off and stops changing frames
        }
        if (AudioSource* a = GetComponent<AudioSource>()) a->Play();
        Debug::Log("Start");
        restartRun();
    } else if (oneTimePlay) {
        if (AudioSource* a = GetComponent<AudioSource>()) a->Play();
        restartRun();
    }
}

void SpriteAnimation::restartRun() {
    if (run_.running()) StopCoroutine(run_);
    launchRun();
}

void SpriteAnimation::launchRun() {
    // A repeat pass over no frames would restart itself without ever waiting.
    if (pics.empty() && repeat && !pingPong) {
        Log::warning("SpriteAnimation on '" + name() + "': no frames to repeat; not started");
        run_ = {};
        return;
    }
    run_ = StartCoroutine(StartAnim(), "StartAnim");
}

void SpriteAnimation::show(size_t i, bool nativeSize) {
    Image* img = myImage.get();
    if (!img) img = GetComponent<Image>();  // a controller may play it before its start step
    if (!img || i >= pics.size()) return;
    img->sprite = pics[i];
    if (nativeSize) img->SetNativeSize();
}

Routine SpriteAnimation::StartAnim() {
    for (size_t i = 0; i < pics.size(); ++i) {
        if (oneTimePlay) {
            co_await WaitForSeconds(timeDeleay);
            show(i, true);
        } else if (isPlaying) {
            show(i, false);
            co_await WaitForSeconds(timeDeleay);
            if (AudioSource* a = GetComponent<AudioSource>(); a && !a->isPlaying()) a->Play();
        } else {
            co_await nextFrame;
        }
    }
    if (pingPong) {
        for (size_t j = pics.size(); j-- > 1;) {
            if (isPlaying) {
                co_await WaitForSeconds(timeDeleay);
                show(j, false);
            } else {
                co_await nextFrame;
            }
        }
        isPlaying = false;
    } else if (repeat) {
        launchRun();  // the next pass takes over; this one only finishes its end steps
    }

    if (Button* b = GetComponent<Button>()) b->setEnabled(true);
    if (hidesWhenDone(name())) gameObject()->SetActive(false);
    if (AudioSource* a = GetComponent<AudioSource>()) a->Stop();
}

PW_REGISTER(SpriteAnimation) {
    t.field("pics", &SpriteAnimation::pics)
        .field("myImage", &SpriteAnimation::myImage)
        .field("oneTimePlay", &SpriteAnimation::oneTimePlay)
        .field("pingPong", &SpriteAnimation::pingPong)
        .field("repeat", &SpriteAnimation::repeat)
        .field("timeDeleay", &SpriteAnimation::timeDeleay)
        .field("isPlaying", &SpriteAnimation::isPlaying)
        .method("PlayAnimation", &SpriteAnimation::PlayAnimation)
        .routine("StartAnim", &SpriteAnimation::StartAnim);
}

}  // namespace pw
