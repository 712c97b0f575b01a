/*
 * Drives the lab's toys and its two experiments from button taps. Most timed effects are chains: a
 * routine waits, moves an image's fill amount by one step and starts itself again by name, so the
 * fill amount itself is the progress and a stopped chain can resume from it. Tap counters tell a
 * starting tap from a stopping one. The stages hand over by enabling and disabling buttons: a
 * bottle leads to the burner, and the round flask leads through the small burner and the tall
 * flask to the pot.
 */
#include "places/school_castle/science_lab.h"

#include <initializer_list>
#include <string>

#include "ads/AssignAdIds_WQ.h"
#include "platform/anim/LoopTween.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteField.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/AchievementUpdater.h"

namespace pw {

namespace {

// Turns 0-255 channels into the 0-1 range of Color: rgba(255, 229, 0, 255) gives about (1, 0.898,
// 0, 1). Being constexpr, it can fill the static colour tables below.
constexpr Color rgba(int r, int g, int b, int a) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
}

void showBanner() {
    if (AssignAdIds_WQ* ads = AssignAdIds_WQ::instance.get()) ads->ShowBanner();
}

// The particle systems of the lab carry their own sound source; one without it just plays silently.
AudioSource* soundOf(ParticleSystem& p) { return p.GetComponent<AudioSource>(); }

void playWithSound(const Handle<ParticleSystem>& h) {
    ParticleSystem* p = h.checked();
    p->Play();
    if (AudioSource* a = soundOf(*p)) a->Play();
}

void stopWithSound(const Handle<ParticleSystem>& h) {
    ParticleSystem* p = h.checked();
    p->Stop();
    if (AudioSource* a = soundOf(*p)) a->Stop();
}

// Fill levels are kept as plain objects, so the image is looked up at each use. A missing one
// throws with the object's name instead of letting a reaction run on without a visible level.
Image& imageOn(const Handle<GameObject>& h) {
    GameObject* g = h.checked();
    auto* i = g->GetComponent<Image>();
    if (!i) throw NullRef("no image on '" + g->name + "'");
    return *i;
}

float fillOf(const Handle<GameObject>& h) { return imageOn(h).fillAmount(); }
void setFill(const Handle<GameObject>& h, float v) { imageOn(h).setFillAmount(v); }

void setButton(const Handle<Button>& b, bool on) { b.checked()->setEnabled(on); }

void show(const Handle<GameObject>& g, bool on) { g.checked()->SetActive(on); }

void setGravity(const Handle<GameObject>& part, float g) {
    GameObject* o = part.checked();
    auto* rb = o->GetComponent<Rigidbody2D>();
    if (!rb) throw NullRef("no rigid body on skeleton part '" + o->name + "'");
    rb->setGravityScale(g);
}

void showSprite(Image* text, const Sprite* s) {
    text->sprite = s;
    // The resize has to follow the assignment, since the native size is that of the sprite now
    // set.
    text->SetNativeSize();
}

}  // namespace

// ---------- room set-up ----------

void science_lab::OnEnable() { EnterRoom(); }

void science_lab::EnterRoom() {
    // The bar starts past the items already unlocked.
    float x = (PlayerPrefs::GetInt("volcano_save") == 1 || PlayerPrefs::GetInt("skeleton_save") == 1) ? -654.0f : 0.0f;
    if (GameObject* bar = content.get()) bar->transform()->setLocalPosition({x, 0, 0});
    else Debug::LogWarning("science_lab on '" + name() + "' has no item bar content");
    showBanner();
}

void science_lab::Start() {
    showBanner();
    // frm1 toggles, so this reverses whatever state the two tweens had in the scene; it does not
    // force them on or off.
    frm1(f1.get());
    frm1(f2.get());
}

void science_lab::Update() {
    // The small burner can be lit only while the round flask is full.
    Button* b = burnerbtn.get();
    Image* r = round.get();
    // The comparison is exact on purpose of the values used: round_flask stores precisely 1.0f,
    // and the first step of tall_fill_strt lowers it to about 0.97, which locks the burner again
    // until the next refill.
    if (b && r) b->setEnabled(r->fillAmount() == 1.0f);
}

void science_lab::OnDisable() {
    // Only hiding the room ends the routines; a plain disable leaves them running.
    if (gameObject()->activeInHierarchy()) return;
    // Without this an eruption or a break cut short would leave the volcano or the skeleton dead
    // for the rest of the scene.
    if (counterchange != 0) {
        // A non-zero count makes mountain_click ignore taps, and normally only the end of loop
        // clears it.
        counterchange = 0;
        for (const Handle<GameObject>* l : {&l1, &l2, &l3, &l4})
            if (GameObject* g = l->get()) g->SetActive(false);
    }
    // break_skeleton disables this button and enables it again as its last step. count_skeleton is
    // left as it is, so after an interrupted break the next tap puts the parts back in their
    // poses.
    if (GameObject* b = body.get())
        if (auto* button = b->GetComponent<Button>()) button->setEnabled(true);
}

// ---------- toys ----------

void science_lab::frm1(GameObject* frame) {
    if (!frame) {
        Debug::LogWarning("science_lab on '" + name() + "': frm1 without a frame");
        return;
    }
    auto* tween = frame->GetComponent<LoopTween>();
    if (!tween) {
        Debug::LogWarning("science_lab on '" + name() + "': frame '" + frame->name + "' has no tween");
        return;
    }
    tween->setEnabled(!tween->enabled());
}

// Works on a two-tap cycle. The first tap takes the count from 0 to 1 and starts the fall; the
// second takes it to 2, which restores the poses and returns the count to 0.
void science_lab::skeleton_anim() {
    const int was = count_skeleton++;
    if (was == 0) {
        // Locked while the parts drop, so that a second tap on the body cannot restore the poses
        // while break_skeleton is still switching gravity on.
        if (auto* b = body.checked()->GetComponent<Button>()) b->setEnabled(false);
        StartCoroutine("break_skeleton");
    }
    if (count_skeleton == 2) {
        count_skeleton = 0;
        // Both arrays are matched by index: arm1 takes pose1, and body, the last, takes pose5. A
        // change of order in one must be made in the other.
        const Handle<GameObject>* parts[] = {&arm1, &arm2, &leg1, &leg2, &body};
        const Vec2 poses[] = {pose1, pose2, pose3, pose4, pose5};
        for (int i = 0; i < 5; ++i) parts[i]->checked()->transform()->setLocalPosition({poses[i].x, poses[i].y, 0});
        for (const Handle<GameObject>* p : parts) setGravity(*p, 0.0f);
    }
}

// Takes 0.6 s in all: four limbs at 0.1 s each, then 0.2 s after the body before it can be tapped
// again.
Routine science_lab::break_skeleton() {
    // The parts drop one after the other.
    const Handle<GameObject>* limbs[] = {&arm1, &arm2, &leg1, &leg2};
    for (const Handle<GameObject>* p : limbs) {
        setGravity(*p, 1.5f);
        co_await WaitForSeconds(0.1f);
    }
    setGravity(body, 1.5f);
    co_await WaitForSeconds(0.2f);
    if (auto* b = body.checked()->GetComponent<Button>()) b->setEnabled(true);
}

// The particle system's own playing state decides, so there is no counter to keep in step with it.
void science_lab::null_action() {
    if (water.checked()->isPlaying()) stopWithSound(water);
    else playWithSound(water);
}

// Steps through a cycle of four taps. The first three show s1, s2 and s3 with their sounds; the
// fourth returns to s1, undoes the eye and arm changes and sets the counter to 0, so the fifth tap
// acts as the first again.
void science_lab::robot(Image* text) {
    if (!text) throw NullRef("robot without its picture image");
    // Sounds are found by object name at each tap. A missing one is only logged, and the robot
    // still changes its picture.
    auto sound = [](const char* n) {
        GameObject* g = GameObject::Find(n);
        AudioSource* a = g ? g->GetComponent<AudioSource>() : nullptr;
        if (a) a->Play();
        else Debug::LogWarning(std::string("science_lab: no robot sound '") + n + "'");
    };
    ++counter;
    switch (counter) {
        case 1:
            showSprite(text, s1);
            eyes.checked()->Play();
            sound("robot1_s");
            break;
        case 2:
            sound("robot2_s");
            showSprite(text, s2);
            // arms1 and arms2 are swapped as a pair, so one is enabled while the other is not.
            // They stay this way through the third tap, until the fourth swaps them back.
            arms1.checked()->setEnabled(true);
            arms2.checked()->setEnabled(false);
            break;
        case 3:
            sound("robot3_s");
            showSprite(text, s3);
            break;
        case 4:
            sound("robot4_s");
            counter = 0;
            showSprite(text, s1);
            eyes.checked()->Stop();
            arms1.checked()->setEnabled(false);
            arms2.checked()->setEnabled(true);
            break;
        default: break;
    }
}

// Starts a hold of 3 seconds. unpress cancels the pending call, so a shorter press earns nothing,
// and w8 does not schedule itself again, so one long press counts once.
void science_lab::press() {
    pressed = true;
    Invoke("w8", 3.0f);
}

void science_lab::unpress() {
    pressed = false;
    CancelInvoke("w8");
}

void science_lab::w8() {
    if (pressed) {
        if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add("Make Lab Foggy", 50.0f);
    } else {
        CancelInvoke("w8");
    }
}

// The unicorn and its button appear together, 4 seconds after the tap.
void science_lab::uncorn() { Invoke("unicorn_w8", 4.0f); }

void science_lab::unicorn_w8() {
    show(unicorns, true);
    setButton(btn, true);
}

void science_lab::mountain_click() {
    // Taps during an eruption only count.
    if (counterchange++ == 0) StartCoroutine("loop");
}

Routine science_lab::loop() {
    struct Step {
        bool a, b, c, d;
        float wait;
    };
    // Each row states all four layers, so no step depends on the one before. The rows climb from
    // l1 to l4, hold there for 2 s and come back down; with the wait before the first row, a run
    // lasts 2.7 s.
    static constexpr Step steps[] = {
        {true, false, false, false, 0.1f}, {true, true, false, false, 0.1f}, {true, false, true, false, 0.1f},
        {true, false, false, true, 2.0f},  {false, false, true, false, 0.1f}, {false, true, false, false, 0.1f},
        {true, false, false, false, 0.1f},
    };
    co_await WaitForSeconds(0.1f);
    for (const Step& s : steps) {
        show(l1, s.a);
        show(l2, s.b);
        show(l3, s.c);
        show(l4, s.d);
        co_await WaitForSeconds(s.wait);
    }
    for (const Handle<GameObject>* l : {&l1, &l2, &l3, &l4}) show(*l, false);
    counterchange = 0;
}

// The first tap starts the filling and the second empties the chart, after which the count begins
// again at 0.
void science_lab::chart_click() {
    const int was = chart_counter++;
    if (was == 0) StartCoroutine("chart_action");
    if (chart_counter == 2) {
        // The filling under way is not stopped: it goes on from empty.
        chart_counter = 0;
        setFill(chart, 0.0f);
    }
}

// Adds 0.03 every 0.1 s. From empty, 33 steps give about 0.99, one more takes the chart to the
// top, and the run after that settles it on exactly 1 and ends the chain.
Routine science_lab::chart_action() {
    co_await WaitForSeconds(0.1f);
    if (fillOf(chart) < 1.0f) {
        setFill(chart, fillOf(chart) + 0.03f);
        StartCoroutine("chart_action");
    } else {
        setFill(chart, 1.0f);
    }
}

// ---------- colour reaction ----------

void science_lab::reaction_botle(GameObject* botlecolor) {
    // One row per bottle, chosen by the name of the tapped object, so renaming a bottle in the
    // scene needs the same change here. The level colour goes to all three fills; gas and drops
    // have their own.
    struct Tint {
        const char* bottle;
        Color level, gas, drops;
    };
    static constexpr Tint tints[] = {
        {"yellow1", rgba(255, 229, 0, 255), rgba(229, 224, 122, 118), rgba(179, 175, 79, 255)},
        {"green1", rgba(62, 244, 105, 255), rgba(178, 236, 110, 118), rgba(81, 178, 78, 255)},
        {"pink1", rgba(251, 72, 184, 255), rgba(229, 122, 211, 118), rgba(178, 78, 150, 255)},
        {"blue1", rgba(69, 236, 248, 255), rgba(122, 223, 229, 118), rgba(78, 158, 178, 255)},
    };
    if (!botlecolor) throw NullRef("reaction_botle without its bottle");
    for (const Tint& t : tints) {
        if (botlecolor->name != t.bottle) continue;
        for (const Handle<GameObject>* f : {&fill1, &fill2, &fill3}) imageOn(*f).color = t.level;
        gas_p.checked()->setStartColor(t.gas);
        dropsp.checked()->setStartColor(t.drops);
        // The chains read their progress from these levels, so they must be empty before
        // reaction_strt begins. The burner stays locked until reaction_strt2 has filled the second
        // vessel.
        for (const Handle<GameObject>* f : {&fill1, &fill2, &fill3}) setFill(*f, 0.0f);
        setButton(burner, false);
    }
    // Any bottle starts the levels; one tapped while they fill runs a second chain beside the first.
    StartCoroutine("reaction_strt");
    // Clears what an earlier reaction may have left playing, such as the bubbles that
    // reaction_strt3 starts at its end.
    for (const Handle<ParticleSystem>* p : {&gas_p, &dropsp, &fire, &bubbles2, &bubbles1}) stopWithSound(*p);
    Tween::LocalRotateTo(needle.checked()->transform(), -60.0f, 7.0f).SetEase(Ease::Linear);
}

// Fills the first level by 0.1 every half second, roughly ten steps, then hands over to
// reaction_strt2.
Routine science_lab::reaction_strt() {
    co_await WaitForSeconds(0.5f);
    if (fillOf(fill1) < 1.0f) {
        setFill(fill1, fillOf(fill1) + 0.1f);
        StartCoroutine("reaction_strt");
    } else {
        setFill(fill1, 1.0f);
        StartCoroutine("reaction_strt2");
    }
}

Routine science_lab::reaction_strt2() {
    co_await WaitForSeconds(0.5f);
    if (fillOf(fill2) < 1.0f) {
        setFill(fill2, fillOf(fill2) + 0.1f);
        // The first level sinks more slowly than the second rises: 0.03 against 0.1, so it is left
        // at about 0.7 when the second is full.
        setFill(fill1, fillOf(fill1) - 0.03f);
        playWithSound(dropsp);
        StartCoroutine("reaction_strt2");
    } else {
        setFill(fill2, 1.0f);
        stopWithSound(dropsp);
        // Only now can the burner be tapped, which makes reactions3 the next stage.
        setButton(burner, true);
    }
}

// The burner's on and off taps. The first starts the heating and the second ends it, returning the
// count to 0.
void science_lab::reactions3() {
    const int was = burncount++;
    if (was == 0) {
        for (const Handle<ParticleSystem>* p : {&fire, &bubbles2, &gas_p}) playWithSound(*p);
        // A bottle would empty the levels that the heating is working on, so all four are locked
        // until it finishes or is put out.
        for (const Handle<Button>* b : {&yb, &gb, &pb, &bb}) setButton(*b, false);
        StartCoroutine("reaction_strt3");
    }
    if (burncount == 2) {
        burncount = 0;
        setButton(burner, true);
        for (const Handle<ParticleSystem>* p : {&fire, &bubbles2, &bubbles1, &gas_p}) stopWithSound(*p);
        for (const Handle<Button>* b : {&yb, &gb, &pb, &bb}) setButton(*b, true);
        // Each step starts the next under the same name, so stopping by name breaks the chain
        // wherever it is. fill3 keeps its level, and lighting the burner again continues from
        // there.
        StopCoroutine("reaction_strt3");
    }
}

Routine science_lab::reaction_strt3() {
    co_await WaitForSeconds(0.5f);
    if (fillOf(fill3) < 1.0f) {
        setFill(fill3, fillOf(fill3) + 0.1f);
        // The second level gives up 0.02 for each 0.1 gained by the third, ending near 0.8.
        setFill(fill2, fillOf(fill2) - 0.02f);
        StartCoroutine("reaction_strt3");
    } else {
        // burncount stays at 1: the next burner tap is the one that puts everything out.
        setFill(fill3, 1.0f);
        playWithSound(bubbles1);
        for (const Handle<Button>* b : {&yb, &gb, &pb, &bb}) setButton(*b, true);
    }
}

// ---------- flask experiment ----------

void science_lab::round_flask(ParticleSystem*) {
    static constexpr Color stepColour[] = {rgba(0, 251, 255, 255), rgba(217, 255, 0, 255), rgba(105, 64, 243, 255),
                                           rgba(239, 69, 191, 255), rgba(229, 94, 64, 0)};
    // Locked until tall_fill_strt has filled the tall flask, so nothing can be poured before then.
    setButton(tallbtn, false);
    ++counter_click;
    Image* r = round.checked();
    Image* t = tall.checked();
    Image* pot = pot_layer.checked();
    r->setFillAmount(1.0f);
    t->setFillAmount(0.0f);
    // The colour table has five entries, so a count outside 1 to 5 must not reach the lookup
    // below.
    if (counter_click < 1 || counter_click > 5) return;

    const int k = counter_click;
    const Color colour = stepColour[k - 1];
    const bool empty = k == 5;
    if (empty) counter_click = 0;
    r->color = t->color = Color{1, 1, 1, empty ? 0.0f : 1.0f};
    for (const Handle<ParticleSystem>& p : prtcls) p.checked()->setStartColor(colour);
    tallfalsk_prtcl.checked()->setStartColor(colour);
    // Sprites: 0-3 the round flask's colours, 4-7 the tall flask's, 8-11 the pot's.
    const size_t first = empty ? 0 : size_t(k - 1);
    if (imgs.size() < 12) {
        Debug::LogWarning("science_lab on '" + name() + "': imgs holds " + std::to_string(imgs.size()) +
                          " sprites, not 12; the flasks keep their pictures");
    } else {
        r->sprite = imgs[first];
        t->sprite = imgs[first + 4];
        pot->sprite = empty ? defaultimg_round : imgs[first + 8];
    }
    pot->setFillAmount(0.0f);
    // Returns the pour to its idle state. A chain left running would go on filling the pot just
    // emptied, and a count left at 1 would make the next tall flask tap a stop instead of a start.
    counter_flask = 0;
    StopCoroutine("filling_strt");
    StopCoroutine("tall_empty_strt");
    if (tallfalsk_prtcl->isPlaying()) stopWithSound(tallfalsk_prtcl);
}

void science_lab::small_reaction_burner() {
    ++burnercount;
    if (burnercount == 1) {
        playWithSound(fireburnr);
        for (const Handle<ParticleSystem>& p : prtcls) p.checked()->Play();
        // The flame and particles run for 3.3 s before the liquid starts to move.
        Invoke("w8forfill", 3.3f);
    }
    if (burnercount == 2) {
        // A pending "w8forfill" is left alone: the heating still starts when it comes.
        burnercount = 0;
        stopWithSound(fireburnr);
        for (const Handle<ParticleSystem>& p : prtcls) p.checked()->Stop();
        StopCoroutine("tall_fill_strt");
    }
}

void science_lab::w8forfill() { StartCoroutine("tall_fill_strt"); }

// Every 0.3 s the tall flask gains 0.1 and the round one loses 0.03. After about seven steps the
// tall flask reaches 0.7 and jumps to full, while the round one, near 0.79, is hidden through its
// alpha.
Routine science_lab::tall_fill_strt() {
    co_await WaitForSeconds(0.3f);
    Image* t = tall.checked();
    Image* r = round.checked();
    if (t->fillAmount() < 0.7f) {
        t->setFillAmount(t->fillAmount() + 0.1f);
        r->setFillAmount(r->fillAmount() - 0.03f);
        StartCoroutine("tall_fill_strt");
    } else {
        // burnercount stays at 1, so the next burner tap only resets it.
        Debug::Log("tallll stop");
        // Opens the next stage, the pour into the pot by tall_flask.
        setButton(tallbtn, true);
        r->color = Color{1, 1, 1, 0};
        stopWithSound(fireburnr);
        t->setFillAmount(1.0f);
        for (const Handle<ParticleSystem>& p : prtcls) p.checked()->Stop();
    }
}

// Starts or pauses the pour. counter_flask and clickfalsk change together, and the two chains run
// side by side: one fills the pot, the other empties the tall flask. A pause keeps both levels, so
// the next start continues from them.
void science_lab::tall_flask() {
    if (counter_flask == 0) {
        counter_flask = 1;
        clickfalsk = true;
    } else if (counter_flask == 1) {
        counter_flask = 0;
        clickfalsk = false;
    }
    if (tallfalsk_prtcl.checked()->isPlaying()) stopWithSound(tallfalsk_prtcl);
    else playWithSound(tallfalsk_prtcl);
    if (clickfalsk) {
        StartCoroutine("filling_strt");
        StartCoroutine("tall_empty_strt");
    } else {
        StopCoroutine("filling_strt");
        StopCoroutine("tall_empty_strt");
    }
}

Routine science_lab::filling_strt() {
    co_await WaitForSeconds(0.3f);
    Image* pot = pot_layer.checked();
    if (pot->fillAmount() < 0.7f) {
        pot->setFillAmount(pot->fillAmount() + 0.1f);
        // This small loss comes on top of the 0.1 taken by tall_empty_strt. From a full flask,
        // seven steps of both leave about 0.23 while the pot reaches about 0.7, so both chains
        // finish on their next run.
        tall.checked()->setFillAmount(tall->fillAmount() - 0.01f);
        StartCoroutine("filling_strt");
    } else {
        pot->setFillAmount(1.0f);
        Debug::Log("drops stop");
        // The round flask can now begin the next colour, and the emptied tall flask is locked
        // until it is heated full again.
        setButton(round_btn, true);
        setButton(tallbtn, false);
        stopWithSound(tallfalsk_prtcl);
    }
}

Routine science_lab::tall_empty_strt() {
    co_await WaitForSeconds(0.3f);
    Image* t = tall.checked();
    if (t->fillAmount() >= 0.3f) {
        t->setFillAmount(t->fillAmount() - 0.1f);
        StartCoroutine("tall_empty_strt");
    } else {
        // Below 0.3 the rest goes at once, matching the pot's jump from 0.7 to full.
        t->setFillAmount(0.0f);
    }
}

// ---------- registration ----------

PW_REGISTER(science_lab) { science_lab::reflect(t); }

// The names given to StartCoroutine, StopCoroutine and Invoke above are plain strings that match
// entries here, so renaming a routine or delayed method means changing both places.
void science_lab::reflect(TypeBuilder<science_lab>& t) {
    using S = science_lab;
    t.field("f1", &S::f1)
        .field("f2", &S::f2)
        .field("content", &S::content)
        .field("arm1", &S::arm1)
        .field("arm2", &S::arm2)
        .field("leg1", &S::leg1)
        .field("leg2", &S::leg2)
        .field("body", &S::body)
        .field("pose1", &S::pose1)
        .field("pose2", &S::pose2)
        .field("pose3", &S::pose3)
        .field("pose4", &S::pose4)
        .field("pose5", &S::pose5)
        .field("count_skeleton", &S::count_skeleton)
        .field("water", &S::water)
        .field("fill1", &S::fill1)
        .field("fill2", &S::fill2)
        .field("fill3", &S::fill3)
        .field("needle", &S::needle)
        .field("bubbles1", &S::bubbles1)
        .field("bubbles2", &S::bubbles2)
        .field("fire", &S::fire)
        .field("dropsp", &S::dropsp)
        .field("gas_p", &S::gas_p)
        .field("burner", &S::burner)
        .field("yb", &S::yb)
        .field("gb", &S::gb)
        .field("pb", &S::pb)
        .field("bb", &S::bb)
        .field("count", &S::count)
        .field("burncount", &S::burncount)
        .field("eyes", &S::eyes)
        .field("arms1", &S::arms1)
        .field("arms2", &S::arms2)
        .field("counter", &S::counter)
        .field("s1", &S::s1)
        .field("s2", &S::s2)
        .field("s3", &S::s3)
        .field("imgs", &S::imgs)
        .field("defaultimg_round", &S::defaultimg_round)
        .field("counter_click", &S::counter_click)
        .field("round", &S::round)
        .field("tall", &S::tall)
        .field("pot_layer", &S::pot_layer)
        .field("prtcls", &S::prtcls)
        .field("round_btn", &S::round_btn)
        .field("tallbtn", &S::tallbtn)
        .field("burnerbtn", &S::burnerbtn)
        .field("burnercount", &S::burnercount)
        .field("fireburnr", &S::fireburnr)
        .field("pressed", &S::pressed)
        .field("tallfalsk_prtcl", &S::tallfalsk_prtcl)
        .field("clickfalsk", &S::clickfalsk)
        .field("counter_flask", &S::counter_flask)
        .field("unicorns", &S::unicorns)
        .field("btn", &S::btn)
        .field("l1", &S::l1)
        .field("l2", &S::l2)
        .field("l3", &S::l3)
        .field("l4", &S::l4)
        .field("counterchange", &S::counterchange)
        .field("chart_counter", &S::chart_counter)
        .field("chart", &S::chart)
        .field("fireburner", &S::fireburner)
        .method("skeleton_anim", &S::skeleton_anim)
        .method("null_action", &S::null_action)
        .method("robot", &S::robot)
        .method("frm1", &S::frm1)
        .method("press", &S::press)
        .method("unpress", &S::unpress)
        .method("w8", &S::w8)
        .method("uncorn", &S::uncorn)
        .method("unicorn_w8", &S::unicorn_w8)
        .method("mountain_click", &S::mountain_click)
        .method("chart_click", &S::chart_click)
        .method("reaction_botle", &S::reaction_botle)
        .method("reactions3", &S::reactions3)
        .method("round_flask", &S::round_flask)
        .method("small_reaction_burner", &S::small_reaction_burner)
        .method("w8forfill", &S::w8forfill)
        .method("tall_flask", &S::tall_flask)
        .routine("break_skeleton", &S::break_skeleton)
        .routine("loop", &S::loop)
        .routine("chart_action", &S::chart_action)
        .routine("reaction_strt", &S::reaction_strt)
        .routine("reaction_strt2", &S::reaction_strt2)
        .routine("reaction_strt3", &S::reaction_strt3)
        .routine("tall_fill_strt", &S::tall_fill_strt)
        .routine("filling_strt", &S::filling_strt)
        .routine("tall_empty_strt", &S::tall_empty_strt);
}

}  // namespace pw
