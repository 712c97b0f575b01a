#pragma once
// The tissue box: each tap pulls one tissue out of its opening, five at most.
#include "platform/Engine.h"
#include "platform/core/Registry.h"

namespace pw {

class TissueController : public Component {
public:
    Handle<GameObject> TissuePrefab;
    Handle<Transform> TissueMask;

    void TissueBoxClicked();

    static void reflect(TypeBuilder<TissueController>& t);

private:
    Handle<GameObject> _tempTissue;
    int count = 0;
};

}  // namespace pw
