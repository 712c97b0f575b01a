// The study room: the screens' boot window, the board that only the pen opens, the printer and
// the lamps.
#include <string>

#include "RoomsRun.h"
#include "interaction/DragAndDropTarvo.h"
#include "places/home_town/study_room.h"
#include "platform/render/LineRenderer.h"

using namespace rooms;

namespace {

// Works the screens with real pointer taps, so a disabled button counts, and the board, printer
// and lamps by registered method name. SetUp opens the study for each test. What the hand holds is
// set directly on the shared drag object, with no drag played out.
class StudyRoom : public RoomsRun {
protected:
    void SetUp() override { open("study"); }
    static study_room* room() { return find("StudyRoom")->GetComponent<study_room>(); }
};

}  // namespace

TEST_F(StudyRoom, ScreensBootIgnoreTapsWhileBootingThenRunAndGoOff) {
    struct Case {
        const char* screen;
        const char* boot;
        const char* running;
    };
    const Case cases[] = {{"Screen1", "Boot1", "Run1"}, {"Screen2", "Boot2", "Run2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // The second round proves that switching off brings the screen back to its starting state,
        // ready to boot again.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            tap(c.screen);
            EXPECT_TRUE(shown(c.boot));
            EXPECT_FALSE(shown(c.running));
            EXPECT_FALSE(buttonOn(c.screen));
            // With the two frames of the next tap, the boot window is checked about 0.54 s after
            // the first tap and must still show; by about 1.54 s it must have gone.
            runFor(0.5);
            tap(c.screen);  // still booting: the button is off
            EXPECT_TRUE(shown(c.boot));
            runFor(1.0);
            EXPECT_FALSE(shown(c.boot));
            EXPECT_TRUE(shown(c.running));
            EXPECT_TRUE(buttonOn(c.screen));
            tap(c.screen);
            EXPECT_FALSE(shown(c.boot));
            EXPECT_FALSE(shown(c.running));
        }
    }
    // Both counters are back at 0 after two full rounds of boot, run and off.
    EXPECT_EQ(room()->counter1, 0);
    EXPECT_EQ(room()->counter2, 0);
}

TEST_F(StudyRoom, OnlyThePenOpensTheBoardAndLeavingErasesTheLine) {
    DragAndDropTarvo* drag = DragAndDropTarvo::Instance().get();
    ASSERT_TRUE(drag);
    struct Case {
        const char* held;  // nullptr: an empty hand
        bool opens;
    };
    // The pen comes last because the board stays open once opened, and the two refusals need it
    // closed to prove anything.
    const Case cases[] = {{nullptr, false}, {"ruler", false}, {"pen", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held ? c.held : "empty hand");
        drag->draggedObject = c.held ? find(c.held) : nullptr;
        call("StudyRoom", "study_room", "enters");
        EXPECT_EQ(shown("BoardLayer"), c.opens);
        EXPECT_EQ(shown("BoardLine"), c.opens);
        EXPECT_EQ(errors(), 0);
    }
    LineRenderer* line = any("BoardLine")->GetComponent<LineRenderer>();
    // The line gets three points first, so the count of 0 after `exits` shows that it was erased
    // and not merely hidden.
    line->SetPositions({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    call("StudyRoom", "study_room", "exits");
    EXPECT_FALSE(shown("BoardLayer"));
    EXPECT_FALSE(shown("BoardLine"));
    EXPECT_EQ(line->positionCount, 0);
}

TEST_F(StudyRoom, EachPrintLeavesOneMoreCopyAtThePrinter) {
    Transform* items = find("ItemParent")->transform();
    const Vec3 at = find("PrinterSpot")->transform()->localPosition();
    // The parent may already have children, so the copies are counted from here: indices before to
    // before + 2.
    const int before = items->childCount();
    for (int i = 0; i < 3; ++i) call("StudyRoom", "study_room", "printer");
    // An assert, because the checks below read the children by index.
    ASSERT_EQ(items->childCount(), before + 3);
    for (int i = before; i < items->childCount(); ++i) {
        Transform* copy = items->GetChild(i);
        EXPECT_EQ(copy->localPosition().x, at.x);
        EXPECT_EQ(copy->localPosition().y, at.y);
        EXPECT_EQ(copy->localScale().x, 1.0f);
        EXPECT_EQ(copy->localScale().z, 0.0f);
    }
    // `temp` follows the newest copy, which is the last child.
    EXPECT_EQ(room()->temp.get(), items->GetChild(items->childCount() - 1)->gameObject());
    // The copies take the spot's local position but hang under ItemParent, so the spot itself
    // stays childless.
    EXPECT_EQ(find("PrinterSpot")->transform()->childCount(), 0);
}

TEST_F(StudyRoom, LampsToggleAndTheSkeletonScores) {
    call("StudyRoom", "study_room", "light1");
    call("StudyRoom", "study_room", "light2");
    // One call each ends with Lamp1 on and Lamp2 off, so the lamps start the other way round.
    EXPECT_TRUE(shown("Lamp1"));
    EXPECT_FALSE(shown("Lamp2"));
    call("StudyRoom", "study_room", "light1");
    EXPECT_FALSE(shown("Lamp1"));
    call("StudyRoom", "study_room", "skeletonach");
    EXPECT_FLOAT_EQ(points("Skeleton"), 50.0f);
}
