#pragma once
// The playground floor: a rolled mat that lands on it opens out.
#include "platform/Engine.h"

namespace pw {

class kapra_col : public Component {
public:
    void OnCollisionEnter2D(const Collision2D& c) override;
};

}  // namespace pw
