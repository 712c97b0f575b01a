#pragma once
// The seed item: carried over a pot "plant1" … "plant10", it marks that pot sown.
#include <string>

#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;

class seed_action : public Component {
public:
    bool s1 = false, s2 = false, s3 = false, s4 = false, s5 = false;
    bool s6 = false, s7 = false, s8 = false, s9 = false, s10 = false;

    // The seed item started last; null before (or once it is gone).
    static Handle<seed_action> Instance() { return _instance; }

    // The pot number 1..10 of a pot's name, or 0 for any other name.
    static int PotNumber(const std::string& objectName);
    // The sown mark of pot 1..10.
    bool& mark(int pot);
    void ClearMarks();

    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void seed_act() {}

    static void reflect(TypeBuilder<seed_action>& t);

private:
    static Handle<seed_action> _instance;
};

}  // namespace pw
