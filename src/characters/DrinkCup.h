#pragma once
// A cup a character drinks from: the face shows it drunk. The places' cups implement it.
namespace pw {

class DrinkCup {
public:
    virtual ~DrinkCup() = default;
    // 1 shows it full, 2 drunk.
    virtual void ChangeSprite(int index) = 0;
};

}  // namespace pw
