/*
 * Serves two kinds of object with one component. In the column role the object's own name picks a
 * row of kColumns, and the bowl's arrival and a later trigger exit switch that row's button and
 * flag on and off. In the vessel role a click method calls pour, which starts the particles and
 * schedules a w8_ method for 1 s later; that one ends in fillOnly, which sets the layer images.
 */
#include "places/school_castle/chemical_filling.h"

#include <string>

#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace pw {

namespace {

// One column's wiring. button and flag are pointers to members, so the same handler code serves
// each colour through this->*.
struct Column {
    const char* name;
    Handle<Button> chemical_filling::*button;
    bool chemical_filling::*flag;
    float x;
};

// Rows are found by name, not by index. Their order, with red before yellow, differs from the
// vessel's layer numbers, where yellow is 2 and red is 3.
const Column kColumns[] = {
    {"col_rainbow", &chemical_filling::rainbow, &chemical_filling::rainbowchk, -515.0f},
    {"col_blue", &chemical_filling::blue, &chemical_filling::bluechk, -560.0f},
    {"col_red", &chemical_filling::red, &chemical_filling::redchk, -650.0f},
    {"col_yellow", &chemical_filling::yellow, &chemical_filling::yellowchk, -605.0f},
};

const Column* columnNamed(const std::string& n) {
    for (const Column& c : kColumns)
        if (n == c.name) return &c;
    return nullptr;
}

void switchButton(const chemical_filling& self, const Handle<Button>& b, bool on) {
    if (Button* button = b.get()) button->setEnabled(on);
    else Debug::LogWarning("chemical_filling on '" + self.name() + "' has no colour button to switch");
}

}  // namespace

// ---------- column role ----------

void chemical_filling::OnCollisionEnter2D(const Collision2D& c) {
    if (!c.gameObject || c.gameObject->name != "bowl") return;
    const Column* col = columnNamed(name());
    if (!col) return;
    switchButton(*this, this->*(col->button), true);
    this->*(col->flag) = true;
    c.gameObject->transform()->setLocalPosition({col->x, 60.0f, 0.0f});
    if (col->button == &chemical_filling::rainbow) Debug::Log("3");
}

void chemical_filling::OnTriggerExit2D(Collider2D*) {
    // Whatever leaves, the bowl itself or anything else.
    const Column* col = columnNamed(name());
    if (!col) return;
    if (col->button == &chemical_filling::rainbow) {
        Debug::Log("6");
        // The rainbow column stays switched on while it still has a child, so another object
        // leaving does not turn it off; the other three columns switch off on any exit.
        if (transform()->childCount() != 0) return;
        Debug::Log("5");
    }
    switchButton(*this, this->*(col->button), false);
    this->*(col->flag) = false;
}

// ---------- vessel role ----------

namespace {

// The vessel's colour layers: the children of its first child, rainbow, blue, yellow, red.
Image* layerImage(const chemical_filling& v, int layer) {
    Transform* t = v.transform();
    // The left-hand test must come first, so that GetChild(0) is reached only when a child exists.
    // With three layers present, layer 3 is refused because 3 <= 3.
    if (t->childCount() < 1 || t->GetChild(0)->childCount() <= layer) {
        Debug::LogWarning("chemical_filling on '" + v.name() + "' has no colour layer " + std::to_string(layer));
        return nullptr;
    }
    Image* i = t->GetChild(0)->GetChild(layer)->GetComponent<Image>();
    if (!i) Debug::LogWarning("chemical_filling on '" + v.name() + "': colour layer " + std::to_string(layer) +
                              " has no image");
    return i;
}

}  // namespace

void chemical_filling::pour(int layer, ParticleSystem* prtcl, const char* then) {
    Image* img = layerImage(*this, layer);
    // A layer filled to 0.1 or more counts as already holding this colour, so the tap does
    // nothing. A missing particle system only costs the effect: the fill is still scheduled.
    if (!img || img->fillAmount() >= 0.1f) return;
    if (prtcl) prtcl->Play();
    else Debug::LogWarning("chemical_filling on '" + name() + "': a colour tap without its pour");
    Invoke(then, 1.0f);
}

void chemical_filling::fillOnly(int layer) {
    // For blue, layer 1 gets 1.0 and layers 0, 2 and 3 get 0.0, which removes the previous colour.
    // A layer without an image is passed over.
    for (int i = 0; i < 4; ++i)
        if (Image* img = layerImage(*this, i)) img->setFillAmount(i == layer ? 1.0f : 0.0f);
}

void chemical_filling::gradient_click(ParticleSystem* prtcl) { pour(0, prtcl, "w8_fill"); }
void chemical_filling::blue_click(ParticleSystem* prtcl) { pour(1, prtcl, "w8_fill1"); }
void chemical_filling::yellow_click(ParticleSystem* prtcl) { pour(2, prtcl, "w8_fill2"); }
void chemical_filling::red_click(ParticleSystem* prtcl) { pour(3, prtcl, "w8_fill3"); }
void chemical_filling::w8_fill() { fillOnly(0); }
void chemical_filling::w8_fill1() { fillOnly(1); }
void chemical_filling::w8_fill2() { fillOnly(2); }
void chemical_filling::w8_fill3() { fillOnly(3); }

PW_REGISTER(chemical_filling) { chemical_filling::reflect(t); }

void chemical_filling::reflect(TypeBuilder<chemical_filling>& t) {
    using C = chemical_filling;
    t.field("rainbowchk", &C::rainbowchk)
        .field("bluechk", &C::bluechk)
        .field("redchk", &C::redchk)
        .field("yellowchk", &C::yellowchk)
        .field("rainbow", &C::rainbow)
        .field("blue", &C::blue)
        .field("yellow", &C::yellow)
        .field("red", &C::red)
        .method("gradient_click", &C::gradient_click)
        .method("blue_click", &C::blue_click)
        .method("yellow_click", &C::yellow_click)
        .method("red_click", &C::red_click)
        .method("w8_fill", &C::w8_fill)
        .method("w8_fill1", &C::w8_fill1)
        .method("w8_fill2", &C::w8_fill2)
        .method("w8_fill3", &C::w8_fill3);
}

}  // namespace pw
