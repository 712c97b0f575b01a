#pragma once
// The shipped school played through the headless runner: which of its nine areas shows.
#include <string>

#include "game/ShippedScenario.h"

namespace shipped {

class SchoolScene : public ShippedScenario {
protected:
    // The areas in the room registry's order.
    static constexpr const char* kAreas[] = {"MainCorridor", "SecondCorridor", "ScienceLab",
                                             "PrincipalOffice", "SchoolPlayground", "MusicRoom",
                                             "FootballCourt", "Classroom",  "SchoolBathroom"};

    // The one area shown, "A+B" when more are, "none" when none is.
    static std::string shownArea(const json& d) {
        std::string only;
        for (const char* a : kAreas)
            if (shown(d, a)) only = only.empty() ? a : only + "+" + a;
        return only.empty() ? "none" : only;
    }
};

}  // namespace shipped
