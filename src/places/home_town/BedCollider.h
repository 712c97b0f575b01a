#pragma once
// The nursery's beds and mats: who sleeps where, and the wake-up on a tap of a sleeping head.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

template <class T> class TypeBuilder;
class BoxCollider2D;
class Image;

class BedCollider : public Component {
public:
    Handle<GameObject> Blanket, Blanket2, Blanket3;
    Handle<BoxCollider2D> Bed1, Bed2;
    Handle<BoxCollider2D> mat1, mat2, mat3;
    Handle<Image> SleepingHead, SleepingHead2, SleepingHead3, SleepingHead4, SleepingHead5;
    std::vector<const Sprite*> Heads;
    std::vector<Handle<GameObject>> Characters;

    // The first one still alive; nothing reads it.
    static Handle<BedCollider> _instance;

    void Awake() override;
    void HeadCLicked(int _Position);
    // Lays a character down in a place by the place's name ("Bed1", "Bed2", "Vosti1".."Vosti3").
    void BedTrigger(const std::string& _CharName, const std::string& BedNumber);

    static void reflect(TypeBuilder<BedCollider>& t);

private:
    std::string SleepingCharName, SleepingCharName2, SleepingCharName3, SleepingCharName4, SleepingCharName5;
    int _bednumber = 0;
};

}  // namespace pw
