#pragma once
// A place's start-up hub: re-runs the lock checks of the gift items and re-places the hidden stars
// when the place starts and whenever the character bar or the school's item buttons ask.
#include <vector>

#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;
class itemchk;
class star_random_spawn;

class checking_enables : public Component {
public:
    // The characters to set up again; each entry names a character's component or object.
    std::vector<Handle<Component>> charcters;
    std::vector<Handle<itemchk>> objs;
    std::vector<Handle<star_random_spawn>> stars;

    void Start() override;

    void customstart();
    void customstart_itemchk();
    void customstart_stars();
    void init();
    void init1();
    void init_stars();

    static void reflect(TypeBuilder<checking_enables>& t);

private:
    void startStep();
};

}  // namespace pw
