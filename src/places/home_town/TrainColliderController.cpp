/*
 * Fits a toy train piece to the slot it touches. The piece's tag has to suit the slot's name; its
 * own name then picks a row of kPieces, which gives the slot's picture and the piece's place.
 * These checks come before the first change, so a refused piece leaves everything as it was.
 */
#include "places/home_town/TrainColliderController.h"

#include <string>

#include "interaction/DragAndDropTarvo.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"

namespace pw {

namespace {

// sprite counts within Engine or Boxes, while position counts within one list shared by both
// kinds. "CenterRed" shows Boxes[5] and goes to positions[3].
struct Piece {
    const char* name;
    bool engine;  // false: a wagon piece, sprite from Boxes
    int sprite;
    int position;
};

// The engines take their sprites in reverse order; Center1 and End1 share a picture.
constexpr Piece kPieces[] = {
    {"ToyTrain", true, 2, 0},      {"ToyTrain2", true, 1, 1},    {"ToyTrain3", true, 0, 2},
    {"CenterRed", false, 5, 3},    {"CenterYellow", false, 3, 4}, {"Center3", false, 0, 5},
    {"End3", false, 0, 5},         {"Center1", false, 6, 6},     {"End1", false, 6, 7},
    {"End2", false, 4, 8},
};

}  // namespace

void TrainColliderController::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* piece = other->gameObject();
    const std::string& slot = name();
    bool engine;
    // A wagon piece may go to any of the three Boggi slots: its row depends on its own name, not
    // on the slot.
    if (piece->tag == "Engine" && slot == "Enginr") engine = true;
    else if (piece->tag == "TrainBox" && (slot == "Boggi1" || slot == "Boggi2" || slot == "Boggi3")) engine = false;
    else return;

    const Piece* row = nullptr;
    for (const Piece& p : kPieces)
        if (p.engine == engine && piece->name == p.name) row = &p;
    if (!row) return;

    const std::vector<const Sprite*>& sprites = engine ? Engine : Boxes;
    // The full table needs three Engine sprites, seven Boxes sprites and nine positions. A shorter
    // list stops just the pieces whose row reaches past its end.
    if (row->sprite >= static_cast<int>(sprites.size()) || row->position >= static_cast<int>(positions.size())) {
        Log::warning("TrainColliderController on \"" + slot + "\": " + (engine ? "Engine" : "Boxes") + " has " +
                     std::to_string(sprites.size()) + " sprites and positions " + std::to_string(positions.size()) +
                     " points, too few for \"" + piece->name + "\"");
        return;
    }

    if (Image* image = GetComponent<Image>()) image->sprite = sprites[row->sprite];
    else Log::warning("TrainColliderController on \"" + slot + "\" has no image");
    if (DragAndDropTarvo* drag = DragAndDropTarvo::Instance().get()) drag->draggedObject = Handle<GameObject>();
    other->setIsTrigger(false);
    const Vec2 at = positions[row->position];
    piece->transform()->setLocalPosition({at.x, at.y, 0});
}

PW_REGISTER(TrainColliderController) {
    t.field("Engine", &TrainColliderController::Engine)
        .field("Boxes", &TrainColliderController::Boxes)
        .field("positions", &TrainColliderController::positions);
}

}  // namespace pw
