#pragma once
// A vehicle that seats characters: they shrink, turn kinematic and ride along as its children.
// Seating switches the vehicle's own collider to a trigger, which ends the solid contact that
// seated them; that ending is not the rider leaving, so only a rider taken out of the vehicle
// (picked up and carried off) is let go.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;

class DragAndDropTarvo;
class Rigidbody2D;

class bus_col : public Component {
public:
    Handle<DragAndDropTarvo> drag;

    void FixedUpdate() override;
    void OnCollisionEnter2D(const Collision2D& c) override;
    void OnCollisionExit2D(const Collision2D& c) override;

    static void reflect(TypeBuilder<bus_col>& t);

private:
    bool ShouldSeat(GameObject* o);
    void Seat(GameObject* o);
    // Seated again after our own trigger switch: as seated, with the scale it was first given.
    void Reseat(GameObject* o);
    void Hold(GameObject* o, Rigidbody2D* body);
    void Release(GameObject* o);
    bool IsRider(GameObject* o) const;
    void Forget(GameObject* o);
    void warnOnce(const std::string& key, const std::string& text);
    std::vector<Handle<GameObject>> riders_;
    std::map<uint64_t, Vec3> seatedScale_;  // by rider, its local scale under the vehicle
    std::set<std::string> warned_;
};

}  // namespace pw
