#pragma once
// The school's room registry: its nine areas at fixed indices, and the one shown last.
#include <vector>

#include "platform/Engine.h"

namespace pw {

class scene_load_order : public Component {
public:
    // 0 main corridor, 1 second corridor, 2 science lab, 3 principal's office, 4 playground,
    // 5 music room, 6 football court, 7 classroom, 8 bathroom.
    std::vector<Handle<GameObject>> scenes;
    Handle<GameObject> currentactive;

    static Handle<scene_load_order> instance;

    void Awake() override;
    // Refreshes currentactive every 0.3 s for the registry's whole life.
    Routine check_activescene();
    // The check itself, also run at once by the football button so it never acts on a stale room.
    void RefreshCurrentActive();
};

}  // namespace pw
