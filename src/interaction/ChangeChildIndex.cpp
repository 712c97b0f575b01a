/*
 * Moves this object to the start or end of its sibling list, depending on where it and the net now
 * stand.
 */
#include "interaction/ChangeChildIndex.h"

#include "platform/core/Registry.h"

namespace pw {

void ChangeChildIndex::ChangeLayer() {
    Transform* p = parent.get();
    if (!p) {
        Log::warning("ChangeChildIndex on '" + name() + "' has no parent to look among");
        return;
    }
    // An object not found keeps the index of an earlier call.
    const GameObject* n = net.get();
    for (int i = 0; i < p->childCount(); ++i) {
        const GameObject* child = p->GetChild(i)->gameObject();
        if (child == gameObject()) myLayer = i;
        if (n && child == n) netLayer = i;
    }
    // With children X, net, self the net is at 1 and self at 2, so self goes first; the net is
    // then at 2, and the next call sends self last, restoring the order.
    if (netLayer == 2) transform()->SetAsLastSibling();
    else if (netLayer == 1 && myLayer == 2) transform()->SetAsFirstSibling();
    else if (netLayer == 1 && myLayer == 0) transform()->SetAsLastSibling();
    else if (netLayer == 0) transform()->SetAsFirstSibling();
}

PW_REGISTER(ChangeChildIndex) {
    t.field("parent", &ChangeChildIndex::parent)
        .field("net", &ChangeChildIndex::net)
        .field("myLayer", &ChangeChildIndex::myLayer)
        .field("netLayer", &ChangeChildIndex::netLayer)
        .method("ChangeLayer", &ChangeChildIndex::ChangeLayer);
}

}  // namespace pw
