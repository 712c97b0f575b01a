#pragma once
// What a garment's sprite memory needs of the character wearing it. The characters implement it,
// so this layer never depends on theirs.
namespace pw {

struct Sprite;

class GarmentWearer {
public:
    virtual ~GarmentWearer() = default;
    virtual const Sprite* SittingFrockSprite() const = 0;
    // A restored garment becomes every standing and folded sprite (the folded frock too when asked),
    // and the character counts as placed.
    virtual void WearRestored(const Sprite* standing, bool foldedFrockToo) = 0;
    virtual void WearRestoredSitting(const Sprite* sitting) = 0;
};

}  // namespace pw
