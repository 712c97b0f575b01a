#pragma once
// On a character icon in a bar panel: a tap lays a copy exactly over the icon, which the drag
// controller then carries into the place. The icon stays behind for the next copy.
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;

class Dublicate_character : public Component {
public:
    Handle<GameObject> video_btn;

    void OnMouseDown() override;

    // The kind tag a copy of the icon named `iconName` gets; `ownTag` outside the icon table.
    static std::string TagForIcon(const std::string& iconName, const std::string& ownTag);

    GameObject* lastCopy() const { return tempChar.get(); }

    static void reflect(TypeBuilder<Dublicate_character>& t);

private:
    void EnableColliderAt(Transform* root, const std::vector<int>& path, bool report);
    void warnOnce(const std::string& text);

    Handle<GameObject> tempChar;
    std::set<std::string> warned_;
};

}  // namespace pw
