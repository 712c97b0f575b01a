#pragma once
// The beach bucket: a full spoon poured into it raises the sand inside until the bucket is full.
#include "platform/Engine.h"

namespace pw {

class SandBucketColliderController : public Component {
public:
    Handle<GameObject> sand;  // its local y is the fill level

    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace pw
