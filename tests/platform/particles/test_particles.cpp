// Particle systems: play, stop and clear, emission on game time (frozen at time scale 0),
// seeded runs that repeat, children, activation, and the quads they draw.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Engine.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/DrawList.h"
#include "platform/core/Registry.h"

using namespace pw;

namespace {

// Each test starts from a reset engine and a fixed seed, so the counts and positions below don't
// depend on the test that ran before.
class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        Random::InitState(7);
    }
    // Emits 10 a second, each living 5 s, playing from the start.
    static ParticleSystem* system(const std::string& name = "sparkles", Transform* parent = nullptr) {
        // The object is inactive while the component is added and filled in. Its enable comes with
        // the second SetActive, when rate and lifetime are already set, and that enable is what
        // starts the play.
        GameObject* go = GameObject::Create(name, parent);
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->emissionRate = 10;
        ps->startLifetime = 5;
        go->SetActive(true);
        return ps;
    }
};

}  // namespace

TEST_F(Particles, EmissionCountsOnGameTime) {
    struct Case {
        const char* what;
        std::function<void(ParticleSystem*)> setup;
        float timeScale;
        // Counts follow from frames * step * time scale: 100 frames of 0.02 s at half speed are
        // one game second, so 10 particles.
        int frames;
        int count;
        bool playing;
    };
    // The 302-frame row ends at 6.04 s: 60 were emitted, and the 10 born in the first second are
    // past their 5 s, which leaves 50.
    const Case cases[] = {
        {"one second", [](ParticleSystem*) {}, 1, 50, 10, true},
        {"60 Hz frames", [](ParticleSystem*) {}, 1, 60, 10, true},  // ran with 1/60 s frames below
        {"the oldest die after their lifetime", [](ParticleSystem*) {}, 1, 302, 50, true},
        {"time scale 0 freezes it", [](ParticleSystem*) {}, 0, 300, 0, true},
        {"half speed", [](ParticleSystem*) {}, 0.5f, 100, 10, true},
        {"capped by maxParticles", [](ParticleSystem* s) { s->maxParticles = 7; }, 1, 100, 7, true},
        {"one cycle without looping",
         [](ParticleSystem* s) {
             // Emission ends at 1 s with 10 particles out. At 62 frames (1.24 s) those born by
             // 0.74 s are gone, so the last 3 remain and the system still counts as playing.
             s->looping = false;
             s->duration = 1;
             s->startLifetime = 0.5f;
         },
         1, 62, 3, true},
        {"done once the last particle died",
         [](ParticleSystem* s) {
             // Same setup, run to 1.56 s. The last particle, born around 1 s, died around 1.5 s,
             // and only then does isPlaying turn false.
             s->looping = false;
             s->duration = 1;
             s->startLifetime = 0.5f;
         },
         1, 78, 0, false},
        {"no lifetime, no particles", [](ParticleSystem* s) { s->startLifetime = 0; }, 1, 50, 0, true},
        {"values that are not numbers", [](ParticleSystem* s) {
             // Bad numbers must give no particles at all, yet the system stays in the playing
             // state.
             s->emissionRate = NAN;
             s->startSpeed = NAN;
             s->gravityModifier = INFINITY;
         }, 1, 50, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::get().reset();
        ParticleSystem* ps = system();
        // The setup runs on a system that is already playing. That works because no frame has run
        // yet, so the changed fields count from the first step.
        c.setup(ps);
        Time::setTimeScale(c.timeScale);
        Engine::get().runFrames(c.frames, std::string(c.what) == "60 Hz frames" ? 1.0 / 60 : 0.02);
        EXPECT_EQ(ps->particleCount(), c.count);
        EXPECT_EQ(ps->isPlaying(), c.playing);
    }
}

TEST_F(Particles, PlayStopClear) {
    ParticleSystem* ps = system();
    // The system played on its first enable, so it is switched off and on again for playOnAwake =
    // false to take effect.
    ps->playOnAwake = false;
    ps->gameObject()->SetActive(false);
    ps->gameObject()->SetActive(true);
    EXPECT_FALSE(ps->isPlaying());
    Engine::get().runFrames(50, 0.02);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    Engine::get().runFrames(50, 0.02);
    // A restart that dropped the particles would leave 10 at the check below instead of 20.
    ps->Play();  // playing already: goes on
    Engine::get().runFrames(50, 0.02);
    EXPECT_EQ(ps->particleCount(), 20);

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive()) << "what was emitted lives on";
    // The clock is now 6.04 s after Play. Of the 20 particles, those from the first second are
    // over 5 s old and those from the next are not.
    Engine::get().runFrames(202, 0.02);
    EXPECT_EQ(ps->particleCount(), 10) << "the first second's particles died, nothing new";
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    // Half a second gives 5 particles. The pause must hold both their number and their positions,
    // and the second Play adds 5 more instead of starting over.
    Engine::get().runFrames(25, 0.02);
    ps->Pause();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isPaused());
    auto before = ps->particles()[0].position;
    Engine::get().runFrames(50, 0.02);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_EQ(ps->particles()[0].position, before);
    ps->Play();  // resumes
    Engine::get().runFrames(25, 0.02);
    EXPECT_EQ(ps->particleCount(), 10);

    // Emit adds its particles at once, with no frame in between, on top of the 10 already there.
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 13);
}

TEST_F(Particles, SeededRunsRepeat) {
    auto run = [](unsigned seed) {
        // The seed is set after the reset and before the system exists, so every random draw of
        // the run comes from it.
        Engine::get().reset();
        Random::InitState(seed);
        ParticleSystem* ps = system();
        ps->gravityModifier = 1;
        ps->startColor = {1, 0, 0, 1};
        // 40 frames are 0.8 s, which gives the 8 particles asserted below. The size checks are
        // ASSERTs because the loop indexes both lists.
        Engine::get().runFrames(40, 0.02);
        return ps->particles();
    };
    auto a = run(99), b = run(99), other = run(100);
    ASSERT_EQ(a.size(), 8u);
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].color, (Color{1, 0, 0, 1}));
    }
    EXPECT_NE(a[0].position, a[1].position) << "each particle draws its own direction";
    EXPECT_NE(a[0].position, other[0].position) << "another seed, another run";
}

TEST_F(Particles, ChildrenAndActivation) {
    ParticleSystem* parent = system("burst");
    ParticleSystem* child = system("burst_child", parent->transform());
    parent->Stop();
    EXPECT_FALSE(child->isPlaying()) << "stopping a system stops its children";
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    // Both already play, so this call must leave the child alone: it still reaches 10 after one
    // second.
    parent->Play(false);
    Engine::get().runFrames(50, 0.02);
    EXPECT_EQ(child->particleCount(), 10);

    // The child goes inactive along with its parent, and that alone empties it and ends its play.
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(child->particleCount(), 0) << "deactivating forgets the particles";
    EXPECT_FALSE(child->isPlaying());
    // Only the parent's flag changes. The child keeps its own, so it starts again when the
    // hierarchy comes back.
    parent->playOnAwake = false;
    parent->gameObject()->SetActive(true);
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_TRUE(child->isPlaying()) << "each system plays on its own enable";

    child->setEnabled(false);
    Engine::get().runFrames(50, 0.02);
    EXPECT_EQ(child->particleCount(), 0);
}

TEST_F(Particles, DrawsAQuadPerParticle) {
    ParticleSystem* ps = system();
    // With no start speed the particles stay at the object's position, so all six quads share the
    // same corners.
    ps->startSpeed = 0;
    ps->startSize = 0.5f;
    ps->sortingOrder = 4;
    ps->transform()->setPosition({2, 3, 0});
    ps->transform()->setLocalScale({2, 2, 1});
    // 0.6 s at 10 a second gives 6 particles. Size 0.5 times scale 2 is a side of 1, so the
    // corners lie 0.5 either side of (2, 3).
    Engine::get().runFrames(30, 0.02);
    DrawList list;
    ParticleSystem::draw(list);
    ASSERT_EQ(list.size(), 6u);
    for (const DrawItem& d : list) {
        EXPECT_EQ(d.kind, DrawKind::Rect);
        EXPECT_EQ(d.owner, ps->gameObject());
        EXPECT_EQ(d.sortingOrder, 4);
        EXPECT_EQ(d.corners[0], Vec3(1.5f, 2.5f, 0)) << "local size, scaled with the object";
        EXPECT_EQ(d.corners[2], Vec3(2.5f, 3.5f, 0));
    }
    ps->gameObject()->SetActive(false);
    // The six old items are removed first, so an empty list afterwards shows that the inactive
    // system added nothing.
    list.clear();
    ParticleSystem::draw(list);
    EXPECT_TRUE(list.empty());
}

TEST_F(Particles, SceneData) {
    // Scene files and scripts reach members by these names, so renaming one in the registry breaks
    // this test.
    const TypeInfo& t = Registry::get<ParticleSystem>();
    for (const char* f : {"playOnAwake", "duration", "looping", "startLifetime", "startSpeed", "startSize",
                          "startColor", "emissionRate", "maxParticles", "gravityModifier"})
        EXPECT_TRUE(t.field(f)) << f;
    for (const char* m : {"Play", "Stop", "Clear", "Emit"}) EXPECT_TRUE(t.method(m)) << m;
    ParticleSystem* ps = system();
    ps->setStartColor({0, 1, 0, 0.5f});
    // 0.5 is exact in both float and double, so the written alpha can be compared for equality.
    EXPECT_EQ(t.field("startColor")->write(*ps, WriteCtx{}), nlohmann::json::array({0, 1, 0, 0.5}));
}
