#pragma once
// A place's two hidden stars, each put at one of its own spots drawn at random.
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;

class star_random_spawn : public Component {
public:
    std::vector<Handle<Transform>> poses1;  // spots of the first star
    std::vector<Handle<Transform>> poses2;  // spots of the second star
    std::vector<Handle<GameObject>> stars;  // the two stars
    int random = 0;
    int random2 = 0;

    void OnEnable() override;

    // Shows both stars again, buttons on, and puts them at newly drawn spots.
    void custom_start();
    // Draws new spots and moves the stars there.
    void change_pos();

    static void reflect(TypeBuilder<star_random_spawn>& t);

private:
    void showStars();
    void drawSpots();
    void moveStars();
    void place(int which, const std::vector<Handle<Transform>>& spots, int index);
    void warnOnce(const std::string& key, const std::string& text);
    std::set<std::string> warned_;
};

}  // namespace pw
