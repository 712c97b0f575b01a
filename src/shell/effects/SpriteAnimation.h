#pragma once
// Frame-by-frame animation of a UI image: a bell, a growing plant, a television's programmes.
// One-time mode plays the frames once, ping-pong plays them there and back, repeat goes round
// and round; a tap through the object's button starts it (and, in ping-pong or repeat mode,
// switches it off again).
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class Image;

class SpriteAnimation : public Component {
public:
    std::vector<const Sprite*> pics;
    Handle<Image> myImage;
    bool oneTimePlay = false;
    bool pingPong = false;
    bool repeat = false;
    float timeDeleay = 0.0f;
    bool isPlaying = false;

    // Run again by place controllers after they have set isPlaying.
    void Start() override;
    void OnDisable() override;
    void PlayAnimation();
    Routine StartAnim();

private:
    RoutineHandle run_;
    // Stops the running pass (if any) and starts a new one from frame 0.
    void restartRun();
    // Starts a pass without touching the running one (a repeat pass hands over this way).
    void launchRun();
    void show(size_t i, bool nativeSize);
};

}  // namespace pw
