#pragma once
// The school science lab's controller: the room set-up, the small toys (skeleton, water tap, robot,
// picture frames, fog machine, unicorn, volcano, growth chart) and the two timed experiments (the
// colour reaction with its burner, the flask experiment with its small burner and pot).
#include <vector>

#include "places/school_castle/RoomEntry.h"
#include "platform/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"

namespace pw {

class Button;
class Image;
class ParticleSystem;

class science_lab : public Component, public RoomEntry {
public:
    Handle<GameObject> f1;
    Handle<GameObject> f2;
    Handle<GameObject> content;
    Handle<GameObject> arm1;
    Handle<GameObject> arm2;
    Handle<GameObject> leg1;
    Handle<GameObject> leg2;
    Handle<GameObject> body;
    Vec2 pose1{};
    Vec2 pose2{};
    Vec2 pose3{};
    Vec2 pose4{};
    Vec2 pose5{};
    int count_skeleton = 0;
    Handle<ParticleSystem> water;
    Handle<GameObject> fill1;
    Handle<GameObject> fill2;
    Handle<GameObject> fill3;
    Handle<GameObject> needle;
    Handle<ParticleSystem> bubbles1;
    Handle<ParticleSystem> bubbles2;
    Handle<ParticleSystem> fire;
    Handle<ParticleSystem> dropsp;
    Handle<ParticleSystem> gas_p;
    Handle<Button> burner;
    Handle<Button> yb;
    Handle<Button> gb;
    Handle<Button> pb;
    Handle<Button> bb;
    int count = 0;
    int burncount = 0;
    Handle<ParticleSystem> eyes;
    Handle<Image> arms1;
    Handle<Image> arms2;
    int counter = 0;
    const Sprite* s1 = nullptr;
    const Sprite* s2 = nullptr;
    const Sprite* s3 = nullptr;
    std::vector<const Sprite*> imgs;
    const Sprite* defaultimg_round = nullptr;
    int counter_click = 0;
    Handle<Image> round;
    Handle<Image> tall;
    Handle<Image> pot_layer;
    std::vector<Handle<ParticleSystem>> prtcls;
    Handle<Button> round_btn;
    Handle<Button> tallbtn;
    Handle<Button> burnerbtn;
    int burnercount = 0;
    Handle<ParticleSystem> fireburnr;
    bool pressed = false;
    Handle<ParticleSystem> tallfalsk_prtcl;
    bool clickfalsk = false;
    int counter_flask = 0;
    Handle<GameObject> unicorns;
    Handle<Button> btn;
    Handle<GameObject> l1;
    Handle<GameObject> l2;
    Handle<GameObject> l3;
    Handle<GameObject> l4;
    int counterchange = 0;
    int chart_counter = 0;
    Handle<GameObject> chart;
    Handle<GameObject> fireburner;

    // Room entry: each time the room is shown, and again from the school's room switch.
    void OnEnable() override;
    void EnterRoom() override;
    void Start() override;
    void Update() override;
    // Hiding the room ends its routines: toys a routine would have freed are put back at rest.
    void OnDisable() override;

    // Toys.
    void skeleton_anim();
    void null_action();
    void robot(Image* text);
    void frm1(GameObject* frame);
    void press();
    void unpress();
    void w8();
    void uncorn();
    void unicorn_w8();
    void mountain_click();
    void chart_click();

    // Colour reaction.
    void reaction_botle(GameObject* botlecolor);
    void reactions3();
    // Flask experiment.
    void round_flask(ParticleSystem* prtcl);
    void small_reaction_burner();
    void w8forfill();
    void tall_flask();

    Routine break_skeleton();
    Routine loop();
    Routine chart_action();
    Routine reaction_strt();
    Routine reaction_strt2();
    Routine reaction_strt3();
    Routine tall_fill_strt();
    Routine filling_strt();
    Routine tall_empty_strt();

    static void reflect(TypeBuilder<science_lab>& t);
};

}  // namespace pw
