#pragma once
// A picture in a rect: a sprite (or a plain colour without one), drawn simple, sliced, tiled
// or filled. Filled draws the fraction fillAmount from fillOrigin.
#include "platform/core/Registry.h"
#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace pw {

// The registered "fillAmount": clamped to 0..1 on the way in.
struct FillAmountField {
    float value = 1.0f;
};
template <> struct FieldCodec<FillAmountField> {
    static constexpr const char* kind = "float";
    static void read(const json& j, FillAmountField& v, ReadCtx& c);
    static json write(const FillAmountField& v, const WriteCtx&) { return v.value; }
    static void copy(FillAmountField& d, const FillAmountField& s, const CopyCtx&) { d = s; }
};

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    // Horizontal: origin 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: corner 0 bottom-left,
    // 1 top-left, 2 top-right, 3 bottom-right. Radial180/360: 0 bottom, 1 left, 2 top, 3 right.

    const Sprite* sprite = nullptr;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fill_.value; }
    void setFillAmount(float v);  // clamped to 0..1; has an effect only when the type is filled
    // anchorMax := anchorMin; sizeDelta := the sprite's pixel size in canvas units.
    void SetNativeSize() override;
    // Layout hints: a plain image asks for no flexible space.
    float flexibleWidth() const { return -1.0f; }
    float flexibleHeight() const { return -1.0f; }

    bool fillDrawItem(DrawItem& item) const override;
    static void describeFields(TypeBuilder<Image>& t);

private:
    FillAmountField fill_;
};

}  // namespace pw
