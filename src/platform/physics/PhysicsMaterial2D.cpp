/*
 * Parses a surface material from scene JSON, either as a required value or as an optional one
 * where null means none.
 */
#include "platform/physics/PhysicsMaterial2D.h"

#include <cmath>

#include "platform/physics/PhysicsMaterial2DField.h"

namespace pw {

void FieldCodec<PhysicsMaterial2D>::read(const json& j, PhysicsMaterial2D& v, ReadCtx& c) {
    if (!j.is_object()) detail::wrongType(c, "{\"friction\": f, \"bounciness\": b}", j);
    // Fields go into a fresh default material, so a key left out gets its default and v is
    // assigned once, after the loop.
    PhysicsMaterial2D m;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadCtx::Scope s(c, it.key());
        float* f = it.key() == "friction" ? &m.friction : it.key() == "bounciness" ? &m.bounciness : nullptr;
        if (!f) c.fail("unknown field \"" + it.key() + "\"");
        FieldCodec<float>::read(it.value(), *f, c);
        if (!std::isfinite(*f) || *f < 0.0f) c.fail("needs a finite number of 0 or more, got " + jsonExcerpt(it.value()));
    }
    v = m;
}

void FieldCodec<std::optional<PhysicsMaterial2D>>::read(const json& j, std::optional<PhysicsMaterial2D>& v,
                                                         ReadCtx& c) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    // Nothing is merged with what v held: {"friction": 1} over {0.2, 0.5} gives {1, 0}.
    PhysicsMaterial2D m;
    FieldCodec<PhysicsMaterial2D>::read(j, m, c);
    v = m;
}

}  // namespace pw
