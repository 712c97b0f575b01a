#pragma once
// Per-run flags, a plain object (not a component) made on first use and never stored.
// Only b_gift_p_1 carries behaviour: a food with the clipping effect is being bitten.
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/RunStatic.h"

namespace pw {

class GameManager {
public:
    static GameManager* Instance();  // creates the holder on first use
    // An engine reset starts a new run: the next reader gets fresh flags.
    static RunStatic<std::unique_ptr<GameManager>> instance;

    bool check = false;
    int i_is_getInt = 0;
    bool b_tab_1 = false, b_tab_2 = false, b_tab_3 = false, b_tab_4 = false, b_tab_5 = false;
    bool b_gift_p_1 = false, b_gift_p_2 = false, b_gift_p_3 = false, b_gift_p_4 = false, b_gift_p_5 = false,
         b_gift_p_6 = false, b_gift_p_7 = false, b_gift_p_8 = false, b_gift_p_9 = false;
    Vec3 is_old_position{0, 0, 0};
    bool b_is_tf = false;
    float f_is_scaling = 0.0f;
};

}  // namespace pw
