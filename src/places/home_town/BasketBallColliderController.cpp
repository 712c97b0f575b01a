/*
 * Captures a ball that enters the hoop and later replaces it with a copy. The trigger stores the
 * ball in TempBall and its name in Name, makes it a child of the hoop and has Dealy start the
 * sound and animation 0.1 seconds later. EnableBallCollider ends the cycle: it restores the name,
 * makes the copy, records it in Generated and destroys the captured ball.
 */
#include "places/home_town/BasketBallColliderController.h"

#include "places/home_town/PlaygroundItems.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "shell/SoundManager.h"

namespace pw {

void BasketBallColliderController::OnTriggerEnter2D(Collider2D* other) {
    GameObject* ball = other->gameObject();
    if (!ball->CompareTag("Ball")) return;
    // One ball at a time: a second one would take the first one's place and leave it buried here.
    if (playground::holding(TempBall)) return;
    playground::takeOver(ball);
    TempBall = ball;
    // The name has to be saved before the ball is renamed below, as EnableBallCollider gives it
    // back from here.
    Name = ball->name;
    if (auto* box = ball->GetComponent<BoxCollider2D>()) box->setEnabled(false);
    ball->name = "BasketBall";
    ball->transform()->SetParent(transform(), true);
    ball->transform()->SetSiblingIndex(1);
    Invoke("Dealy", 0.1f);
}

void BasketBallColliderController::Dealy() {
    if (SoundManager* sm = SoundManager::Instance.get()) sm->PlayObjectsSounds(33);
    if (auto* clip = GetComponent<Animation>()) clip->Play();
}

void BasketBallColliderController::EnableBallCollider() {
    GameObject* ball = TempBall.get();
    // Destruction can be pending while the handle still finds the ball, so the mark is tested too
    // and a second call makes no second copy.
    if (!ball || ball->isMarkedForDestroy()) return;
    ball->name = Name;
    GameObject* copy = playground::copyBack(ball, "BasketBallColliderController on '" + name() + "'");
    // Without a copy the captured ball is kept, so a failure does not lose it.
    if (!copy) return;
    Generated = copy;
    copy->transform()->setLocalPosition({-247.0988f, 40.54549f, 0});
    Destroy(ball);
}

PW_REGISTER(BasketBallColliderController) { BasketBallColliderController::reflect(t); }

void BasketBallColliderController::reflect(TypeBuilder<BasketBallColliderController>& t) {
    using C = BasketBallColliderController;
    t.field("TempBall", &C::TempBall)
        .field("Name", &C::Name)
        .field("Generated", &C::Generated)
        .method("Dealy", &C::Dealy)
        .method("EnableBallCollider", &C::EnableBallCollider);
}

}  // namespace pw
