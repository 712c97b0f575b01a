/*
 * Copies a template under a placement transform, adjusts the copy and hands it to the ItemParent
 * of the scene's drag controller. The generators share CopyTemplate, which checks both handles and
 * remembers the copy, and MoveUnderItemParent, which finds the new parent. They set the local
 * position before the move, while it is still measured from the placement transform, and the final
 * size where it must hold under the new parent after it. A generator without a game object can
 * make copies too; it just plays no sound.
 */
#include "interaction/GeneratePrefab.h"

#include <sstream>

#include "interaction/DragAndDropTarvo.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Image.h"

namespace pw {

std::string GeneratePrefab::describe() const {
    return gameObject() ? Component::describe() : std::string("GeneratePrefab (kept by a character)");
}

GameObject* GeneratePrefab::CopyTemplate(const char* what) {
    GameObject* prefab = prefabToGenerate.get();
    Transform* place = posWhereToGenerate.get();
    if (!prefab || !place) {
        // Clearing the handle keeps lastGenerated from returning an older copy after a failed
        // attempt.
        tempObject = nullptr;
        Debug::LogWarning(std::string("GeneratePrefab.") + what + ": " +
                          (!prefab ? "no template to copy" : "no place to make the copy") + "; nothing made");
        return nullptr;
    }
    GameObject* copy = Instantiate(prefab, place);
    tempObject = copy;
    return copy;
}

void GeneratePrefab::MoveUnderItemParent(GameObject* copy) {
    DragAndDropTarvo* drag = FindObjectOfType<DragAndDropTarvo>();
    GameObject* parent = drag ? drag->ItemParent.get() : nullptr;
    if (!parent) {
        Debug::LogWarning("GeneratePrefab: no drag-and-drop controller with an ItemParent; '" + copy->name +
                          "' stays where it was made");
        return;
    }
    // Passing true keeps the copy's place in the world, so the offset set from the placement
    // transform survives the change of parent.
    copy->transform()->SetParent(parent->transform(), true);
}

static void makeSolid(GameObject* go) {
    if (auto* box = go->GetComponent<BoxCollider2D>()) box->setIsTrigger(false);
}

static void nativeSize(GameObject* go) {
    if (auto* image = go->GetComponent<Image>()) image->SetNativeSize();
}

void GeneratePrefab::CoconutGenerate() {
    // Counts 0 to 4 pass, so the fifth call brings count to 5 and the sixth returns here. The
    // count rises before the copy is tried, so a call that finds no template uses up one of the
    // five.
    if (count > 4) return;
    ++count;
    GameObject* copy = CopyTemplate("CoconutGenerate");
    if (!copy) return;
    copy->transform()->setLocalPosition({0, 0, 0});
    copy->transform()->setLocalScale({1, 1, 1});
    makeSolid(copy);
    MoveUnderItemParent(copy);
    // The delayed call and the component lookup need a game object, so a generator kept as a plain
    // object skips the sound.
    if (gameObject() && GetComponent<AudioSource>()) Invoke("PlayCoconutFallSound", 1.0f);
}

void GeneratePrefab::PlayCoconutFallSound() {
    // This is also registered as a method and may be called directly, and the audio source may
    // have gone during the delay, so both are tested again.
    if (!gameObject()) return;
    if (auto* audio = GetComponent<AudioSource>()) audio->Play();
}

void GeneratePrefab::Generate() {
    GameObject* copy = CopyTemplate("Generate");
    if (!copy) return;
    copy->transform()->setLocalPosition({300, 0, 0});
    makeSolid(copy);
    MoveUnderItemParent(copy);
    Debug::Log("Scalling");
    // Scaling after the move makes 0.35 relative to the item parent; set earlier, it would be
    // recalculated to keep the world size.
    copy->transform()->setLocalScale({0.35f, 0.35f, 0});
    nativeSize(copy);
}

GameObject* GeneratePrefab::GenerateItems(Vec3 itemScale, Vec2 colsize, float, float) {
    std::ostringstream s;
    s << "(" << itemScale.x << ", " << itemScale.y << ", " << itemScale.z << ")";
    Debug::Log(s.str());
    GameObject* copy = CopyTemplate("GenerateItems");
    if (!copy) return nullptr;
    copy->transform()->setLocalPosition({-200, 250.3f, 0});
    MoveUnderItemParent(copy);
    // A copy of an inactive template starts inactive too, so it is switched on here.
    copy->SetActive(true);
    makeSolid(copy);
    nativeSize(copy);
    copy->transform()->setLocalScale(itemScale);
    // The collider size is in local units and is multiplied by the item's scale: a width of 100 at
    // scale 0.5 covers 50 units of the parent.
    if (auto* box = copy->GetComponent<BoxCollider2D>()) box->setSize(colsize);
    return copy;
}

PW_REGISTER(GeneratePrefab) {
    t.field("prefabToGenerate", &GeneratePrefab::prefabToGenerate)
        .field("posWhereToGenerate", &GeneratePrefab::posWhereToGenerate)
        .state("tempObject", [](const GeneratePrefab& g) { return WriteCtx{}.ref(g.lastGenerated()); })
        .state("count", [](const GeneratePrefab& g) { return g.coconutCount(); })
        .method("CoconutGenerate", &GeneratePrefab::CoconutGenerate)
        .method("Generate", &GeneratePrefab::Generate)
        .method("PlayCoconutFallSound", &GeneratePrefab::PlayCoconutFallSound);
}

}  // namespace pw
