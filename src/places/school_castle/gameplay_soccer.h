/*
 * Declares the match component: scene references, the running clock and the steps of a match. The
 * steps registered by name are public; those called directly are private.
 */
#pragma once
// The head-soccer match: countdown, kick-off, the 119 s clock, full time, the result and restarts.
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"

namespace pw {

class Image;
class Text;

class gameplay_soccer : public Component {
public:
    Handle<GameObject> three;
    Handle<GameObject> two;
    Handle<GameObject> one;
    Handle<GameObject> whistle;
    Handle<GameObject> ball;
    Handle<GameObject> player;
    Handle<GameObject> aiplayer;
    Handle<GameObject> winning_pop;
    Handle<GameObject> winnerface;
    Handle<GameObject> draw;
    // Seconds left: 120 until kick-off, then 119 down to 1, and 0 after full time.
    int counter = 120;
    Handle<Text> timetext;
    std::vector<Handle<Image>> btns;
    Handle<GameObject> gamover_popup;
    // exit_action hands one of the two faces to showWinner; a draw uses neither.
    const Sprite* enemyface = nullptr;
    const Sprite* playerface = nullptr;
    Handle<GameObject> nextbtn;
    Handle<GameObject> popup;

    void OnEnable() override;
    void play_again();
    void exit_action();
    void w8();

    Routine anim_start();
    Routine timing_start();

private:
    void setup();
    void kickoff();
    void fulltime();
    void showWinner(const Sprite* face);
};

}  // namespace pw
