#include "characters/Dublicate_character.h"

#include "characters/QuillbyCharacters.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Image.h"
#include "shell/BlinkEffect.h"

namespace pw {

std::string Dublicate_character::TagForIcon(const std::string& iconName, const std::string& ownTag) {
    static const struct {
        const char* prefix;
        const char* tag;
    } kinds[] = {{"male", "Male"}, {"female", "Female"}, {"boy", "Boy"}, {"girl", "Girl"}};
    for (const auto& k : kinds)
        for (const char* n : {"1", "2", "3"})
            if (iconName == std::string(k.prefix) + n) return k.tag;
    return ownTag;
}

void Dublicate_character::OnMouseDown() {
    GameObject* icon = gameObject();
    Transform* parent = icon->transform()->parent();
    GameObject* copy = Instantiate(icon, parent);
    tempChar = copy;
    copy->name = icon->name;

    // A copy starts without the icon's pending blink calls, so its blink is started by hand.
    auto halfMade = [&](const std::string& what) {
        Debug::LogError("Dublicate_character: the icon '" + icon->name + "' " + what + "; the copy is left half made");
    };
    auto* character = copy->GetComponent<QuillbyCharacters>();
    if (!character) return halfMade("has no QuillbyCharacters");
    Image* eyes = character->eyes.get();
    if (!eyes) return halfMade("has no eyes");
    GameObject* lid = eyes->gameObject();
    lid->SetActive(true);
    auto* blink = lid->GetComponent<BlinkEffect>();
    if (!blink) return halfMade("has eyes without a BlinkEffect");
    blink->OnEnable();
    lid->SetActive(true);

    copy->tag = TagForIcon(copy->name, copy->tag);
    copy->setLayer(9);
    if (auto* own = copy->GetComponent<Dublicate_character>()) Destroy(own);

    if (GameObject* video = video_btn.get()) video->SetActive(false);
    else warnOnce("no video_btn to hide");
    // The copy gets the same colliders on: each part of it is drawn over the icon's, so with every
    // collider the icon has, the copy is what a touch on the icon finds first and carries out.
    static const std::vector<int> kPaths[] = {{}, {0}, {1}, {0, 1, 1, 4}};
    for (const auto& path : kPaths) {
        EnableColliderAt(transform(), path, true);
        EnableColliderAt(copy->transform(), path, false);
    }
}

// Switches on the box collider of the object reached from `root` by child indices; a child
// that is missing is reported (when `report`) and skipped.
void Dublicate_character::EnableColliderAt(Transform* root, const std::vector<int>& path, bool report) {
    Transform* t = root;
    std::string where;
    for (int i : path) {
        where += (where.empty() ? "child " : " > ") + std::to_string(i);
        if (i >= t->childCount()) {
            if (report) warnOnce("no " + where + "; that collider is not switched on");
            return;
        }
        t = t->GetChild(i);
    }
    if (auto* box = t->gameObject()->GetComponent<BoxCollider2D>()) box->setEnabled(true);
    else if (report)
        warnOnce("'" + t->gameObject()->name + "' (" + (where.empty() ? "the icon" : where) + ") has no BoxCollider2D");
}

void Dublicate_character::warnOnce(const std::string& text) {
    if (warned_.insert(text).second) Debug::LogWarning("Dublicate_character on '" + name() + "': " + text);
}

PW_REGISTER(Dublicate_character) { Dublicate_character::reflect(t); }

void Dublicate_character::reflect(TypeBuilder<Dublicate_character>& t) {
    t.field("video_btn", &Dublicate_character::video_btn).state("tempChar", &Dublicate_character::tempChar);
}

}  // namespace pw
