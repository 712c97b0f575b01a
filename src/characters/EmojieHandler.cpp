/*
 * Plays a burst of emoji by copying one template at random spots around a centre, a quarter of a
 * second apart. Both the space key and ShowEmojies start the same routine, which picks a list by
 * kind, loads a random emoji's frames into the template's player and then makes the copy. All
 * bursts share that template, so frames are set and copied without a wait between them.
 */
#include "characters/EmojieHandler.h"

#include "characters/PlayGif.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/RectTransform.h"

namespace pw {

void StructFields<Emoji>::fields(FieldSet<Emoji>& f) { f.add("sprites", &Emoji::sprites); }

void EmojieHandler::Update() {
    if (Input::GetKeyDown(KeyCode::Space)) ShowEmojies(int(type), emojiCount);
}

void EmojieHandler::ShowEmojies(int emojiType, int count) {
    StartCoroutine(InstentiateEmojies(emojiType, count), "InstentiateEmojies");
}

Routine EmojieHandler::InstentiateEmojies(int emojiType, int count) {
    const std::vector<Emoji>* list = nullptr;
    switch (emojiType) {
        case 0: list = &happyEmojies; break;
        case 1: list = &sadEmojies; break;
        case 2: list = &angryEmojies; break;
        default: co_return;
    }
    for (int n = 0; n < count; ++n) {
        // Tested inside the loop, so a count below 1 ends quietly even when the list is empty.
        if (list->empty()) {
            Log::error("EmojieHandler on '" + name() + "': no emoji of kind " + std::to_string(emojiType) +
                       "; burst ended");
            co_return;
        }
        // Looked up again for each copy, since any of these objects may be destroyed during the
        // wait.
        PlayGif* player = playgif.get();
        GameObject* templ = emojiPlayer.get();
        RectTransform* centre = centerPoint.get();
        if (!player || !templ || !centre) {
            Log::error("EmojieHandler on '" + name() + "': " +
                       (!templ ? "emojiPlayer" : !player ? "playgif" : "centerPoint") + " is not set; burst ended");
            co_return;
        }
        // The upper bound is exclusive for whole numbers: with 4 emoji the index runs from 0 to 3.
        const Emoji& pick = (*list)[size_t(Random::Range(0, int(list->size())))];
        // The copy takes the frames from its template, so they are set there first.
        player->sprites = pick.sprites;
        const Vec3 c = centre->position();
        // With a centre at x 200 and bounds of 50, the copy lands between 150 and 250.
        const float a = Random::Range(-boundsFromCenter, boundsFromCenter);
        const float b = Random::Range(-boundsFromCenter, boundsFromCenter);
        GameObject* copy = Instantiate(templ, Vec3{c.x + a, c.y + b, 0.0f}, canvas.get());
        copy->transform()->setRotationZ(0.0f);
        copy->SetActive(true);
        // A count of 3 gives copies at about 0, 0.25 and 0.5 seconds.
        co_await WaitForSeconds(0.25f);
    }
}

PW_REGISTER(EmojieHandler) {
    t.field("sadEmojies", &EmojieHandler::sadEmojies)
        .field("happyEmojies", &EmojieHandler::happyEmojies)
        .field("angryEmojies", &EmojieHandler::angryEmojies)
        .field("centerPoint", &EmojieHandler::centerPoint)
        .field("boundsFromCenter", &EmojieHandler::boundsFromCenter)
        .field("canvas", &EmojieHandler::canvas)
        .field("emojiPlayer", &EmojieHandler::emojiPlayer)
        .field("playgif", &EmojieHandler::playgif)
        .field("emojiCount", &EmojieHandler::emojiCount)
        .field("type", &EmojieHandler::type);
}

}  // namespace pw
