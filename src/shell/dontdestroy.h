#pragma once
// Keeps its object (and everything under it) for the rest of the run.
#include "platform/Engine.h"

namespace pw {

class dontdestroy : public Component {
public:
    void Start() override;
};

}  // namespace pw
