/*
 * Lets a doll's face react to what the child drags onto it: food and drink start sounds and
 * animation, and glasses, masks and hats are worn. The contact handlers sort a visitor by tag,
 * then check it against the object in the drag controller's hand before acting. Food and drink
 * start on entering and stop on leaving, while an accessory is dealt with entirely on entering.
 * Wearing copies the item's sprite to a stand image on the face, and whatever was worn there is
 * handed back as a new loose object. The stands' alpha is the only record of what is worn.
 */
#include "characters/QuillbyEating.h"

#include <sstream>

#include "characters/DestroyEatable.h"
#include "characters/DrinkCup.h"
#include "characters/QuillbyCharacters.h"
#include "interaction/DragAndDropTarvo.h"
#include "interaction/GeneratePrefab.h"
#include "interaction/SetLastPosition.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/ShaderEffect.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"
#include "shell/GameManager.h"

namespace pw {

Handle<QuillbyEating> QuillbyEating::_instance;

namespace {
// Alpha doubles as state: IsWorn reads these values back, so a stand faded to 0.99 would count as
// empty.
const Color kShown{1, 1, 1, 1};
const Color kHidden{1, 1, 1, 0};

bool isFood(const GameObject* go) { return go->CompareTag("CanEat") || go->CompareTag("cone"); }
bool isAccessory(const GameObject* go) {
    return go->CompareTag("Glasses") || go->CompareTag("Hats") || go->CompareTag("Mask");
}
void show(Image* stand, const Sprite* sprite) {
    stand->sprite = sprite;
    stand->color = kShown;
}
// Only the colour changes. The old sprite stays on the stand, so a reader must ask IsWorn before
// using it.
void hide(Image* stand) { stand->color = kHidden; }
}  // namespace

QuillbyEating::QuillbyEating() = default;
QuillbyEating::~QuillbyEating() = default;

bool QuillbyEating::IsWorn(const Image* stand) { return stand && stand->color.a == 1.0f; }

// The set insert succeeds only the first time a key is seen, so conditions met on every frame or
// contact log a single line. Fail, in contrast, logs on every call.
void QuillbyEating::WarnOnce(const std::string& key, const std::string& text) {
    if (warned_.insert(key).second) Debug::LogWarning(text);
}

void QuillbyEating::Fail(const char* handler, const std::string& what) {
    Debug::LogWarning("QuillbyEating on '" + name() + "': " + handler + ": " + what);
}

// Each face that wakes overwrites the handle, so with several dolls it refers to the one that woke
// last.
void QuillbyEating::Awake() { _instance = this; }

// Without a drag controller ObjectInFinger returns null from then on, and every contact handler
// gives up at its finger check.
void QuillbyEating::Start() {
    TmpDrag = FindObjectOfType<DragAndDropTarvo>();
    if (!TmpDrag) WarnOnce("drag", "QuillbyEating on '" + name() + "': no drag-and-drop controller; the face never acts");
    prefabScript = std::make_unique<GeneratePrefab>();
    GameManager::Instance()->b_gift_p_1 = false;
}

void QuillbyEating::Update() {
    if (!printPos) return;
    GameObject* abc = _abc.get();
    if (!abc) {
        WarnOnce("printPos", "QuillbyEating on '" + name() + "': printPos is set but no accessory was given back yet");
        return;
    }
    Vec3 p = abc->transform()->localPosition();
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    Debug::Log(s.str());
}

// The handle is read afresh on each call, so a destroyed controller and an empty hand both come
// out as null.
GameObject* QuillbyEating::ObjectInFinger() const {
    DragAndDropTarvo* drag = TmpDrag.get();
    return drag ? drag->draggedObject.get() : nullptr;
}

QuillbyCharacters* QuillbyEating::Character(const char* handler) {
    QuillbyCharacters* character = GetComponentInParent<QuillbyCharacters>();
    if (!character) Fail(handler, "no QuillbyCharacters on the face or above it");
    return character;
}

// The finger is tested first, so contacts with an empty hand end quietly, without Character's
// warning. An object that is the face itself or its direct parent is refused, because then the
// doll is being carried rather than fed. Dolls still in the panel do not react.
bool QuillbyEating::MayAct(GameObject* inFinger, const char* handler) {
    if (!inFinger) return false;
    Transform* parent = transform()->parent();
    if (parent && inFinger == parent->gameObject()) return false;
    if (inFinger == gameObject()) return false;
    QuillbyCharacters* character = Character(handler);
    return character && !character->inPanel;
}

// ----- contacts -----

void QuillbyEating::OnTriggerEnter2D(Collider2D* other) {
    GameObject* visitor = other ? other->gameObject() : nullptr;
    if (!visitor) return;
    if (isFood(visitor)) {
        GameObject* inFinger = ObjectInFinger();
        if (MayAct(inFinger, "trigger enter") && isFood(inFinger)) FoodArrives(visitor);
    } else if (visitor->CompareTag("Drink")) {
        DrinkArrives(visitor);
    } else if (isAccessory(visitor)) {
        AccessoryArrives(visitor);
    }
}

// Accessories have no branch here, because wearing one already used it up on entering.
void QuillbyEating::OnTriggerExit2D(Collider2D* other) {
    GameObject* visitor = other ? other->gameObject() : nullptr;
    if (!visitor) return;
    if (isFood(visitor)) {
        GameObject* inFinger = ObjectInFinger();
        if (MayAct(inFinger, "trigger exit") && isFood(inFinger)) FoodLeaves(visitor, "trigger exit");
    } else if (visitor->CompareTag("Drink")) {
        DrinkLeaves(visitor);
    }
}

// A solid contact counts as the food leaving: it takes the same stopping path as a trigger exit,
// and the handler text only tells the two apart in warnings.
void QuillbyEating::OnCollisionStay2D(const Collision2D& c) {
    GameObject* visitor = c.collider ? c.collider->gameObject() : nullptr;
    if (!visitor || !isFood(visitor)) return;
    GameObject* inFinger = ObjectInFinger();
    if (MayAct(inFinger, "solid contact") && isFood(inFinger)) FoodLeaves(visitor, "solid contact");
}

// ----- food -----

void QuillbyEating::FoodArrives(GameObject* visitor) {
    const char* h = "trigger enter";
    GameObject* sound = GameObject::Find("eat_s");
    AudioSource* audio = sound ? sound->GetComponent<AudioSource>() : nullptr;
    if (!audio) return Fail(h, "no object \"eat_s\" with an audio source");
    audio->Play();

    if (visitor->GetComponent<ShaderEffect>()) {
        StartCoroutine("EatingAnim");
        auto* eatable = visitor->GetComponent<DestroyEatable>();
        if (!eatable) return Fail(h, "'" + visitor->name + "' has the clipping effect but no DestroyEatable");
        eatable->setEnabled(true);
        eatable->StartCoroutine("destroy");
        GameManager::Instance()->b_gift_p_1 = true;
        eatable->setBeingBitten(true);
        return;
    }
    auto* animator = visitor->GetComponent<Animator>();
    if (!animator) return Fail(h, "'" + visitor->name + "' has neither the clipping effect nor an Animator");
    animator->setEnabled(true);
    StartCoroutine("EatingAnim");
}

void QuillbyEating::FoodLeaves(GameObject* visitor, const char* h) {
    GameObject* sound = GameObject::Find("eat_s");
    AudioSource* audio = sound ? sound->GetComponent<AudioSource>() : nullptr;
    if (!audio) return Fail(h, "no object \"eat_s\" with an audio source");
    audio->Stop();

    if (visitor->GetComponent<ShaderEffect>()) {
        GameManager::Instance()->b_gift_p_1 = false;
        auto* eatable = visitor->GetComponent<DestroyEatable>();
        if (!eatable) return Fail(h, "'" + visitor->name + "' has the clipping effect but no DestroyEatable");
        // Must be the same text the routine was started with in FoodArrives, since it is stopped
        // by name.
        eatable->StopCoroutine("destroy");
        eatable->setBeingBitten(false);
        StopCoroutine("EatingAnim");
        // Stopping EatingAnim can catch it in an open step, so the closed lips are put back by
        // hand.
        if (Image* lips = StandLips.get()) lips->sprite = Normal;
        else Fail(h, "no StandLips image");
        return;
    }
    // The lip routine is not stopped for this kind of food; it runs out by itself and ends on
    // Normal.
    auto* animator = visitor->GetComponent<Animator>();
    if (!animator) return Fail(h, "'" + visitor->name + "' has neither the clipping effect nor an Animator");
    animator->setEnabled(false);
}

// One run opens the lips three times and lasts 0.2 + 0.2 + 0.2 + 0.2 + 0.1 = 0.9 seconds, then
// closes them. If either lip sprite or the image is missing, it ends after one frame without
// touching anything.
Routine QuillbyEating::EatingAnim() {
    Image* lips = StandLips.get();
    if (!Eating || !Normal || !lips) {
        if (!lips) WarnOnce("lips", "QuillbyEating on '" + name() + "': no StandLips image; the lips do not move");
        co_await nextFrame;
        co_return;
    }
    struct Step {
        bool open;
        float hold;
    };
    static constexpr Step steps[] = {{true, 0.2f}, {false, 0.2f}, {true, 0.2f}, {false, 0.2f}, {true, 0.1f}};
    for (const Step& s : steps) {
        // The image can disappear while the routine is suspended, so the pointer is fetched again
        // after each wait instead of being kept.
        if (!(lips = StandLips.get())) co_return;
        lips->sprite = s.open ? Eating : Normal;
        co_await WaitForSeconds(s.hold);
    }
    if (!(lips = StandLips.get())) co_return;
    lips->sprite = Normal;
    co_await nextFrame;
}

// ----- drink -----

void QuillbyEating::DrinkArrives(GameObject* visitor) {
    const char* h = "trigger enter";
    QuillbyCharacters* character = Character(h);
    if (!character || character->inPanel) return;
    GameObject* inFinger = ObjectInFinger();
    if (!inFinger || !inFinger->CompareTag("Drink")) return;
    GameObject* sound = GameObject::Find("drink_s");
    AudioSource* audio = sound ? sound->GetComponent<AudioSource>() : nullptr;
    if (!audio) return Fail(h, "no object \"drink_s\" with an audio source");
    audio->Play();
    if (auto* cup = visitor->GetComponent<DrinkCup>()) cup->ChangeSprite(2);
}

void QuillbyEating::DrinkLeaves(GameObject*) {
    const char* h = "trigger exit";
    QuillbyCharacters* character = Character(h);
    if (!character || character->inPanel) return;
    GameObject* inFinger = ObjectInFinger();
    if (!inFinger || !inFinger->CompareTag("Drink")) return;
    GameObject* sound = GameObject::Find("drink_s");
    AudioSource* audio = sound ? sound->GetComponent<AudioSource>() : nullptr;
    if (!audio) return Fail(h, "no object \"drink_s\" with an audio source");
    audio->Stop();
}

// ----- accessories -----

void QuillbyEating::AccessoryArrives(GameObject* visitor) {
    const char* h = "trigger enter";
    GameObject* inFinger = ObjectInFinger();
    if (!MayAct(inFinger, h) || inFinger->tag != visitor->tag) return;
    // Only the accessory in the finger is put on: a loose one of the same kind that happens to
    // touch the face would otherwise be worn while the one in the finger is let go without a drop.
    if (inFinger != visitor) return;
    // Checked before the item leaves the hand, so a bad item stays in the finger and nothing is lost.
    if (!visitor->GetComponent<Image>()) return Fail(h, "'" + visitor->name + "' has no image to wear");
    Image* stand = visitor->CompareTag("Glasses") ? GlassesStand.get()
                   : visitor->CompareTag("Mask")  ? maskStand.get()
                                                  : hatStand.get();
    if (!stand) return Fail(h, "no stand for '" + visitor->tag + "'");

    // Emptied before the swap, so contacts raised by the handed-back copy find no object in the
    // finger and MayAct refuses them. TmpDrag cannot be null here, as the finger object was read
    // through it.
    TmpDrag->draggedObject = nullptr;
    if (visitor->CompareTag("Glasses")) GlassesActivate(visitor);
    else if (visitor->CompareTag("Hats")) HatsActivate(visitor);
    else MaskActivate(visitor);
    // Comes last because the activators still use the visitor: they restyle it as the template for
    // the handed-back copy, then read its size.
    Destroy(visitor);
}

// The numbers are kept for the next swap, when generatePrefabs passes them on. Without a box
// collider colsize keeps its previous value.
void QuillbyEating::RecordSize(GameObject* item) {
    itemScale = item->transform()->localScale();
    if (auto* box = item->GetComponent<BoxCollider2D>()) colsize = box->size();
    else WarnOnce("box:" + item->name, "QuillbyEating: accessory '" + item->name + "' has no box collider");
    width = itemScale.x;
    height = itemScale.y;
}

// Expects oldHats to hold the sprite taken off. The sprite is changed before copying, so the copy
// looks like the old accessory; the item's own sprite must already be on the stand by now.
void QuillbyEating::GiveBack(GameObject* item, Image* itemImage) {
    itemImage->sprite = oldHats;
    generatePrefabs(item, transform());
    change = false;
}

// Glasses and a mask exclude each other, so a worn mask is hidden and handed back. The value 2 in
// index means that a mask was displaced, and the item is then retagged so that its copy can be
// worn as a mask again.
void QuillbyEating::GlassesActivate(GameObject* _tempGlasses) {
    GameObject* item = _tempGlasses;
    Image* itemImage = item ? item->GetComponent<Image>() : nullptr;
    Image* glasses = GlassesStand.get();
    if (!itemImage || !glasses) return Fail("GlassesActivate", !itemImage ? "no accessory image" : "no GlassesStand");
    if (IsWorn(glasses)) {
        oldHats = glasses->sprite;
        change = true;
    }
    if (Image* mask = maskStand.get(); IsWorn(mask)) {
        oldHats = mask->sprite;
        hide(mask);
        index = 2;
        change = true;
    }
    show(glasses, itemImage->sprite);
    auto* own = GetComponent<BoxCollider2D>();
    if (change) {
        if (index == 2) {
            index = 0;
            item->tag = "Mask";
        }
        if (own) own->setEnabled(false);
        GiveBack(item, itemImage);
    }
    // Runs after GiveBack on purpose: the copy is made with the sizes recorded for the accessory
    // put on before this one.
    RecordSize(item);
    if (own) own->setEnabled(true);
}

// Mirror of GlassesActivate, with index 1 for displaced glasses. Example: glasses G are worn and
// mask M arrives. oldHats becomes G, the glasses stand is hidden and the mask stand shows M. The
// item is then retagged "Glasses", given sprite G and copied, which leaves index at 0 and change
// at false.
void QuillbyEating::MaskActivate(GameObject* _tempMask) {
    GameObject* item = _tempMask;
    Image* itemImage = item ? item->GetComponent<Image>() : nullptr;
    Image* mask = maskStand.get();
    if (!itemImage || !mask) return Fail("MaskActivate", !itemImage ? "no accessory image" : "no maskStand");
    if (Image* glasses = GlassesStand.get(); IsWorn(glasses)) {
        oldHats = glasses->sprite;
        hide(glasses);
        index = 1;
        change = true;
    }
    if (IsWorn(mask)) {
        oldHats = mask->sprite;
        change = true;
    }
    show(mask, itemImage->sprite);
    if (change) {
        if (index == 1) {
            index = 0;
            item->tag = "Glasses";
        }
        GiveBack(item, itemImage);
    }
    RecordSize(item);
}

// Hats share a stand with nothing else, so only a worn hat is handed back and the tag stays as it
// is.
void QuillbyEating::HatsActivate(GameObject* _tempHat) {
    GameObject* item = _tempHat;
    Image* itemImage = item ? item->GetComponent<Image>() : nullptr;
    Image* hat = hatStand.get();
    if (!itemImage || !hat) return Fail("HatsActivate", !itemImage ? "no accessory image" : "no hatStand");
    if (IsWorn(hat)) {
        oldHats = hat->sprite;
        change = true;
    }
    show(hat, itemImage->sprite);
    // Has to precede GiveBack, which replaces this sprite with the old one.
    Debug::Log(itemImage->sprite ? itemImage->sprite->name : std::string("(no sprite)"));
    if (change) GiveBack(item, itemImage);
    RecordSize(item);
}

GameObject* QuillbyEating::generatePrefabs(GameObject* obj, Transform* pos) {
    // Covers a call that arrives before Start has created the generator.
    if (!prefabScript) prefabScript = std::make_unique<GeneratePrefab>();
    prefabScript->prefabToGenerate = obj;
    prefabScript->posWhereToGenerate = pos;
    GameObject* copy = prefabScript->GenerateItems(itemScale, colsize, width, height);
    // Stored even when null, so Update's position log follows the latest attempt and not an
    // earlier copy.
    _abc = copy;
    if (!copy) return nullptr;
    if (auto* box = copy->GetComponent<BoxCollider2D>()) box->setEnabled(true);
    if (auto* image = copy->GetComponent<Image>()) image->color = kShown;
    copy->name = "abc";
    return copy;
}

// ----- scene-data entry points -----

void QuillbyEating::DisableGlasses() {
    for (const Handle<Image>* stand : {&GlassesStand, &hatStand, &maskStand})
        if (Image* s = stand->get()) hide(s);
}

void QuillbyEating::hatscalling(std::string) {}
void QuillbyEating::maskcalling(std::string) {}

void QuillbyEating::glassescalling(std::string glassname) {
    // Looks the character up directly instead of through Character, so a face without one stays
    // silent here.
    QuillbyCharacters* character = GetComponentInParent<QuillbyCharacters>();
    if (character && character->GetComponent<SetLastPosition>()) Debug::Log(glassname);
}

PW_REGISTER(QuillbyEating) { QuillbyEating::reflect(t); }

void QuillbyEating::reflect(TypeBuilder<QuillbyEating>& t) {
    using Q = QuillbyEating;
    // The routine is registered under the same text that StartCoroutine and StopCoroutine use
    // above, so the two must change together.
    t.field("Normal", &Q::Normal)
        .field("Eating", &Q::Eating)
        .field("StandLips", &Q::StandLips)
        .field("GlassesStand", &Q::GlassesStand)
        .field("hatStand", &Q::hatStand)
        .field("maskStand", &Q::maskStand)
        .field("printPos", &Q::printPos)
        .state("TmpDrag", &Q::TmpDrag)
        // The plain generator is not in the scene: only whether it exists.
        .state("prefabScript", [](const Q& q) { return q.prefabScript != nullptr; })
        .state("_instance", [](const Q&) { return WriteCtx{}.ref(_instance.get()); })
        .state("itemScale", &Q::itemScale)
        .state("colsize", &Q::colsize)
        .state("oldHats", &Q::oldHats)
        .state("width", &Q::width)
        .state("height", &Q::height)
        .state("change", &Q::change)
        .state("index", &Q::index)
        .state("_abc", &Q::_abc)
        .routine("EatingAnim", &Q::EatingAnim)
        .method("GlassesActivate", &Q::GlassesActivate)
        .method("MaskActivate", &Q::MaskActivate)
        .method("HatsActivate", &Q::HatsActivate)
        .method("DisableGlasses", &Q::DisableGlasses)
        .method("hatscalling", &Q::hatscalling)
        .method("maskcalling", &Q::maskcalling)
        .method("glassescalling", &Q::glassescalling);
}

}  // namespace pw
