// The room lock panel: its nine pieces pop in one after another on their own targets and curves
// with a pop each, over a base shown at once; hiding it mid-way stops the sequence and kills the
// pieces' tweens, so everything stays at scale 0 until the next showing starts from step 1.
#include <algorithm>
#include <string>
#include <vector>

#include "SettingsRoom.h"
#include "platform/anim/Ease.h"
#include "shell/lock_room.h"

using namespace settingsroom;

namespace {

struct Piece {
    const char* name;
    float target;
    Ease ease;
};
// objs[0..8] in the fixture, in step order.
const Piece kPieces[9] = {
    {"Lock", 1.3f, Ease::OutBack},
    {"Title", 1.0f, Ease::OutBack},
    {"Chain1", 1.0f, Ease::OutBack},
    {"Chain2", 1.0f, Ease::OutBounce},
    {"Star1", 1.0f, Ease::OutBounce},
    {"Star2", 1.0f, Ease::OutSine},
    {"Key", 1.0f, Ease::OutBounce},
    {"VideoButton", 1.3f, Ease::InOutBack},
    {"CloseButton", 1.0f, Ease::InOutBack},
};
const char* const kEntries[10] = {"Lock", "Title", "Chain1", "Chain2", "Star1",
                                  "Star2", "Key", "VideoButton", "CloseButton", "LockBase"};

class LockRoom : public SettingsRoom {
protected:
    // The panel is hidden at load, so it and its pieces are found through the canvas.
    static GameObject* panel() { return find("Canvas")->transform()->Find("LockPanel")->gameObject(); }
    static GameObject* entry(const std::string& n) { return panel()->transform()->Find(n)->gameObject(); }
    static lock_room* lock() { return panel()->GetComponent<lock_room>(); }
    static Vec3 scaleOf(const std::string& n) { return entry(n)->transform()->localScale(); }
    static void show() {
        AudioSystem::get().clearRecord();
        panel()->SetActive(true);
    }
    // Game times of the pops since the record was cleared.
    static std::vector<double> pops() {
        std::vector<double> out;
        for (const auto& e : AudioSystem::get().events())
            if (e.kind == "play" && e.object == "pop_s") out.push_back(e.time);
        return out;
    }
    static void expectAllZero(const char* when) {
        for (const char* n : kEntries) {
            const Vec3 s = scaleOf(n);
            EXPECT_TRUE(s.x == 0 && s.y == 0 && s.z == 0) << n << " " << when << ": " << s.x << ", " << s.y;
        }
    }
};

}  // namespace

TEST_F(LockRoom, EachPiecePopsInOnItsStepWithItsTargetAndCurve) {
    show();
    const double shownAt = now();
    EXPECT_EQ(scaleOf("LockBase"), (Vec3{1, 1, 0})) << "the base is full size at once";
    // Every frame until the last tween has ended: each piece's scale against its curve.
    struct Sample {
        double t;
        Vec3 s;
    };
    std::vector<std::vector<Sample>> seen(9);
    while (now() < shownAt + 2.7) {  // 2.35 s, and the frame rounding of nine waits
        frame();
        for (int k = 0; k < 9; ++k) seen[k].push_back({now(), scaleOf(kPieces[k].name)});
    }
    const std::vector<double> at = pops();
    ASSERT_EQ(at.size(), 9u) << "one pop a piece";
    for (int k = 0; k < 9; ++k) {
        const Piece& p = kPieces[k];
        SCOPED_TRACE(p.name);
        // 0.1 s, then 0.25 s a step, each wait ending on the first frame at or past it.
        const double gap = k == 0 ? at[0] - shownAt : at[k] - at[k - 1];
        const double wait = k == 0 ? 0.1 : 0.25;
        EXPECT_GE(gap, wait - 1e-6);
        EXPECT_LT(gap, wait + 0.02 + 1e-6);
        for (const Sample& m : seen[k]) {
            const double u = (m.t - at[k]) / 0.25;
            const float want = u <= 0 ? 0.0f : p.target * EaseValue(p.ease, float(std::min(u, 1.0)));
            EXPECT_NEAR(m.s.x, want, 0.002) << "at " << m.t - shownAt;
            EXPECT_FLOAT_EQ(m.s.x, m.s.y);
        }
        EXPECT_FLOAT_EQ(scaleOf(p.name).x, p.target);
    }
    EXPECT_FALSE(lock()->popping());
}

TEST_F(LockRoom, HidingMidSequenceStopsItAndTheNextShowingStartsFromNothing) {
    enum How { ComponentOff, PanelHidden };
    for (How how : {ComponentOff, PanelHidden}) {
        SCOPED_TRACE(how == ComponentOff ? "component disabled" : "panel hidden");
        show();
        const double shownAt = now();
        // At 1 s the fourth piece is half-way through its tween.
        while (now() < shownAt + 1.0) frame();
        ASSERT_EQ(pops().size(), 4u);
        ASSERT_GT(scaleOf("Chain2").x, 0.0f);
        ASSERT_LT(scaleOf("Chain2").x, 1.0f);
        if (how == ComponentOff) lock()->setEnabled(false);
        else panel()->SetActive(false);
        expectAllZero("at once");
        runFor(1.5);
        expectAllZero("1.5 s later");
        EXPECT_EQ(pops().size(), 4u) << "no more pops";

        if (how == ComponentOff) lock()->setEnabled(true);
        else panel()->SetActive(true);
        const double againAt = now();
        EXPECT_EQ(scaleOf("LockBase"), (Vec3{1, 1, 0}));
        runFor(0.08);
        EXPECT_EQ(pops().size(), 4u);
        for (const char* n : {"Lock", "Title", "Chain1", "Chain2"}) EXPECT_EQ(scaleOf(n).x, 0.0f) << n;
        while (pops().size() < 5 && now() < againAt + 0.5) frame();
        EXPECT_NEAR(pops().back() - againAt, 0.1, 0.021) << "step 1 again";
        runFor(2.5);
        EXPECT_EQ(pops().size(), 13u);
        EXPECT_FLOAT_EQ(scaleOf("CloseButton").x, 1.0f);
        // Hidden for the next case.
        panel()->SetActive(false);
        lock()->setEnabled(true);
    }
}

TEST_F(LockRoom, ABaseHiddenInTheHierarchyShowsNoAnimation) {
    entry("LockBase")->SetActive(false);
    show();
    EXPECT_EQ(scaleOf("LockBase"), (Vec3{1, 1, 0}));
    runFor(3.0);
    EXPECT_TRUE(pops().empty());
    for (const Piece& p : kPieces) EXPECT_EQ(scaleOf(p.name).x, 0.0f) << p.name;
    EXPECT_FALSE(lock()->popping());
}

TEST_F(LockRoom, MissingEntriesAreLeftOutWithAWarning) {
    // Entries 5..8 empty: the other pieces pop in on their steps, and every step still pops.
    for (int k = 5; k < 9; ++k) lock()->objs[k] = Handle<GameObject>{};
    show();
    runFor(3.0);
    EXPECT_EQ(pops().size(), 9u);
    EXPECT_FLOAT_EQ(scaleOf("Lock").x, 1.3f);
    EXPECT_EQ(scaleOf("Star2").x, 0.0f);
    panel()->SetActive(false);
    // Five entries: no base, so nothing tells that the panel is shown.
    lock()->objs.resize(5);
    show();
    runFor(3.0);
    EXPECT_TRUE(pops().empty());
    panel()->SetActive(false);
    EXPECT_EQ(faults(), 0);
    EXPECT_GE(Log::count(LogLevel::Warning), 1);
}
