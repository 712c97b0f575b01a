#pragma once
// A school room's room-entry step: run by the room's own OnEnable and again by the room switch,
// so a room shown from hidden runs it twice.

namespace pw {

struct RoomEntry {
    virtual ~RoomEntry() = default;
    virtual void EnterRoom() = 0;
};

}  // namespace pw
