/*
 * Turns effect text into WAV bytes in three stages: load() reads a file and hands its text to
 * parse(), which fills an Effect; render() mixes that into doubles; wav() packs them as bytes.
 * render() expands each voice into notes and copies and has renderOne() add each one to a shared
 * mix, then applies echo, length or loop, peak scaling and edge fades, in that order. Random
 * values come from generators seeded by the effect's seed and the voice's index, so the order of
 * voices and of draws is part of the output. Bad input is reported by throwing std::runtime_error.
 */
#pragma once
// A small synthesizer for the game's sounds: an effect file (key = value lines, one [voice]
// section per layer) becomes a 16-bit mono WAV. Same file in, same bytes out, on any machine:
// noise is seeded and the math below uses only + - * / and exact library calls (floor, ldexp,
// frexp, sqrt), never the C library's sin/exp/pow, whose last bits differ between versions.
// No dependencies, so sfx.cpp builds with the compiler alone and the tests can include this.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#ifdef __clang__
#pragma STDC FP_CONTRACT OFF
#endif

namespace sfx {

// ---- math that gives the same bits everywhere ----
constexpr double kPi = 3.14159265358979323846;
constexpr double kLn2 = 0.69314718055994530942;
constexpr double kLog2of10 = 3.32192809488736234787;

// Subtracts the nearest whole number of turns, folds the rest into -pi/2..pi/2 and sums the Taylor
// series up to r^19. The fold is what makes ten terms enough: x = 2 becomes pi - 2 = 1.14, which
// has the same sine.
inline double sine(double x) {
    const double k = std::floor(x / (2 * kPi) + 0.5);
    double r = x - k * (2 * kPi);
    if (r > kPi / 2) r = kPi - r;
    else if (r < -kPi / 2) r = -kPi - r;
    const double r2 = r * r;
    double term = r, sum = r;
    for (int i = 1; i <= 9; ++i) {
        term *= -r2 / double((2 * i) * (2 * i + 1));
        sum += term;
    }
    return sum;
}
inline double cosine(double x) { return sine(x + kPi / 2); }

// Splits x into a whole part, applied exactly by ldexp, and a fraction whose power comes from the
// series of e^y with y in 0..ln 2. For x = -0.75, n is -1 and the fraction 0.25 gives 1.189,
// halved to 0.595. The clamp keeps the result finite and the cast to int in range.
inline double exp2d(double x) {
    x = std::clamp(x, -1000.0, 1000.0);
    const double n = std::floor(x);
    const double y = (x - n) * kLn2;
    double term = 1, sum = 1;
    for (int i = 1; i <= 18; ++i) {
        term *= y / i;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(n));
}

// Splits x into mantissa and exponent and sums the series of the logarithm in z. Zero, negative
// and NaN inputs give -1000, the lower limit that exp2d accepts.
inline double log2d(double x) {
    if (!(x > 0)) return -1000;
    int e = 0;
    double m = std::frexp(x, &e);
    // Moves the mantissa into about 0.707..1.414, so |z| stays under 0.172 and 16 terms suffice.
    // For x = 8, frexp gives 0.5 and 4, which become 1 and 3; z is then 0 and the result exactly
    // 3.
    if (m < 0.70710678118654752440) {
        m *= 2;
        --e;
    }
    const double z = (m - 1) / (m + 1), z2 = z * z;
    double t = z, s = 0;
    for (int k = 0; k < 16; ++k) {
        s += t / (2 * k + 1);
        t *= z2;
    }
    return e + 2 * s / kLn2;
}

// A base of 0 or below returns 0 without going through the logarithm.
inline double powd(double a, double b) { return a <= 0 ? 0 : exp2d(b * log2d(a)); }
// Amplitude decibels: -20 gives 0.1, -6 gives about 0.501.
inline double dbToGain(double db) { return exp2d(db / 20 * kLog2of10); }

// Unsigned arithmetic wraps by definition, so the sequence is the same on every platform. Changing
// a constant here changes every effect that uses noise, grain or jitter.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next() {  // splitmix64
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53: the result is
    // at least 0 and below 1.
    double uni() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double bip() { return 2 * uni() - 1; }
};

// ---- what an effect file says ----
enum class Wave { Square, Saw, Sine, Triangle, Noise, PNoise };
// None cuts or pads to the length and fades the edges. Fold wraps whatever runs past the length
// back onto the start. Crossfade blends the continuation past the end into the start.
enum class Loop { None, Fold, Crossfade };

// Notes of one chord are separate entries with the same step and steps.
struct Note {
    double step = 0, steps = 1;  // start and length in sequence steps
    double freq = 0;             // 0: the voice's own frequency
    double level = 1;
};

// The defaults describe a plain 440 Hz square blip; parse() overwrites only the keys a file gives.
// A 0 in lpf, hpf, repeat, grain or gate switches that stage off.
struct Voice {
    Wave wave = Wave::Square;
    double start = 0;                                   // s
    double attack = 0.005, sustain = 0.1, decay = 0.1;  // s
    double punch = 0;                                   // extra level at the start of the sustain
    double curve = 1;                                   // decay shape: 1 straight, higher falls faster first
    double freq = 440, slide = 0, dslide = 0;           // Hz, octaves/s, octaves/s²
    double vibDepth = 0, vibRate = 0, vibDelay = 0;     // semitones, Hz, s
    std::vector<double> arp;                            // semitone steps taken every arpStep
    double arpStep = 0.05;
    double duty = 0.5, dutySweep = 0;  // square only; sweep per second
    double lpf = 0, lpfSweep = 0, lpfQ = 0.707;  // Hz (0: off), octaves/s
    double hpf = 0, hpfSweep = 0, hpfQ = 0.707;
    std::vector<double> formants, formantGain;  // parallel band-passes (Hz)
    double formantQ = 6, formantSweep = 0;
    double repeat = 0;  // s: restart pitch, slide and arpeggio this often
    int times = 1;      // copies of the whole voice
    // Copy c starts c x every later, at timesGain^c of the level and c x timesPitch semitones
    // higher. jitter (s) and pitchJitter (semitones) are the largest random shift either way.
    double every = 0.1, timesGain = 1, timesPitch = 0, jitter = 0, pitchJitter = 0;
    double gainDb = 0;
    double tremDepth = 0, tremRate = 0;
    double grain = 0, grainDepth = 0;  // random level steps per second (crackle, rustle)
    std::vector<std::pair<double, double>> partials;  // sine only: frequency ratio, level
    double partialDecay = 0;  // higher partials die faster: halvings per second per unit ratio
    // When empty, the voice sounds once at its start, at its own frequency.
    std::vector<Note> notes;
    double gate = 0;  // with notes: attack + sustain = gate x note length
    double transpose = 0;
};

struct Effect {
    std::string name;
    int rate = 22050;
    double length = 0;  // s (or "beats" at the tempo); 0: until the last voice ends
    // The mix is scaled to this level, so voice gains matter only relative to one another.
    double peakDb = -3;
    Loop loop = Loop::None;
    double crossfade = 0.1;
    double fadeIn = 0.002, fadeOut = 0.01;
    double tempo = 120, step = 0.25;  // beats per minute; beats per sequence step
    // The echo feeds back into itself, so echoGain has to stay below 1 for it to die out; parse()
    // enforces that.
    double echoTime = 0, echoGain = 0;
    uint64_t seed = 1;
    std::vector<Voice> voices;
};

// ---- reading ----
namespace detail {

// Stripping '\r' lets files with Windows line ends parse the same. A blank string has no first
// position and returns empty before the length is computed.
inline std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

inline std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// parse() advances the line number before looking at each line, so any helper that gets this
// object can report file and line. Since fail() never returns, wave() can end with it.
struct Where {
    std::string file;
    int line = 0;
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error(file + ":" + std::to_string(line) + ": " + why);
    }
};

// from_chars ignores the locale, so the decimal point is a point everywhere, but it refuses a
// leading '+', which is stepped over here. The whole string must be consumed, so "3s" fails, and
// isfinite turns away "inf" and "nan".
inline bool parseNumber(const std::string& s, double& v) {
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(v);
}

inline double number(const std::string& s, const Where& w) {
    double v = 0;
    if (!parseNumber(s, v)) w.fail("not a number: \"" + s + "\"");
    return v;
}

// "A4" is 440 Hz; sharps with '#', flats with 'b'. False when `s` is no note name.
inline bool noteFreq(const std::string& s, double& hz) {
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G from C
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return false;
    int semi = kSemis[s[0] - 'A'];
    size_t i = 1;
    if (s[i] == '#') {
        ++semi;
        ++i;
    } else if (s[i] == 'b') {
        --semi;
        ++i;
    }
    double oct = 0;
    if (i >= s.size() || !parseNumber(s.substr(i), oct) || oct != std::floor(oct) || oct < -1 || oct > 9) return false;
    // The MIDI number, where A4 is 69: C4 gives 5 x 12 + 0 = 60, nine semitones below, so 261.6
    // Hz. A flat on C gives semi = -1 and lands correctly on the B below.
    const double midi = (oct + 1) * 12 + semi;
    hz = 440 * exp2d((midi - 69) / 12);
    return true;
}

inline double frequency(const std::string& s, const Where& w) {
    double hz = 0;
    // Note names are tried first; they begin with A to G, so no decimal number is mistaken for
    // one.
    if (noteFreq(s, hz)) return hz;
    hz = number(s, w);
    if (hz <= 0) w.fail("a frequency must be above 0: \"" + s + "\"");
    return hz;
}

inline std::vector<double> numbers(const std::string& s, const Where& w) {
    std::vector<double> v;
    for (const auto& x : words(s)) v.push_back(number(x, w));
    return v;
}

// Tokens: NOTE[+NOTE...][/steps][*level], "x" for a hit at the voice's frequency, "-" to rest.
inline void addNotes(Voice& v, double& at, const std::string& s, const Where& w) {
    for (const auto& tok : words(s)) {
        std::string body = tok;
        double steps = 1, level = 1;
        // '*' is split off before '/', so the level has to come last: "A4+C#5/2*0.5" gives level
        // 0.5, then 2 steps, then the chord A4 and C#5. "A4*0.5/2" fails, because "0.5/2" is not a
        // number.
        if (auto star = body.find('*'); star != std::string::npos) {
            level = number(body.substr(star + 1), w);
            body = body.substr(0, star);
        }
        if (auto slash = body.find('/'); slash != std::string::npos) {
            steps = number(body.substr(slash + 1), w);
            body = body.substr(0, slash);
        }
        if (steps <= 0) w.fail("a note must last more than 0 steps: \"" + tok + "\"");
        if (body != "-") {
            size_t from = 0;
            // The bound includes body.size() so that a trailing '+' yields an empty name, which is
            // rejected instead of being dropped.
            while (from <= body.size()) {
                size_t plus = body.find('+', from);
                std::string one = body.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                Note n{at, steps, 0, level};
                if (one != "x" && !noteFreq(one, n.freq)) w.fail("not a note: \"" + one + "\" in \"" + tok + "\"");
                v.notes.push_back(n);
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
        // Moves on once per token, rests included, so the notes of a chord start together. The
        // caller keeps the position, which lets a later += line continue from here.
        at += steps;
    }
}

inline Wave wave(const std::string& s, const Where& w) {
    if (s == "square") return Wave::Square;
    if (s == "saw") return Wave::Saw;
    if (s == "sine") return Wave::Sine;
    if (s == "triangle") return Wave::Triangle;
    if (s == "noise") return Wave::Noise;
    if (s == "pnoise") return Wave::PNoise;
    w.fail("unknown wave \"" + s + "\" (square, saw, sine, triangle, noise, pnoise)");
}

}  // namespace detail

// Reads line by line with one piece of mode: v is null until the first [voice], and until then
// keys belong to the effect. Afterwards they belong to the latest voice. Unknown keys are errors,
// so a misspelt one cannot pass unnoticed.
inline Effect parse(const std::string& text, const std::string& file, const std::string& name) {
    using namespace detail;
    Effect e;
    e.name = name;
    Voice* v = nullptr;
    double noteAt = 0, beats = 0;
    std::istringstream in(text);
    Where w{file, 0};
    for (std::string raw; std::getline(in, raw);) {
        ++w.line;
        // A comment's '#' starts the line or follows a space: "C#5" is a note.
        size_t hash = 0;
        // In "notes = C#5 # lead" the first '#' follows 'C' and is skipped; the second follows a
        // space and ends the text. With no comment, hash is npos and substr keeps the whole line.
        while ((hash = raw.find('#', hash)) != std::string::npos && hash > 0 && raw[hash - 1] != ' ' && raw[hash - 1] != '\t')
            ++hash;
        std::string line = trim(raw.substr(0, hash));
        if (line.empty()) continue;
        if (line == "[voice]") {
            e.voices.emplace_back();
            // emplace_back may move the existing voices, so the pointer is taken anew after each
            // one.
            v = &e.voices.back();
            noteAt = 0;
            continue;
        }
        if (line.front() == '[') w.fail("unknown section " + line + " (only [voice])");
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0) w.fail("expected key = value");
        // Reading eq - 1 relies on the check above having refused eq == 0.
        const bool append = line[eq - 1] == '+';
        const std::string key = trim(line.substr(0, append ? eq - 1 : eq));
        const std::string val = trim(line.substr(eq + 1));
        if (val.empty()) w.fail("no value for " + key);
        auto num = [&] { return number(val, w); };
        // Zero passes: for many keys it means off.
        auto positive = [&] {
            double x = num();
            if (x < 0) w.fail(key + " cannot be negative");
            return x;
        };
        if (append && key != "notes") w.fail("only notes can be added to with +=");
        if (!v) {
            if (key == "rate") {
                double r = num();
                if (r != 22050 && r != 44100) w.fail("rate is 22050 or 44100");
                e.rate = static_cast<int>(r);
            } else if (key == "length") e.length = positive();
            else if (key == "beats") beats = positive();
            else if (key == "peak") {
                e.peakDb = num();
                if (e.peakDb > 0) w.fail("peak is at most 0 dBFS");
            } else if (key == "loop") {
                if (val == "none") e.loop = Loop::None;
                else if (val == "fold") e.loop = Loop::Fold;
                else if (val == "crossfade") e.loop = Loop::Crossfade;
                else w.fail("loop is none, fold or crossfade");
            } else if (key == "crossfade") e.crossfade = positive();
            else if (key == "fade_in") e.fadeIn = positive();
            else if (key == "fade_out") e.fadeOut = positive();
            else if (key == "tempo") {
                // render() divides by the tempo, hence the check for 0.
                e.tempo = num();
                if (e.tempo <= 0) w.fail("tempo must be above 0");
            } else if (key == "step") {
                e.step = num();
                if (e.step <= 0) w.fail("step must be above 0");
            } else if (key == "echo_time") e.echoTime = positive();
            else if (key == "echo_gain") {
                e.echoGain = positive();
                if (e.echoGain >= 1) w.fail("echo_gain must stay below 1");
            } else if (key == "seed") e.seed = static_cast<uint64_t>(positive());
            else w.fail("unknown effect key \"" + key + "\" (voice keys go after [voice])");
            continue;
        }
        if (key == "wave") v->wave = wave(val, w);
        else if (key == "start") v->start = positive();
        else if (key == "attack") v->attack = positive();
        else if (key == "sustain") v->sustain = positive();
        else if (key == "decay") v->decay = positive();
        else if (key == "punch") v->punch = positive();
        else if (key == "curve") v->curve = positive();
        else if (key == "freq") v->freq = frequency(val, w);
        else if (key == "slide") v->slide = num();
        else if (key == "dslide") v->dslide = num();
        else if (key == "vib_depth") v->vibDepth = positive();
        else if (key == "vib_rate") v->vibRate = positive();
        else if (key == "vib_delay") v->vibDelay = positive();
        else if (key == "arp") v->arp = numbers(val, w);
        else if (key == "arp_step") {
            v->arpStep = num();
            if (v->arpStep <= 0) w.fail("arp_step must be above 0");
        } else if (key == "duty") v->duty = std::clamp(num(), 0.01, 0.99);
        else if (key == "duty_sweep") v->dutySweep = num();
        else if (key == "lpf") v->lpf = positive();
        else if (key == "lpf_sweep") v->lpfSweep = num();
        else if (key == "lpf_q") v->lpfQ = std::max(0.1, num());
        else if (key == "hpf") v->hpf = positive();
        else if (key == "hpf_sweep") v->hpfSweep = num();
        else if (key == "hpf_q") v->hpfQ = std::max(0.1, num());
        else if (key == "formants") v->formants = numbers(val, w);
        else if (key == "formant_gain") v->formantGain = numbers(val, w);
        else if (key == "formant_q") v->formantQ = std::max(0.1, num());
        else if (key == "formant_sweep") v->formantSweep = num();
        else if (key == "repeat") v->repeat = positive();
        else if (key == "times") {
            // Checked as a double before the cast, so fractions are refused and not silently cut.
            double t = num();
            if (t < 1 || t > 64 || t != std::floor(t)) w.fail("times is a whole number from 1 to 64");
            v->times = static_cast<int>(t);
        } else if (key == "every") v->every = positive();
        else if (key == "times_gain") v->timesGain = positive();
        else if (key == "times_pitch") v->timesPitch = num();
        else if (key == "jitter") v->jitter = positive();
        else if (key == "pitch_jitter") v->pitchJitter = positive();
        else if (key == "gain") v->gainDb = num();
        else if (key == "trem_depth") v->tremDepth = std::clamp(num(), 0.0, 1.0);
        else if (key == "trem_rate") v->tremRate = positive();
        else if (key == "grain") v->grain = positive();
        else if (key == "grain_depth") v->grainDepth = std::clamp(num(), 0.0, 1.0);
        else if (key == "partials") {
            v->partials.clear();
            for (const auto& p : words(val)) {
                const size_t colon = p.find(':');
                if (colon == std::string::npos) w.fail("a partial is ratio:level, not \"" + p + "\"");
                v->partials.emplace_back(number(p.substr(0, colon), w), number(p.substr(colon + 1), w));
            }
        } else if (key == "partial_decay") v->partialDecay = positive();
        else if (key == "notes") {
            // A plain "=" starts the sequence over, so position and notes are reset together; "+="
            // keeps both and carries on where the last token ended.
            if (!append) {
                v->notes.clear();
                noteAt = 0;
            }
            addNotes(*v, noteAt, val, w);
        } else if (key == "gate") v->gate = std::clamp(num(), 0.0, 1.0);
        else if (key == "transpose") v->transpose = num();
        else w.fail("unknown voice key \"" + key + "\"");
    }
    if (e.voices.empty()) throw std::runtime_error(file + ": no [voice]");
    // Converted only after all lines are read, so tempo may stand below beats. 8 beats at 120 make
    // 4 s, and beats takes precedence over length.
    if (beats > 0) e.length = beats * 60 / e.tempo;
    // Bounds the output buffer; renderOne() holds each voice to the same limit.
    if (e.length > 300) throw std::runtime_error(file + ": longer than 300 s");
    if (e.loop != Loop::None && e.length <= 0) throw std::runtime_error(file + ": a loop needs a length");
    return e;
}

inline Effect load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot read");
    std::stringstream ss;
    ss << in.rdbuf();
    // "sounds/coin.sfx" becomes "coin". Without a slash, npos + 1 wraps to 0 and the whole path is
    // kept; without a dot, substr takes everything.
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.rfind('.'));
    return parse(ss.str(), path, name);
}

// ---- rendering ----
namespace detail {

// Zavalishin's state-variable filter: stable while the cutoff moves.
struct Svf {
    double ic1 = 0, ic2 = 0, g = 0, k = 1, a1 = 0, a2 = 0, a3 = 0, lastFc = -1;
    // Recomputes only when the cutoff changes, which spares two sine series per sample on an
    // unswept filter. Only fc is compared, so q and rate must stay the same for the life of one
    // filter. lastFc starts at -1, which no cutoff from parse() equals, so the first call
    // computes.
    void set(double fc, double q, int rate) {
        if (fc == lastFc) return;
        lastFc = fc;
        // The upper limit keeps x below pi/2, where the tangent g would blow up.
        const double x = kPi * std::clamp(fc, 10.0, 0.45 * rate) / rate;
        g = sine(x) / cosine(x);
        k = 1 / q;
        a1 = 1 / (1 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // Advances the two integrator states by one sample, so it must run exactly once per sample,
    // after set(). All three outputs come from the same step.
    void tick(double v0, double& lp, double& bp, double& hp) {
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        lp = v2;
        bp = v1;
        hp = v0 - k * v1 - v2;
    }
};

// Rounds a square or saw's jumps off, so high notes do not fold back as off-key whistles.
inline double polyBlep(double t, double dt) {
    // Here t is the phase since the jump and dt the phase step per sample; only the sample on
    // either side of a jump is corrected. With dt = 0.1, t = 0.05 gives -0.25 and t = 0.95 gives
    // 0.25. The result fits an upward jump of 2, so downward jumps subtract it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Takes sustain as an argument because a gate can replace the voice's own. A stage of length 0
// fails its comparison and is skipped, so nothing divides by zero. With punch 0.5 the level jumps
// to 1.5 when the sustain begins, is 1.25 halfway and returns to 1 for the decay.
inline double envelope(const Voice& v, double sustain, double t) {
    if (t < v.attack) return t / v.attack;
    t -= v.attack;
    if (t < sustain) return 1 + v.punch * (1 - t / sustain);
    t -= sustain;
    if (t >= v.decay) return 0;
    const double x = 1 - t / v.decay;
    return v.curve == 1 ? x : powd(x, v.curve);
}

// Adds one copy of one note to mix, with its own oscillator, filter and random state. The order
// per sample is oscillator, grain, high-pass, formants, low-pass, then envelope and tremolo.
inline void renderOne(const Effect& e, const Voice& v, double t0, double f0, double level, double sustain,
                      uint64_t seed, std::vector<double>& mix) {
    const int rate = e.rate;
    const double dur = v.attack + sustain + v.decay;
    if (t0 + dur > 300) throw std::runtime_error(e.name + ": a voice runs past 300 s");
    // Jitter can push a start below 0; it is then moved to the first sample.
    const int64_t first = static_cast<int64_t>(std::floor(std::max(0.0, t0) * rate + 0.5));
    const int64_t count = static_cast<int64_t>(std::ceil(dur * rate));
    if (count <= 0) return;
    // mix only ever grows, because other voices may already reach further.
    if (static_cast<int64_t>(mix.size()) < first + count) mix.resize(static_cast<size_t>(first + count), 0.0);

    // Noise and grain draw from this one sequence in turn, so an added or removed draw changes all
    // later values.
    Rng rng(seed);
    Svf lp, hp;
    std::vector<Svf> bands(v.formants.size());
    std::vector<double> phases(std::max<size_t>(1, v.partials.size()), 0.0);
    double phase = 0, held = 0, grainLevel = 1, lastF = -1, f = f0;
    int64_t lastSlot = -1, lastGrain = -1;
    // With no pitch movement f is worked out on the first sample only. Any new pitch modulation
    // has to be added to this test, or it will be ignored after that sample.
    const bool steady = v.slide == 0 && v.dslide == 0 && v.vibDepth == 0 && v.arp.empty();
    for (int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Only slide and arpeggio run on tr; envelope, vibrato and sweeps keep using t. With
        // repeat = 0.1, t = 0.25 gives tr = 0.05.
        const double tr = v.repeat > 0 ? std::fmod(t, v.repeat) : t;
        if (!steady || lastF < 0) {
            // dslide is the change of the slide, hence the half square: slide -2 and dslide 4 at
            // 0.5 s give -1 + 0.5 = -0.5 octaves.
            double oct = v.slide * tr + 0.5 * v.dslide * tr * tr;
            // The arpeggio stays on its last entry once the list is used up, until repeat restarts
            // it.
            double semis = 0;
            if (!v.arp.empty())
                semis += v.arp[std::min(v.arp.size() - 1, static_cast<size_t>(tr / v.arpStep))];
            if (v.vibDepth > 0 && t >= v.vibDelay) semis += v.vibDepth * sine(2 * kPi * v.vibRate * (t - v.vibDelay));
            // Staying under half the sample rate also keeps polyBlep's two windows, each dt wide,
            // from overlapping.
            f = std::clamp(f0 * exp2d(oct + semis / 12), 1.0, 0.49 * rate);
            lastF = f;
        }
        const double dt = f / rate;
        // The phase is accumulated and not computed as f x t, so a change of pitch bends the wave
        // without a jump.
        phase += dt;
        phase -= std::floor(phase);

        double s = 0;
        switch (v.wave) {
        case Wave::Square: {
            const double duty = std::clamp(v.duty + v.dutySweep * t, 0.02, 0.98);
            s = (phase < duty ? 1.0 : -1.0) + polyBlep(phase, dt);
            // The phase measured from the falling edge, wrapped to 0..1: phase 0.1 with duty 0.25
            // gives 0.85. That edge goes down, so its correction is subtracted.
            double p2 = phase - duty + 1;
            p2 -= std::floor(p2);
            s -= polyBlep(p2, dt);
            s -= 2 * duty - 1;  // a narrow pulse's offset would push the speaker to one side
            break;
        }
        case Wave::Saw: s = 2 * phase - 1 - polyBlep(phase, dt); break;
        // Runs from 1 at phase 0 to -1 at 0.5 and back; it has no jumps, so it needs no polyBlep.
        case Wave::Triangle: s = 4 * std::fabs(phase - 0.5) - 1; break;
        case Wave::Sine:
            if (v.partials.empty()) {
                s = sine(2 * kPi * phase);
            } else {
                for (size_t k = 0; k < v.partials.size(); ++k) {
                    const double ratio = v.partials[k].first;
                    // The phase moves on even when the partial is skipped below, so one that a
                    // slide brings back under the limit is still in step.
                    phases[k] += dt * ratio;
                    phases[k] -= std::floor(phases[k]);
                    // Partials near or above half the sample rate would fold back as wrong
                    // pitches.
                    if (f * ratio >= 0.45 * rate) continue;
                    // With partialDecay 2, a partial of ratio 3 has halved three times after 0.5
                    // s, to 1/8.
                    const double fall = v.partialDecay > 0 ? exp2d(-t * v.partialDecay * ratio) : 1.0;
                    s += v.partials[k].second * fall * sine(2 * kPi * phases[k]);
                }
            }
            break;
        case Wave::Noise: s = rng.bip(); break;
        case Wave::PNoise: {
            // A fresh value 32 times a period: noise that still follows the pitch.
            const int64_t slot = static_cast<int64_t>(std::floor((static_cast<double>(i) / rate) * f * 32));
            if (slot != lastSlot) {
                held = rng.bip();
                lastSlot = slot;
            }
            s = held;
            break;
        }
        }
        if (v.grain > 0) {
            const int64_t g = static_cast<int64_t>(std::floor(t * v.grain));
            if (g != lastGrain) {
                const double r = rng.uni();
                // Cubing r makes most grains quiet and a few loud: at full depth r = 0.5 gives
                // 0.125. The level stays between 1 - grainDepth and 1.
                grainLevel = 1 - v.grainDepth + v.grainDepth * r * r * r;
                lastGrain = g;
            }
            s *= grainLevel;
        }
        if (v.hpf > 0) {
            double l, b, h;
            // Without a sweep exp2d(0) is exactly 1, so the cutoff repeats and set() returns at
            // once.
            hp.set(v.hpf * exp2d(v.hpfSweep * t), v.hpfQ, rate);
            hp.tick(s, l, b, h);
            s = h;
        }
        if (!bands.empty()) {
            double sum = 0;
            const double move = v.formantSweep != 0 ? exp2d(v.formantSweep * t) : 1.0;
            // The bands all hear the same input and are summed, unlike the high-pass and low-pass,
            // which run in series.
            for (size_t k = 0; k < bands.size(); ++k) {
                double l, b, h;
                bands[k].set(v.formants[k] * move, v.formantQ, rate);
                bands[k].tick(s, l, b, h);
                const double gk = k < v.formantGain.size() ? v.formantGain[k] : 1.0;
                // A band-pass output peaks at 1/k, so multiplying by k brings each formant to
                // unity at its centre and formantQ changes width, not loudness.
                sum += gk * b * bands[k].k;
            }
            s = sum;
        }
        if (v.lpf > 0) {
            double l, b, h;
            lp.set(v.lpf * exp2d(v.lpfSweep * t), v.lpfQ, rate);
            lp.tick(s, l, b, h);
            s = l;
        }
        double amp = envelope(v, sustain, t) * level;
        // Starts at full level and dips to 1 - tremDepth half a cycle later.
        if (v.tremDepth > 0) amp *= 1 - v.tremDepth * (0.5 - 0.5 * cosine(2 * kPi * v.tremRate * t));
        mix[static_cast<size_t>(first + i)] += s * amp;
    }
}

}  // namespace detail

// The samples, scaled to the effect's peak, before they are rounded to 16 bits.
inline std::vector<double> render(const Effect& e) {
    std::vector<double> mix;
    // At tempo 120 and step 0.25 a step lasts 0.125 s.
    const double stepSeconds = 60.0 / e.tempo * e.step;
    for (size_t vi = 0; vi < e.voices.size(); ++vi) {
        const Voice& v = e.voices[vi];
        // Jitter has its own generator per voice, apart from the noise. Seeds use the voice's
        // index, so appending a voice leaves the draws of earlier ones alone, while reordering
        // voices does not.
        Rng vary(e.seed * 1000003u + vi);
        const double gain = dbToGain(v.gainDb);
        uint64_t instance = 0;
        std::vector<Note> notes = v.notes;
        const bool sequenced = !notes.empty();
        // A voice without notes goes through the same loop as one default note, whose frequency 0
        // selects the voice's own.
        if (!sequenced) notes.push_back(Note{});
        for (const Note& n : notes) {
            const double base = n.freq > 0 ? n.freq : v.freq;
            double sustain = v.sustain;
            // The gate covers attack and sustain, and the decay rings on after it. Gate 0.5 on a
            // 2-step note of 0.125 s steps, less the 0.005 s attack, leaves 0.12 s. An attack
            // longer than the gate is not shortened; sustain just becomes 0.
            if (sequenced && v.gate > 0) sustain = std::max(0.0, v.gate * n.steps * stepSeconds - v.attack);
            for (int c = 0; c < v.times; ++c) {
                double t0 = v.start + (sequenced ? n.step * stepSeconds : 0) + c * v.every;
                double semis = v.transpose + c * v.timesPitch;
                if (v.jitter > 0) t0 += v.jitter * vary.bip();
                if (v.pitchJitter > 0) semis += v.pitchJitter * vary.bip();
                const double lvl = gain * n.level * powd(v.timesGain, c);
                // instance counts across notes and copies, so repeated noise hits do not sound
                // identical.
                const uint64_t seed = (e.seed * 7919u + vi) * 104729u + instance++;
                detail::renderOne(e, v, t0, base * exp2d(semis / 12), lvl, sustain, seed, mix);
            }
        }
    }
    if (e.echoTime > 0 && e.echoGain > 0) {
        const size_t d = static_cast<size_t>(std::floor(e.echoTime * e.rate + 0.5));
        // Room for the repeats down to a thousandth of the level (-60 dB): a gain of 0.5 needs
        // ceil(9.97) = 10 delays.
        const size_t tail = static_cast<size_t>(std::ceil(log2d(0.001) / log2d(e.echoGain))) * d;
        mix.resize(mix.size() + tail, 0.0);
        // Has to run upwards: mix[i - d] already holds its own echo, which is how one pass yields
        // every further repeat. Done before the length is applied, so echoes can wrap around in a
        // loop.
        for (size_t i = d; i < mix.size(); ++i) mix[i] += e.echoGain * mix[i - d];
    }

    std::vector<double> out;
    if (e.length > 0) {
        const size_t n = static_cast<size_t>(std::floor(e.length * e.rate + 0.5));
        out.assign(n, 0.0);
        if (e.loop == Loop::Fold) {
            // With n = 1000, sample 2300 is added at 300, so long tails may wrap several times.
            for (size_t i = 0; i < mix.size(); ++i) out[i % n] += mix[i];
        } else if (e.loop == Loop::Crossfade) {
            const size_t x = std::min(n, static_cast<size_t>(std::floor(e.crossfade * e.rate + 0.5)));
            // Pads with silence so that mix[n + i] exists for the whole crossfade; the max keeps a
            // longer mix from being cut.
            mix.resize(std::max(mix.size(), n + x), 0.0);
            for (size_t i = 0; i < n; ++i) out[i] = mix[i];
            // The loop's end runs on into its start: the start fades in under the end's continuation.
            for (size_t i = 0; i < x; ++i) {
                // At i = 0 the output is mix[n], the sample that naturally follows the loop's last
                // one when the crossfade is shorter than the loop. The square roots keep the
                // summed power of the two parts constant.
                const double w = static_cast<double>(i) / static_cast<double>(x);
                out[i] = mix[i] * std::sqrt(w) + mix[n + i] * std::sqrt(1 - w);
            }
        } else {
            // A mix shorter than the length leaves silence at the end.
            for (size_t i = 0; i < n && i < mix.size(); ++i) out[i] = mix[i];
        }
    } else {
        out = std::move(mix);
    }
    // Reached, for instance, when every voice has no attack, sustain or decay.
    if (out.empty()) throw std::runtime_error(e.name + ": no samples");

    double peak = 0;
    for (double s : out) peak = std::max(peak, std::fabs(s));
    // A silent mix stays silent instead of dividing by zero. The peak is taken before the edge
    // fades, which can only lower it.
    if (peak > 0) {
        const double scale = dbToGain(e.peakDb) / peak;
        for (double& s : out) s *= scale;
    }
    // Loops get no fades, since a dip at either edge would be heard on each pass.
    if (e.loop == Loop::None) {
        // Short raised-cosine edges: no click where the sound starts or is cut.
        const size_t n = out.size();
        // Limited to the sound's length; on a very short sound both fades may cover the same
        // samples and multiply.
        const size_t fi = std::min(n, static_cast<size_t>(e.fadeIn * e.rate));
        const size_t fo = std::min(n, static_cast<size_t>(e.fadeOut * e.rate));
        for (size_t i = 0; i < fi; ++i) out[i] *= 0.5 - 0.5 * cosine(kPi * static_cast<double>(i) / static_cast<double>(fi));
        for (size_t i = 0; i < fo; ++i)
            out[n - 1 - i] *= 0.5 - 0.5 * cosine(kPi * static_cast<double>(i) / static_cast<double>(fo));
    }
    return out;
}

// A 16-bit mono PCM WAV file.
inline std::vector<uint8_t> wav(const std::vector<double>& samples, int rate) {
    std::vector<uint8_t> b;
    // Writes bytes low first by shifting, so the file is little-endian whatever the host.
    auto put16 = [&](uint32_t x) {
        b.push_back(static_cast<uint8_t>(x & 0xFF));
        b.push_back(static_cast<uint8_t>((x >> 8) & 0xFF));
    };
    auto put32 = [&](uint32_t x) {
        put16(x & 0xFFFF);
        put16(x >> 16);
    };
    auto text = [&](const char* s) {
        while (*s) b.push_back(static_cast<uint8_t>(*s++));
    };
    // Two bytes per sample.
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    text("RIFF");
    // The RIFF size leaves out its own 8-byte header: 44 header bytes - 8 = 36, plus the data.
    put32(36 + data);
    text("WAVEfmt ");
    // Length of the format fields that follow, up to the bits per sample.
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per sample frame and bits per sample; all three must change
    // together with the sample format or channel count.
    put32(static_cast<uint32_t>(rate * 2));
    put16(2);
    put16(16);
    text("data");
    put32(data);
    for (double s : samples) {
        // Rounds to the nearest step, so 1.0 becomes 32767 and -1.0 becomes -32767. The clamp must
        // come before the cast, because converting an out-of-range double to int16_t is undefined.
        const double q = std::clamp(std::floor(s * 32767 + 0.5), -32768.0, 32767.0);
        put16(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(q))));
    }
    return b;
}

// Gives the bytes of one effect file without touching the disk for output. main() spells out the
// same chain because it also needs the effect's name, so a change to one belongs in both.
inline std::vector<uint8_t> make(const std::string& path) {
    const Effect e = load(path);
    return wav(render(e), e.rate);
}

}  // namespace sfx
