#include "interaction/drag_Scroll.h"

#include <algorithm>
#include <vector>

#include "interaction/DragAndDropTarvo.h"
#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"

namespace pw {

namespace {
// The edge move running on each content object. The zones ask for it again at every physics step;
// one move per content (shared by every zone component) keeps them from piling up.
struct EdgeMove {
    Handle<GameObject> content;
    Tween tween;
    float x = 0;
};
std::vector<EdgeMove> g_moves;
}  // namespace

GameObject* drag_Scroll::content() {
    GameObject* c = GameObject::Find("Container");
    if (!c && !warnedContent_) Debug::LogWarning("drag_Scroll on '" + name() + "': no object named \"Container\" to scroll");
    warnedContent_ = warnedContent_ || !c;
    return c;
}

void drag_Scroll::MoveContent(float x) {
    GameObject* c = content();
    if (!c) return;
    Tweens::Play(c);
    std::erase_if(g_moves, [](const EdgeMove& m) { return !m.content; });
    auto it = std::find_if(g_moves.begin(), g_moves.end(), [&](const EdgeMove& m) { return m.content.get() == c; });
    // A move already on its way there at the same speed is the move asked for: a new one would only
    // wait for the next frame to start, so the content would never move.
    if (it != g_moves.end() && it->x == x && it->tween.IsActive()) return;
    if (it != g_moves.end()) it->tween.Kill();
    Tween move = Tween::LocalMoveX(c->transform(), x, kSpeed).SetSpeedBased().SetEase(Ease::Linear);
    if (it != g_moves.end()) *it = {c, move, x};
    else g_moves.push_back({c, move, x});
}

void drag_Scroll::PauseContent() {
    if (GameObject* c = content()) Tweens::Pause(c);
}

void drag_Scroll::OnTriggerStay2D(Collider2D* other) {
    const std::string& zone = other->name();
    if (zone != "rectright" && zone != "rectleft") return;
    DragAndDropTarvo* drag = DragAndDropTarvo::Instance().get();
    if (!drag) {
        if (!warnedController_) Debug::LogWarning("drag_Scroll on '" + name() + "': the scene has no drag controller");
        warnedController_ = true;
        return;
    }
    if (zone == "rectright" && drag->chk) {
        Debug::Log("in1");
        MoveContent(-kReach);
    } else if (zone == "rectleft") {
        if (drag->chk) {
            Debug::Log("in2");
            MoveContent(kReach);
        } else {
            PauseContent();
        }
    }
}

void drag_Scroll::OnTriggerExit2D(Collider2D* other) {
    const std::string& zone = other->name();
    if (zone == "rectright") {
        Debug::Log("in1out");
        PauseContent();
    } else if (zone == "rectleft") {
        Debug::Log("in2out");
        PauseContent();
    }
}

PW_REGISTER(drag_Scroll) {}

}  // namespace pw
