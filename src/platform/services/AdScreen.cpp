// Stand-ins for what the ad networks would put on screen: a full-screen picture with a round
// close button while an ad shows, and the banner strip. Drawn over every canvas, like the toasts,
// and only in the window: headless runs have nothing to look at and load no pictures for it.
#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/services/AdTypes.h"
#include "platform/services/ServicesInternal.h"

namespace pw {

const std::vector<std::string>& adStandInSprites() {
    static const std::vector<std::string> names = {"ad_banner_strip", "ad_card_toy", "ad_card_video", "ad_close_button",
                                                   "ad_play_mark", "loading_bar_fill", "loading_bar_frame"};
    return names;
}

}  // namespace pw

namespace pw::services {

namespace {

struct Screen_ {
    int id;
    std::string label;
    std::function<void()> onClose;
    double opened = 0;   // unscaled clock when it came up
    double seconds = 0;  // how long it plays, for the progress strip (0: a still picture)
};

struct AdScreens {
    std::vector<Screen_> shown;
    int next = 0;
    std::string bannerId;
    int bannerPosition = 1;
    bool bannerVisible = false;
};

AdScreens& screens() {
    static auto* s = new AdScreens();
    return *s;
}

struct Rect {
    float x0, y0, x1, y1;
    bool contains(Vec3 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

void picture(DrawList& out, Rect r, const std::string& name, int order, float fill = 1.0f) {
    DrawItem d;
    d.kind = DrawKind::Sprite;
    d.sprite = SpriteLibrary::get(name);
    d.overlay = true;
    d.sortingOrder = order;
    d.color = Color::white();
    if (fill < 1.0f) {
        d.filled = true;
        d.fillMethod = FillMethod::Horizontal;
        d.fillAmount = std::max(0.0f, fill);
    }
    d.corners[0] = {r.x0, r.y0, 0};
    d.corners[1] = {r.x0, r.y1, 0};
    d.corners[2] = {r.x1, r.y1, 0};
    d.corners[3] = {r.x1, r.y0, 0};
    out.push_back(d);
}

Rect centred(float cx, float cy, float w, float h) { return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2}; }

// The round close button, top right; its middle stays where the old square button's was, so a
// tap there still closes the ad.
Rect closeButton() {
    float w = float(pw::Screen::width()), h = float(pw::Screen::height());
    float side = std::max(40.0f, h * 0.09f), d = std::max(48.0f, h * 0.12f);
    return centred(w - side * 0.8f, h - side * 0.8f, d, d);
}

Rect bannerRect() {
    float w = float(pw::Screen::width()), h = float(pw::Screen::height());
    float bh = std::max(30.0f, h * 0.08f), bw = std::min(w, bh * 6.4f);
    // Positions: 0 top, 1 bottom, 2 top left, 3 top right, 4 bottom left, 5 bottom right, 6 centre.
    const int p = screens().bannerPosition;
    float x0 = (w - bw) / 2, y0 = 0;
    if (p == 0 || p == 2 || p == 3) y0 = h - bh;
    if (p == 6) y0 = (h - bh) / 2;
    if (p == 2 || p == 4) x0 = 0;
    if (p == 3 || p == 5) x0 = w - bw;
    return {x0, y0, x0 + bw, y0 + bh};
}

// Interstitials are still pictures; every other label is a video, with a play mark and a strip
// that fills as it plays.
bool isVideo(const std::string& label) { return label.rfind("Interstitial", 0) != 0; }

void draw(DrawList& out) {
    if (RenderSystem::get().backend() != RenderBackend::Window) return;
    AdScreens& s = screens();
    // Just under the toasts, so a toast about the ad stays readable.
    constexpr int kOrder = 32766;
    if (s.bannerVisible && !s.bannerId.empty()) picture(out, bannerRect(), "ad_banner_strip", kOrder);
    if (s.shown.empty()) return;
    const Screen_& top = s.shown.back();
    float w = float(pw::Screen::width()), h = float(pw::Screen::height());
    // The cards are drawn for 1280x720; other screens get them scaled to cover, centred.
    const float k = std::max(h / 720.0f, w / 1280.0f);
    const Rect all = centred(w / 2, h / 2, 1280 * k, 720 * k);
    if (!isVideo(top.label)) {
        picture(out, all, "ad_card_toy", kOrder);
    } else {
        picture(out, all, "ad_card_video", kOrder);
        // The play mark sits in the middle of the toy television's screen (canvas 640, 320).
        picture(out, centred(w / 2, h / 2 + 40 * k, 220 * k, 220 * k), "ad_play_mark", kOrder);
        if (top.seconds > 0) {
            const float done = float((Engine::get().unscaledTime() - top.opened) / top.seconds);
            const Rect bar = centred(w / 2, h / 2 - 300 * k, 600 * k, 40 * k);
            picture(out, bar, "loading_bar_frame", kOrder);
            picture(out, bar, "loading_bar_fill", kOrder, std::min(1.0f, done));
        }
    }
    picture(out, closeButton(), "ad_close_button", kOrder);
}

void pollClose() {
    AdScreens& s = screens();
    // The game's reads are gated while an ad covers it; the close button reads through.
    if (s.shown.empty() || !InputSystem::get().rawMouseButton(0).down || !closeButton().contains(Input::mousePosition()))
        return;
    auto f = s.shown.back().onClose;
    if (f) f();
}

const bool hooked = [] {
    addDrawProvider(draw);
    Engine::get().addHook(Hook::UIEvents, pollClose);
    InputSystem::get().setPointerGate([] { return !screens().shown.empty(); });
    Engine::get().addHook(Hook::Reset, resetAdScreens);
    return true;
}();

}  // namespace

int openAdScreen(const std::string& label, std::function<void()> onCloseButton, double seconds) {
    AdScreens& s = screens();
    s.shown.push_back({++s.next, label, std::move(onCloseButton), Engine::get().unscaledTime(), seconds});
    return s.next;
}

void closeAdScreen(int id) {
    auto& v = screens().shown;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Screen_& x) { return x.id == id; }), v.end());
}

std::string adScreenLabel() { return screens().shown.empty() ? "" : screens().shown.back().label; }

void setBannerStrip(const std::string& unitId, int position, bool visible) {
    AdScreens& s = screens();
    s.bannerId = unitId;
    s.bannerPosition = position;
    s.bannerVisible = visible;
}

void resetAdScreens() { screens() = {}; }

nlohmann::json bannerStripJson() {
    const AdScreens& s = screens();
    return {{"unit", s.bannerId}, {"position", s.bannerPosition}, {"visible", s.bannerVisible && !s.bannerId.empty()}};
}

}  // namespace pw::services
