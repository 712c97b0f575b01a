/*
 * Finds sprites by name or by position in AllSprites; Awake makes the newest instance the one that
 * others reach through Saver.
 */
#include "shell/SpriteSaver.h"

#include "platform/core/Registry.h"

namespace pw {

Handle<SpriteSaver> SpriteSaver::Saver;

void SpriteSaver::Awake() { Saver = this; }

const Sprite* SpriteSaver::GetSprite(const std::string& SpriteName) const {
    for (const Sprite* s : AllSprites)
        if (s && s->name == SpriteName) return s;
    return nullptr;
}

bool SpriteSaver::isSlot(const Sprite* s, int slot) const {
    // Compares the pointer, not the name; an empty slot never matches a null sprite.
    return s && slot >= 0 && slot < static_cast<int>(AllSprites.size()) && AllSprites[slot] == s;
}

PW_REGISTER(SpriteSaver) {
    t.field("AllSprites", &SpriteSaver::AllSprites)
        .state("Saver", [](const SpriteSaver&) { return WriteCtx{}.ref(SpriteSaver::Saver.get()); });
}

}  // namespace pw
