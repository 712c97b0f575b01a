#pragma once
// Run-wide values of the achievements: the badge count, in memory only.
#include "platform/core/RunStatic.h"

namespace pw {

struct MVQ_GlobalConstant {
    // Achievements reached and not claimed, as the achievements button shows it.
    static RunStatic<int> notificationCount;

    // Sets the badge from the stored state of the registered definitions (reached and not
    // claimed), so a definition counted at registration is not counted again at its unlock.
    static int RecountNotifications();
};

}  // namespace pw
