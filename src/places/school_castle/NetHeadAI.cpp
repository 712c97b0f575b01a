/*
 * On touching the ball, replaces its motion with a fixed push of {200, 100} through soccerHeader.
 */
#include "places/school_castle/NetHeadAI.h"

#include "places/school_castle/NetHeadPlayer.h"
#include "platform/core/Registry.h"

namespace pw {

void NetHeadAI::OnCollisionEnter2D(const Collision2D& c) {
    if (soccerContactIsBall(c)) soccerHeader(Ball, {200.0f, 100.0f}, *this);
}

PW_REGISTER(NetHeadAI) { t.field("Ball", &NetHeadAI::Ball); }

}  // namespace pw
