#pragma once
// A kettle that fills a cup held under it: half full, then full.
#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class Image;

class kattle_col : public Component {
public:
    const Sprite* halfcup = nullptr;
    const Sprite* fullcup = nullptr;

    void OnTriggerEnter2D(Collider2D* other) override;

private:
    Routine fill(Handle<Image> cup);
};

}  // namespace pw
