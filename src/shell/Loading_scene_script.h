#pragma once
// A simpler loading screen: the bar fills in steps and the school menu loads after 3 s.
#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;

class Image;

class Loading_scene_script : public Component {
public:
    Handle<Image> filbar;

    void Start() override;
    float fill() const { return valueofFillbar; }

    // Registration, with access to the private working state.
    static void reflect(TypeBuilder<Loading_scene_script>& t);

private:
    float valueofFillbar = 0.0f;
    Handle<GameObject> dialog;

    Routine FillBar();
    Routine LoadMenu();
};

}  // namespace pw
