/*
 * Lets a garment find a character by contact and hands itself over when the mouse is released.
 * Both contact callbacks go through Touch, which checks the tags, remembers the character in
 * _tempPlayer and raises its changeMyDress flag. OnMouseUp passes the garment to ChangeDress only
 * while that flag is up, and the character leaving the trigger takes both back. Show switches
 * between the worn and the folded look.
 */
#include "characters/PlayerDress.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "characters/QuillbyCharacters.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"

namespace pw {

namespace {
struct Accepted {
    std::vector<std::string> trigger;
    std::vector<std::string> solid;
};

// Built on the first call and kept for the whole run, so the reference stays valid.
const std::map<std::string, Accepted>& acceptance() {
    static const std::map<std::string, Accepted> table = {
        {"Male", {{"MaleShirt", "MalePant", "Shirt", "Pant"}, {"MaleShirt", "MalePant", "Shirt", "Pant"}}},
        {"Female",
         {{"FemaleShirt", "FemalePant", "Frog", "Pant"}, {"FemaleShirt", "FemalePant", "Frog", "Shirt", "Pant"}}},
        {"Boy", {{"BoyDress", "BoyPant"}, {"BoyShirt", "BoyPant"}}},
        {"Girl", {{"GirlDress", "GirlPant"}, {"GirlDress", "GirlPant"}}},
    };
    return table;
}

constexpr Vec3 kItemScale{0.35f, 0.35f, 0.0f};
constexpr Vec2 kWornCollider{256.0f, 356.0f};
constexpr Vec2 kFoldedCollider{200.0f, 100.0f};
}  // namespace

// Tags must match exactly, and an unknown character tag accepts nothing. For example, a Female
// takes "Shirt" from a solid contact but not from a trigger one.
bool PlayerDress::Accepts(const std::string& characterTag, const std::string& garmentTag, bool trigger) {
    auto it = acceptance().find(characterTag);
    if (it == acceptance().end()) return false;
    const auto& list = trigger ? it->second.trigger : it->second.solid;
    return std::find(list.begin(), list.end(), garmentTag) != list.end();
}

void PlayerDress::warnOnce(const std::string& text) {
    if (warned_) return;
    warned_ = true;
    Debug::LogWarning("PlayerDress on '" + name() + "': " + text);
}

void PlayerDress::Start() { myImage = GetComponent<Image>(); }

void PlayerDress::Show(const Sprite* s, Vec2 colliderSize) {
    if (Image* img = myImage.get()) {
        // The sprite goes in before SetNativeSize, which takes the size from it. The collider does
        // not follow the image and gets its own size below.
        img->sprite = s;
        transform()->setLocalScale(kItemScale);
        img->SetNativeSize();
    } else {
        transform()->setLocalScale(kItemScale);
        warnOnce("no Image to show the garment on");
    }
    if (auto* box = GetComponent<BoxCollider2D>()) box->setSize(colliderSize);
}

void PlayerDress::OnMouseDown() { Show(newWearSimple, kWornCollider); }

void PlayerDress::Touch(GameObject* other, bool trigger) {
    if (!other) return;
    auto* character = other->GetComponent<QuillbyCharacters>();
    if (!character || character->inPanel) return;
    if (!Accepts(other->tag, gameObject()->tag, trigger)) return;
    // Nothing has been changed up to here, so a refused contact leaves no trace. A later accepted
    // character replaces the earlier one.
    _tempPlayer = character;
    character->changeMyDress = true;
    if (trigger) {
        GameObject* sound = GameObject::Find("cloth_change");
        AudioSource* source = sound ? sound->GetComponent<AudioSource>() : nullptr;
        if (source) source->Play();
        else warnOnce("no object \"cloth_change\" with an AudioSource; the garment sound is skipped");
    }
    // A trigger collider no longer rests on the floor, so gravity is switched off with it;
    // otherwise the character would fall through.
    if (auto* box = other->GetComponent<BoxCollider2D>()) box->setIsTrigger(true);
    if (auto* body = other->GetComponent<Rigidbody2D>()) body->setGravityScale(0.0f);
}

void PlayerDress::OnTriggerEnter2D(Collider2D* other) { Touch(other ? other->gameObject() : nullptr, true); }

void PlayerDress::OnCollisionEnter2D(const Collision2D& c) { Touch(c.gameObject, false); }

void PlayerDress::OnTriggerExit2D(Collider2D* other) {
    GameObject* leaving = other ? other->gameObject() : nullptr;
    Debug::Log("TriggerExit : " + (leaving ? leaving->tag : std::string()));
    QuillbyCharacters* player = _tempPlayer.get();
    // Only the character itself leaving cancels the dressing; its face, holders or the floor
    // passing by must not.
    if (!player || leaving != player->gameObject()) return;
    player->changeMyDress = false;
    _tempPlayer = nullptr;
}

void PlayerDress::OnMouseUp() {
    QuillbyCharacters* player = _tempPlayer.get();
    // ChangeDress lowers changeMyDress again, so another release does nothing until a new contact
    // raises it. It also switches the garment off; the folded look is still set afterwards, ready
    // for when the garment is shown again.
    if (player && player->changeMyDress) player->ChangeDress(gameObject());
    Show(newDressFolding, kFoldedCollider);
}

PW_REGISTER(PlayerDress) {
    t.field("newWearSimple", &PlayerDress::newWearSimple)
        .field("newWearHolding", &PlayerDress::newWearHolding)
        .field("newDressFolding", &PlayerDress::newDressFolding)
        .field("isFrog", &PlayerDress::isFrog)
        .field("newFrogSit", &PlayerDress::newFrogSit)
        .field("newFrogSitHolding", &PlayerDress::newFrogSitHolding)
        .field("mySibling", &PlayerDress::mySibling)
        .state("myImage", &PlayerDress::myImage)
        .state("_tempPlayer", &PlayerDress::_tempPlayer);
}

}  // namespace pw
