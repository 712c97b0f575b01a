#pragma once
// The children's bedroom: roller blind, music, guitar, hanging decorations, air conditioner,
// piggy bank and the wardrobe of six pages. The wardrobe door below is shared with the parents'
// bedroom, which differs only in its number of pages.
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace pw {

class BoxCollider2D;
class Button;
class ParticleSystem;
class ScrollSnapRect;
template <class T> class TypeBuilder;

// A wardrobe built on a paging list: garment i sits on page i. Garments the child has taken out
// (their parent is no longer a page of the list) are left alone by the door.
class WardrobeDoor {
public:
    struct Parts {
        const Component* room = nullptr;
        GameObject* dleft = nullptr;
        GameObject* dright = nullptr;
        GameObject* scroll = nullptr;
        Button* next = nullptr;
        Button* back = nullptr;
        std::vector<BoxCollider2D*> dress;  // page order; null where the scene left one out
    };

    // Start: switch off every garment still in the wardrobe, again once the list has started
    // (its own start switches its first page on), unless the door was opened meanwhile.
    void start(const Parts& p);
    bool pending() const { return closePending_; }
    void update(const Parts& p, int count);
    // One tap on the door; `count` is the room's tap counter.
    void tap(const Parts& p, int& count);

private:
    static ScrollSnapRect* list(const Parts& p);
    static bool inWardrobe(const Parts& p, const BoxCollider2D* garment);
    static void closeGarments(const Parts& p, bool stopFalling);

    bool closePending_ = false;
};

class bedroom_kids : public Component {
public:
    Handle<GameObject> wall;
    Handle<GameObject> jink1;
    Handle<GameObject> jink2;
    Handle<GameObject> dleft;
    Handle<GameObject> dright;
    Handle<GameObject> scroll;

    Handle<ParticleSystem> prtcl;
    Handle<ParticleSystem> prtcl1;
    Handle<ParticleSystem> ac_p;
    Handle<BoxCollider2D> dress1;
    Handle<BoxCollider2D> dress2;
    Handle<BoxCollider2D> dress3;
    Handle<BoxCollider2D> dress4;
    Handle<BoxCollider2D> dress5;
    Handle<BoxCollider2D> dress6;
    Handle<Button> next;
    Handle<Button> back;

    void Start() override;
    void Update() override;

    // Buttons.
    void curtain();
    void music();
    void gitar();
    void jinks_action();
    void ac_action();
    void bankmoney();
    void wardrobedoor();

    int doorTaps() const { return count; }

    static void reflect(TypeBuilder<bedroom_kids>& t);

private:
    WardrobeDoor::Parts parts() const;

    int count = 0;
    WardrobeDoor door_;
};

// Shared by the bedrooms: toggles a particle system together with the sound on its object;
// returns true when it started it.
bool toggleWithSound(ParticleSystem* ps, const std::string& what, const Component& room);
// Scene-attached loop tweens on an object: running means the first one is switched on.
bool loopTweenRuns(GameObject* o);
void setLoopTweens(GameObject* o, bool run);

}  // namespace pw
