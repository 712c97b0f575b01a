#pragma once
// A paint brush's tip: it takes the name of the paint it dips in and rubs the character picture in.
#include "platform/Engine.h"
#include "platform/core/RunStatic.h"

namespace pw {

class BurshTipHandler : public Component {
public:
    // The picture's alpha at the next painting step, shared by every brush.
    static RunStatic<float> tempcolor;

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
};

}  // namespace pw
