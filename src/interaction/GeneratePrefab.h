#pragma once
// Makes new draggable items from a template and hands them to the scene's item parent.
// Placed in a scene it drops up to five coconuts; the character parts also keep one as a
// plain object, on no game object, for the items they give back.
#include <string>

#include "platform/Engine.h"

namespace pw {

class GeneratePrefab : public Component {
public:
    Handle<GameObject> prefabToGenerate;
    Handle<Transform> posWhereToGenerate;

    // One more coconut, five at most for as long as this generator lives.
    void CoconutGenerate();
    // A copy 300 units to the right of the place, at scale 0.35.
    void Generate();
    // A copy with the given scale and collider size; width and height leave no trace.
    GameObject* GenerateItems(Vec3 itemScale, Vec2 colsize, float width, float height);
    // Called by name 1 s after a coconut falls.
    void PlayCoconutFallSound();

    // The copy made last (null once it is destroyed).
    GameObject* lastGenerated() const { return tempObject.get(); }
    int coconutCount() const { return count; }

    std::string describe() const override;

private:
    GameObject* CopyTemplate(const char* what);
    void MoveUnderItemParent(GameObject* copy);

    Handle<GameObject> tempObject;
    int count = 0;
};

}  // namespace pw
