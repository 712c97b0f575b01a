#pragma once
// The science props' colour-filling station. On a colour column ("col_rainbow", "col_blue",
// "col_red", "col_yellow") it takes the "bowl" landing on it and switches that colour's button;
// on the vessel it pours a colour: the pour plays and 1 s later the vessel holds that colour alone.
#include "platform/Engine.h"
#include "platform/core/Registry.h"

namespace pw {

class Button;
class Collider2D;
class ParticleSystem;
struct Collision2D;

class chemical_filling : public Component {
public:
    bool rainbowchk = false;
    bool bluechk = false;
    bool redchk = false;
    bool yellowchk = false;
    Handle<Button> rainbow;
    Handle<Button> blue;
    Handle<Button> yellow;
    Handle<Button> red;

    void OnCollisionEnter2D(const Collision2D& c) override;
    void OnTriggerExit2D(Collider2D* other) override;

    void gradient_click(ParticleSystem* prtcl);
    void blue_click(ParticleSystem* prtcl);
    void yellow_click(ParticleSystem* prtcl);
    void red_click(ParticleSystem* prtcl);
    void w8_fill();
    void w8_fill1();
    void w8_fill2();
    void w8_fill3();

    static void reflect(TypeBuilder<chemical_filling>& t);

private:
    void pour(int layer, ParticleSystem* prtcl, const char* then);
    void fillOnly(int layer);
};

}  // namespace pw
