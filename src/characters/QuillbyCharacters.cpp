/*
 * Turns contacts into places for a character and garments into new sprites. The trigger callbacks
 * pass the touched object through a row of rules, each of which checks its tag or name and the
 * drag state, then parents the character to the place and marks that place as taken.
 * ChairColliderOn, BoatColliderOn, AfterSleepAwake and GettingUpRule open places again. Dressing
 * goes through ChangeDress, which drops the old clothes as a folded copy before it stores the new
 * sprites. The pose methods then pick what to show from isSitting, IsHolding and the images that
 * are switched on.
 */
#include "characters/QuillbyCharacters.h"

#include <stdexcept>

#include "characters/BedController.h"
#include "characters/PlayerDress.h"
#include "characters/SeatLayout.h"
#include "interaction/DragAndDropTarvo.h"
#include "interaction/GeneratePrefab.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "shell/AchievementUpdater.h"
#include "shell/BlinkEffect.h"

namespace pw {

QuillbyCharacters::QuillbyCharacters() = default;
// Defined here, where GeneratePrefab is a complete type: destroying the generator held in
// prefabScript needs its full definition.
QuillbyCharacters::~QuillbyCharacters() = default;

void QuillbyCharacters::Start() { custom_start(); }

void QuillbyCharacters::custom_start() {
    TmpDrag = FindObjectOfType<DragAndDropTarvo>();
    if (Image* e = eyes.get()) e->gameObject()->SetActive(true);
    prefabScript = std::make_unique<GeneratePrefab>();
    // Beds, boats and some chairs overwrite the scale. OnMouseDown puts this one back, so a
    // character picked up from such a place regains its own size.
    myLocalScale = transform()->localScale();
    Init();
}

void QuillbyCharacters::Init() {
    if (!inPanel) return;
    if (auto* box = GetComponent<BoxCollider2D>()) box->setIsTrigger(true);
    Transform* t = transform();
    BoxCollider2D* inner = t->childCount() > 0 ? t->GetChild(0)->gameObject()->GetComponent<BoxCollider2D>() : nullptr;
    if (inner) inner->setIsTrigger(true);
    else Debug::LogWarning("QuillbyCharacters on '" + name() + "': no box collider on its first child");
}

void QuillbyCharacters::OnMouseDown() { transform()->setLocalScale(myLocalScale); }

// sendScale is a one-shot request from PickAbleItemsActivated: the next copy gets the remembered
// item scale, collider size, width and height, and the flag drops before the call so that later
// garments are generated plainly. The generator is made on demand in case this runs before
// custom_start.
GameObject* QuillbyCharacters::generatePrefabs(GameObject* item, Transform* position) {
    if (!prefabScript) prefabScript = std::make_unique<GeneratePrefab>();
    GeneratePrefab& g = *prefabScript;
    g.prefabToGenerate = item;
    g.posWhereToGenerate = position;
    if (sendScale) {
        sendScale = false;
        return g.GenerateItems(pickItemScale, colsize, width, height);
    }
    g.Generate();
    return g.lastGenerated();
}


// ----- seats, beds, boats, showers and the hand -----

static bool isChild(const GameObject* o) { return o->tag == "Boy" || o->tag == "Girl"; }
static bool isAdult(const GameObject* o) { return o->tag == "Male" || o->tag == "Female"; }
static const std::string& activeSceneName() { return SceneManager::GetActiveScene().name; }
// For chairs, boats and showers the enabled collider doubles as the "free" sign. The rules switch
// it off when somebody takes the place and refuse a place where it is already off.
static void switchCollider(GameObject* o, bool on) {
    if (!o) return;
    if (auto* col = o->GetComponent<Collider2D>()) col->setEnabled(on);
}

// One sprite fills the standing, holding and folded slots alike. The sitting sprites keep their
// values, and the folded frock changes only on request.
void QuillbyCharacters::WearRestored(const Sprite* standing, bool foldedFrockToo) {
    normalShirts = holdingShirts = normalPant = standing;
    normalFrog = normalFrogHolding = standing;
    myFoldingShirt = myFoldingPant = standing;
    inPanel = false;
    if (foldedFrockToo) myFoldingFrog = standing;
}

DragAndDropTarvo* QuillbyCharacters::dragController() const {
    if (DragAndDropTarvo* d = TmpDrag.get()) return d;
    return DragAndDropTarvo::Instance().get();
}

bool QuillbyCharacters::IsDragged() const {
    DragAndDropTarvo* d = dragController();
    return d && d->draggedObject.get() == gameObject();
}

// Remembers each text, so a repeated problem is logged once while a different one still gets
// through. The rules run on contacts and would otherwise flood the log.
void QuillbyCharacters::warnOnce(const std::string& text) {
    if (warned_.insert(text).second) Debug::LogWarning("QuillbyCharacters on '" + name() + "': " + text);
}

// Called before the character is parented to a place or panel; with its speed or gravity left on,
// the body would carry it away from there.
void QuillbyCharacters::StopPhysics() {
    if (auto* body = GetComponent<Rigidbody2D>()) {
        body->setGravityScale(0.0f);
        body->setVelocity({0, 0});
    }
}

void QuillbyCharacters::OnTriggerEnter2D(Collider2D* other) { EnterRules(other->gameObject()); }

void QuillbyCharacters::EnterRules(GameObject* o) {
    // A second collider of ours may report an object that the first report switched off.
    if (!o->activeInHierarchy()) return;
    // A handle rather than the bare pointer, so that an object destroyed by one rule is not handed
    // to the next.
    Handle<GameObject> keep(o);
    HandSwapRule(o);
    if (keep) BedRule(o);
    if (keep) ShowerRule(o);
    if (keep) BoatRule(o);
}

void QuillbyCharacters::OnTriggerStay2D(Collider2D* other) {
    Handle<GameObject> o(other->gameObject());
    // Chairs are handled on stay, not on enter: ChairRule refuses a dragged character, and one
    // that is carried onto a chair is normally let go only after the contact has begun.
    ChairRule(o.get());
    if (o && o->tag == "temp") BedInUseRule();
}

void QuillbyCharacters::OnTriggerExit2D(Collider2D* other) { GettingUpRule(other->gameObject()); }

// Swaps the item in the finger into this character's hand. A drag of the character itself or of
// its parent does not count, because then the touched item is not what is being carried.
void QuillbyCharacters::HandSwapRule(GameObject* o) {
    if (o->tag != "PickAbleItems" || inPanel) return;
    DragAndDropTarvo* d = dragController();
    GameObject* held = d ? d->draggedObject.get() : nullptr;
    if (!held || held == gameObject()) return;
    Transform* parent = transform()->parent();
    if (parent && held == parent->gameObject()) return;
    if (held->tag != "PickAbleItems") return;
    // Only the item in the finger is taken, not a loose one it happens to touch.
    if (held != o) return;
    // Switched off before the swap, so that a report of the same item from another collider ends
    // at the activity test in EnterRules.
    o->SetActive(false);
    PickAbleItemsActivated(o);
}

void QuillbyCharacters::BedRule(GameObject* bed) {
    if (bed->tag != "Bed" || inPanel || IsDragged()) return;
    Transform* bedT = bed->transform();
    if (bedT->childCount() == 0) {
        warnOnce("the bed '" + bed->name + "' has no lying slot (child 0); not lying down");
        return;
    }
    Debug::Log("Sleeping");
    if (GameObject* lid = eye.get()) {
        if (auto* blink = lid->GetComponent<BlinkEffect>()) {
            Destroy(blink);
            lid->SetActive(true);
        }
    }
    if (activeSceneName() == "Grany Room") {
        if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add("Scary Bed", 50.0f);
        else warnOnce("no AchievementUpdater; \"Scary Bed\" not reported");
    }
    if (DragAndDropTarvo* d = dragController()) d->draggedObject = nullptr;
    // The changed tag is the mark of a bed in use. BedRule no longer matches it for a second
    // sleeper, while the stay and exit callbacks look for exactly "temp"; GettingUpRule puts "Bed"
    // back.
    bed->tag = "temp";
    StopPhysics();
    Transform* slot = bedT->GetChild(0);
    Transform* t = transform();
    // Parented first, because the values that follow are local to the slot. In the other order,
    // keeping the world pose would change them again.
    t->SetParent(slot, true);
    t->setLocalPosition(slot->localPosition());
    t->setLocalEulerAngles(slot->localEulerAngles());
    t->setLocalScale(slot->localScale());
    auto* bedCollider = bed->GetComponent<Collider2D>();
    if (bedCollider && !bedCollider->enabled()) t->setLocalEulerAngles({0, 0, 0});
    isSleeping = true;
    if (Image* e = eyes.get())
        if (auto* blink = e->gameObject()->GetComponent<BlinkEffect>()) Destroy(blink);
}

void QuillbyCharacters::ShowerRule(GameObject* shower) {
    if (shower->name != "ShowerCollider" || inPanel || IsDragged()) return;
    auto* col = shower->GetComponent<Collider2D>();
    if (col && !col->enabled()) return;  // someone stands there already
    Transform* st = shower->transform();
    if (st->childCount() == 0) {
        warnOnce("the shower '" + shower->name + "' has no standing slot (child 0); not standing under it");
        return;
    }
    if (DragAndDropTarvo* d = dragController()) d->draggedObject = nullptr;
    StopPhysics();
    Transform* t = transform();
    t->SetParent(st->GetChild(0), true);
    t->setLocalPosition({0, 0, 0});
    // Children keep the size they had in the world, which SetParent preserved; the others are set
    // to the slot's own scale.
    if (!isChild(gameObject())) t->setLocalScale({1, 1, 1});
    switchCollider(shower, false);
}

// Unlike the bed, shower and chair rules, this one needs the character to be in the finger. It
// boards in the middle of the drag, so the rule itself ends the drag by clearing draggedObject.
void QuillbyCharacters::BoatRule(GameObject* boatObject) {
    if (boatObject->tag != "Boat" || inPanel || !IsDragged()) return;
    auto* col = boatObject->GetComponent<Collider2D>();
    if (col && !col->enabled()) return;  // taken already
    auto* seat = boatObject->GetComponent<SeatLayout>();
    if (!seat) {
        warnOnce("the boat '" + boatObject->name + "' has no BoatController; not boarding");
        return;
    }
    // Remembered so that BoatColliderOn can open this boat again when the character is dragged
    // away.
    TempBoat = boatObject;
    switchCollider(boatObject, false);
    if (DragAndDropTarvo* d = dragController()) {
        d->IsSitOnBoat = true;
        d->draggedObject = nullptr;
    }
    StopPhysics();
    Transform* t = transform();
    t->SetParent(boatObject->transform(), true);
    t->SetAsFirstSibling();
    boat = seat;
    if (isChild(gameObject())) {
        t->setLocalPosition(seat->childPosition);
        t->setLocalScale(seat->childScale);
    } else {
        t->setLocalPosition(seat->parentPosition);
        t->setLocalScale(seat->parentScale);
    }
    t->setLocalEulerAngles({0, 0, 0});
}

// Shared by the swing and the ordinary chairs. isSitting must be set here, before a later change
// of clothes or item, since HoldingPose and the garment poses choose between seated and standing
// sprites by it.
void QuillbyCharacters::TakeSeat(GameObject* chair) {
    TempChair = chair;
    StopPhysics();
    switchCollider(chair, false);
    if (DragAndDropTarvo* d = dragController()) d->IsSitOnChair = true;
    isSitting = true;
}

void QuillbyCharacters::ChairRule(GameObject* chair) {
    if (!chair || chair->tag != "Chair" || inPanel || IsDragged()) return;
    // A seat whose collider is off is taken, even by a contact reported in the same step.
    auto* col = chair->GetComponent<Collider2D>();
    if (col && !col->enabled()) return;
    GameObject* self = gameObject();
    Transform* t = transform();
    Transform* ct = chair->transform();
    const std::string& n = chair->name;

    if (n == "Beach_Swing") {
        // The swing takes a Boy or Girl whose name does not contain "adult". It has its own pose
        // and returns early, so the character stays where it was let go instead of moving to a
        // fixed offset.
        if (!isChild(self) || self->name.find("adult") != std::string::npos) return;
        TakeSeat(chair);
        SwingSitPose();
        t->SetParent(ct, true);
        return;
    }

    // Frees the previous chair when a character moves straight from one to another. It has to come
    // before TakeSeat, which overwrites TempChair; for a first chair the handle is empty and
    // nothing happens.
    switchCollider(TempChair.get(), true);
    TakeSeat(chair);
    Vec3 at = ct->localPosition();
    // Places the character above the chair, in the space of its current parent: with the chair at
    // (120, -40) a Girl goes to (120, 60) and anyone else to (120, 10). Chairs without a special
    // case below keep this position; the beach and shower seats replace it after parenting.
    t->setLocalPosition({at.x, at.y + (self->tag == "Girl" ? 100.0f : 50.0f), 0});
    ChairSitPose();

    static const char* beachChairs[] = {"Beach_Chair1", "Beach_Chair2", "Beach_Chair7", "Beach_Chair3",
                                        "Beach_Chair4", "Beach_Chair5", "Beach_Chair6"};
    bool beach = false;
    for (const char* b : beachChairs) beach = beach || n == b;
    auto* seat = chair->GetComponent<SeatLayout>();
    if (beach) {
        // A SeatLayout on the beach chair decides position and scale for children and adults
        // separately. Without one, fixed offsets are used, and four of the chairs also shrink the
        // character to 0.3.
        if (seat) {
            t->SetParent(ct, true);
            t->SetAsFirstSibling();
            boat = seat;
            if (isChild(self)) {
                t->setLocalPosition(seat->childPosition);
                t->setLocalScale(seat->childScale);
            } else if (isAdult(self)) {
                t->setLocalPosition(seat->parentPosition);
                t->setLocalScale(seat->parentScale);
            }
        } else {
            t->SetParent(ct, true);
            t->setLocalPosition({0, self->tag == "Girl" ? 15.0f : 20.0f, 0});
            if (n == "Beach_Chair3" || n == "Beach_Chair4" || n == "Beach_Chair5" || n == "Beach_Chair6")
                t->setLocalScale({0.3f, 0.3f, 0});
            t->setLocalEulerAngles({0, 0, 0});
        }
    } else if (n == "Seat1_Shower" || n == "Seat2_Shower") {
        t->SetParent(ct, true);
        if (isChild(self)) {
            t->setLocalPosition({3.9f, -119.7f, 0});
            if (seat) t->setLocalScale(seat->childScale);
        } else if (isAdult(self)) {
            t->setLocalPosition({0.4f, -114.7f, 0});
            if (seat) t->setLocalScale(seat->parentScale);
        }
    }
    if (n == "CamelCollider")
        if (auto* audio = chair->GetComponent<AudioSource>()) audio->Play();
}

void QuillbyCharacters::BedInUseRule() {
    static const std::pair<const char*, const char*> rooms[] = {{"Scary Bedroom", "Bedroom"}, {"Grany Room", "grany room"}};
    for (const auto& [scene, text] : rooms) {
        if (activeSceneName() != scene) continue;
        GameObject* slot = GameObject::Find("bed_pos");
        // Exactly one child means that one character is lying in the slot. This runs again on
        // every stay report, so the steps below are ones that can be repeated without further
        // effect.
        if (!slot || slot->transform()->childCount() != 1) continue;
        Debug::Log(text);
        if (Transform* bedT = slot->transform()->parent())
            if (auto* box = bedT->gameObject()->GetComponent<BoxCollider2D>()) box->setEnabled(false);
        if (GameObject* lid = eye.get()) {
            if (auto* blink = lid->GetComponent<BlinkEffect>()) Destroy(blink);
            lid->SetActive(true);
        }
    }
}

void QuillbyCharacters::GettingUpRule(GameObject* bed) {
    if (!bed || bed->tag != "temp") return;
    // A character passing by leaves the bed to the one lying in it.
    for (QuillbyCharacters* lying : bed->GetComponentsInChildren<QuillbyCharacters>())
        if (lying != this) return;
    Debug::Log("exit call");
    bed->tag = "Bed";
    isSleeping = false;
    // Puts back the blinking that BedRule removed. The test keeps repeated exits from stacking a
    // second effect on the same object.
    if (GameObject* lid = eye.get())
        if (!lid->GetComponent<BlinkEffect>()) lid->AddComponent<BlinkEffect>();
}

void QuillbyCharacters::OnCollisionEnter2D(const Collision2D& c) {
    GameObject* o = c.gameObject;
    if (!o) return;
    if (o->tag == "WaterItems") transform()->SetParent(o->transform(), true);
    if (o->tag != "CharacterPanel" || inPanel || !IsDragged()) return;
    Transform* panelParent = o->transform()->parent();
    ScrollRect* scroll = nullptr;
    // The scroll view is expected as child 1 of the panel's parent, beside the panel. It is looked
    // up before anything changes, so without it the drag simply goes on.
    if (panelParent && panelParent->childCount() > 1)
        scroll = panelParent->GetChild(1)->gameObject()->GetComponent<ScrollRect>();
    RectTransform* content = scroll ? scroll->content.get() : nullptr;
    if (!content) {
        warnOnce("the panel '" + o->name + "' has no scroll view with content beside it; not going back");
        return;
    }
    if (DragAndDropTarvo* d = dragController()) d->draggedObject = nullptr;
    inPanel = true;
    StopPhysics();
    // The same collider state that Init gives to characters which start out in the panel.
    if (auto* box = GetComponent<BoxCollider2D>()) box->setIsTrigger(true);
    transform()->SetParent(content, true);
}

void QuillbyCharacters::PickAbleItemsActivated(GameObject* item) {
    if (!item) return;
    Engine::get().guard(this, "PickAbleItemsActivated", [&] {
        Image* picked = item->GetComponent<Image>();
        if (!picked) throw NullRef("the item '" + item->name + "' has no Image");
        Image* hand = itemPicker.get();
        if (!hand) throw NullRef("no hand image (itemPicker)");
        // Kept aside because the item's own image may be overwritten next. With A in the hand and
        // B picked up, the item takes A's sprite, a copy of it is generated at the hand, and the
        // hand then shows B.
        oldSprite = picked->sprite;
        // Full opacity is the sign of a hand that holds something. The colour set below makes it
        // true for the next pick, so the first item is taken without dropping anything.
        if (hand->color.a == 1.0f) {
            oldItem = item;
            picked->sprite = hand->sprite;
            sendScale = true;
            generatePrefabs(item, hand->transform());
        }
        hand->sprite = oldSprite;
        hand->SetNativeSize();
        hand->color = Color{1, 1, 1, 1};
        HoldingPose();
        // Stored after the copy has been made, so the dropped item gets the scale and collider
        // size remembered at the pick before, not those of the item just taken.
        pickItemScale = item->transform()->localScale();
        if (auto* box = item->GetComponent<BoxCollider2D>()) colsize = box->size();
    });
}

void QuillbyCharacters::ChairColliderOn() {
    Engine::get().guard(this, "ChairColliderOn", [&] {
        Debug::Log("Called chair collider on");
        // Only a drag lifts the character off its chair. Clearing TempChair below makes a repeated
        // call harmless: it returns here and cannot open a chair that somebody else has taken
        // meanwhile.
        if (!TempChair || inPanel || !IsDragged()) return;
        Debug::Log("Chair Not Null");
        switchCollider(TempChair.get(), true);
        isSitting = false;
        TempChair = nullptr;
        if (DragAndDropTarvo* d = dragController()) d->IsSitOnChair = false;
        StandUpPose();
    });
}

void QuillbyCharacters::BoatColliderOn() {
    Engine::get().guard(this, "BoatColliderOn", [&] {
        Debug::Log("Boat");
        if (!TempBoat || inPanel || !IsDragged()) return;
        Debug::Log("Boat Not Null");
        switchCollider(TempBoat.get(), true);
        TempBoat = nullptr;
    });
}

void QuillbyCharacters::AfterSleepAwake() {
    if (Transform* slot = myBedPosition2.get()) {
        Transform* bedT = slot->parent();
        // One child means that the bed holds nothing but the slot itself. With more, somebody else
        // is there and the bed stays closed.
        if (bedT && bedT->childCount() == 1) {
            switchCollider(bedT->gameObject(), true);
            bedT->gameObject()->name = "Bed";
            isSleeping = false;
        } else {
            Debug::Log("other character selected");
        }
    }
    if (GameObject* pos = GameObject::Find("ShowerPos"))
        if (pos->transform()->childCount() == 0)
            if (Transform* showerT = pos->transform()->parent()) switchCollider(showerT->gameObject(), true);
}

// ----- pose rules -----
// An unset image counts as not shown and takes no sprite.
static bool shown(const Handle<Image>& i) {
    Image* img = i.get();
    return img && img->enabled();
}
static void put(const Handle<Image>& i, const Sprite* s, bool nativeSize = false) {
    Image* img = i.get();
    if (!img) return;
    img->sprite = s;
    // After the sprite, since the native size is read from it. Without this the image keeps the
    // size it had for the former sprite.
    if (nativeSize) img->SetNativeSize();
}
static void switchOn(const Handle<Image>& i) {
    if (Image* img = i.get()) img->setEnabled(true);
}

// Reads the enabled flag of the hand image, whatever its opacity, while PickAbleItemsActivated
// tests the opacity. Code that empties or fills the hand has to mind both.
bool QuillbyCharacters::IsHolding() const { return shown(itemPicker); }

void QuillbyCharacters::HoldingPose() {
    for (const Handle<Image>* worn : {&shirt, &frog}) {
        if (!shown(*worn)) continue;
        put(frog, isSitting ? sittingFrogHolding : normalFrogHolding);
        put(bodymale, isSitting ? sittingbody : standingbody);
    }
}

// The frock is tested before the trousers, and holding before empty hands, so one branch at most
// applies. Plain trousers leave the body sprite as it was.
void QuillbyCharacters::ChairSitPose() {
    bool holding = IsHolding();
    if (shown(frog) && holding) {
        put(frog, sittingFrogHolding);
        put(bodymale, sittingbody);
    } else if (shown(frog)) {
        put(frog, sittingFrog);
        put(bodymale, sittingbody);
    } else if (shown(pant) && holding) {
        put(pant, sittingFrogHolding);
        put(bodymale, sittingbody);
    } else if (shown(pant)) {
        put(pant, sittingPant);
    }
}

void QuillbyCharacters::SwingSitPose() {
    if (shown(pant)) put(pant, sittingPant, true);
    else if (shown(frog) && IsHolding()) put(frog, sittingFrogHolding, true);
    else if (shown(frog)) put(frog, sittingFrog, true);
}

// Undoes the seated look with native sizes, so that an image does not keep the size of its seated
// sprite. Trousers win over a frock, as in SwingSitPose.
void QuillbyCharacters::StandUpPose() {
    if (shown(pant)) {
        put(pant, normalPant, true);
        put(bodymale, standingbody);
        switchOn(babyhand);
    } else if (shown(frog) && IsHolding()) {
        put(frog, normalFrogHolding, true);
        put(bodymale, standingbody);
    } else if (shown(frog)) {
        put(frog, normalFrog, true);
        switchOn(bodymale);
        switchOn(babyhand);
    }
}

void QuillbyCharacters::PantOnPose(bool newIsFrog, const Sprite* newFrogSit) {
    if (!newIsFrog) put(pant, isSitting ? newFrogSit : normalPant);
}

void QuillbyCharacters::ShirtOnPose(const Sprite* newFrogSit) {
    if (IsHolding()) {
        put(shirt, isSitting ? newFrogSit : holdingShirts);
    } else {
        put(shirt, isSitting ? newFrogSit : normalShirts);
        put(pant, normalPant);
    }
}

void QuillbyCharacters::FrogOnPose() {
    bool holding = IsHolding();
    if (isSitting && holding) put(frog, sittingFrogHolding);
    else if (isSitting) put(frog, sittingFrog);
    else if (holding) put(frog, normalFrogHolding);
    else put(frog, normalFrog);
    // The enabled frock image is what ChangePant, ChangeShirt and ChangeFrog later read as "a
    // frock is worn". Trousers go off with it, and ChangePant reverses this when the frock is
    // taken off.
    if (Image* f = frog.get()) f->setEnabled(true);
    if (Image* p = pant.get()) p->setEnabled(false);
    if (Image* s = shirt.get()) s->setEnabled(true);
}

// ----- dressing -----
namespace {
// The parts of a garment operation that must exist; a missing one stops that operation.
struct DressFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Returns a reference, so the callers need no null test: a missing item or component throws and
// ends the whole operation in guarded.
PlayerDress& dressOf(GameObject* item, const char* what) {
    PlayerDress* d = item ? item->GetComponent<PlayerDress>() : nullptr;
    if (!d) throw DressFault(std::string(what) + (item ? " '" + item->name + "' has no PlayerDress" : " is missing"));
    return *d;
}
void showFolded(GameObject* tpl, const Sprite* s) {
    if (Image* img = tpl->GetComponent<Image>()) img->sprite = s;
    else throw DressFault("the folded-garment template '" + tpl->name + "' has no Image");
}
PlayerDress* dressOrNull(const Handle<GameObject>& o) { return o ? o->GetComponent<PlayerDress>() : nullptr; }
template <class F>
void guarded(const char* op, F&& body) {
    // Faults stop here and are logged. ChangeDress therefore still hides the garment and clears
    // its flag, and in ChangeFrog a failed shirt half does not keep the trouser half from running.
    try {
        body();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(op) + ": " + e.what());
    }
}
}  // namespace

void QuillbyCharacters::ChangeDress(GameObject* garment) {
    Debug::Log("dress 1");
    if (!garment) {
        Debug::LogWarning("QuillbyCharacters.ChangeDress on '" + name() + "': no garment");
        changeMyDress = false;
        return;
    }
    const std::string& tag = garment->tag;
    // Matches part of the tag, case-sensitively: "FemalePant" goes to the trousers, "BoyShirt" to
    // the shirt, and whatever contains neither, such as "Frog" or "GirlDress", is treated as a
    // whole outfit.
    if (tag.find("Pant") != std::string::npos) {
        ChangePant(garment);
    } else if (tag.find("Shirt") != std::string::npos) {
        Debug::Log("shirt1");
        ChangeShirt(garment);
    } else {
        Debug::Log("frog1");
        ChangeFrog(garment);
    }
    if (PlayerDress* d = garment->GetComponent<PlayerDress>()) {
        // A frock taken off earlier may lie about as two linked halves. Putting one of them on
        // removes the other, so the same outfit cannot be used twice.
        if (GameObject* sibling = d->mySibling.get()) sibling->SetActive(false);
    }
    garment->SetActive(false);
    changeMyDress = false;
}

void QuillbyCharacters::ChangePant(GameObject* garment) {
    guarded("ChangePant", [&] {
        PlayerDress& item = dressOf(garment, "the garment");
        GameObject* tpl = myFoldingDress.get();
        PlayerDress& fold = dressOf(tpl, "the folded-garment template");
        // Happens when ChangeFrog sends a whole outfit through here: the dropped half needs a
        // trouser tag of its own, and tagchanged keeps the garment's tag from replacing it further
        // down.
        if (isFemale && item.isFrog) {
            tpl->tag = "FemalePant";
            tagchanged = true;
        }
        // Trousers over a frock drop the whole frock. The template gets the frock's full set of
        // sprites, so that the copy can be put on again later, and the separate images come back
        // on.
        if (shown(frog)) {
            tpl->tag = "Frog";
            fold.isFrog = true;
            frog->setEnabled(false);
            switchOn(pant);
            switchOn(shirt);
            fold.newWearSimple = normalFrog;
            fold.newWearHolding = normalFrogHolding;
            fold.newFrogSit = sittingFrog;
            fold.newFrogSitHolding = sittingFrogHolding;
            fold.newDressFolding = myFoldingFrog;
            showFolded(tpl, myFoldingFrog);
        } else {
            if (!tagchanged) tpl->tag = garment->tag;
            fold.isFrog = false;
            fold.newWearSimple = normalPant;
            fold.newWearHolding = sittingPant;
            fold.newDressFolding = myFoldingPant;
            showFolded(tpl, myFoldingPant);
        }
        // The template is filled with the old clothes and copied before the fields below take the
        // new sprites; in the other order the dropped garment would look like the one just put on.
        tempPent = generatePrefabs(tpl, transform());
        tagchanged = false;
        // For a frock this method only drops the old trousers; ChangeFrog stores the new sprites
        // itself.
        if (item.isFrog) return;
        myFoldingPant = item.newDressFolding;
        normalPant = item.newWearSimple;
        sittingPant = item.newWearHolding;
        PantOnPose(item.isFrog, item.newFrogSit);
    });
}

void QuillbyCharacters::ChangeShirt(GameObject* garment) {
    guarded("ChangeShirt", [&] {
        PlayerDress& item = dressOf(garment, "the garment");
        GameObject* tpl = myFoldingDress.get();
        PlayerDress& fold = dressOf(tpl, "the folded-garment template");
        if (isFemale && item.isFrog) {
            Debug::Log("shirt change in female chk");
            tpl->tag = "FemaleShirt";
            tagchanged = true;
        }
        Debug::Log("shirt change in frog chk ");
        bool frockOn = shown(frog);
        if (!frockOn) Debug::LogError("Change");
        if (!tagchanged) tpl->tag = garment->tag;
        fold.isFrog = false;
        fold.newWearSimple = normalShirts;
        fold.newWearHolding = holdingShirts;
        fold.newFrogSit = sittingPant;
        fold.newFrogSitHolding = frockOn ? sittingFrog : sittingPant;
        fold.newDressFolding = myFoldingShirt;
        showFolded(tpl, myFoldingShirt);
        // Remembered for the next scaled copy, which generatePrefabs makes with these values when
        // an item is dropped from the hand.
        width = tpl->transform()->localScale().x;
        height = tpl->transform()->localScale().y;
        tempShirt = generatePrefabs(tpl, transform());
        tagchanged = false;
        if (item.isFrog) return;
        myFoldingShirt = myFoldingPant = item.newDressFolding;
        sittingFrog = sittingPant = item.newFrogSit;
        // A shirt garment brings the look for the whole outfit, so the trousers and frock slots
        // take its standing sprite too. When ShirtOnPose then shows normalPant, it is already the
        // new one.
        normalFrog = normalFrogHolding = normalPant = normalShirts = item.newWearSimple;
        sittingFrogHolding = item.newFrogSitHolding;
        holdingShirts = item.newWearHolding;
        ShirtOnPose(item.newFrogSit);
    });
}

void QuillbyCharacters::ChangeFrog(GameObject* garment) {
    guarded("ChangeFrog", [&] {
        PlayerDress& item = dressOf(garment, "the garment");
        GameObject* tpl = myFoldingDress.get();
        PlayerDress& fold = dressOf(tpl, "the folded-garment template");
        if (shown(frog)) {
            tpl->tag = garment->tag;
            fold.isFrog = true;
            fold.newWearSimple = normalFrog;
            fold.newWearHolding = normalFrogHolding;
            fold.newFrogSit = sittingFrog;
            fold.newFrogSitHolding = sittingFrogHolding;
            fold.newDressFolding = myFoldingFrog;
            showFolded(tpl, myFoldingFrog);
            width = tpl->transform()->localScale().x;
            height = tpl->transform()->localScale().y;
            generatePrefabs(tpl, transform());
        } else {
            // With no frock on, the old clothes are a shirt and trousers, so each method drops its
            // half and leaves the copy in tempShirt or tempPent. With a frock on, the branch above
            // drops a single piece instead.
            ChangeShirt(garment);
            ChangePant(garment);
            // Putting either half on again switches the other one off.
            PlayerDress* top = dressOrNull(tempShirt);
            PlayerDress* bottom = dressOrNull(tempPent);
            if (top) top->mySibling = tempPent;
            if (bottom) bottom->mySibling = tempShirt;
        }
        // Stored after the old outfit has been dropped, because the template was filled from these
        // same fields. FrogOnPose comes last, since it chooses among the sprites set here.
        myFoldingFrog = item.newDressFolding;
        normalShirts = holdingShirts = normalPant = normalFrog = item.newWearSimple;
        sittingPant = sittingFrog = item.newFrogSit;
        normalFrogHolding = item.newWearHolding;
        sittingFrogHolding = item.newFrogSitHolding;
        bool holding = IsHolding();
        if (isSitting && holding) Debug::Log("Sitting & Holding");
        else if (isSitting) Debug::Log("Sitting");
        else if (holding) Debug::Log("Holding");
        else Debug::Log("Standing");
        FrogOnPose();
    });
}

PW_REGISTER(QuillbyCharacters) {
    using Q = QuillbyCharacters;
    t.field("shirt", &Q::shirt)
        .field("pant", &Q::pant)
        .field("eyes", &Q::eyes)
        .field("itemPicker", &Q::itemPicker)
        .field("isFemale", &Q::isFemale)
        .field("isSitting", &Q::isSitting)
        .field("frog", &Q::frog)
        .field("bodymale", &Q::bodymale)
        .field("leftarmhand", &Q::leftarmhand)
        .field("leftarmholdinghand", &Q::leftarmholdinghand)
        .field("babyhand", &Q::babyhand)
        .field("eye", &Q::eye)
        .field("normalShirts", &Q::normalShirts)
        .field("holdingShirts", &Q::holdingShirts)
        .field("normalPant", &Q::normalPant)
        .field("leftarms", &Q::leftarms)
        .field("rightarms", &Q::rightarms)
        .field("leftarmholdings", &Q::leftarmholdings)
        .field("sittingPant", &Q::sittingPant)
        .field("normalFrog", &Q::normalFrog)
        .field("normalFrogHolding", &Q::normalFrogHolding)
        .field("sittingFrog", &Q::sittingFrog)
        .field("sittingFrogHolding", &Q::sittingFrogHolding)
        .field("myFoldingDress", &Q::myFoldingDress)
        .field("myFoldingShirt", &Q::myFoldingShirt)
        .field("myFoldingPant", &Q::myFoldingPant)
        .field("myFoldingFrog", &Q::myFoldingFrog)
        .field("inPanel", &Q::inPanel)
        .field("isSleeping", &Q::isSleeping)
        .field("changeMyDress", &Q::changeMyDress)
        .field("myLocalScale", &Q::myLocalScale)
        .field("myBedPosition2", &Q::myBedPosition2)
        .field("yes", &Q::yes)
        .field("TmpDrag", &Q::TmpDrag)
        .field("face", &Q::face)
        .field("standingbody", &Q::standingbody)
        .field("sittingbody", &Q::sittingbody)
        .field("left_arm", &Q::left_arm)
        .field("leftholdingarm", &Q::leftholdingarm)
        .field("right_arm", &Q::right_arm)
        // The plain generator is not in the scene: only whether it exists.
        .state("prefabScript", [](const Q& q) { return q.prefabScript != nullptr; })
        .state("boat", &Q::boat)
        .state("bed_new", &Q::bed_new)
        .state("TempChair", &Q::TempChair)
        .state("TempBoat", &Q::TempBoat)
        .state("count", &Q::count)
        .state("count1", &Q::count1)
        .state("temps", &Q::temps)
        .state("oldItem", &Q::oldItem)
        .state("oldSprite", &Q::oldSprite)
        .state("pickItemScale", &Q::pickItemScale)
        .state("colsize", &Q::colsize)
        .state("sendScale", &Q::sendScale)
        .state("tagchanged", &Q::tagchanged)
        .state("tempShirt", &Q::tempShirt)
        .state("tempPent", &Q::tempPent)
        .state("width", &Q::width)
        .state("height", &Q::height)
        .method("custom_start", &Q::custom_start)
        .method("Init", &Q::Init)
        .method("ChairColliderOn", &Q::ChairColliderOn)
        .method("BoatColliderOn", &Q::BoatColliderOn)
        .method("AfterSleepAwake", &Q::AfterSleepAwake)
        .method("PickAbleItemsActivated", &Q::PickAbleItemsActivated)
        .method("ChangeDress", &Q::ChangeDress)
        .method("ChangePant", &Q::ChangePant)
        .method("ChangeShirt", &Q::ChangeShirt)
        .method("ChangeFrog", &Q::ChangeFrog);
}

}  // namespace pw
