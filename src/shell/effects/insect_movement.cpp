#include "shell/effects/insect_movement.h"

#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"
#include "shell/AchievementUpdater.h"

namespace pw {

void insect_movement::Start() { StartCoroutine(Crawl(), "Crawl"); }

Routine insect_movement::Crawl() {
    while (true) {
        co_await WaitForSeconds(float(Random::Range(1, 5)));
        const std::string path = "insect" + std::to_string(Random::Range(1, 5));
        // A newer path move takes the insect over from one still running.
        Tween::Path(transform(), path, float(Random::Range(12, 17))).SetEase(Ease::Linear);
        Tweens::Play(gameObject());
        co_await WaitForSeconds(float(Random::Range(12, 17)));
    }
}

void insect_movement::insects() {
    Invoke("dely", 0.1f);
    if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add("Ants", 10);
}

// Gone from sight; the crawl goes on unseen.
void insect_movement::dely() { transform()->setLocalScale({0, 0, 0}); }

PW_REGISTER(insect_movement) {
    t.routine("Crawl", &insect_movement::Crawl).method("insects", &insect_movement::insects).method("dely", &insect_movement::dely);
}

}  // namespace pw
