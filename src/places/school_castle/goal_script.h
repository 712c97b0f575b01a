#pragma once
// One on each goal's trigger ("col_goal1" counts the child's goals, "col_goal4" the computer's):
// counts a goal, shuts the goal for a second and puts the ball and the footballers back.
#include <vector>

#include "platform/Engine.h"
#include "platform/core/RunStatic.h"
#include "platform/render/Sprite.h"

namespace pw {

class ParticleSystem;
class Text;

class goal_script : public Component {
public:
    const Sprite* goalscoreright = nullptr;
    const Sprite* goalscoreleft = nullptr;
    const Sprite* normalright = nullptr;
    const Sprite* normalleft = nullptr;
    Handle<Text> host_score;
    Handle<Text> guest_score;
    Handle<Text> footballcourttext1;
    Handle<Text> footballcourttext2;
    // Shared by both goals: the child's goals and the computer's.
    static RunStatic<int> leftcounter;
    static RunStatic<int> right_counter;
    Handle<GameObject> goal;
    Handle<ParticleSystem> celebration;
    std::vector<Handle<GameObject>> objs;
    std::vector<Vec2> startpos;
    static Handle<goal_script> instance;

    void OnEnable() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    // Scores back to 0 and the match objects at their start; also run by the match set-up.
    void goalreset();
    void resets();
    void goals();

private:
    void placeObjects();
};

}  // namespace pw
