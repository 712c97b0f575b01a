/*
 * Plays keyframe clips on a game object by name, one at a time. Scene data fills the clip list and
 * the default, and from these a playback state per name is built with its own wrap mode, time and
 * flags. Play just marks a state; the animation hook later walks a global list of players and has
 * the active ones advance their time, pose their targets and send the clip's events. Events go out
 * last, since their handlers may stop, replace or destroy what is playing.
 */
#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace pw {

PW_REGISTER(Animation) {
    t.field("clips", &Animation::clips)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .method("Play", &Animation::PlayNamed)
        .method("Stop", &Animation::StopAll);
}

namespace {

// Filled by Awake and emptied by the reset hook. These are handles, so a destroyed player reads as
// null and is erased after the walk.
std::vector<Handle<Animation>> g_players;

struct HookRegistrar {
    HookRegistrar() {
        Engine& e = Engine::get();
        e.addHook(Hook::Animation, [] {
            Engine& en = Engine::get();
            const double dt = en.deltaTime();
            if (dt <= 0) return;  // game time only: frozen at time scale 0
            // The count is taken up front, so a player added during the walk waits for the next
            // one. The second bound in the loop covers a list that shrinks meanwhile, and an index
            // survives a reallocation that would break an iterator.
            const size_t n = g_players.size();
            bool prune = false;
            for (size_t i = 0; i < n && i < g_players.size(); ++i) {
                Animation* a = g_players[i].get();
                if (!a) {
                    prune = true;
                    continue;
                }
                if (!a->isActiveAndEnabled() || a->isMarkedForDestroy()) continue;
                en.guard(a, "Animation", [&] { a->Evaluate(float(dt)); });
            }
            if (prune)
                g_players.erase(std::remove_if(g_players.begin(), g_players.end(), [](const auto& h) { return !h; }),
                                g_players.end());
        });
        e.addHook(Hook::Reset, [] { g_players.clear(); });
    }
} g_hooks;

// The reference's own name wins, then the clip's, then the index: a third entry with neither name
// becomes "clip2".
std::string nameOf(const ClipRef& r, size_t index) {
    if (!r.name.empty()) return r.name;
    if (r.clip && !r.clip->name.empty()) return r.clip->name;
    return "clip" + std::to_string(index);
}

}  // namespace

void Animation::Awake() {
    g_players.push_back(this);
    syncStates();
}

void Animation::Start() {
    syncStates();
    if (playAutomatically && !clip.empty()) Play();
}

void Animation::OnEnable() {}

void Animation::OnDisable() {
    // A clip started in frame 7 and hidden in frame 10 keeps its time and goes on when the object
    // returns; one started in frame 10 is dropped. The stored frame number makes Play drop later
    // calls in that same frame too.
    if (!enabled() || gameObject()->activeInHierarchy()) return;  // the component only: frozen
    const int frame = Engine::get().frameCount();
    deactivatedFrame_ = frame;
    for (ClipState& s : states_)
        if (s.playing && s.playFrame == frame) {  // played in the frame it was hidden: dropped
            s.playing = false;
            s.time = 0;
            s.entered = false;
        }
}

// States are added here, never removed or rebuilt, so a repeated call leaves running playback
// alone. Adding can move states_ in memory, so a pointer from find must be taken after this call,
// as Play does. Of two entries with the same name, the first gets the state.
void Animation::syncStates() {
    // Every clip gets a stable name (unnamed inline clips: "clip<index>").
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name.empty()) clips[i].name = nameOf(clips[i], i);
    if (!clip.empty()) {
        // With three listed clips, a default without any name becomes "clip3", just past the
        // listed indices 0 to 2.
        if (clip.name.empty()) clip.name = nameOf(clip, clips.size());
        bool listed = false;
        for (const ClipRef& r : clips) listed |= r.name == clip.name;
        if (!listed) clips.push_back(clip);
    }
    for (const ClipRef& r : clips) {
        if (find(r.name)) continue;
        ClipState s;
        s.name = r.name;
        // Null if the clip could not be loaded; the state still exists, and Play refuses it. The
        // wrap mode is copied, so SetWrapMode does not touch the shared clip.
        s.clip = r.get();
        if (s.clip) s.wrap = s.clip->wrapMode;
        states_.push_back(std::move(s));
    }
}

Animation::ClipState* Animation::find(const std::string& n) {
    for (ClipState& s : states_)
        if (s.name == n) return &s;
    return nullptr;
}
const Animation::ClipState* Animation::find(const std::string& n) const {
    for (const ClipState& s : states_)
        if (s.name == n) return &s;
    return nullptr;
}

// The one place that sets `playing`, and it stops the others first, so at most one state plays.
// Clearing `entered` makes the next Evaluate fire the events at time 0, and playFrame lets
// OnDisable spot a play made in its own frame.
void Animation::start(ClipState& s) {
    for (ClipState& o : states_)
        if (&o != &s && o.playing) {
            o.playing = false;
            o.time = 0;
            o.entered = false;
        }
    s.playing = true;
    s.time = 0;
    s.entered = false;
    s.playFrame = Engine::get().frameCount();
}

bool Animation::Play() {
    syncStates();
    if (clip.empty()) {
        Log::warning("Animation.Play on '" + name() + "': no default clip");
        return false;
    }
    return Play(clip.name);
}

bool Animation::Play(const std::string& n) {
    syncStates();
    ClipState* s = find(n);
    if (!s || !s->clip) {
        Log::warning("Animation.Play on '" + name() + "': no clip \"" + n + "\"");
        return false;
    }
    if (!gameObject()->activeInHierarchy() && Engine::get().frameCount() == deactivatedFrame_) return true;  // dropped
    if (s->playing) return true;  // already playing: no rewind
    start(*s);
    return true;
}

void Animation::Stop() {
    for (ClipState& s : states_) {
        s.playing = false;
        s.time = 0;
        s.entered = false;
    }
}

void Animation::Stop(const std::string& n) {
    if (ClipState* s = find(n)) {
        s->playing = false;
        s->time = 0;
        s->entered = false;
    }
}

bool Animation::isPlaying() const {
    for (const ClipState& s : states_)
        if (s.playing) return true;
    return false;
}

bool Animation::IsPlaying(const std::string& n) const {
    const ClipState* s = find(n);
    return s && s->playing;
}

bool Animation::setClip(const std::string& n) {
    syncStates();
    for (size_t i = 0; i < clips.size(); ++i)
        if (nameOf(clips[i], i) == n) {
            clip = clips[i];
            if (clip.name.empty()) clip.name = n;
            return true;
        }
    Log::warning("Animation.setClip on '" + name() + "': no clip \"" + n + "\"");
    return false;
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> c, const std::string& n) {
    if (!c) {
        Log::warning("Animation.AddClip on '" + name() + "': the clip \"" + n + "\" is null");
        return;
    }
    ClipRef r;
    r.name = n;
    r.clip = c;
    r.inlined = true;
    bool replaced = false;
    for (size_t i = 0; i < clips.size(); ++i)
        if (nameOf(clips[i], i) == n) {
            clips[i] = r;
            replaced = true;
        }
    if (!replaced) clips.push_back(r);
    // An existing state keeps its time and playing flag, so a running clip goes on from the same
    // second with the new curves. Its wrap mode is taken from the new clip, which undoes an
    // earlier SetWrapMode.
    if (ClipState* s = find(n)) {
        s->clip = c;
        s->wrap = c->wrapMode;
    } else {
        syncStates();
    }
}

WrapMode Animation::wrapModeOf(const std::string& n) const {
    const ClipState* s = find(n);
    return s ? s->wrap : WrapMode::Once;
}

void Animation::SetWrapMode(const std::string& n, WrapMode mode) {
    syncStates();
    if (ClipState* s = find(n)) s->wrap = mode;
    else Log::warning("Animation.SetWrapMode on '" + name() + "': no clip \"" + n + "\"");
}

// Not wrapped: a one-second loop reads 2.5 after two and a half seconds. A Once clip reads 0 after
// its end, because Evaluate rewinds it.
float Animation::GetTime(const std::string& n) const {
    const ClipState* s = find(n);
    return s ? float(s->time) : 0.0f;
}

void Animation::Evaluate(float dt) {
    if (!targetsReady_) {
        targets_.reset(gameObject(), this);
        targetsReady_ = true;
    }
    events_.clear();
    targets_.beginPose();
    bool any = false;
    for (ClipState& s : states_) {
        if (!s.playing || !s.clip) continue;
        const AnimationClip& c = *s.clip;
        // collectEvents leaves out the start of its interval, so events at time 0 are queued here,
        // once per play.
        if (!s.entered) {
            s.entered = true;
            for (const AnimEvent& e : c.events)
                if (e.time <= 1e-6f) events_.push_back(&e);
        }
        const double prev = s.time;
        s.time += static_cast<double>(dt);
        const double L = c.length;
        float at;
        if (s.wrap == WrapMode::Once || s.wrap == WrapMode::ClampForever) {
            // A frame that ends the clip a hair short of its length still reaches the events at its end.
            const bool ending = s.wrap == WrapMode::Once && s.time >= L - 1e-6;
            // With length 1, a step from 0.98 to 1.01 collects up to 1. Under ClampForever the
            // time grows on past the end, where the interval is empty, so the last pose is held
            // without firing the end events again.
            collectEvents(c, prev, ending ? L : std::min(s.time, L), s.wrap, events_);
            at = float(std::min(s.time, L));
            if (ending) {  // the end: stop and rewind
                at = c.length;
                s.playing = false;
                s.time = 0;
                s.entered = false;
            }
        } else {
            collectEvents(c, prev, s.time, s.wrap, events_);
            at = wrapTime(c, s.time, s.wrap);
        }
        targets_.addClip(s.clip, at, 1.0f);
        any = true;
    }
    if (any) targets_.writePose();

    if (events_.empty()) return;
    // Moved to a local list because a handler that calls Evaluate would clear events_ during the
    // loop. The entries point into the clips, which `keep` holds alive.
    std::vector<const AnimEvent*> events;
    events.swap(events_);
    std::vector<std::shared_ptr<const AnimationClip>> keep;  // a handler may replace clips
    for (const ClipState& s : states_) keep.push_back(s.clip);
    Handle<Animation> self(this);
    GameObject* go = gameObject();
    for (const AnimEvent* e : events) {
        // Tested before each event, since the previous handler may have destroyed, hidden or
        // disabled this player; the remaining events are then dropped.
        if (!self || !go->activeInHierarchy() || !enabled()) break;
        if (!go->SendMessage(e->function, e->arg, false))
            Log::error("animation event '" + e->function + "' on '" + go->name + "' has no receiver");
    }
}

}  // namespace pw
