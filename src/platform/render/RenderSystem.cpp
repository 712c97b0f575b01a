/*
 * Gathers draw items from the registered providers, sorts them bottom to top and has a Painter
 * draw them into the window or an offscreen surface. Queries for the sorted list or a rank first
 * test whether the last sort still stands, by counters, signatures, transform stamps and stored
 * keys, and collect again only if it does not; drawn frames and captures collect anew. Keys stay
 * in the order the providers gave the items, while the items themselves are moved into draw order.
 * The window and the offscreen target each have their own renderer and painter, and a painter must
 * go before its renderer.
 */
#include "platform/render/RenderSystem.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/camera/Camera.h"
#include "platform/core/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderInternal.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/Sprite.h"

namespace pw {

// ---------------- pixels ----------------

PixelBuffer::PixelBuffer(int w, int h, Color fill) {
    // A size without area leaves the buffer empty, with nothing allocated.
    if (w <= 0 || h <= 0) return;
    width = w;
    height = h;
    // Each side is widened before multiplying: 30000 x 30000 x 4 is 3.6 billion, more than a
    // 32-bit int holds.
    rgba.resize(size_t(w) * size_t(h) * 4);
    // The resize has already zeroed the bytes, so a clear fill needs no further work.
    if (fill == Color::clear()) return;
    set(0, 0, fill);
    const uint8_t* first = &rgba[(size_t(h - 1) * size_t(w)) * 4];  // pixel (0, 0) is the last row's first
    // set converts the colour once and these bytes are repeated over the buffer. The local copy
    // matters: copying straight from `first` would have memcpy read and write the same pixel.
    const uint8_t px[4] = {first[0], first[1], first[2], first[3]};
    for (size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], px, 4);
}

// Rows are stored top first but y counts up from the bottom. In a 4x3 buffer (1, 0) lies in stored
// row 2, at byte (2 * 4 + 1) * 4 = 36. Outside the picture the answer is clear.
Color PixelBuffer::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const uint8_t* p = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Uses the same flipped rows as at(); a write outside the picture is ignored.
void PixelBuffer::set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
    const float ch[4] = {c.r, c.g, c.b, c.a};
    // NaN and infinities become 0 before the clamp, so lround gets a value from 0 to 255. A
    // channel of 0.5 gives 127.5, stored as 128.
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(std::lround(Mathf::Clamp01(std::isfinite(ch[i]) ? ch[i] : 0.0f) * 255.0f));
}

// ---------------- providers and ranks ----------------

namespace {

// A provider is known by its index in providers(); the signatures and item ranges of a collection
// use the same index, so entries are only ever appended.
struct Provider {
    std::function<void(DrawList&)> provide;
    // Everything its items' order depends on besides the hierarchy; null when the renderer cannot
    // tell, and the provider is asked again once a frame instead.
    std::function<uint64_t()> signature;
};

// A function-local static exists from its first use, so a provider can be registered during static
// initialisation in whatever order that runs.
std::vector<Provider>& providers() {
    static std::vector<Provider> p;
    return p;
}

// Visits parents before children, siblings in order. Roots and children are pushed in reverse
// because the stack pops the last one first: roots A (children B, C) and D come out as A, B, C, D.
// The explicit stack keeps deep hierarchies off the call stack.
template <class F> void eachInTree(F&& f) {
    SceneManager& sm = Engine::get().scenes();
    std::vector<const Transform*> stack;
    for (Scene* s : {sm.kept(), sm.active()}) {
        if (!s) continue;
        for (auto it = s->roots.rbegin(); it != s->roots.rend(); ++it) stack.push_back((*it)->transform());
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            f(t);
            const auto& ch = t->children();
            for (auto c = ch.rbegin(); c != ch.rend(); ++c) stack.push_back(*c);
        }
    }
}

// Largest side, in pixels, accepted for a window and allowed for the offscreen target.
constexpr int kMaxScreen = 8192;

}  // namespace

// An empty function is dropped here, since calling one later would throw. A provider added after a
// sort changes the provider count, which makes orderHolds fail and the next query collect.
void addDrawProvider(std::function<void(DrawList&)> provider) {
    if (provider) providers().push_back({std::move(provider), nullptr});
}
namespace render {
// An empty signature is accepted and makes the provider count as unsigned, the same as one from
// addDrawProvider.
void addSignedDrawProvider(std::function<void(DrawList&)> provider, std::function<uint64_t()> signature) {
    if (provider) providers().push_back({std::move(provider), std::move(signature)});
}
}  // namespace render
int renderRankOf(const GameObject* go) { return RenderSystem::get().renderRank(go); }
void invalidateRenderRanks() { RenderSystem::get().invalidate(); }
uint64_t treeOrderOf(const GameObject* go) { return RenderSystem::get().treeOrder(go); }

// ---------------- the system ----------------

struct RenderSystem::Impl {
    // Window.
    SDL_Window* window = nullptr;
    // windowPainter draws through this renderer and holds textures made with it, so the painter is
    // released first.
    SDL_Renderer* windowRenderer = nullptr;
    std::unique_ptr<render::Painter> windowPainter;
    // Set only when openWindow started SDL's video itself, so that closeWindow does not shut down
    // a subsystem somebody else began.
    bool startedVideo = false;
    // The event listener is added once and stays after the window closes; opening a window again
    // must not add a second one.
    bool listening = false;
    // The size items are drawn at. It stays as openWindow set it when the user resizes the window,
    // and SDL scales the result.
    int logicalW = 1280, logicalH = 720;
    // Offscreen.
    SDL_Surface* offSurface = nullptr;
    SDL_Renderer* offRenderer = nullptr;
    std::unique_ptr<render::Painter> offPainter;
    // Sorting.
    struct SortKey {
        uint64_t owner;  // the owner's instance id, 0 for none
        uint64_t tree, creation;
        int layer, order;  // the sorting layer's place, the order in it
        float z;
        bool overlay;
        // Compares every field. A NaN z would make a key unequal to itself and force a sort at
        // each collection, which is why keyOf only gives finite values.
        bool operator==(const SortKey&) const = default;
    };
    // Depth-first positions, rebuilt only when the hierarchy changed.
    std::unordered_map<const GameObject*, uint64_t> tree;
    // The hierarchy version and scenes the positions were numbered for; a difference in either, or
    // treeValid being false, causes a rebuild.
    uint64_t treeVersion = 0;
    const Scene* treeScenes[2] = {};
    bool treeValid = false;
    // The last sort: keys in the order the providers gave the items, where each provider's items
    // end, and which of them is drawn at each place, bottom to top.
    std::vector<SortKey> keys;
    // Running totals: providers giving 3 and 2 items leave {3, 5}, so the second one's keys are at
    // 3 and 4.
    std::vector<size_t> providerEnd;
    // Maps place to index in `keys`: {2, 0, 1} draws the third collected item first.
    std::vector<uint32_t> drawOrder;
    std::unordered_map<uint64_t, int> rankById;
    // What the last sort was made from.
    struct Inputs {
        // False while a collection is under way and after a reset, so a half-made record is never
        // taken as current.
        bool valid = false;
        uint64_t hierarchy = 0, invalidations = 0, layers = 0;
        const Scene* scenes[2] = {};
        std::vector<uint64_t> signatures;  // one per provider, 0 for those without one
        // Transforms the unsigned providers' items were placed by: their owners and cameras.
        std::vector<std::pair<const Transform*, uint64_t>> poses;
        int frame = 0;  // when the unsigned providers were last asked
    } inputs;
    std::unordered_map<int, int> layerPlace;  // sorting layer id -> place, for one collection
    std::vector<std::string> warned;

    // Looks each layer up once per collection; the callers clear the map first because a layer's
    // place can change between collections.
    int placeOf(int layerId) {
        auto it = layerPlace.find(layerId);
        if (it != layerPlace.end()) return it->second;
        return layerPlace[layerId] = SortingLayer::GetLayerValueFromID(layerId);
    }
    // Builds the sort key. A finite sortZ is used as it is; otherwise z is the mean over the
    // line's points or the quad's corners, so corners at 2, 2, 4 and 4 give 3.
    SortKey keyOf(const DrawItem& it) {
        float z = it.sortZ;
        if (!std::isfinite(z)) {
            float sum = 0;
            int n = 0;
            if (it.kind == DrawKind::Line)
                for (const Vec3& p : it.points) sum += p.z, ++n;
            else
                for (const Vec3& p : it.corners) sum += p.z, ++n;
            z = n ? sum / float(n) : 0.0f;
            // Points can themselves be non-finite. A NaN here would break the ordering that
            // std::sort relies on.
            if (!std::isfinite(z)) z = 0;
        }
        return {it.owner ? it.owner->instanceId() : 0, it.treeOrder, it.creation, placeOf(it.sortingLayer),
                it.sortingOrder, z, it.overlay};
    }
    // Owners' and cameras' transforms of one unsigned provider's items.
    void recordPoses(const DrawList& items, size_t begin, size_t end) {
        // Only a repeat of the entry just before is skipped. A transform may therefore be listed
        // several times, which costs an extra check but does not change the answer.
        for (size_t i = begin; i < end; ++i)
            for (const Transform* t : {items[i].owner ? items[i].owner->transform() : nullptr,
                                       items[i].camera ? items[i].camera->transform() : nullptr})
                if (t && (inputs.poses.empty() || inputs.poses.back().first != t))
                    inputs.poses.push_back({t, t->anyStamp()});
    }

    // Logs once per key until reset() empties the list, so a failure that recurs at each capture
    // does not flood the log.
    void warnOnce(const std::string& key, const std::string& text) {
        if (std::find(warned.begin(), warned.end(), key) != warned.end()) return;
        warned.push_back(key);
        Log::warning(text);
    }
    // Goes from user to used: painter, renderer, then the surface the renderer draws into. Works
    // on a partly built target too, which renderOffscreen needs when creation fails.
    void dropOffscreen() {
        offPainter.reset();
        if (offRenderer) SDL_DestroyRenderer(offRenderer);
        if (offSurface) SDL_FreeSurface(offSurface);
        offRenderer = nullptr;
        offSurface = nullptr;
    }
};

namespace {
// The static instance below registers the hooks and the dump section as a side effect of its
// construction.
struct Hooks {
    Hooks() {
        Engine::get().addHook(Hook::Render, [] { RenderSystem::get().renderFrame(); });
        Engine::get().addHook(Hook::Reset, [] { RenderSystem::get().reset(); });
        Engine::get().addHook(Hook::SceneLoaded, [] { RenderSystem::get().invalidate(); });
        registerDumpSection("render", [] {
            RenderSystem& r = RenderSystem::get();
            nlohmann::json order = nlohmann::json::array();
            // Asking for the items may itself run a collection. The names stop at 2000 entries
            // while "items" reports the full count.
            const DrawList& items = r.sortedItems();
            for (size_t i = 0; i < items.size() && i < 2000; ++i)
                order.push_back(items[i].owner ? nlohmann::json(items[i].owner->name) : nlohmann::json(nullptr));
            return nlohmann::json{{"backend", r.backend() == RenderBackend::Window ? "window" : "null"},
                                  {"window", r.hasWindow()},
                                  {"screen", {Screen::width(), Screen::height()}},
                                  {"items", items.size()},
                                  {"drawOrder", order}};
        });
    }
} const g_hooks;
}  // namespace

RenderSystem::RenderSystem() : impl_(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr needs the complete Impl to destroy it.
RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::get() {
    static RenderSystem* s = new RenderSystem();  // outlives statics that may query ranks at exit
    return *s;
}

// ----- sorting -----

namespace {
// The scenes the tree walks: kept objects first, then the active scene.
void currentScenes(const Scene* out[2]) {
    SceneManager& sm = Engine::get().scenes();
    out[0] = sm.kept();
    out[1] = sm.active();
}
}  // namespace

// The map is keyed by raw pointers. That holds because a destroy moves the hierarchy version,
// which forces a rebuild before the next lookup.
void RenderSystem::ensureTreeOrder() {
    Impl& m = *impl_;
    const Scene* scenes[2];
    currentScenes(scenes);
    if (m.treeValid && m.treeVersion == hierarchyVersion() && m.treeScenes[0] == scenes[0] &&
        m.treeScenes[1] == scenes[1])
        return;
    m.tree.clear();
    uint64_t n = 0;
    // Numbering runs on from the kept scene into the active one: after 3 kept objects the first
    // active root gets 3.
    eachInTree([&](const Transform* t) { m.tree[t->gameObject()] = n++; });
    m.treeVersion = hierarchyVersion();
    m.treeScenes[0] = scenes[0];
    m.treeScenes[1] = scenes[1];
    m.treeValid = true;
}

// Null, or an object in neither scene, gets the largest value and so sorts after everything in the
// tree.
uint64_t RenderSystem::treeOrder(const GameObject* go) {
    if (!go) return UINT64_MAX;
    ensureTreeOrder();
    auto it = impl_->tree.find(go);
    return it == impl_->tree.end() ? UINT64_MAX : it->second;
}

// Whether the last sort still stands: nothing it was made from changed since. The hierarchy,
// the invalidations and the sorting layers are counters; providers with a signature are asked for
// it; the others' items are checked by where they were placed, and once a frame by asking those
// providers again (their state, a canvas's camera or a text, has no counter).
bool RenderSystem::orderHolds() {
    Impl& m = *impl_;
    Impl::Inputs& in = m.inputs;
    if (!in.valid) return false;
    const Scene* scenes[2];
    currentScenes(scenes);
    auto& ps = providers();
    // These comparisons come first because they are cheap, and the size test also keeps the
    // signature indexing below in range.
    if (in.hierarchy != hierarchyVersion() || in.invalidations != version_ || in.scenes[0] != scenes[0] ||
        in.scenes[1] != scenes[1] || in.signatures.size() != ps.size() || in.layers != render::sortingLayersVersion())
        return false;
    for (size_t p = 0; p < ps.size(); ++p)
        if (ps[p].signature && ps[p].signature() != in.signatures[p]) return false;
    // Owners and cameras are alive: any destroy would have moved the hierarchy version.
    for (const auto& [t, stamp] : in.poses)
        if (t->anyStamp() != stamp) return false;
    // Further queries in the same frame skip this costly step. A change inside an unsigned
    // provider that moves no counter or recorded transform is therefore noticed only in a later
    // frame.
    if (Engine::get().frameCount() != in.frame) {
        if (!unsignedItemsHold()) return false;
        in.frame = Engine::get().frameCount();
    }
    return true;
}

// Runs the unsigned providers into a scratch list and compares its keys with the stored ones,
// stopping at the first difference. items_ is left alone, so new colours do not reach it from
// here.
bool RenderSystem::unsignedItemsHold() {
    Impl& m = *impl_;
    auto& ps = providers();
    if (m.providerEnd.size() != ps.size()) return false;
    ensureTreeOrder();
    m.layerPlace.clear();
    DrawList fresh;
    std::vector<std::pair<const Transform*, uint64_t>> poses;
    // The old stamps are set aside while fresh ones are recorded, and are put back if a difference
    // turns up.
    std::swap(poses, m.inputs.poses);
    bool same = true;
    // While this is set, a provider that asks for a rank gets the last sort instead of starting
    // another collection from inside this one.
    collecting_ = true;
    size_t begin = 0;
    // `begin` moves on in the loop's step, which also runs on `continue`, so skipping a signed
    // provider still steps over its keys.
    for (size_t p = 0; p < ps.size() && same; begin = m.providerEnd[p++]) {
        if (ps[p].signature) continue;
        fresh.clear();
        Engine::get().guard(nullptr, "draw provider", [&] { ps[p].provide(fresh); });
        const size_t end = m.providerEnd[p];
        same = fresh.size() == end - begin;
        for (size_t i = 0; same && i < fresh.size(); ++i) same = m.keyOf(fresh[i]) == m.keys[begin + i];
        if (same) m.recordPoses(fresh, 0, fresh.size());
    }
    collecting_ = false;
    if (!same) std::swap(poses, m.inputs.poses);
    return same;
}

// Runs every provider, rebuilds the keys, sorts if they changed and leaves items_ in draw order.
// The record of inputs becomes valid only at the very end.
void RenderSystem::collect() {
    Impl& m = *impl_;
    ++collections_;
    ensureTreeOrder();
    // Read before the providers run: anything they change themselves (a canvas laid out anew) is
    // then seen as a change by the next query, as it should be.
    Impl::Inputs& in = m.inputs;
    auto& ps = providers();
    in.valid = false;
    in.hierarchy = hierarchyVersion();
    in.invalidations = version_;
    in.layers = render::sortingLayersVersion();
    currentScenes(in.scenes);
    in.signatures.assign(ps.size(), 0);
    for (size_t p = 0; p < ps.size(); ++p)
        if (ps[p].signature) in.signatures[p] = ps[p].signature();
    in.frame = Engine::get().frameCount();

    collecting_ = true;
    items_.clear();
    m.providerEnd.clear();
    for (auto& p : ps) {
        Engine::get().guard(nullptr, "draw provider", [&] { p.provide(items_); });
        // Recorded even when a provider added nothing, so there is one entry per provider.
        m.providerEnd.push_back(items_.size());
    }
    collecting_ = false;
    render::applyShaderEffects(items_);

    m.layerPlace.clear();
    std::vector<Impl::SortKey> keys;
    keys.reserve(items_.size());
    // Taken before the items are moved, because unsignedItemsHold and recordPoses count in
    // provider order.
    for (const DrawItem& it : items_) keys.push_back(m.keyOf(it));
    in.poses.clear();
    size_t begin = 0;
    for (size_t p = 0; p < ps.size(); begin = m.providerEnd[p++])
        if (!ps[p].signature) m.recordPoses(items_, begin, m.providerEnd[p]);

    // The same keys sort the same way: only a change of them sorts again.
    const bool resort = keys != m.keys;
    if (resort) {
        ++sorts_;
        m.keys = std::move(keys);
        const auto& k = m.keys;
        m.drawOrder.resize(k.size());
        // Sorts indices rather than items. The permutation is kept, so a later collection with
        // equal keys can reuse it without sorting.
        for (size_t i = 0; i < k.size(); ++i) m.drawOrder[i] = uint32_t(i);
        // World items go by layer, order and depth: at equal layer and order, z 5 is drawn before
        // z 2, which then covers it. Overlay items ignore layer and z. The final comparison of
        // indices leaves no ties, so the result is the same each time although std::sort is not
        // stable.
        std::sort(m.drawOrder.begin(), m.drawOrder.end(), [&k](uint32_t ia, uint32_t ib) {
            const Impl::SortKey& a = k[ia];
            const Impl::SortKey& b = k[ib];
            if (a.overlay != b.overlay) return !a.overlay;  // overlay canvases last
            if (!a.overlay) {
                if (a.layer != b.layer) return a.layer < b.layer;
                if (a.order != b.order) return a.order < b.order;
                if (a.z != b.z) return a.z > b.z;  // farther from the camera first
            } else if (a.order != b.order) {
                return a.order < b.order;
            }
            if (a.tree != b.tree) return a.tree < b.tree;
            if (a.creation != b.creation) return a.creation < b.creation;
            return ia < ib;
        });
    }
    DrawList sorted;
    sorted.reserve(items_.size());
    // Each index occurs exactly once in drawOrder, so no item is moved from twice.
    for (uint32_t i : m.drawOrder) sorted.push_back(std::move(items_[i]));
    items_ = std::move(sorted);
    // Ranks follow from the draw order and the owner ids, and both are covered by the keys; with
    // equal keys the old map is still right.
    if (resort) {
        auto& ranks = m.rankById;
        ranks.clear();
        // Places ascend and later writes replace earlier ones: an owner drawn at 2 and 7 gets rank
        // 7.
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].owner) ranks[items_[i].owner->instanceId()] = int(i);  // the topmost graphic wins
    }
    in.valid = true;
}

// Only the order is checked, so colours in the returned items may be older than their owners'
// state. The next collection replaces the contents behind the reference.
const DrawList& RenderSystem::sortedItems() {
    if (collecting_) return items_;  // a provider asking for ranks gets the last ones
    if (!orderHolds()) collect();
    return items_;
}

int RenderSystem::renderRank(const GameObject* go) {
    if (!go) return -1;
    // Called for its side effect of bringing rankById up to date.
    sortedItems();
    const auto& ranks = impl_->rankById;
    // An object that draws nothing takes the rank of its nearest ancestor that does; -1 means
    // there is none up to the root.
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        auto it = ranks.find(t->gameObject()->instanceId());
        if (it != ranks.end()) return it->second;
    }
    return -1;
}

// ----- frame -----

void RenderSystem::renderFrame() {
    // Collects without asking orderHolds, since colours and effects can change while the keys stay
    // equal. This happens without a window too.
    collect();
    Impl& m = *impl_;
    if (backend_ == RenderBackend::Window && m.window && m.windowPainter) {
        m.windowPainter->drawScreen(items_, m.logicalW, m.logicalH);
        ++framesDrawn_;
    }
}

// Clears what was derived from the scenes. The providers, the window and the offscreen target
// stay.
void RenderSystem::reset() {
    Impl& m = *impl_;
    items_.clear();
    // Makes the record invalid, so the next query collects even if no counter has moved.
    m.inputs = {};
    m.treeValid = false;
    m.tree.clear();
    m.keys.clear();
    m.providerEnd.clear();
    m.drawOrder.clear();
    m.rankById.clear();
    m.warned.clear();
    SpriteLibrary::clear();
    SortingLayer::reset();
}

// ----- window -----

bool RenderSystem::openWindow(const std::string& title, int width, int height) {
    Impl& m = *impl_;
    if (width <= 0 || height <= 0 || width > kMaxScreen || height > kMaxScreen) {
        Log::warning("openWindow: size " + std::to_string(width) + "x" + std::to_string(height) + " refused; 1280x720 used");
        width = 1280;
        height = 720;
    }
    // An open window is kept: another call changes its title and logical size but not its size on
    // the desktop.
    if (!m.window) {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
                Log::warning(std::string("No window: ") + SDL_GetError());
                return false;
            }
            // Stays set if creating the window fails below; closeWindow then still shuts video
            // down.
            m.startedVideo = true;
        }
        InputSystem::setSDLHints();
        // SDL reads this hint when a texture is created, so it has to be set before the painter
        // makes any.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        m.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_RESIZABLE);
        if (!m.window) {
            Log::warning(std::string("No window: ") + SDL_GetError());
            return false;
        }
        m.windowRenderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED);
        // Falls back to software rendering where no accelerated renderer can be had.
        if (!m.windowRenderer) m.windowRenderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
        if (!m.windowRenderer) {
            Log::warning(std::string("No renderer for the window: ") + SDL_GetError());
            // The window goes too, so a non-null window always comes with a renderer; the branch
            // for an open window relies on that.
            SDL_DestroyWindow(m.window);
            m.window = nullptr;
            return false;
        }
        m.windowPainter = std::make_unique<render::Painter>(m.windowRenderer);
        if (!m.listening) {
            m.listening = true;
            InputSystem::get().addSDLEventListener([](const SDL_Event& e) {
                Impl& im = *RenderSystem::get().impl_;
                // The listener outlives the window, so the state is looked up at each event rather
                // than captured.
                if (!im.window) return;
                // After such a reset the contents of textures can be lost, so the painter must
                // make them again.
                if ((e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) && im.windowPainter)
                    im.windowPainter->dropTextures();
            });
        }
    } else {
        SDL_SetWindowTitle(m.window, title.c_str());
    }
    m.logicalW = width;
    m.logicalH = height;
    // With a logical 1280x720, a 1920x1200 window scales by 1.5 to 1920x1080 and leaves bars of 60
    // pixels above and below.
    SDL_RenderSetLogicalSize(m.windowRenderer, width, height);
    // The renderer maps pointer positions into the logical size, letterboxed: input keeps that size.
    InputSystem::get().attachWindow(m.window, width, height);
    backend_ = RenderBackend::Window;
    return true;
}

// Input lets go of the window first, then painter, renderer and window go in that order, each
// before what it depends on. Calling it with no window open does no harm.
void RenderSystem::closeWindow() {
    Impl& m = *impl_;
    if (m.window) InputSystem::get().attachWindow(nullptr);
    m.windowPainter.reset();
    if (m.windowRenderer) SDL_DestroyRenderer(m.windowRenderer);
    if (m.window) SDL_DestroyWindow(m.window);
    m.windowRenderer = nullptr;
    m.window = nullptr;
    if (m.startedVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        m.startedVideo = false;
    }
    backend_ = RenderBackend::Null;
}

bool RenderSystem::hasWindow() const { return impl_->window != nullptr; }

void RenderSystem::present() {
    // Drawing only fills the back buffer; the frame shows once this is called.
    if (backend_ == RenderBackend::Window && impl_->windowRenderer) SDL_RenderPresent(impl_->windowRenderer);
}

// ----- offscreen -----

void RenderSystem::renderOffscreen() {
    Impl& m = *impl_;
    // A screen side of 0 becomes 1 and one above the limit is cut to it, so the surface has a
    // valid size.
    const int w = std::clamp(Screen::width(), 1, kMaxScreen), h = std::clamp(Screen::height(), 1, kMaxScreen);
    // The target is reused while the size stays the same; a surface cannot be resized, so another
    // size means a new one.
    if (!m.offSurface || m.offSurface->w != w || m.offSurface->h != h) {
        m.dropOffscreen();
        m.offSurface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (m.offSurface) m.offRenderer = SDL_CreateSoftwareRenderer(m.offSurface);
        // One test covers both failures: offRenderer is null after dropOffscreen and stays so if
        // the surface could not be made.
        if (!m.offRenderer) {
            m.warnOnce("offscreen", std::string("No offscreen target: ") + SDL_GetError());
            m.dropOffscreen();
            return;
        }
        m.offPainter = std::make_unique<render::Painter>(m.offRenderer);
    }
    collect();  // colours and effects are not part of the rank signature: draw from fresh items
    m.offPainter->drawScreen(items_, w, h);
    // SDL may queue drawing commands; flushing makes sure they have reached the surface before its
    // pixels are used.
    SDL_RenderFlush(m.offRenderer);
}

PixelBuffer RenderSystem::captureImage() {
    renderOffscreen();
    Impl& m = *impl_;
    // renderOffscreen reports no error itself; a missing renderer is the sign that it failed.
    if (!m.offRenderer) return {};
    PixelBuffer px(m.offSurface->w, m.offSurface->h);
    // Rows come top first and tightly packed at width * 4 bytes, which is the layout of
    // PixelBuffer.
    if (SDL_RenderReadPixels(m.offRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.rgba.data(), px.width * 4) != 0) {
        m.warnOnce("readback", std::string("Screen read-back failed: ") + SDL_GetError());
        return {};
    }
    for (size_t i = 3; i < px.rgba.size(); i += 4) px.rgba[i] = 255;  // the screen is opaque
    return px;
}

bool RenderSystem::capture(const std::string& pngPath) {
    PixelBuffer px = captureImage();
    if (px.empty()) {
        Log::warning("capture: nothing to write to " + pngPath);
        return false;
    }
    return writePng(px, pngPath, false);
}

bool RenderSystem::writePng(const PixelBuffer& px, const std::string& path, bool keepAlpha) {
    // The bytes must match the stated size, because the loop below indexes by width and height
    // alone.
    if (px.empty() || px.rgba.size() != size_t(px.width) * size_t(px.height) * 4) {
        Log::warning("PNG " + path + " not written: empty picture");
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, px.width, px.height, keepAlpha ? 32 : 24,
                                                    keepAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    if (!s) {
        Log::warning("PNG " + path + " not written: " + SDL_GetError());
        return false;
    }
    SDL_LockSurface(s);
    for (int y = 0; y < px.height; ++y) {
        // Steps by the pitch, since SDL may pad rows: five RGB24 pixels take 15 bytes in a row of
        // 16.
        auto* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
        const uint8_t* src = &px.rgba[size_t(y) * size_t(px.width) * 4];
        // Without alpha, the first three of each four bytes are kept: pixel 2 goes from source
        // byte 8 to byte 6.
        if (keepAlpha) std::memcpy(row, src, size_t(px.width) * 4);
        else
            for (int x = 0; x < px.width; ++x) std::memcpy(row + x * 3, src + x * 4, 3);
    }
    SDL_UnlockSurface(s);
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::warning("PNG " + path + " not written: " + SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

PixelBuffer RenderSystem::readImageFile(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        Log::warning("Picture " + path + " cannot be read: " + SDL_GetError());
        return {};
    }
    // IMG_Load keeps the file's own pixel format, so the picture is converted. The loaded surface
    // is freed before the result is tested, which covers both outcomes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return {};
    PixelBuffer px(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&px.rgba[size_t(y) * size_t(px.width) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(px.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return px;
}

// Copies the pixels into a new surface, so the caller's buffer is not needed afterwards. Returns
// the store's id for it, or -1 on failure.
int RenderSystem::addPicture(const PixelBuffer& px) {
    if (px.empty() || px.rgba.size() != size_t(px.width) * size_t(px.height) * 4) {
        Log::warning("addPicture: empty picture refused");
        return -1;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, px.width, px.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return -1;
    SDL_LockSurface(s);
    for (int y = 0; y < px.height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch), &px.rgba[size_t(y) * size_t(px.width) * 4],
                    size_t(px.width) * 4);
    SDL_UnlockSurface(s);
    // The store takes the surface over, so it must not be freed here.
    return render::storePicture(s);
}

int RenderSystem::pictureCount() const { return render::pictureCount(); }

}  // namespace pw
