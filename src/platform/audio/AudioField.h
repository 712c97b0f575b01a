#pragma once
// Clip fields in scene data: the sound's name ("pop" for assets/sounds/pop.wav), or null.
// Copies of an object share the clip.
#include "platform/audio/AudioClip.h"
#include "platform/core/Registry.h"

namespace pw {

template <> struct FieldCodec<AudioClipRef> {
    static constexpr const char* kind = "sound";
    static void read(const json& j, AudioClipRef& v, ReadCtx& c) {
        if (j.is_null()) v = nullptr;
        else if (j.is_string()) v = AudioLibrary::get(j.get<std::string>());
        else detail::wrongType(c, "sound name", j);
    }
    static json write(const AudioClipRef& v, const WriteCtx&) {
        return v ? json(v.get()->name()) : json(nullptr);
    }
    static void copy(AudioClipRef& d, const AudioClipRef& s, const CopyCtx&) { d = s; }
};

}  // namespace pw
