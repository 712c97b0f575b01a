// Lends the character bar the school's rooms, so it can re-run the start-up of the one showing.
#include "characters/ChacterPopupController.h"
#include "places/school_castle/scene_load_order.h"

namespace pw {

namespace {
const bool g_barRoomsHook = [] {
    SchoolRoomsHook::rooms() = []() -> std::vector<Handle<GameObject>> {
        scene_load_order* registry = scene_load_order::instance.get();
        if (!registry) return {};
        return registry->scenes;
    };
    return true;
}();
}  // namespace

}  // namespace pw
