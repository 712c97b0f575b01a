#include "characters/QuillbyCharacters.h"

#include "characters/BedController.h"
#include "interaction/DragAndDropTarvo.h"
#include "interaction/GeneratePrefab.h"
#include "places/home_town/BoatController.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"

namespace pw {

QuillbyCharacters::QuillbyCharacters() = default;
QuillbyCharacters::~QuillbyCharacters() = default;

void QuillbyCharacters::Start() { custom_start(); }

void QuillbyCharacters::custom_start() {
    TmpDrag = FindObjectOfType<DragAndDropTarvo>();
    if (Image* e = eyes.get()) e->gameObject()->SetActive(true);
    prefabScript = std::make_unique<GeneratePrefab>();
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

void QuillbyCharacters::PickAbleItemsActivated(GameObject*) {}
void QuillbyCharacters::ChairColliderOn() {}
void QuillbyCharacters::BoatColliderOn() {}
void QuillbyCharacters::AfterSleepAwake() {}
void QuillbyCharacters::ChangeDress(GameObject*) {}
void QuillbyCharacters::ChangePant(GameObject*) {}
void QuillbyCharacters::ChangeShirt(GameObject*) {}
void QuillbyCharacters::ChangeFrog(GameObject*) {}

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
    if (nativeSize) img->SetNativeSize();
}
static void switchOn(const Handle<Image>& i) {
    if (Image* img = i.get()) img->setEnabled(true);
}

bool QuillbyCharacters::IsHolding() const { return shown(itemPicker); }

void QuillbyCharacters::HoldingPose() {
    for (const Handle<Image>* worn : {&shirt, &frog}) {
        if (!shown(*worn)) continue;
        put(frog, isSitting ? sittingFrogHolding : normalFrogHolding);
        put(bodymale, isSitting ? sittingbody : standingbody);
    }
}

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
    if (Image* f = frog.get()) f->setEnabled(true);
    if (Image* p = pant.get()) p->setEnabled(false);
    if (Image* s = shirt.get()) s->setEnabled(true);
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
