#pragma once
// Lets components keep `const Sprite*` fields: scene data names the sprite
// ("sprite": "blue"), null or "" for none. Lists of sprites work through the list codec.
#include "platform/core/Registry.h"
#include "platform/render/Sprite.h"

namespace pw {

template <> struct FieldCodec<const Sprite*> {
    static constexpr const char* kind = "sprite";
    static void read(const json& j, const Sprite*& v, ReadCtx& c) {
        if (j.is_null()) v = nullptr;
        else if (j.is_string()) v = SpriteLibrary::get(j.get<std::string>());
        else detail::wrongType(c, "sprite name (string)", j);
    }
    static json write(const Sprite* const& v, const WriteCtx&) { return v ? json(v->name) : json(nullptr); }
    static void copy(const Sprite*& d, const Sprite* const& s, const CopyCtx&) { d = s; }
};

}  // namespace pw
