/*
 * Switches the parent's input part off and on again for a lock overlay. lock() remembers in off_
 * what it disabled, which is also what locked() reports, and unlock() restores that part before it
 * works through the fixed child paths. Both look the parent up through the overlay's transform
 * when called.
 */
#include "ads/ParentLock.h"

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Button.h"

namespace pw {

namespace {

GameObject* parentOf(Component* overlay) {
    Transform* p = overlay->transform()->parent();
    if (!p) Log::warning(overlay->typeName() + " on '" + overlay->name() + "': no parent to lock");
    return p ? p->gameObject() : nullptr;
}

// The child reached by `path` (child indices), or null with a warning.
Transform* along(Component* overlay, Transform* from, const std::vector<int>& path) {
    std::string where;
    for (int i : path) {
        where += "/" + std::to_string(i);
        // For path 0, 1, 1, 4 where child 0 has a single child, the second step asks for index 1
        // of 1, so the walk stops and the warning names 0/1.
        if (i >= from->childCount()) {
            Log::warning(overlay->typeName() + " on '" + overlay->name() + "': the unlocked '" +
                         overlay->transform()->parent()->gameObject()->name + "' has no child " + where.substr(1) +
                         ", skipped");
            return nullptr;
        }
        from = from->GetChild(i);
    }
    return from;
}

}  // namespace

void ParentLock::lock(Component* overlay) {
    GameObject* parent = parentOf(overlay);
    if (!parent) return;
    Component* part = parent->GetComponent<BoxCollider2D>();
    if (!part) part = parent->GetComponent<BoxCollider>();
    if (!part) part = parent->GetComponent<Button>();
    // off_ is not set on this way out, so such a parent does not make locked() true.
    if (!part) return;  // nothing to switch off: the overlay only covers it
    part->setEnabled(false);
    off_ = part;
}

void ParentLock::unlock(Component* overlay) {
    if (Component* part = off_.get()) part->setEnabled(true);
    off_ = nullptr;
    if (GameObject* parent = parentOf(overlay)) {
        // The child paths belong to parents with a 2D box; one locked by its 3D box or button is
        // finished already.
        if (BoxCollider2D* box = parent->GetComponent<BoxCollider2D>()) {
            box->setEnabled(true);
            Transform* root = parent->transform();
            static const std::vector<std::vector<int>> kPaths = {{0}, {1}, {0, 1, 1, 4}};
            for (const auto& path : kPaths) {
                Transform* t = along(overlay, root, path);
                if (!t) continue;
                if (BoxCollider2D* b = t->gameObject()->GetComponent<BoxCollider2D>()) b->setEnabled(true);
                else
                    Log::warning(overlay->typeName() + " on '" + overlay->name() + "': '" + t->gameObject()->name +
                                 "' has no BoxCollider2D to switch on, skipped");
            }
        }
    }
    // Reached whatever was missing above, even the parent.
    overlay->gameObject()->SetActive(false);
}

}  // namespace pw
