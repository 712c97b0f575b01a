#pragma once
// Draw items a test adds as if a canvas module drew them; cleared by the test that uses them.
#include "platform/render/DrawList.h"

namespace pw::testkit {

inline DrawList& extraItems() {
    static DrawList items;
    static bool added = [] {
        addDrawProvider([](DrawList& out) { out.insert(out.end(), items.begin(), items.end()); });
        return true;
    }();
    (void)added;
    return items;
}

}  // namespace pw::testkit
