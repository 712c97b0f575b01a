#pragma once
// An insect that crawls along one of the scene's paths "insect1" to "insect4" after another,
// and vanishes when tapped.
#include "platform/Engine.h"

namespace pw {

class insect_movement : public Component {
public:
    void Start() override;
    Routine Crawl();
    void insects();
    void dely();
};

}  // namespace pw
