/*
 * Turns clip JSON into sorted curves and events, and answers what a clip shows and fires at a
 * given time. Parsing is strict and throws at the first mistake, so the sampling code can rely on
 * non-empty, ordered key times with a full row of values per key. Playback keeps an unwrapped time
 * that grows past the clip's length: wrapTime folds it into the clip for the curves, while
 * collectEvents works on the unwrapped span and so sees the loops it crosses. Scene fields reach
 * clips through ClipRef, by name from the library or inline through the same parser.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimLibrary.h"
#include "platform/core/Log.h"

namespace pw {

namespace {

// Unknown keys are errors, so a misspelt optional key cannot silently fall back to its default.
// The Scope adds the key to the JSON path of the error.
void checkKeys(const json& j, std::initializer_list<const char*> allowed, ReadCtx& c) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok |= it.key() == a;
        if (!ok) {
            ReadCtx::Scope s(c, it.key());
            c.fail("unknown key \"" + it.key() + "\"");
        }
    }
}

float number(const json& j, ReadCtx& c, const char* what) {
    if (!j.is_number()) detail::wrongType(c, what, j);
    float v = j.get<float>();
    // Tested after the narrowing to float: 1e300 is finite as a double but not as a float, and is
    // refused.
    if (!std::isfinite(v)) c.fail(std::string(what) + " is not a finite number");
    return v;
}

// Position and colour letters share the indices, so "y" and "g" both give 1. Anything else, the
// empty string included, gives -1.
int channelIndex(const std::string& s) {
    static const char* names[4][2] = {{"x", "r"}, {"y", "g"}, {"z", "b"}, {"w", "a"}};
    for (int i = 0; i < 4; ++i)
        if (s == names[i][0] || s == names[i][1]) return i;
    return -1;
}

// Splits "lid:Image.color.a" into path "lid", type "Image", property "color" and channel 3. The
// child path may come from its own key or from the prefix, but not from both.
void parseProperty(const json& cj, AnimCurve& cv, ReadCtx& c) {
    if (!cj.contains("property") || !cj["property"].is_string()) c.fail("a curve needs a \"property\" string");
    std::string prop = cj["property"].get<std::string>();
    if (cj.contains("path")) {
        ReadCtx::Scope s(c, "path");
        if (!cj["path"].is_string()) detail::wrongType(c, "string", cj["path"]);
        cv.path = cj["path"].get<std::string>();
    }
    ReadCtx::Scope s(c, "property");
    // The last colon is the separator, so a child path may contain colons itself.
    auto colon = prop.rfind(':');
    if (colon != std::string::npos) {
        if (!cv.path.empty()) c.fail("the child path is given twice");
        cv.path = prop.substr(0, colon);
        prop = prop.substr(colon + 1);
    }
    std::vector<std::string> parts;
    size_t start = 0;
    // Runs one step past the end so that the last part is stored too. Empty parts are kept:
    // "Transform..y" is refused for its empty property, and a trailing dot for its unknown
    // channel.
    for (size_t i = 0; i <= prop.size(); ++i)
        if (i == prop.size() || prop[i] == '.') {
            parts.push_back(prop.substr(start, i - start));
            start = i + 1;
        }
    if (parts.size() < 2 || parts.size() > 3 || parts[0].empty() || parts[1].empty())
        c.fail("a property is \"Type.property\" or \"Type.property.channel\", got \"" + prop + "\"");
    cv.type = parts[0];
    cv.property = parts[1];
    if (parts.size() == 3) {
        cv.channel = channelIndex(parts[2]);
        if (cv.channel < 0) c.fail("unknown channel \"" + parts[2] + "\" (x, y, z, w or r, g, b, a)");
    }
}

// Works in two passes: the first reads the times and keeps pointers to the JSON values, the second
// stores the values in time order. The earliest key, not the first one written, sets the kind and
// width that the others must match.
void parseKeys(const json& kj, AnimCurve& cv, ReadCtx& c) {
    ReadCtx::Scope s(c, "keys");
    if (!kj.is_array() || kj.empty()) c.fail("\"keys\" must be a non-empty list");
    struct Key {
        float t;
        const json* v;
    };
    std::vector<Key> keys;
    for (size_t i = 0; i < kj.size(); ++i) {
        ReadCtx::Scope e(c, std::to_string(i));
        const json& k = kj[i];
        if (k.is_array() && k.size() == 2) {
            keys.push_back({number(k[0], c, "key time"), &k[1]});
        } else if (k.is_object() && k.contains("time") && k.contains("value")) {
            checkKeys(k, {"time", "value"}, c);
            keys.push_back({number(k["time"], c, "key time"), &k["value"]});
        } else {
            detail::wrongType(c, "[time, value] or {\"time\", \"value\"}", k);
        }
        if (keys.back().t < 0) c.fail("a key time cannot be negative");
    }
    // Stable, so keys with equal times keep their written order and make a jump: with [0, 0], [1,
    // 5], [1, 9] the curve climbs towards 5 and reads 9 from time 1 on.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.t < b.t; });
    const json& first = *keys[0].v;
    cv.stepped = !(first.is_number() || first.is_array());
    cv.width = first.is_array() ? int(first.size()) : 1;
    if (!cv.stepped && (cv.width < 1 || cv.width > 4)) c.fail("a key value has 1 to 4 numbers");
    // A list of one number also has width 1, so [0, [5]] is accepted for a channel.
    if (cv.channel >= 0 && (cv.stepped || cv.width != 1)) c.fail("a single channel takes single numbers");
    for (size_t i = 0; i < keys.size(); ++i) {
        ReadCtx::Scope e(c, std::to_string(i));
        const json& v = *keys[i].v;
        cv.times.push_back(keys[i].t);
        if (cv.stepped) {
            if (v.is_boolean()) cv.steps.emplace_back(v.get<bool>());
            else if (v.is_string()) cv.steps.emplace_back(v.get<std::string>());
            else if (v.is_null()) cv.steps.emplace_back(std::monostate{});
            else detail::wrongType(c, "the same kind of value as the first key (bool, string or null)", v);
            if (i > 0 && cv.steps[i].index() != cv.steps[0].index() && !(cv.steps[i].index() == 0 || cv.steps[0].index() == 0))
                c.fail("keys of one curve must hold the same kind of value");
        } else if (v.is_number()) {
            if (cv.width != 1) c.fail("every key of a curve needs " + std::to_string(cv.width) + " numbers");
            // Values are stored flat: key i owns the `width` floats starting at values[i * width],
            // the layout that sample reads.
            cv.values.push_back(number(v, c, "key value"));
        } else if (v.is_array() && int(v.size()) == cv.width) {
            for (size_t k = 0; k < v.size(); ++k) {
                ReadCtx::Scope n(c, std::to_string(k));
                cv.values.push_back(number(v[k], c, "key value"));
            }
        } else {
            detail::wrongType(c, (std::to_string(cv.width) + " number(s)").c_str(), v);
        }
    }
}

// Integers map straight onto the WrapMode values, and names are matched without regard to case. A
// number written as 1.0 is no integer to the JSON library and ends in the error.
WrapMode parseWrap(const json& j, ReadCtx& c) {
    if (j.is_number_integer()) {
        long long v = 0;
        if (!intIn(j, 0, 3, v)) c.fail("wrapMode is 0 once, 1 loop, 2 pingpong or 3 clampForever");
        return WrapMode(v);
    }
    if (j.is_string()) {
        std::string s;
        // The cast matters: std::tolower is undefined for negative char values, which the bytes of
        // non-ASCII text can be.
        for (char ch : j.get<std::string>()) s += char(std::tolower(static_cast<unsigned char>(ch)));
        if (s == "once" || s == "default") return WrapMode::Once;
        if (s == "loop") return WrapMode::Loop;
        if (s == "pingpong") return WrapMode::PingPong;
        if (s == "clampforever") return WrapMode::ClampForever;
    }
    c.fail("wrapMode is \"once\", \"loop\", \"pingpong\" or \"clampForever\"");
}

void parseEvent(const json& ej, AnimEvent& ev, ReadCtx& c) {
    if (!ej.is_object()) detail::wrongType(c, "event", ej);
    checkKeys(ej, {"time", "function", "int", "float", "string", "bool", "object"}, c);
    if (!ej.contains("time")) c.fail("an event needs a \"time\"");
    {
        ReadCtx::Scope s(c, "time");
        ev.time = number(ej["time"], c, "event time");
        if (ev.time < 0) c.fail("an event time cannot be negative");
    }
    if (!ej.contains("function") || !ej["function"].is_string() || ej["function"].get<std::string>().empty())
        c.fail("an event needs a \"function\" name");
    ev.function = ej["function"].get<std::string>();
    // Counted because the arguments share one slot: given both "int" and "string", the string
    // would overwrite the number, so more than one is refused.
    int args = 0;
    if (ej.contains("int")) {
        ReadCtx::Scope s(c, "int");
        ev.arg = int(detail::readInt(ej["int"], c, "int", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        ++args;
    }
    if (ej.contains("float")) {
        ReadCtx::Scope s(c, "float");
        ev.arg = number(ej["float"], c, "float");
        ++args;
    }
    if (ej.contains("string")) {
        ReadCtx::Scope s(c, "string");
        if (!ej["string"].is_string()) detail::wrongType(c, "string", ej["string"]);
        ev.arg = ej["string"].get<std::string>();
        ++args;
    }
    if (ej.contains("bool")) {
        ReadCtx::Scope s(c, "bool");
        if (!ej["bool"].is_boolean()) detail::wrongType(c, "bool", ej["bool"]);
        ev.arg = ej["bool"].get<bool>();
        ++args;
    }
    if (ej.contains("object")) {
        ReadCtx::Scope s(c, "object");
        // Without a resolver the argument becomes a null handle, and it still counts as one.
        Object* o = c.resolve ? c.resolve(ej["object"], c) : nullptr;
        ev.arg = Handle<Object>(o);
        ++args;
    }
    if (args > 1) c.fail("an event takes at most one argument");
}

}  // namespace

// `name` is the fallback for data without a "name" of its own. A copy of the JSON is kept so that
// an inline clip can be written back as it was read.
std::shared_ptr<AnimationClip> AnimationClip::parse(const json& j, ReadCtx& c, const std::string& name) {
    if (!j.is_object()) detail::wrongType(c, "clip", j);
    checkKeys(j, {"name", "length", "wrapMode", "loop", "curves", "events", "comment"}, c);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->source = j;
    if (j.contains("name")) {
        ReadCtx::Scope s(c, "name");
        if (!j["name"].is_string()) detail::wrongType(c, "string", j["name"]);
        clip->name = j["name"].get<std::string>();
    }
    if (j.contains("wrapMode")) {
        ReadCtx::Scope s(c, "wrapMode");
        clip->wrapMode = parseWrap(j["wrapMode"], c);
    }
    if (j.contains("loop")) {
        ReadCtx::Scope s(c, "loop");
        if (!j["loop"].is_boolean()) detail::wrongType(c, "bool", j["loop"]);
        // Read after wrapMode, so "loop": true beats "pingpong", while "loop": false leaves a
        // wrapMode of "loop" in force.
        if (j["loop"].get<bool>()) clip->wrapMode = WrapMode::Loop;
    }
    float last = 0;
    if (j.contains("curves")) {
        ReadCtx::Scope s(c, "curves");
        const json& cs = j["curves"];
        if (!cs.is_array()) detail::wrongType(c, "list of curves", cs);
        for (size_t i = 0; i < cs.size(); ++i) {
            ReadCtx::Scope e(c, std::to_string(i));
            const json& cj = cs[i];
            if (!cj.is_object()) detail::wrongType(c, "curve", cj);
            checkKeys(cj, {"property", "path", "keys", "interpolation"}, c);
            AnimCurve cv;
            parseProperty(cj, cv, c);
            if (!cj.contains("keys")) c.fail("a curve needs \"keys\"");
            parseKeys(cj["keys"], cv, c);
            if (cj.contains("interpolation")) {
                ReadCtx::Scope in(c, "interpolation");
                const json& ij = cj["interpolation"];
                if (ij == "constant") cv.constant = true;
                else if (ij != "linear") c.fail("interpolation is \"linear\" or \"constant\"");
            }
            // back() is the latest key time, because parseKeys sorts the keys and refuses an empty
            // list. It has to be read before the curve is moved away.
            last = std::max(last, cv.times.back());
            clip->curves.push_back(std::move(cv));
        }
    }
    if (j.contains("events")) {
        ReadCtx::Scope s(c, "events");
        const json& es = j["events"];
        if (!es.is_array()) detail::wrongType(c, "list of events", es);
        for (size_t i = 0; i < es.size(); ++i) {
            ReadCtx::Scope e(c, std::to_string(i));
            AnimEvent ev;
            parseEvent(es[i], ev, c);
            last = std::max(last, ev.time);
            clip->events.push_back(std::move(ev));
        }
        // collectEvents walks the list as it stands, so this sort gives the firing order; events
        // at equal times keep the order they were written in.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    clip->length = last;
    // An explicit length wins over the data in either direction: with the last key at 1 and a
    // length of 2, a loop holds its last value for a second before restarting. Zero is accepted,
    // and the users of `length` allow for it.
    if (j.contains("length")) {
        ReadCtx::Scope s(c, "length");
        clip->length = number(j["length"], c, "length");
        if (clip->length < 0) c.fail("a clip length cannot be negative");
    }
    return clip;
}

// ---------------- sampling ----------------

void AnimCurve::sample(float t, float* out) const {
    // Needs at least one key, and room for `width` floats in `out`. Before the first key and after
    // the last, the nearest key's values hold.
    const size_t n = times.size();
    const int w = width;
    size_t k;
    // Written as a negation so that a NaN time also lands on the first key.
    if (!(t > times[0])) {
        k = 0;
    } else if (t >= times[n - 1]) {
        k = n - 1;
    } else {
        size_t i = size_t(std::upper_bound(times.begin(), times.end(), t) - times.begin());  // times[i-1] <= t < times[i]
        if (constant) {
            k = i - 1;
        } else {
            float t0 = times[i - 1], t1 = times[i];
            // Times 0, 0.5, 1 with values 0, 2, 0 at t = 0.75: i is 2, f is 0.25 / 0.5 = 0.5, and
            // the result is 2 + (0 - 2) * 0.5 = 1.
            float f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
            const float* a = &values[(i - 1) * w];
            const float* b = &values[i * w];
            for (int c = 0; c < w; ++c) out[c] = a[c] + (b[c] - a[c]) * f;
            return;
        }
    }
    std::copy(&values[k * w], &values[k * w] + w, out);
}

const Value& AnimCurve::sampleStep(float t) const {
    if (!(t > times[0])) return steps[0];
    // Picks the last key at or before t: with keys at 0 and 0.5, t = 0.5 already reads the second.
    // Past the end upper_bound gives the size, hence the last key. The returned reference points
    // into the curve and lives as long as it does.
    size_t i = size_t(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    return steps[i - 1];
}

float wrapTime(const AnimationClip& clip, double t, WrapMode wrap) {
    const double L = clip.length;
    // Also keeps a zero length away from fmod, which would return NaN.
    if (L <= 0 || t <= 0) return 0.0f;
    switch (wrap) {
        // With length 2, time 5 gives 1. An exact multiple of the length gives 0, so the loop
        // shows its start there and not its end.
        case WrapMode::Loop: return float(std::fmod(t, L));
        case WrapMode::PingPong: {
            // With length 2 the period is 4: time 3 gives 4 - 3 = 1 on the way back, and time 5
            // gives 1 going forward again.
            double m = std::fmod(t, 2 * L);
            return float(m <= L ? m : 2 * L - m);
        }
        default: return float(std::min(t, L));
    }
}

void collectEvents(const AnimationClip& clip, double from, double to, WrapMode wrap, std::vector<const AnimEvent*>& out) {
    // With the start left out and the end included, back-to-back steps do not fire an event twice
    // where they meet; an event right where playback begins is the caller's job. A backward or
    // empty step yields nothing. The results point into clip.events, so the clip must outlive
    // them.
    if (clip.events.empty() || !(to > from)) return;
    const double L = clip.length;
    // A clip of zero length cannot repeat, and the division by the period below would fail for it.
    if (wrap == WrapMode::Once || wrap == WrapMode::ClampForever || L <= 0) {
        for (const AnimEvent& e : clip.events)
            if (static_cast<double>(e.time) > from && static_cast<double>(e.time) <= to) out.push_back(&e);
        return;
    }
    const double period = wrap == WrapMode::Loop ? L : 2 * L;
    // Loop of length 1, event at 0.5, step from 0.9 to 2.6: periods 0 to 2 are tried, 0.5 is too
    // early, and 1.5 and 2.5 are taken. One event can thus appear several times in a single step.
    double k0 = std::floor(from / period), k1 = std::floor(to / period);
    if (k1 - k0 > 1000) k0 = k1 - 1000;  // a huge step: only the latest loops
    for (double k = k0; k <= k1; k += 1) {
        const double base = k * period;
        for (const AnimEvent& e : clip.events) {
            double T = base + static_cast<double>(e.time);
            if (T > from && T <= to) out.push_back(&e);
        }
        // The way back, walked in reverse to stay in time order: with length 1, an event at 0.25
        // comes at 0.25 and again at 2 - 0.25 = 1.75.
        if (wrap == WrapMode::PingPong)
            for (auto it = clip.events.rbegin(); it != clip.events.rend(); ++it) {
                if (it->time <= 0 || static_cast<double>(it->time) >= L) continue;  // the turning points fire once
                double T = base + 2 * L - static_cast<double>(it->time);
                if (T > from && T <= to) out.push_back(&*it);
            }
    }
}

// ---------------- references from scene data ----------------

const std::shared_ptr<const AnimationClip>& ClipRef::get() const {
    // The result is cached in the mutable member. A failed load leaves it null, so the next call
    // asks the library again.
    if (!clip && !name.empty()) clip = AnimLibrary::clip(name);
    return clip;
}

void FieldCodec<ClipRef>::read(const json& j, ClipRef& v, ReadCtx& c) {
    // Starting from an empty reference keeps nothing of the old value; null and an empty string
    // leave it that way.
    v = ClipRef{};
    if (j.is_null()) return;
    if (j.is_string()) {
        v.name = j.get<std::string>();
        if (!v.name.empty()) v.clip = AnimLibrary::clip(v.name);
        return;
    }
    if (j.is_object()) {
        // With an empty fallback name, an unnamed inline clip stays nameless here; Animation
        // numbers such clips in syncStates.
        auto clip = AnimationClip::parse(j, c, "");
        v.name = clip->name;
        v.clip = std::move(clip);
        v.inlined = true;
        return;
    }
    detail::wrongType(c, "clip name or inline clip", j);
}

json FieldCodec<ClipRef>::write(const ClipRef& v, const WriteCtx&) {
    // An inline clip is written out whole even if it has a name, since that name need not lead to
    // a file.
    if (v.inlined && v.clip) return v.clip->source;
    if (!v.name.empty()) return v.name;
    return nullptr;
}

}  // namespace pw
