/*
 * Turns a swipe that begins on this object into a copy of a prefab, which follows the pointer and
 * on release is either placed on a target or thrown away. OnPointerDown arms the swipe test,
 * SwipeDedection makes the copy through MakeCopy, Drags moves it and EggsUp_Func settles it. move
 * holds the copy in hand, while objGen and inst keep one press from making two. Thrown copies go
 * to thrown_, where Fly moves them until they are destroyed.
 */
#include "interaction/Drag_Item.h"

#include <algorithm>

#include "interaction/Drag_Generic.h"
#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/ScrollRect.h"

namespace pw {

namespace {
// The push toward the viewer: a force of 10 on a body of mass 1 for one physics step.
constexpr float kThrowForce = 10.0f;
constexpr float kThrowStep = 0.02f;
}  // namespace

void Drag_Item::Start() {
    move = nullptr;
    // Starts as if a copy had already been made, so none can be made until a press clears it.
    inst = true;
}

void Drag_Item::OnPointerDown(const PointerEventData& e) {
    firstPressPos = e.position;
    objGen = true;
    objDrag = false;
    inst = false;
}

void Drag_Item::OnPointerUp(const PointerEventData&) { SetScroll(true); }

void Drag_Item::SetScroll(bool on) {
    if (ScrollRect* s = srct.get()) s->setEnabled(on);
}

// The order matters: the swipe test runs before Drags, so a new copy goes to the pointer in the
// frame it is made, and EggsUp_Func needs move before it is cleared. Fly comes first, so a copy
// thrown in this frame starts moving in the next.
void Drag_Item::Update() {
    Fly();
    if (Input::GetMouseButton(0)) {
        SwipeDedection();
        Drags();
    }
    if (Input::GetMouseButtonUp(0)) {
        EggsUp_Func();
        SetScroll(true);
        objGen = false;
        move = nullptr;
    }
}

// The thresholds compare the vertical stroke with a quarter of the height for up and down and
// with a quarter of the width for left and right, as the scenes were tuned against.
void Drag_Item::SwipeDedection() {
    if (!objGen || objDrag) return;
    const Vec3 m = Input::mousePosition();
    secondPressPos = {m.x, m.y};
    currentSwip = secondPressPos - firstPressPos;
    if (inst) return;
    const float dy = currentSwip.y;
    const int H = Screen::height(), W = Screen::width();
    // Whole-number division drops the remainder: heights of 1080 and 1082 both give 270.
    const float h4 = static_cast<float>(H / 4), w4 = static_cast<float>(W / 4);
    auto normalise = [this] {
        const float len = currentSwip.magnitude();
        // A stroke of almost no length becomes (0, 0), which avoids a division by zero and then
        // fails the direction tests.
        currentSwip = len > 1e-5f ? currentSwip * (1.0f / len) : Vec2{0, 0};
    };
    // The four flags are tried in this order and only the first one set counts, so an object with
    // both down and up set answers to down.
    if (down) {
        if (dy < -h4) {
            normalise();
            // Accepts strokes within 30 degrees of straight down. At height 1080 a stroke of (100,
            // -300) passes the length test and becomes about (0.32, -0.95), which is taken; (200,
            // -300) becomes about (0.55, -0.83) and is refused.
            if (currentSwip.y < 0 && -0.5f < currentSwip.x && currentSwip.x < 0.5f) {
                Debug::Log("down swipe");
                MakeCopy(true);
            }
        }
    } else if (up) {
        if (dy < h4) {
            normalise();
            if (currentSwip.y > 0 && -0.5f < currentSwip.x && currentSwip.x < 0.5f) {
                Debug::Log("up swipe");
                MakeCopy(true);
            }
        }
    } else if (left) {
        if (dy < w4) {
            normalise();
            if (currentSwip.x < 0 && -0.5f < currentSwip.y && currentSwip.y < 0.5f) {
                Debug::Log("left swipe");
                objDrag = true;
                MakeCopy(true);
            }
        }
    } else if (right) {
        Debug::Log("1");
        if (dy > -w4) {
            Debug::Log("2");
            normalise();
            // The side limits are 1 here and not 0.5, so a steep stroke counts too: (30, 200)
            // becomes about (0.15, 0.99) and passes.
            if (currentSwip.x > 0 && -1.0f < currentSwip.y && currentSwip.y < 1.0f) {
                Debug::Log("right swipe");
                MakeCopy(false);
            }
        }
    }
}

void Drag_Item::MakeCopy(bool withScale) {
    // Both flags are set before the prefab is checked, so a missing prefab logs one error per
    // press and not one on each frame the button is held.
    objGen = false;
    inst = true;
    GameObject* prefab = preFabInst.get();
    if (!prefab) {
        Log::error("Drag_Item on \"" + gameObject()->name + "\": no preFabInst to copy; nothing made");
        return;
    }
    GameObject* copy = Instantiate(prefab);
    if (!copy) return;
    copy->transform()->setRotationZ(0);
    // Copies made without this, as by the right swipe, keep the scale of the prefab.
    if (withScale) copy->transform()->setLocalScale(scl);
    move = copy;
}

void Drag_Item::Drags() {
    GameObject* m = move.get();
    if (!m) return;
    Vec3 p;
    if (dragkit::PointerWorld(0, p, "Drag_Item")) m->transform()->setPosition({p.x, p.y, 0});
    // Scrolling stays off while a copy is in hand, so the list does not move along with it; the
    // release turns it on again.
    SetScroll(false);
}

void Drag_Item::EggsUp_Func() {
    GameObject* m = move.get();
    if (!inst || !m) return;
    const Vec3 w = m->transform()->position();
    GameObject* target = obj.get();
    // The limits are world coordinates and the edges are outside: with xG -1 and xL 1, a copy at x
    // 0.9 can be placed and one at exactly 1 is thrown away.
    if (m->tag == "neclas" && xG < w.x && w.x < xL && yG < w.y && w.y < yL) {
        if (!target) {
            Log::error("Drag_Item on \"" + gameObject()->name + "\": no obj to place the copy on; it is thrown away");
            MyElsePart();
            return;
        }
        inst = false;
        // The old children are listed before the copy is attached, so it is not destroyed with
        // them, and the loop does not walk the target's own list while objects are being
        // destroyed.
        const std::vector<Transform*> old = target->transform()->children();
        for (Transform* c : old) Destroy(c->gameObject());
        m->transform()->SetParent(target->transform(), true);
        if (ParticleSystem* ps = particl.get()) ps->Play();
        // Set after the parent change, so pos counts from the target and replaces the spot where
        // the copy was let go.
        m->transform()->setLocalPosition(pos);
        if (auto* r = m->GetComponent<SpriteRenderer>()) r->sortingOrder = i_layer;
        // Lets go of the placed copy, so later frames neither drag it nor throw it away.
        move = nullptr;
        return;
    }
    MyElsePart();
}

void Drag_Item::MyElsePart() {
    GameObject* m = move.get();
    if (!m) return;
    // A copy entered twice would be moved twice per frame by Fly, so one already in the list is
    // not added again.
    const bool flying = std::any_of(thrown_.begin(), thrown_.end(), [m](const Thrown& f) { return f.go.get() == m; });
    // The starting speed is 10 * 0.02 = 0.2 units per second along negative z.
    if (!flying) thrown_.push_back({m, Vec3{0, 0, -kThrowForce * kThrowStep}});
    Transform* t = m->transform();
    t->setLocalScale({0.3f, 0.3f, 0});
    // One spin per copy: a copy thrown again must not stack a second one on it.
    Tweens::Kill(t);
    Tween::RotateBy(t, 360.0f * 360.0f, 0.5f).SetEase(Ease::Linear);
    // The entry in thrown_ outlives the copy; Fly removes it once the handle reads null.
    Destroy(m, 1.0f);
}

void Drag_Item::Fly() {
    if (thrown_.empty()) return;
    const float dt = Time::deltaTime();
    const Vec2 g = Physics2D::gravity();
    // Must come before the loop, which uses the handles without a test.
    std::erase_if(thrown_, [](const Thrown& f) { return !f.go.get(); });
    for (Thrown& f : thrown_) {
        // Gravity changes the speed before the step is taken: with a gravity of -10 and a frame
        // time of 0.02, the first step has a y speed of -0.2 and moves the copy by -0.004. The z
        // speed stays as it was thrown.
        f.velocity = f.velocity + Vec3{g.x, g.y, 0} * dt;
        Transform* t = f.go.get()->transform();
        t->setPosition(t->position() + f.velocity * dt);
    }
}

PW_REGISTER(Drag_Item) { Drag_Item::reflect(t); }

void Drag_Item::reflect(TypeBuilder<Drag_Item>& t) {
    using D = Drag_Item;
    t.state("firstPressPos", &D::firstPressPos)
        .state("secondPressPos", &D::secondPressPos)
        .state("currentSwip", &D::currentSwip)
        .field("srct", &D::srct)
        .field("preFabInst", &D::preFabInst)
        .field("move", &D::move)
        .state("objDrag", &D::objDrag)
        .state("inst", &D::inst)
        .field("up", &D::up)
        .field("down", &D::down)
        .field("left", &D::left)
        .field("right", &D::right)
        .state("objGen", &D::objGen)
        .field("pos", &D::pos)
        .field("scl", &D::scl)
        .field("obj", &D::obj)
        .field("xG", &D::xG)
        .field("xL", &D::xL)
        .field("yG", &D::yG)
        .field("yL", &D::yL)
        .field("particl", &D::particl)
        .field("i_layer", &D::i_layer)
        .method("SwipeDedection", &D::SwipeDedection)
        .method("Drags", &D::Drags)
        .method("EggsUp_Func", &D::EggsUp_Func)
        .method("MyElsePart", &D::MyElsePart);
}

}  // namespace pw
