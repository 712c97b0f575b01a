/*
 * Runs a match as a chain of named calls. setup puts the screen back and starts anim_start, which
 * ends in kickoff; kickoff enables both footballers and starts timing_start, which ends in
 * fulltime. The result appears when exit_action compares the goals. Those live in goal_script's
 * shared counters, so w8 has to reach a goal to clear them. Scene references may be missing: each
 * handle is checked before use and its step skipped.
 */
#include "places/school_castle/gameplay_soccer.h"

#include <string>

#include "ads/AssignAdIds_WQ.h"
#include "places/school_castle/AI.h"
#include "places/school_castle/Players.h"
#include "places/school_castle/goal_script.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/effects/plant_shake.h"

namespace pw {

namespace {

void setShown(const Handle<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->SetActive(on);
}

void scaleTo(const Handle<GameObject>& g, float s) {
    if (GameObject* o = g.get()) o->transform()->setLocalScale({s, s, 0});
}

void playSound(const Handle<GameObject>& g) {
    if (GameObject* o = g.get())
        if (AudioSource* a = o->GetComponent<AudioSource>()) a->Play();
}

// Null both for an empty handle and for an object without the component, so callers need a single
// test.
template <class T> T* partOf(const Handle<GameObject>& g) { return g.get() ? g->GetComponent<T>() : nullptr; }

}  // namespace

void gameplay_soccer::OnEnable() { setup(); }

void gameplay_soccer::play_again() { setup(); }

// Serves the first showing and every replay, so it sets its starting values outright: counter
// becomes 120 even if the scene stored another number.
void gameplay_soccer::setup() {
    // A restart during a countdown or a match must not leave a second countdown or clock running.
    StopCoroutine("anim_start");
    StopCoroutine("timing_start");
    CancelInvoke("w8");

    Input::setMultiTouchEnabled(true);
    if (AI* ai = partOf<AI>(aiplayer)) ai->AIshoot = false;
    else Debug::LogWarning("gameplay_soccer on '" + name() + "' has no computer opponent");
    if (Rigidbody2D* rb = partOf<Rigidbody2D>(ball)) rb->setVelocity({0.0f, 0.0f});
    else Debug::LogWarning("gameplay_soccer on '" + name() + "' has no ball body");

    counter = 120;
    setShown(whistle, false);
    setShown(three, false);
    setShown(two, false);
    setShown(one, false);
    if (Text* t = timetext.get()) t->text = "120";
    if (AssignAdIds_WQ* ads = AssignAdIds_WQ::instance.get()) ads->HideBanner();

    StartCoroutine("anim_start");

    setShown(gamover_popup, false);
    // Scale 0 hides the result pictures and is also the size from which exit_action's tweens grow
    // them, so a replay can animate them again.
    scaleTo(draw, 0.0f);
    scaleTo(winning_pop, 0.0f);
    scaleTo(winnerface, 0.0f);
    scaleTo(nextbtn, 0.0f);
    scaleTo(popup, 0.0f);
    // goal_script::instance is filled when a goal is enabled; the 0.1 s wait gives goals that come
    // up together with this object time to do so.
    Invoke("w8", 0.1f);
}

void gameplay_soccer::w8() {
    if (goal_script* g = goal_script::instance.get()) g->goalreset();
    else Debug::LogWarning("gameplay_soccer: no goal to reset the scores");
}

// Each picture takes 0.5 s before its sound and 1 s after it, so three last 4.5 s; with the
// whistle's second, play starts 5.5 s after setup. Earlier pictures stay visible until kickoff
// hides them.
Routine gameplay_soccer::anim_start() {
    Handle<GameObject>* pictures[] = {&three, &two, &one};
    for (Handle<GameObject>* pic : pictures) {
        setShown(*pic, true);
        co_await WaitForSeconds(0.5f);
        playSound(*pic);
        co_await WaitForSeconds(1.0f);
    }
    setShown(whistle, true);
    playSound(whistle);
    if (plant_shake* s = partOf<plant_shake>(whistle)) s->plantshaking();
    co_await WaitForSeconds(1.0f);
    kickoff();
}

// The footballers and button pictures enabled here are the ones fulltime disables again.
void gameplay_soccer::kickoff() {
    setShown(whistle, false);
    setShown(three, false);
    setShown(two, false);
    setShown(one, false);
    scaleTo(nextbtn, 0.8f);
    scaleTo(popup, 0.0f);
    for (auto& b : btns)
        if (Image* i = b.get()) i->setEnabled(true);
    if (AI* ai = partOf<AI>(aiplayer)) {
        ai->speed = 250.0f;
        ai->setEnabled(true);
    }
    if (Players* p = partOf<Players>(player)) p->setEnabled(true);
    if (Rigidbody2D* rb = partOf<Rigidbody2D>(ball)) rb->setGravityScale(1.5f);
    StartCoroutine("timing_start");
}

// Each run shows one second less and hands over to a new run, so one clock runs at a time.
Routine gameplay_soccer::timing_start() {
    // The first run turns 120 into 119 and shows it at once. The run that finds 2 shows 1 and
    // waits; the next finds 1 and calls fulltime, which makes 119 waits of 1 s.
    if (counter >= 2) {
        --counter;
        if (Text* t = timetext.get()) t->text = std::to_string(counter);
        co_await WaitForSeconds(1.0f);
        StartCoroutine("timing_start");
        co_return;
    }
    fulltime();
}

// The clock's own last number is 1; the 0 is written here.
void gameplay_soccer::fulltime() {
    StopCoroutine("timing_start");
    counter = 0;
    if (Text* t = timetext.get()) t->text = "0";
    if (Players* p = partOf<Players>(player)) p->setEnabled(false);
    if (AI* ai = partOf<AI>(aiplayer)) ai->setEnabled(false);
    setShown(gamover_popup, true);
    for (auto& b : btns)
        if (Image* i = b.get()) i->setEnabled(false);
}

// The face waits 0.5 s, as long as the panel takes to grow, then pops up in 0.3 s, so the result
// is complete after 0.8 s.
void gameplay_soccer::showWinner(const Sprite* face) {
    if (GameObject* w = winning_pop.get())
        Tween::ScaleXY(w->transform(), {1.0f, 1.0f}, 0.5f).SetEase(Ease::OutSine);
    if (GameObject* f = winnerface.get()) {
        if (Image* i = f->GetComponent<Image>()) i->sprite = face;
        Tween::ScaleXY(f->transform(), {0.4f, 0.4f}, 0.3f).SetDelay(0.5f).SetEase(Ease::OutBack);
    }
    setShown(gamover_popup, false);
}

// Left goals are the child's, right goals the computer's: 2 to 3 shows enemyface, 3 to 3 grows the
// draw picture, 3 to 2 shows playerface. gamover_popup closes in all three cases.
void gameplay_soccer::exit_action() {
    const int player_goals = goal_script::leftcounter;
    const int enemy_goals = goal_script::right_counter;
    if (player_goals < enemy_goals) {
        Debug::Log("enemy wins!!");
        showWinner(enemyface);
    } else if (player_goals == enemy_goals) {
        Debug::Log("Draws!!");
        if (GameObject* d = draw.get()) Tween::ScaleXY(d->transform(), {1.0f, 1.0f}, 0.5f).SetEase(Ease::OutSine);
        setShown(gamover_popup, false);
    } else {
        Debug::Log("Player wins!!");
        showWinner(playerface);
    }
}

// The strings passed to Invoke and StartCoroutine must match the names given here, so a rename has
// to change both.
PW_REGISTER(gameplay_soccer) {
    using G = gameplay_soccer;
    t.field("three", &G::three)
        .field("two", &G::two)
        .field("one", &G::one)
        .field("whistle", &G::whistle)
        .field("ball", &G::ball)
        .field("player", &G::player)
        .field("aiplayer", &G::aiplayer)
        .field("winning_pop", &G::winning_pop)
        .field("winnerface", &G::winnerface)
        .field("draw", &G::draw)
        .field("counter", &G::counter)
        .field("timetext", &G::timetext)
        .field("btns", &G::btns)
        .field("gamover_popup", &G::gamover_popup)
        .field("enemyface", &G::enemyface)
        .field("playerface", &G::playerface)
        .field("nextbtn", &G::nextbtn)
        .field("popup", &G::popup)
        .method("play_again", &G::play_again)
        .method("exit_action", &G::exit_action)
        .method("w8", &G::w8)
        .routine("anim_start", &G::anim_start)
        .routine("timing_start", &G::timing_start);
}

}  // namespace pw
