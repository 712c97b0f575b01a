#pragma once
// A garment item: a shirt, trousers or frock by its tag. It lies folded, looks worn while
// pressed, and is put on by the accepting character it is released over.
#include <string>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class Image;
class QuillbyCharacters;

class PlayerDress : public Component {
public:
    const Sprite* newWearSimple = nullptr;
    const Sprite* newWearHolding = nullptr;
    const Sprite* newDressFolding = nullptr;
    bool isFrog = false;
    const Sprite* newFrogSit = nullptr;
    const Sprite* newFrogSitHolding = nullptr;
    Handle<GameObject> mySibling;
    Handle<Image> myImage;
    Handle<QuillbyCharacters> _tempPlayer;

    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& c) override;
    void OnTriggerExit2D(Collider2D* other) override;
    void OnMouseDown() override;
    void OnMouseUp() override;

    // Whether a character tagged `characterTag` takes a garment tagged `garmentTag`; a trigger
    // contact (a carried garment) and a solid one accept slightly different sets.
    static bool Accepts(const std::string& characterTag, const std::string& garmentTag, bool trigger);

private:
    void Touch(GameObject* other, bool trigger);
    void Show(const Sprite* s, Vec2 colliderSize);
    void warnOnce(const std::string& text);
    bool warned_ = false;
};

}  // namespace pw
