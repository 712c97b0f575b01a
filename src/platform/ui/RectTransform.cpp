/*
 * Keeps two descriptions of a rect's place in step: the stored localPosition, and
 * anchoredPosition, its offset from a reference point set by the anchors, the pivot and the
 * parent's rect. syncAgainst decides which of the two wins by comparing localPosition with
 * shadow_, its value at the last sync. Setters that change size, anchors or pivot sync first,
 * change their field, then let relayoutChildren carry the effect down. Sizes are not cached:
 * computeSize works them out from the ancestors on each call.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/ui/UIInternal.h"

namespace pw {

using ui::mul;

void FieldCodec<AnchoredPositionField>::read(const json& j, AnchoredPositionField& v, ReadCtx& c) {
    Vec2 p;
    FieldCodec<Vec2>::read(j, p, c);
    v.owner->dataSetAnchored(p);
}

json FieldCodec<AnchoredPositionField>::write(const AnchoredPositionField& v, const WriteCtx& w) {
    return FieldCodec<Vec2>::write(v.owner->anchoredPosition(), w);
}

// The owner pointer must not be copied, as each field has to keep pointing at its own rect; only
// the position passes across.
void FieldCodec<AnchoredPositionField>::copy(AnchoredPositionField& d, const AnchoredPositionField& s,
                                             const CopyCtx&) {
    d.owner->dataSetAnchored(s.owner->anchoredPosition());
}

RectTransform::RectTransform() {
    anchoredField_.owner = this;
}
RectTransform::~RectTransform() = default;

// Only records the value; localPosition follows at the next sync, unless something moves it before
// then.
void RectTransform::dataSetAnchored(Vec2 v) {
    anchored_ = v;
    // Whatever localPosition holds now is older than this value.
    shadow_ = localPos_.xy();
    pending_ = true;
}

bool RectTransform::rejectBad(Vec2 v, const char* what) const {
    if (ui::finite(v)) return false;
    ui::warnOnce(this, what, "RectTransform on '" + name() + "': ignored a non-finite " + what);
    return true;
}

// Each size is the anchor span times the parent's size, plus sizeDelta: under a parent 800 wide,
// anchors 0 and 1 with sizeDelta -20 give 780.
Vec2 RectTransform::computeSize() const {
    // Sizes come down from the first ancestor that is not a rect; walk up without recursion.
    const RectTransform* chain[32];
    std::vector<const RectTransform*> deep;
    int n = 0;
    for (const RectTransform* r = this; r; r = dynamic_cast<const RectTransform*>(r->parent())) {
        if (n < 32) chain[n++] = r;
        else deep.push_back(r);
    }
    Vec2 size{};
    // The vector holds the ancestors beyond the first 32, which are the outermost, so they are
    // worked through before the array.
    for (auto it = deep.rbegin(); it != deep.rend(); ++it)
        size = mul((*it)->anchorMax_ - (*it)->anchorMin_, size) + (*it)->sizeDelta_;
    for (int i = n - 1; i >= 0; --i) size = mul(chain[i]->anchorMax_ - chain[i]->anchorMin_, size) + chain[i]->sizeDelta_;
    return size;
}

RectTransform::ParentRect RectTransform::parentRect() const {
    auto* p = dynamic_cast<const RectTransform*>(parent());
    if (!p) return {};
    Vec2 s = p->computeSize();
    // A rect's local origin is its pivot, so its lower-left corner lies at minus pivot times size.
    return {-mul(p->pivot_, s), s};
}

Vec2 RectTransform::parentSize() const { return parentRect().size; }

// The point at the pivot's fraction of the way between the two anchors. With a centred parent 200
// wide and anchors 0 and 1, pivot 0 gives x = -100 and pivot 0.5 gives 0.
Vec2 RectTransform::referencePoint(const ParentRect& pr) const {
    Vec2 amin = pr.min + mul(anchorMin_, pr.size);
    Vec2 amax = pr.min + mul(anchorMax_, pr.size);
    return amin + mul(amax - amin, pivot_);
}

void RectTransform::syncLayout() { syncAgainst(parentRect()); }

Vec2 RectTransform::syncLayoutIn(Vec2 parentSize, Vec2 parentPivot) {
    syncAgainst({-mul(parentPivot, parentSize), parentSize});
    return mul(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
}

void RectTransform::syncAgainst(const ParentRect& pr) {
    Vec2 ref = referencePoint(pr);
    Vec2 lp = localPos_.xy();
    // Exact comparison works because shadow_ is a plain copy of localPosition. This test comes
    // first, so a direct move also beats a pending anchoredPosition.
    if (lp.x != shadow_.x || lp.y != shadow_.y) {
        // Game code (or physics) moved it: localPosition stands, anchoredPosition follows.
        anchored_ = lp - ref;
    } else if (pending_ || ref.x != ref_.x || ref.y != ref_.y) {
        // Example: both anchors at the right edge of a centred parent that widens from 200 to 300.
        // The reference goes from 100 to 150, so an anchored x of -10 moves localPosition from 90
        // to 140.
        Vec2 want = ref + anchored_;
        if (want.x != lp.x || want.y != lp.y) {
            localPos_.x = want.x;
            localPos_.y = want.y;
            markDirty(true);
        }
    }
    // Recorded on every path; otherwise the next sync would take the shift made here for a move by
    // game code.
    ref_ = ref;
    shadow_ = localPos_.xy();
    pending_ = false;
}

void RectTransform::relayoutChildren() {
    std::vector<Transform*> stack(children().begin(), children().end());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        auto* r = dynamic_cast<RectTransform*>(t);
        if (!r) continue;  // a plain transform is a zero-size parent: nothing below it moves
        r->syncLayout();
        for (Transform* ch : r->children()) stack.push_back(ch);
    }
}

void RectTransform::ForceUpdateRectTransforms() {
    syncLayout();
    relayoutChildren();
}

Vec2 RectTransform::anchoredPosition() const {
    // The getter may move the object: a change of the parent's rect since the last sync is applied
    // here.
    const_cast<RectTransform*>(this)->syncLayout();
    return anchored_;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    if (rejectBad(p, "anchoredPosition")) return;
    // No sync is needed first, since the old anchored_ is replaced anyway. Children are left alone
    // because their reference points depend on this rect's size and pivot, not on its position.
    Vec2 ref = referencePoint(parentRect());
    anchored_ = p;
    Vec2 want = ref + p;
    if (want.x != localPos_.x || want.y != localPos_.y) {
        localPos_.x = want.x;
        localPos_.y = want.y;
        markDirty(true);
    }
    ref_ = ref;
    shadow_ = localPos_.xy();
    pending_ = false;
}

void RectTransform::setSizeDelta(Vec2 s) {
    if (rejectBad(s, "sizeDelta")) return;
    // Settles any direct move first. The rect's own reference point does not depend on its size,
    // so only the children need a new layout afterwards.
    syncLayout();
    if (s == sizeDelta_) return;
    sizeDelta_ = s;
    relayoutChildren();
}

// Anchors and pivot change where the rect's reference point lies: settle the layout before and after.
void RectTransform::setLayoutPoint(Vec2& field, Vec2 v, const char* what) {
    if (rejectBad(v, what)) return;
    // Turns a direct move into anchoredPosition against the old reference point; after the change
    // it would be measured from the wrong one.
    syncLayout();
    field = v;
    syncLayout();
    relayoutChildren();
}

void RectTransform::setAnchorMin(Vec2 a) { setLayoutPoint(anchorMin_, a, "anchorMin"); }
void RectTransform::setAnchorMax(Vec2 a) { setLayoutPoint(anchorMax_, a, "anchorMax"); }
void RectTransform::setPivot(Vec2 p) { setLayoutPoint(pivot_, p, "pivot"); }

Rect RectTransform::rect() const {
    Vec2 s = computeSize();
    Vec2 mn = -mul(pivot_, s);
    return {mn.x, mn.y, s.x, s.y};
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - mul(sizeDelta_, pivot_); }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + mul(sizeDelta_, Vec2{1, 1} - pivot_); }

void RectTransform::setOffsetMin(Vec2 v) {
    if (rejectBad(v, "offsetMin")) return;
    // Moves one corner and leaves the other. With size 100, pivot 0.5 and anchored 0, changing
    // offsetMin from -50 to -30 gives size 80 and anchored 10, so offsetMax stays 50.
    Vec2 off = v - offsetMin();
    setSizeDelta(sizeDelta_ - off);
    setAnchoredPosition(anchored_ + mul(off, Vec2{1, 1} - pivot_));
}

void RectTransform::setOffsetMax(Vec2 v) {
    if (rejectBad(v, "offsetMax")) return;
    Vec2 off = v - offsetMax();
    setSizeDelta(sizeDelta_ + off);
    setAnchoredPosition(anchored_ + mul(off, pivot_));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    if (!ui::finite(size)) {
        ui::warnOnce(this, "size", "RectTransform on '" + name() + "': ignored a non-finite size");
        return;
    }
    int a = static_cast<int>(axis);
    Vec2 sd = sizeDelta_;
    // Solves the size formula for sizeDelta: for size 150 under a parent of 200 with anchors 0.25
    // and 0.75, it is 150 - 100 = 50.
    ui::setAxis(sd, a, size - ui::axis(parentSize(), a) * (ui::axis(anchorMax_, a) - ui::axis(anchorMin_, a)));
    setSizeDelta(sd);
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const {
    Rect r = rect();
    out[0] = {r.x, r.y, 0};
    out[1] = {r.x, r.y + r.height, 0};
    out[2] = {r.x + r.width, r.y + r.height, 0};
    out[3] = {r.x + r.width, r.y, 0};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    // Syncs this rect only, not its ancestors, so the matrix read below includes its own latest
    // position.
    const_cast<RectTransform*>(this)->syncLayout();
    GetLocalCorners(out);
    const Affine2& m = localToWorld();
    for (int i = 0; i < 4; ++i) out[i] = m.apply(out[i]);
}

void RectTransform::driveRootRect(Vec2 size) {
    if (!ui::finite(size)) return;
    // An unchanged size and pivot end here, which spares the whole subtree a new layout.
    if (size == sizeDelta_ && pivot_ == Vec2{0.5f, 0.5f}) return;
    syncLayout();
    sizeDelta_ = size;
    pivot_ = {0.5f, 0.5f};
    syncLayout();
    relayoutChildren();
}

void RectTransform::Awake() {
    syncLayout();
}

void RectTransform::onParentChanged() {
    // If localPosition was not touched, anchoredPosition is kept and the rect shifts to the new
    // parent's reference point.
    syncLayout();
    relayoutChildren();
}

void RectTransform::describeFields(TypeBuilder<RectTransform>& t) {
    // These fields bind straight to the members, so loading them runs no layout; a later sync,
    // such as the one in Awake, applies them.
    t.base<Transform>()
        .field("anchorMin", &RectTransform::anchorMin_)
        .field("anchorMax", &RectTransform::anchorMax_)
        .field("pivot", &RectTransform::pivot_)
        .field("sizeDelta", &RectTransform::sizeDelta_)
        .field("anchoredPosition", &RectTransform::anchoredField_);
}

PW_REGISTER(RectTransform) { RectTransform::describeFields(t); }

GameObject* CreateUIObject(const std::string& name, Transform* parent) {
    return GameObject::Create(name, parent, "RectTransform");
}

}  // namespace pw
