/*
 * Sets up the playground on entry and supplies the mats' pictures to the drag rules. EnterRoom
 * records this object in instance, plays the music, asks for the banner and places the item bar.
 * The rules at the end are registered during static initialisation, but look up the playground
 * only when a drag runs them. So picking up a mat shows its open picture and dropping it shows the
 * rolled one, both read from the playground entered last.
 */
#include "places/school_castle/playground.h"

#include "ads/AssignAdIds_WQ.h"
#include "interaction/DropRules.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/render/SpriteField.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

Handle<playground> playground::instance;

namespace {
// Without an ads object nothing happens, so the room also works when none was created.
void showBanner() {
    if (AssignAdIds_WQ* ads = AssignAdIds_WQ::instance.get()) ads->ShowBanner();
}
}  // namespace

void playground::Start() { showBanner(); }

void playground::OnEnable() { EnterRoom(); }

void playground::EnterRoom() {
    // Set on each entry, not once at start, so the mat rules follow the room that was shown last.
    instance = this;
    // The music object comes with the menu; a run that starts here has none.
    GameObject* music = GameObject::Find("BgSound");
    // A missing music object or audio source is skipped without a warning.
    if (AudioSource* a = music ? music->GetComponent<AudioSource>() : nullptr) a->Play();
    showBanner();
    // The bar starts past the ball once it is unlocked.
    float x = PlayerPrefs::GetInt("ball_save") == 1 ? -707.0f : 0.0f;
    // With "ball_save" at 1 the bar goes to x = -707; any other value gives 0. The position is set
    // outright, so scrolling from an earlier visit is lost.
    if (GameObject* bar = content.get()) bar->transform()->setLocalPosition({x, 0, 0});
    else Debug::LogWarning("playground on '" + name() + "' has no item bar content");
    showBanner();
}

// The six picture fields are read by the rules below; a picture left unset in the scene stays
// null.
PW_REGISTER(playground) {
    t.field("content", &playground::content)
        .field("pinkopen", &playground::pinkopen)
        .field("yellowopen", &playground::yellowopen)
        .field("whiteopen", &playground::whiteopen)
        .field("yellowroll", &playground::yellowroll)
        .field("pinkroll", &playground::pinkroll)
        .field("whiteroll", &playground::whiteroll)
        .state("instance", [](const playground&) { return WriteCtx{}.ref(playground::instance.get()); });
}

// The drag rules that read this place's pictures; their orders slot them into the sequence of the
// generic rules in interaction/DropRules.cpp.
namespace {

using Ctx = DropRules::Ctx;
using Step = DropRules::Step;

// The three pick-up rules take orders 40, 50 and 60 within PickUpFirst; changing a number moves
// the rule among the others of that step.
const DropRules::Registration pickUpPink{
    Step::PickUpFirst, 40, DropRules::named("pink", [](const Ctx& c) {
        // When no playground is available, p is null and the mat keeps its picture.
        if (auto* p = c.place(playground::instance, "playground")) c.showSprite(p->pinkopen, "pinkopen", true);
    })};

const DropRules::Registration pickUpYellow{
    Step::PickUpFirst, 50, DropRules::named("yellow", [](const Ctx& c) {
        if (auto* p = c.place(playground::instance, "playground")) c.showSprite(p->yellowopen, "yellowopen", true);
    })};

const DropRules::Registration pickUpWhite{
    Step::PickUpFirst, 60, DropRules::named("white", [](const Ctx& c) {
        if (auto* p = c.place(playground::instance, "playground")) c.showSprite(p->whiteopen, "whiteopen", true);
    })};

// The drop rules are numbered separately within the Drop step, at 70, 80 and 90, and match the
// same three names as the pick-up rules.
const DropRules::Registration dropPink{
    Step::Drop, 70, DropRules::named("pink", [](const Ctx& c) {
        if (auto* p = c.place(playground::instance, "playground")) c.showSprite(p->pinkroll, "pinkroll", true);
    })};

const DropRules::Registration dropYellow{
    Step::Drop, 80, DropRules::named("yellow", [](const Ctx& c) {
        if (auto* p = c.place(playground::instance, "playground")) c.showSprite(p->yellowroll, "yellowroll", true);
    })};

const DropRules::Registration dropWhite{
    Step::Drop, 90, DropRules::named("white", [](const Ctx& c) {
        if (auto* p = c.place(playground::instance, "playground")) c.showSprite(p->whiteroll, "whiteroll", true);
    })};

}  // namespace

}  // namespace pw
