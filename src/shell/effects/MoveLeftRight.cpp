/*
 * While isStart is on, Update() spins the wheels and moves the prop, turning it at either end. The
 * tap handlers change only flags, speed and scale, which the next Update() picks up. The sign of
 * the x scale must match the direction, positive for left and negative for right, or the prop
 * turns instead of moving.
 */
#include "shell/effects/MoveLeftRight.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"
#include "shell/AchievementUpdater.h"
#include "shell/SoundManager.h"

namespace pw {

void MoveLeftRight::Start() {
    // Takes the set speed as the base that boosts add to and later return to, replacing whatever
    // the scene data held here.
    _clickedSpeed = MovingSpeed;
    if (SceneManager::GetActiveScene().name == "2.Selection") StartCar();
}

void MoveLeftRight::Update() {
    if (!isStart) return;
    // The step is 5 degrees a frame, whatever the frame time, unlike the movement below.
    for (const Handle<GameObject>& tyre : {tyre1, tyre2})
        if (GameObject* t = tyre.get()) t->transform()->setLocalRotationZ(t->transform()->localRotationZ() + 5.0f);

    Transform* tr = transform();
    if (left) {
        const Vec3 p = tr->localPosition();
        // The limit is tested before the step, so the prop may pass it by up to one frame's
        // travel: 6 units at speed 300 and a 0.02 s frame.
        if (tr->localScale().x > 0.0f && p.x > Left_X_Pos) tr->setLocalPosition({p.x - MovingSpeed * Time::deltaTime(), p.y, p.z});
        else turn(true);
    }
    // Also in the frame of a turn to the right, so it already moves the new way.
    if (right) {
        const Vec3 p = tr->localPosition();
        if (tr->localScale().x < 0.0f && p.x < Right_X_Pos) tr->setLocalPosition({p.x + MovingSpeed * Time::deltaTime(), p.y, p.z});
        else turn(false);
    }
}

// Sets the x scale from tempScale rather than from the current scale, so tempScale must start with
// the same sign as that scale. With both at 1, a turn to the right gives -1, which the right
// branch of Update() accepts.
void MoveLeftRight::turn(bool toRight) {
    left = !toRight;
    right = toRight;
    tempScale = -tempScale;
    const Vec3 s = transform()->localScale();
    transform()->setLocalScale({tempScale, s.y, s.z});
}

// Cycles through four actions. StartCar() is a toggle, so from rest the first tap starts the prop
// and the fourth stops it; a prop already started by Start() stops at the first.
void MoveLeftRight::randomclik() {
    ++count;
    switch (count) {
        case 1: StartCar(); break;
        case 2: AquraimClicked(); break;
        case 3: ChangeDirection(); break;
        case 4:
            count = 0;
            StartCar();
            break;
        default: break;
    }
}

void MoveLeftRight::StartCar() {
    isStart = !isStart;
    ParticleSystem* smoke = Smoke.get();
    // Without smoke the prop still starts and stops, but silently, because the engine sound sits
    // on the smoke's object.
    if (!smoke) return;
    AudioSource* sound = smoke->GetComponent<AudioSource>();
    if (isStart) {
        smoke->Play();
        if (sound) sound->Play();
    } else {
        smoke->Stop();
        if (sound) sound->Stop();
    }
}

void MoveLeftRight::AquraimClicked() {
    if (SoundManager* s = SoundManager::Instance.get()) s->playParticleSound();
    // Adds to the base speed, not the current one, so repeated taps don't pile up: from 300 it
    // gives 400, or 500 for the object named cycle.
    MovingSpeed = _clickedSpeed + (name() == "cycle" ? 200.0f : 100.0f);
    // The boost lasts 5 s from the latest one.
    CancelInvoke("SetDefaultValue");
    Invoke("SetDefaultValue", 5.0f);
}

void MoveLeftRight::ChangeDirection() {
    const bool wasLeft = left;
    right = wasLeft;
    left = !wasLeft;
    tempScale = -tempScale;
    const Vec3 s = transform()->localScale();
    transform()->setLocalScale({tempScale, s.y, 0.0f});
}

void MoveLeftRight::SetDefaultValue() { MovingSpeed = _clickedSpeed; }

void MoveLeftRight::PlayCarHorn() {
    playhorn = !playhorn;
    if (playhorn) {
        if (AudioSource* h = carHorn.get()) h->Play();
        Invoke("PlayCarHorn", 5.0f);  // the horn switches itself off
    } else {
        // A tap within the 5 s must drop the pending call, which would otherwise find playhorn off
        // and start the horn again.
        CancelInvoke("PlayCarHorn");
        if (AudioSource* h = carHorn.get()) h->Stop();
    }
}

// Shares playhorn and carHorn with PlayCarHorn() but sets no timer, so the next call does the
// stopping.
void MoveLeftRight::PlayCrabSound() {
    playhorn = !playhorn;
    if (AudioSource* h = carHorn.get()) {
        if (playhorn) h->Play();
        else h->Stop();
    }
}

void MoveLeftRight::ach1() {
    if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add("Animate Fish", 50);
}

PW_REGISTER(MoveLeftRight) {
    t.field("Left_X_Pos", &MoveLeftRight::Left_X_Pos)
        .field("Right_X_Pos", &MoveLeftRight::Right_X_Pos)
        .field("tempScale", &MoveLeftRight::tempScale)
        .field("MovingSpeed", &MoveLeftRight::MovingSpeed)
        .field("tyre1", &MoveLeftRight::tyre1)
        .field("tyre2", &MoveLeftRight::tyre2)
        .field("Smoke", &MoveLeftRight::Smoke)
        .field("left", &MoveLeftRight::left)
        .field("right", &MoveLeftRight::right)
        .field("isStart", &MoveLeftRight::isStart)
        .field("_clickedSpeed", &MoveLeftRight::_clickedSpeed)
        .field("carHorn", &MoveLeftRight::carHorn)
        .field("count", &MoveLeftRight::count)
        .field("playhorn", &MoveLeftRight::playhorn)
        .method("randomclik", &MoveLeftRight::randomclik)
        .method("StartCar", &MoveLeftRight::StartCar)
        .method("AquraimClicked", &MoveLeftRight::AquraimClicked)
        .method("ChangeDirection", &MoveLeftRight::ChangeDirection)
        .method("SetDefaultValue", &MoveLeftRight::SetDefaultValue)
        .method("PlayCarHorn", &MoveLeftRight::PlayCarHorn)
        .method("PlayCrabSound", &MoveLeftRight::PlayCrabSound)
        .method("ach1", &MoveLeftRight::ach1);
}

}  // namespace pw
