#pragma once
// Bursts of happy, sad or angry emoji: copies of one template popping up one after another at
// random places around a centre point. Code starts a burst with ShowEmojies; the space key starts
// one of the kind and size set on the component.
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class PlayGif;
class RectTransform;

enum class EmojiType { Happy = 0, Sad = 1, Angry = 2 };

// The frames of one emoji animation.
struct Emoji {
    std::vector<const Sprite*> sprites;
};

template <> struct StructFields<Emoji> {
    static void fields(FieldSet<Emoji>& f);
};

class EmojieHandler : public Component {
public:
    std::vector<Emoji> sadEmojies;
    std::vector<Emoji> happyEmojies;
    std::vector<Emoji> angryEmojies;
    Handle<RectTransform> centerPoint;
    float boundsFromCenter = 0.0f;
    Handle<Transform> canvas;
    Handle<GameObject> emojiPlayer;
    Handle<PlayGif> playgif;
    int emojiCount = 1;
    EmojiType type = EmojiType::Happy;

    void Update() override;
    // Several bursts may run at once. Kinds outside 0..2 and counts below 1 make nothing.
    void ShowEmojies(int emojiType, int count);
    Routine InstentiateEmojies(int emojiType, int count);
};

}  // namespace pw
