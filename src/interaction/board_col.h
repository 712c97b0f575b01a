#pragma once
// A board that notes whether the pen is on it.
#include "platform/Engine.h"

namespace pw {

class board_col : public Component {
public:
    bool chk = false;

    // The board that started last; null once it is gone.
    static Handle<board_col> instance;

    void Start() override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    void OnCollisionExit2D(const Collision2D& c) override;
};

}  // namespace pw
