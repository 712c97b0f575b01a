/*
 * Eats a marked food away bite by bite, as a routine that restarts itself under the name
 * "destroy". Start launches it only if the mark is already set; each round widens the clip of the
 * ShaderEffect, waits, and starts the next round until the food is clipped past the limit and
 * destroyed. Marked components share one static list, and when the last mark goes, the GameManager
 * flag is cleared.
 */
#include "characters/DestroyEatable.h"

#include <algorithm>

#include "platform/core/Registry.h"
#include "platform/render/ShaderEffect.h"
#include "shell/GameManager.h"

namespace pw {

Handle<DestroyEatable> DestroyEatable::_instance;
RunStatic<std::vector<Handle<DestroyEatable>>> DestroyEatable::bitten;

void DestroyEatable::Start() {
    _instance = this;
    if (bitten_) StartCoroutine("destroy");
    else StopCoroutine("destroy");
}

void DestroyEatable::OnDisable() {
    // Gone from the place (eaten, taken away with its place, switched off): it is no longer bitten.
    setBeingBitten(false);
}

bool DestroyEatable::anyBeingBitten() {
    // Handles of destroyed foods are dropped here as well, so asking the question also tidies the
    // shared list.
    std::erase_if(bitten.get(), [](const Handle<DestroyEatable>& h) { return !h || !h->bitten_; });
    return !bitten->empty();
}

void DestroyEatable::setBeingBitten(bool on) {
    // An unchanged mark returns early, so a food is listed at most once, and disabling an unbitten
    // food leaves the run-wide flag alone.
    if (on == bitten_) return;
    bitten_ = on;
    if (on) {
        bitten->push_back(this);
        return;
    }
    std::erase_if(bitten.get(), [this](const Handle<DestroyEatable>& h) { return h.get() == this; });
    if (!anyBeingBitten()) GameManager::Instance()->b_gift_p_1 = false;
}

ShaderEffect* DestroyEatable::clip(const char* what) {
    ShaderEffect* effect = GetComponent<ShaderEffect>();
    if (!effect) Debug::LogWarning("DestroyEatable on '" + name() + "': no clipping effect, so " + what);
    return effect;
}

Routine DestroyEatable::destroy() {
    ShaderEffect* effect = clip("nothing is bitten");
    if (!effect) {
        setBeingBitten(false);
        co_return;
    }
    effect->clipFromRight += kBite;
    co_await WaitForSeconds(kBiteEvery);
    // The effect may have been removed while waiting.
    effect = clip("the bites stop");
    if (!effect) {
        setBeingBitten(false);
        co_return;
    }
    StartCoroutine("destroy");
    // Single precision on purpose: three bites make exactly 0.6, which is not yet past it.
    if (effect->clipFromRight > kGoneAfter) {
        // The next round was already started above, so it has to be stopped by name.
        Destroy(gameObject(), kDestroyDelay);
        StopCoroutine("destroy");
    }
}

void DestroyEatable::End() { Destroy(gameObject()); }

void DestroyEatable::ChangeFriesTag() { gameObject()->tag = "BinItem"; }

PW_REGISTER(DestroyEatable) {
    t.state("_instance", [](const DestroyEatable&) { return WriteCtx{}.ref(DestroyEatable::Instance().get()); })
        .state("bitten_", [](const DestroyEatable& d) { return d.beingBitten(); })
        .method("End", &DestroyEatable::End)
        .method("ChangeFriesTag", &DestroyEatable::ChangeFriesTag)
        .routine("destroy", &DestroyEatable::destroy);
}

}  // namespace pw
