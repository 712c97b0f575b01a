/*
 * Seats characters that bump into the vehicle and lets them go once they are no longer its
 * children. A solid contact leads through ShouldSeat to Seat, which shrinks, parents and holds the
 * character and records it in riders_ and seatedScale_. The end of a contact either reseats a
 * rider who is still a child or forgets and releases the character. FixedUpdate catches riders
 * whose parent changed without any contact to report it.
 */
#include "interaction/bus_col.h"

#include <algorithm>

#include "interaction/CarriedCharacter.h"
#include "interaction/DragAndDropTarvo.h"
#include "interaction/FrigItemColliderController.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"

namespace pw {

void bus_col::warnOnce(const std::string& key, const std::string& text) {
    // insert reports true only for a new key, so each key logs once; keys such as "body:" plus a
    // name give each name its own warning.
    if (warned_.insert(key).second) Debug::LogWarning("bus_col on '" + name() + "': " + text);
}

bool bus_col::ShouldSeat(GameObject* o) {
    if (o->tag == "Male" || o->tag == "Female" || o->tag == "Boy") return true;
    if (o->tag != "Girl") return false;
    DragAndDropTarvo* d = drag.get();
    if (!d) {
        warnOnce("drag", "no drag controller wired (drag); a girl is never seated");
        return false;
    }
    // A girl is seated only while the controller's _tempPlayer is set; the other three tags need
    // no controller.
    return bool(d->_tempPlayer);
}

bool bus_col::IsRider(GameObject* o) const {
    return std::any_of(riders_.begin(), riders_.end(), [o](const Handle<GameObject>& r) { return r.get() == o; });
}

void bus_col::Forget(GameObject* o) {
    // Also drops handles whose object is gone, since those can no longer be matched to a rider.
    std::erase_if(riders_, [o](const Handle<GameObject>& r) { return !r || r.get() == o; });
    seatedScale_.erase(o->instanceId());
}

void bus_col::Seat(GameObject* o) {
    // Already riding: a contact begun again by our own trigger switch; it keeps its seat as it was.
    if (IsRider(o) && o->transform()->parent() == transform() && seatedScale_.count(o->instanceId())) {
        Reseat(o);
        return;
    }
    auto* body = o->GetComponent<Rigidbody2D>();
    if (!body) {
        warnOnce("body:" + o->name, "'" + o->name + "' has no 2D body; not seated");
        return;
    }
    Transform* t = o->transform();
    t->setLocalScale({0.2f, 0.2f, 0.0f});
    // Keeps the world size while changing parent, so the local scale is recomputed: under an
    // unrotated vehicle of scale 2, 0.2 becomes 0.1.
    t->SetParent(transform(), true);
    Hold(o, body);
    // Read after parenting, because Reseat applies it as a scale local to the vehicle.
    seatedScale_[o->instanceId()] = t->localScale();
    if (!IsRider(o)) riders_.push_back(o);
}

void bus_col::Reseat(GameObject* o) {
    auto* body = o->GetComponent<Rigidbody2D>();
    auto it = seatedScale_.find(o->instanceId());
    if (!body || it == seatedScale_.end()) {
        // With scale and rider entry both gone, Seat takes its full path instead of calling Reseat
        // again.
        seatedScale_.erase(o->instanceId());
        Forget(o);
        Seat(o);
        return;
    }
    o->transform()->setLocalScale(it->second);
    Hold(o, body);
}

void bus_col::Hold(GameObject* o, Rigidbody2D* body) {
    (void)o;
    body->setIsKinematic(true);
    body->setGravityScale(0.0f);
    body->setVelocity({0, 0});
    // Opens the vehicle's own box, not the rider's, so the held rider can overlap it.
    if (auto* box = GetComponent<BoxCollider2D>()) box->setIsTrigger(true);
    else warnOnce("box", "no box collider of its own to open");
}

void bus_col::Release(GameObject* o) {
    if (auto* box = GetComponent<BoxCollider2D>()) box->setIsTrigger(false);
    if (auto* body = o->GetComponent<Rigidbody2D>()) body->setIsKinematic(false);
    // Men and women go back to 0.3, children to 0.2; this is set on whatever parent the character
    // has by now.
    const bool adult = o->tag == "Male" || o->tag == "Female";
    o->transform()->setLocalScale(adult ? Vec3{0.3f, 0.3f, 0.0f} : Vec3{0.2f, 0.2f, 0.0f});
}

void bus_col::OnCollisionEnter2D(const Collision2D& c) {
    GameObject* o = c.gameObject;
    if (o && ShouldSeat(o)) Seat(o);
}

void bus_col::OnCollisionExit2D(const Collision2D& c) {
    GameObject* o = c.gameObject;
    if (!o || !FrigItemColliderController::IsCharacter(o)) return;
    if (IsRider(o) && o->transform()->parent() == transform()) {
        // Our own switch to a trigger (or the rider turning kinematic) ended the contact; a drop in
        // the same frame may have undone the seat, so it is set again.
        Reseat(o);
        return;
    }
    Forget(o);
    Release(o);
}

void bus_col::FixedUpdate() {
    // A rider carried out of the vehicle may touch nothing any more, so no contact would tell.
    std::vector<Handle<GameObject>> left;
    for (const Handle<GameObject>& r : riders_)
        if (r && r->transform()->parent() != transform()) left.push_back(r);
    std::erase_if(riders_, [](const Handle<GameObject>& r) { return !r; });
    // Handled from a separate list because Forget erases from riders_, which would upset a loop
    // running over it.
    for (const Handle<GameObject>& r : left) {
        if (!r) continue;
        Forget(r.get());
        Release(r.get());
    }
}

PW_REGISTER(bus_col) { bus_col::reflect(t); }

void bus_col::reflect(TypeBuilder<bus_col>& t) {
    t.field("drag", &bus_col::drag).state("riders", &bus_col::riders_);
}

}  // namespace pw
