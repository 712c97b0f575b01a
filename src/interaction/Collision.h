#pragma once
// A surface that switches gravity off for whatever touches it; things stay weightless after.
#include <set>
#include <string>

#include "platform/Engine.h"
#include "platform/core/RunStatic.h"

namespace pw {

class Collision : public Component {
public:
    // Set once a board rests against such a surface; never cleared.
    static RunStatic<bool> chk;

    void OnCollisionEnter2D(const Collision2D& c) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionStay2D(const Collision2D& c) override;

private:
    void Weightless(GameObject* o);
    std::set<std::string> warned_;
};

}  // namespace pw
