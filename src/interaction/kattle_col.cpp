#include "interaction/kattle_col.h"

#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"

namespace pw {

void kattle_col::OnTriggerEnter2D(Collider2D* other) {
    GameObject* o = other->gameObject();
    if (o->name != "cup1" && o->name != "cup2") return;
    Image* cup = o->GetComponent<Image>();
    if (!cup) {
        Debug::LogWarning("kattle_col: cup '" + o->name + "' has no image to fill");
        return;
    }
    StartCoroutine(fill(cup), "fill");
    // A full cup stops the kettle: this fill before it shows anything, and any other still pouring.
    if (cup->sprite == fullcup) StopAllCoroutines();
}

Routine kattle_col::fill(Handle<Image> cup) {
    co_await WaitForSeconds(0.1f);
    Debug::Log("in1");
    // A cup thrown away meanwhile simply ends its fill.
    if (Image* c = cup.get()) c->sprite = halfcup;
    else co_return;
    co_await WaitForSeconds(0.2f);
    if (Image* c = cup.get()) c->sprite = fullcup;
    else co_return;
    Debug::Log("in2");
    co_await WaitForSeconds(0.1f);
}

PW_REGISTER(kattle_col) { t.field("halfcup", &kattle_col::halfcup).field("fullcup", &kattle_col::fullcup); }

}  // namespace pw
