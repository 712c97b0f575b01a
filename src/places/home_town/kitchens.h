#pragma once
// The house kitchen's controller; a carried oven item shows and hides its oven indicators.
#include "platform/Engine.h"

namespace pw {

class Image;

class kitchens : public Component {
public:
    Handle<Image> OvenitemIndicator;
    Handle<Image> OvenIndicator;

    // The controller started last; null before.
    static Handle<kitchens> Instance() { return _instance; }

    void Start() override;

private:
    static Handle<kitchens> _instance;
};

}  // namespace pw
