/*
 * Records which character sleeps in each of two beds and three mats, and swaps between the
 * sleeping head and the character. BedTrigger takes a character and a place name, shows that
 * place's head and its blanket if it has one, stores the name and picks the matching picture.
 * HeadCLicked goes the other way for places 1 to 5: it hides the head and blanket, turns the
 * place's collider on and activates the character with the stored name. The two share the
 * SleepingCharName strings, so a place needs BedTrigger before a tap can find its sleeper.
 */
#include "places/home_town/BedCollider.h"

#include <string>

#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace pw {

Handle<BedCollider> BedCollider::_instance;

namespace {

void hide(Image* head) {
    if (head) head->gameObject()->SetActive(false);
}
void hide(GameObject* o) {
    if (o) o->SetActive(false);
}
void show(Image* head) {
    if (head) head->gameObject()->SetActive(true);
}
void show(GameObject* o) {
    if (o) o->SetActive(true);
}
// Switches a mat's own button, which BedTrigger turns off for a sleeper and HeadCLicked turns on
// again; a missing mat or button is passed over.
void matButton(BoxCollider2D* mat, bool on) {
    if (!mat) return;
    if (auto* b = mat->GetComponent<Button>()) b->setEnabled(on);
}

}  // namespace

void BedCollider::Awake() {
    // A later nursery does not replace a living instance; once that one is gone, the next to awake
    // takes the slot.
    if (!_instance) _instance = this;
}

// Positions 1 and 2 are the beds and 3 to 5 the mats, the same numbers BedTrigger keeps in
// _bednumber.
void BedCollider::HeadCLicked(int _Position) {
    const std::string* sleeper = nullptr;
    BoxCollider2D* place = nullptr;
    bool isMat = false;
    switch (_Position) {
        case 1:
            hide(SleepingHead.get());
            place = Bed1.get();
            sleeper = &SleepingCharName;
            break;
        case 2:
            hide(SleepingHead2.get());
            place = Bed2.get();
            sleeper = &SleepingCharName2;
            break;
        case 3:
            hide(SleepingHead3.get());
            hide(Blanket.get());
            place = mat1.get();
            isMat = true;
            sleeper = &SleepingCharName3;
            break;
        case 4:
            hide(SleepingHead4.get());
            hide(Blanket2.get());
            place = mat2.get();
            isMat = true;
            sleeper = &SleepingCharName4;
            break;
        case 5:
            hide(SleepingHead5.get());
            hide(Blanket3.get());
            place = mat3.get();
            isMat = true;
            sleeper = &SleepingCharName5;
            break;
        default:
            // Leaving here keeps sleeper from being null in the loop below, since each numbered
            // case sets it.
            return;
    }
    if (place) place->setEnabled(true);
    if (isMat) matButton(place, true);
    // The loop runs through the whole list, so each entry that is gone or has another name writes
    // a log line; one match among ten gives nine.
    for (const Handle<GameObject>& h : Characters) {
        GameObject* c = h.get();
        if (c && c->name == *sleeper) c->SetActive(true);
        else Debug::Log("NotMatched");
    }
}

void BedCollider::BedTrigger(const std::string& _CharName, const std::string& BedNumber) {
    if (BedNumber == "Bed1") {
        show(SleepingHead.get());
        SleepingCharName = _CharName;
        _bednumber = 1;
    } else if (BedNumber == "Bed2") {
        show(SleepingHead2.get());
        SleepingCharName2 = _CharName;
        _bednumber = 2;
    } else if (BedNumber == "Vosti1") {
        show(SleepingHead3.get());
        show(Blanket.get());
        SleepingCharName3 = _CharName;
        _bednumber = 3;
    } else if (BedNumber == "Vosti2") {
        show(SleepingHead4.get());
        show(Blanket2.get());
        SleepingCharName4 = _CharName;
        _bednumber = 4;
    } else if (BedNumber == "Vosti3") {
        show(SleepingHead5.get());
        show(Blanket3.get());
        SleepingCharName5 = _CharName;
        _bednumber = 5;
    }

    // The order must match Heads, and the girls run backwards: "BabyBoy1" is 0, "BabyBoy5" is 4,
    // "BabyGirl5" is 5 and "BabyGirl1" is 9.
    static const char* const kNames[] = {"BabyBoy1",  "BabyBoy2",  "BabyBoy3",  "BabyBoy4",  "BabyBoy5",
                                         "BabyGirl5", "BabyGirl4", "BabyGirl3", "BabyGirl2", "BabyGirl1"};
    int index = -1;
    for (int i = 0; i < 10; ++i)
        if (_CharName == kNames[i]) index = i;
    // An unknown name leaves the head shown with the picture it had, and a mat's button untouched.
    if (index < 0) {
        Debug::Log("Character Not Matched");
        return;
    }

    Image* head = nullptr;
    switch (_bednumber) {
        case 1: head = SleepingHead.get(); break;
        case 2: head = SleepingHead2.get(); break;
        case 3: head = SleepingHead3.get(); break;
        case 4: head = SleepingHead4.get(); break;
        case 5: head = SleepingHead5.get(); break;
        default: return;
    }
    // This comes before the picture check, so a mat's button goes off even when Heads is too
    // short.
    if (_bednumber == 3) matButton(mat1.get(), false);
    if (_bednumber == 4) matButton(mat2.get(), false);
    if (_bednumber == 5) matButton(mat3.get(), false);
    // With six pictures, "BabyGirl4" at index 6 is already past the end.
    if (index >= static_cast<int>(Heads.size())) {
        Debug::LogWarning("BedCollider on '" + name() + "': Heads has no picture " + std::to_string(index) + " for " +
                          _CharName);
        return;
    }
    if (head) {
        head->sprite = Heads[static_cast<size_t>(index)];
        head->SetNativeSize();
    }
}

PW_REGISTER(BedCollider) { BedCollider::reflect(t); }

void BedCollider::reflect(TypeBuilder<BedCollider>& t) {
    using C = BedCollider;
    t.field("Blanket", &C::Blanket)
        .field("Blanket2", &C::Blanket2)
        .field("Blanket3", &C::Blanket3)
        .field("Bed1", &C::Bed1)
        .field("Bed2", &C::Bed2)
        .field("mat1", &C::mat1)
        .field("mat2", &C::mat2)
        .field("mat3", &C::mat3)
        .field("SleepingHead", &C::SleepingHead)
        .field("SleepingHead2", &C::SleepingHead2)
        .field("SleepingHead3", &C::SleepingHead3)
        .field("SleepingHead4", &C::SleepingHead4)
        .field("SleepingHead5", &C::SleepingHead5)
        .field("Heads", &C::Heads)
        .field("Characters", &C::Characters)
        .state("_instance", [](const C&) { return WriteCtx{}.ref(C::_instance.get()); })
        .state("SleepingCharName", &C::SleepingCharName)
        .state("SleepingCharName2", &C::SleepingCharName2)
        .state("SleepingCharName3", &C::SleepingCharName3)
        .state("SleepingCharName4", &C::SleepingCharName4)
        .state("SleepingCharName5", &C::SleepingCharName5)
        .state("_bednumber", &C::_bednumber)
        .method("HeadCLicked", &C::HeadCLicked);
}

}  // namespace pw
