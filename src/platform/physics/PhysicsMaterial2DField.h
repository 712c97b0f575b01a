#pragma once
// Lets components keep PhysicsMaterial2D fields, and colliders their optional one (null for none).
#include <optional>

#include "platform/core/Registry.h"
#include "platform/physics/PhysicsMaterial2D.h"

namespace pw {

template <> struct FieldCodec<PhysicsMaterial2D> {
    static constexpr const char* kind = "physicsMaterial";
    // Negative or non-finite values fail the load: Box2D mixes friction by a square root.
    static void read(const json& j, PhysicsMaterial2D& v, ReadCtx& c);
    static json write(const PhysicsMaterial2D& v, const WriteCtx&) {
        return json{{"friction", v.friction}, {"bounciness", v.bounciness}};
    }
    static void copy(PhysicsMaterial2D& d, const PhysicsMaterial2D& s, const CopyCtx&) { d = s; }
};

template <> struct FieldCodec<std::optional<PhysicsMaterial2D>> {
    static constexpr const char* kind = "physicsMaterial";
    static void read(const json& j, std::optional<PhysicsMaterial2D>& v, ReadCtx& c);
    static json write(const std::optional<PhysicsMaterial2D>& v, const WriteCtx& w) {
        return v ? FieldCodec<PhysicsMaterial2D>::write(*v, w) : json();
    }
    static void copy(std::optional<PhysicsMaterial2D>& d, const std::optional<PhysicsMaterial2D>& s, const CopyCtx&) {
        d = s;
    }
};

}  // namespace pw
