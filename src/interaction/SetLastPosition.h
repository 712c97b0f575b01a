#pragma once
// Remembers where an item or character was left: parent name, local position and a scale value
// under keys ending in `ItemID`, written whenever the object is disabled and put back when it
// starts again, once a drop has marked the item as moved.
#include <string>

#include <vector>

#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;

class SetLastPosition : public Component {
public:
    int ItemID = 1;

    static Handle<SetLastPosition> Instance() { return _instance; }

    void Start() override;
    void OnDisable() override;

    // The scale stored for this object, decided by its parent and its item record.
    float SavedScaleValue() const;
    std::string Key(const std::string& name) const { return name + std::to_string(ItemID); }

    // Registration, a member so the dump can show the private working fields.
    static void reflect(TypeBuilder<SetLastPosition>& t);

    // The school keeps its areas' objects in lists a character's remembered parent is also searched
    // in, in order. The school registers them; elsewhere there are none.
    using ParentLists = std::vector<const std::vector<Handle<Transform>>*> (*)();
    static void setParentLists(ParentLists lists) { parentLists_ = lists; }

private:
    void ReparentFromSchoolLists(const std::string& parentName);

    float px = 0, py = 0;
    float defaultx = 0, defaulty = 0;
    Handle<GameObject> obj;
    bool restoring = false;  // a disable caused by the restore's own re-parenting saves nothing
    static Handle<SetLastPosition> _instance;
    static inline ParentLists parentLists_ = nullptr;
};

}  // namespace pw
