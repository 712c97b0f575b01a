#include "interaction/reset_bin_pos.h"

#include "platform/core/Registry.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"

namespace pw {

Handle<reset_bin_pos> reset_bin_pos::Instance;

namespace {

Component* liveComponent(uint64_t id) {
    for (Component* c : detail::allLiveComponents())
        if (c && c->instanceId() == id) return c;
    return nullptr;
}

// The school corridor's controller lives in a layer above this one: its published instance and
// its broken looks are read through the registry. False when no controller has published itself.
bool brokenPlates(std::vector<const Sprite*>& out) {
    for (Component* c : detail::allLiveComponents()) {
        if (!c || !c->typeInfo().isA("main_corridor")) continue;
        for (const auto& s : c->typeInfo().state) {
            if (s.name != "instance") continue;
            const json ref = s.write(*c, WriteCtx{});
            Component* corridor = ref.is_object() && ref.contains("ref") ? liveComponent(ref["ref"].get<uint64_t>())
                                                                         : nullptr;
            const auto* field = corridor ? corridor->typeInfo().field("brokenplates") : nullptr;
            if (!field) return false;
            const json names = field->write(*corridor, WriteCtx{});
            out.clear();
            for (const json& n : names) out.push_back(n.is_string() ? SpriteLibrary::find(n.get<std::string>()) : nullptr);
            return true;
        }
        return false;
    }
    return false;
}

}  // namespace

void reset_bin_pos::Awake() { Instance = this; }

void reset_bin_pos::Start() {
    if (auto* img = GetComponent<Image>()) temps = img->sprite;
    else Log::warning("reset_bin_pos on '" + name() + "' has no image to mend");
}

void reset_bin_pos::click() {
    auto* img = GetComponent<Image>();
    if (!img) {
        Log::warning("reset_bin_pos on '" + name() + "' has no image to mend");
        return;
    }
    std::vector<const Sprite*> broken;
    if (!brokenPlates(broken)) {
        Log::warning("reset_bin_pos on '" + name() + "': no school corridor controller gives the broken plates");
        return;
    }
    if (broken.size() < 2) {
        Log::warning("reset_bin_pos on '" + name() + "': the broken plates need two sprites, have " +
                     std::to_string(broken.size()));
        return;
    }
    if (img->sprite == broken[1]) img->sprite = temps;
    if (img->sprite == broken[0]) img->sprite = temps;
}

void reset_bin_pos::Resets() {}

PW_REGISTER(reset_bin_pos) {
    t.field("temps", &reset_bin_pos::temps)
        .method("click", &reset_bin_pos::click)
        .method("Resets", &reset_bin_pos::Resets)
        .state("Instance", [](const reset_bin_pos&) { return WriteCtx{}.ref(reset_bin_pos::Instance.get()); });
}

}  // namespace pw
