#pragma once
// One cup spot of the slush machine. Its object's name tells its colour ("col8" yellow, "col87"
// red, "col5" green); whatever stands in it switches that nozzle's button on, and a press pours for
// 1.5 s into the cup held in the spot.
#include <vector>

#include "platform/Engine.h"

namespace pw {

class Button;
class DragAndDropTarvo;
class ParticleSystem;
template <class T> class TypeBuilder;

class slush_machine : public Component {
public:
    Handle<Button> yb;
    Handle<Button> rb;
    Handle<Button> gb;
    Handle<ParticleSystem> yp;
    Handle<ParticleSystem> rp;
    Handle<ParticleSystem> gp;
    Handle<DragAndDropTarvo> drag;

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnCollisionStay2D(const Collision2D& c) override;
    void OnTriggerExit2D(Collider2D* other) override;
    void Update() override;

    void yellowclick();
    void redclick();
    void greenclick();
    void fill();

    static void reflect(TypeBuilder<slush_machine>& t);

private:
    enum class Colour { None, Yellow, Red, Green };
    Colour own() const;
    void touched(Collider2D* other);
    void pour(const Handle<ParticleSystem>& stream, const char* which);
    void fillColour(const Handle<Button>& nozzle, const Handle<ParticleSystem>& stream, int layer);
    void warnOnce(const char* key, const std::string& text);

    bool yellow = false;
    bool red = false;
    bool green = false;
    // What touches the spot now: only a cup among them is held here.
    std::vector<Handle<GameObject>> touching_;
    std::vector<std::string> warned_;
};

}  // namespace pw
