/*
 * Declares the washroom component: public handles to the pictures and objects it switches, the
 * button methods, the delayed calls that undo a tap, and the water routines. Private flags link
 * taps to routines: a tap sets them, and a running routine reads them between its waits.
 */
#pragma once
// The washroom's buttons: front door, vacuum, towel, lotion, bath tap and curtain, two basins that
// fill and drain, bath toys, the toilet's doors, flush and paper roll.
#include "platform/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"

namespace pw {

// The names are enough for the handles below; the .cpp includes the full types.
class Animation;
class BoxCollider2D;
class Image;

class WashRoom : public Component {
public:
    Handle<GameObject> Partical;
    Handle<Image> TapWater;
    Handle<Image> TapWater2;
    Handle<Image> CurtainOpen;
    Handle<Image> CurtainClose;
    Handle<Image> BasinTapWater;
    Handle<Image> BasinTapWater2;
    Handle<Image> BasinWater;
    Handle<Image> BasinWater2;
    Handle<Image> TowelStand;
    Handle<Image> TowelStandEmpty;
    Handle<GameObject> Towel;
    Handle<Image> ToiletWater;
    Handle<Image> FlushLeverOn;
    Handle<Image> FlushLeverOff;
    Handle<Image> DoorL;
    Handle<Image> DoorR;
    Handle<Image> OpenDoorL;
    Handle<Image> OpenDoorR;
    Handle<GameObject> ToiletPaperPrefabs;
    Handle<Transform> ToiletPaperPosition;
    Handle<BoxCollider2D> ToiletSeatCollider;
    Handle<Animation> Vacuum;
    Handle<Image> Frog;
    Handle<Image> Frog1;
    Handle<Image> Duck;
    Handle<Image> Duck1;
    Handle<Image> Glimmet;
    Handle<Image> Glimmet1;
    Handle<GameObject> openDoor;
    Handle<GameObject> CloseDoor;
    const Sprite* NormalBursh = nullptr;
    const Sprite* OppsoiteBursh = nullptr;
    Handle<GameObject> _tempPaper;

    static Handle<WashRoom> _instance;

    void Start() override;

    void MainDoorClicked();
    void VacuumClicked();
    void VacuumBtnEnabled();
    void TowelClicked();
    void LotionClicked();
    void TubTapClicked();
    void CurtainClicked();
    void BasinTapClicked(int _tempTap);
    void ToysClicked(int _tempToy);
    void FrogEnabled();
    void DuckEnabled();
    void GlimmetEnabled();
    void ToiletDoorClicked();
    void Flush();
    void FlushEnbaled();
    void ToiletRollerClicked();

    Routine WaterFlowRoutine();
    Routine BasinRoutine1();
    Routine BasinRoutine2();

    static void reflect(TypeBuilder<WashRoom>& t);

private:
    bool WaterFlow = false;
    bool waterOn = false, waterOff = false, water2_On = false, water2_Off = false;
    // Alpha of the basin water, from 0 for empty to about 1 for full; kept between presses, so
    // filling resumes where draining stopped.
    float _waterColor = 0.0f, _waterColor2 = 0.0f;
    // Papers made so far; this class only counts up.
    int Count = 0;
    // Needed to stop the bath routine; the basin routines keep no handle.
    RoutineHandle flow_;

    // Takes references, not copies, so a running routine sees flags changed by later taps.
    Routine basin(Handle<Image>& water, float& level, bool& on, bool& off);
    void basinTap(Handle<Image>& tap, bool& on, bool& off, const char* routine);
};

}  // namespace pw
