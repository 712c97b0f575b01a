#include "places/school_castle/music_room.h"

#include "platform/core/Registry.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

void music_room::OnEnable() {
    // The piano's lock is read but the bar stays at its start whatever it holds.
    (void)PlayerPrefs::GetInt("piano_save");
    if (GameObject* bar = content.get()) bar->transform()->setLocalPosition({0, 0, 0});
    else Debug::LogWarning("music_room on '" + name() + "' has no item bar content");
}

PW_REGISTER(music_room) { t.field("content", &music_room::content); }

}  // namespace pw
