// Toasts and share notes drawn over the game while they last (on the real clock, so a
// paused game still shows them).
#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/services/ServicesInternal.h"

namespace pw::services {

namespace {

struct Note {
    OverlayKind kind;
    std::string text;
    // End time on the real clock, not a length.
    double until;
};

std::vector<Note>& notes() {
    static auto* v = new std::vector<Note>();
    return *v;
}

void prune() {
    double now = Engine::get().realtime();
    auto& v = notes();
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Note& n) { return n.until <= now; }), v.end());
}

// Adds two items with the same corners, the filled box and then its white text, both centred on
// (cx, cy).
void box(DrawList& out, float cx, float cy, float w, float h, Color c, const std::string& text, float fontSize) {
    DrawItem d;
    d.kind = DrawKind::Rect;
    d.overlay = true;
    d.sortingOrder = 32767;  // over every canvas
    d.color = c;
    d.corners[0] = {cx - w / 2, cy - h / 2, 0};
    d.corners[1] = {cx - w / 2, cy + h / 2, 0};
    d.corners[2] = {cx + w / 2, cy + h / 2, 0};
    d.corners[3] = {cx + w / 2, cy - h / 2, 0};
    out.push_back(d);
    // The same item is reused for the text, keeping the corners, overlay flag and sorting order;
    // it has to follow the box to be drawn over it.
    d.kind = DrawKind::Text;
    d.color = Color::white();
    d.text = text;
    d.fontSize = fontSize;
    d.alignment = 4;
    out.push_back(std::move(d));
}

void draw(DrawList& out) {
    prune();
    if (notes().empty()) return;
    float w = float(Screen::width()), h = float(Screen::height());
    // Toasts stack from here in the order they were added. With a height of 1000 the first is
    // centred at 120, the font is 30, each box is 66 high and the next centre is 78 further on.
    float toastY = h * 0.12f;
    for (const Note& n : notes()) {
        float fs = std::max(14.0f, h * 0.03f);
        // Width is estimated at 0.6 of the font size per byte, plus one font size at each side, up
        // to 90% of the screen. Ten bytes at size 30 give 180 + 60 = 240.
        float bw = std::min(w * 0.9f, fs * 0.6f * float(n.text.size()) + 2 * fs);
        if (n.kind == OverlayKind::Toast) {
            box(out, w / 2, toastY, bw, fs * 2.2f, {0.1f, 0.1f, 0.1f, 0.85f}, n.text, fs);
            toastY += fs * 2.6f;
        } else {
            box(out, w / 2, h / 2, bw, fs * 3.0f, {0.15f, 0.25f, 0.5f, 0.9f}, n.text, fs);
        }
    }
}

const bool hooked = [] {
    addDrawProvider(draw);
    return true;
}();

}  // namespace

// Equal texts are not merged: each call adds a note with its own end time.
void showOverlay(OverlayKind kind, const std::string& text, double seconds) {
    prune();
    notes().push_back({kind, text, Engine::get().realtime() + seconds});
}

// Joins the live notes of one kind, oldest first, one per line; empty when there are none.
std::string overlayText(OverlayKind kind) {
    prune();
    std::string out;
    for (const Note& n : notes())
        if (n.kind == kind) out += (out.empty() ? "" : "\n") + n.text;
    return out;
}

void resetOverlays() { notes().clear(); }

}  // namespace pw::services
