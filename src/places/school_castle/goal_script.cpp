/*
 * Turns a ball entering a goal's trigger into a point, a short celebration and a fresh start.
 * OnTriggerEnter2D counts and shows the goal, then books resets, which reopens the goal and puts
 * the objects back, and goals, which hides the goal sign. Both goals share the two counters, while
 * each has its own pictures, texts and object lists. goalreset zeroes the scores for both and runs
 * on enabling and again from the match set-up.
 */
#include "places/school_castle/goal_script.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pw {

RunStatic<int> goal_script::leftcounter{0};
RunStatic<int> goal_script::right_counter{0};
// Set in goalreset, so it names the goal that was reset last, not a particular side.
Handle<goal_script> goal_script::instance;

namespace {

void show(const Handle<Text>& t, int value) {
    if (Text* x = t.get()) x->text = std::to_string(value);
}

// The goal's picture is the image on the trigger's parent.
void setGoalPicture(const goal_script& g, const Sprite* s) {
    Transform* p = g.transform()->parent();
    Image* img = p ? p->GetComponent<Image>() : nullptr;
    if (img) img->sprite = s;
    else Debug::LogWarning("goal_script on '" + g.name() + "': no goal picture on its parent");
}

// A trigger collider reports the ball but lets it through; a solid one stops it and raises no
// trigger event.
void setSolid(const goal_script& g, bool solid) {
    if (BoxCollider2D* b = g.GetComponent<BoxCollider2D>()) b->setIsTrigger(!solid);
    else Debug::LogWarning("goal_script on '" + g.name() + "' has no box collider");
}

}  // namespace

void goal_script::OnEnable() { goalreset(); }

// The counters are zeroed before show reads them, or the texts would keep the old score.
void goal_script::goalreset() {
    instance = this;
    leftcounter = 0;
    right_counter = 0;
    show(guest_score, right_counter);
    show(host_score, leftcounter);
    placeObjects();
}

void goal_script::placeObjects() {
    if (objs.size() < 3 || startpos.size() < 3) {
        Debug::LogWarning("goal_script on '" + name() + "' needs three objs and three startpos");
    }
    // Only complete pairs among the first three are placed: with three objs and two startpos, the
    // first two objects move and the third stays where it is.
    for (size_t i = 0; i < 3 && i < objs.size() && i < startpos.size(); ++i)
        if (GameObject* o = objs[i].get()) o->transform()->setLocalPosition({startpos[i].x, startpos[i].y, 0});
}

void goal_script::OnTriggerEnter2D(Collider2D* other) {
    GameObject* g = other ? other->gameObject() : nullptr;
    if (!g || !(g->CompareTag("Ball") || g->name == "ball")) return;
    // The object's name decides the side, so renaming a goal in the scene stops it from counting.
    // On any other name the ball is ignored.
    const bool right = name() == "col_goal4";
    if (!right && name() != "col_goal1") return;
    setGoalPicture(*this, right ? goalscoreright : goalscoreleft);
    // Solid until "resets": a ball coming back at once bounces off instead of counting again.
    setSolid(*this, true);
    if (right) {
        // With right_counter at 2, a ball in "col_goal4" makes it 3 and writes "3" to both of the
        // computer's texts.
        right_counter = right_counter + 1;
        show(guest_score, right_counter);
        show(footballcourttext2, right_counter);
    } else {
        leftcounter = leftcounter + 1;
        show(host_score, leftcounter);
        show(footballcourttext1, leftcounter);
    }
    if (GameObject* d = goal.get()) d->SetActive(true);
    if (ParticleSystem* c = celebration.get()) {
        c->Play();
        if (AudioSource* a = c->GetComponent<AudioSource>()) a->Play();
    }
    // The ball is put back after 1.0 s and the goal sign goes at 1.2 s, so the sign stays 0.2 s
    // into the new play.
    Invoke("resets", 1.0f);
    Invoke("goals", 1.2f);
}

void goal_script::resets() {
    // Undoes the picture and the solid collider set by the goal; the score is left alone.
    setGoalPicture(*this, name() == "col_goal4" ? normalright : normalleft);
    setSolid(*this, false);
    placeObjects();
}

void goal_script::goals() {
    if (GameObject* d = goal.get()) d->SetActive(false);
}

PW_REGISTER(goal_script) {
    t.field("goalscoreright", &goal_script::goalscoreright)
        .field("goalscoreleft", &goal_script::goalscoreleft)
        .field("normalright", &goal_script::normalright)
        .field("normalleft", &goal_script::normalleft)
        .field("host_score", &goal_script::host_score)
        .field("guest_score", &goal_script::guest_score)
        .field("footballcourttext1", &goal_script::footballcourttext1)
        .field("footballcourttext2", &goal_script::footballcourttext2)
        .state("leftcounter", [](const goal_script&) { return goal_script::leftcounter.get(); })
        .state("right_counter", [](const goal_script&) { return goal_script::right_counter.get(); })
        .field("goal", &goal_script::goal)
        .field("celebration", &goal_script::celebration)
        .field("objs", &goal_script::objs)
        .field("startpos", &goal_script::startpos)
        .state("instance", [](const goal_script&) { return WriteCtx{}.ref(goal_script::instance.get()); })
        .method("resets", &goal_script::resets)
        .method("goals", &goal_script::goals);
}

}  // namespace pw
