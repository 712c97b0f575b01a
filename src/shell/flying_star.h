#pragma once
// The flying star's flight loop: after a pause it crosses the place along one of four named paths,
// then rests and starts over. A shown lock popup keeps it grounded.
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;

class flying_star : public Component {
public:
    std::vector<std::string> paths;  // only its length counts
    int randomno = 0;
    Handle<GameObject> lockpop;

    void OnEnable() override;

    // Starts the flight loop, replacing one already running: a star flies one loop at a time.
    void StartFlight();
    void stop();

    static void reflect(TypeBuilder<flying_star>& t);

private:
    Routine strt();
    void drawIndex();
    RoutineHandle flight_;
};

}  // namespace pw
