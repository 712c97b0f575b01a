// The sound device (SDL2_mixer on SDL's dummy driver): voices follow the logical clock,
// and without a device everything is only recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

using namespace pw;

namespace {

// Sets SDL's audio driver for one test and puts the old value back.
class DriverScope {
public:
    explicit DriverScope(const char* driver) {
        if (const char* v = std::getenv("SDL_AUDIODRIVER")) old_ = v;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverScope() {
        AudioSystem::get().closeDevice();
        if (old_) setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> old_;
};

AudioClipRef tone(const std::string& name, float seconds) {
    int n = int(seconds * 22050);
    AudioClipRef c = AudioClip::Create(name, n, 1, 22050);
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) s[size_t(i)] = 0.2f * std::sin(float(i) * 0.1f);
    c->SetData(s, 0);
    return c;
}

class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        Log::clear();
    }
    AudioSource* source(const std::string& name) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    }
};

}  // namespace

TEST_F(AudioDevice, NoDeviceMeansRecordOnly) {
    DriverScope driver("pw_no_such_driver");
    int warnings = Log::count(LogLevel::Warning);
    EXPECT_FALSE(AudioSystem::get().openDevice());
    EXPECT_EQ(Log::count(LogLevel::Warning), warnings + 1);
    EXPECT_FALSE(AudioSystem::get().deviceOpen());
    AudioSource* s = source("radio");
    s->setClip(tone("hum", 0.1f));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(AudioSystem::get().deviceVoices(), 0);
    EXPECT_EQ(AudioSystem::get().record()["device"], "none");
    Engine::get().runFrames(5, 0.02);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioDevice, VoicesFollowTheLogicalClock) {
    DriverScope driver("dummy");
    if (!AudioSystem::get().openDevice()) GTEST_SKIP() << "SDL2_mixer cannot open the dummy driver here";
    EXPECT_EQ(AudioSystem::get().record()["device"], "sdl2_mixer");

    AudioSource* a = source("a");
    // Long enough that the device cannot finish a buffer before the test looks.
    a->setClip(tone("song", 2.0f));
    a->Play();
    EXPECT_EQ(AudioSystem::get().deviceVoices(), 1);
    a->PlayOneShot(tone("blip", 0.1f), 0.5f);
    EXPECT_EQ(AudioSystem::get().deviceVoices(), 2);
    a->pitch = 1.5f;  // restarts the voice with a buffer for the new pitch
    Engine::get().runFrames(1, 0.02);
    EXPECT_EQ(AudioSystem::get().deviceVoices(), 2);
    Engine::get().runFrames(5, 0.02);
    EXPECT_EQ(AudioSystem::get().deviceVoices(), 1) << "the one-shot ended";
    Engine::get().runFrames(62, 0.02);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(AudioSystem::get().deviceVoices(), 0);

    AudioSource* b = source("b");
    b->loop = true;
    b->setClip(tone("loop", 0.1f));
    b->setTime(0.05f);
    b->Play();
    Engine::get().runFrames(30, 0.02);
    EXPECT_TRUE(b->isPlaying());
    EXPECT_EQ(AudioSystem::get().deviceVoices(), 1);
    b->Pause();
    b->UnPause();
    b->mute = true;
    Engine::get().runFrames(1, 0.02);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(AudioSystem::get().deviceVoices(), 0);

    // A silent placeholder takes no channel; a source destroyed while playing frees its own.
    AudioSource* c = source("c");
    c->setClip(AudioLibrary::get("pw_no_such_sound"));
    c->Play();
    EXPECT_TRUE(c->isPlaying());
    EXPECT_EQ(AudioSystem::get().deviceVoices(), 0);
    c->setClip(tone("long", 2.0f));
    c->Play();
    EXPECT_EQ(AudioSystem::get().deviceVoices(), 1);
    Destroy(c->gameObject());
    Engine::get().runFrames(1, 0.02);
    EXPECT_EQ(AudioSystem::get().deviceVoices(), 0);

    // Closing the device leaves the clocks running.
    AudioSource* d = source("d");
    d->setClip(tone("after", 0.2f));
    d->Play();
    AudioSystem::get().closeDevice();
    EXPECT_TRUE(d->isPlaying());
    Engine::get().runFrames(10, 0.02);
    EXPECT_FALSE(d->isPlaying());
    EXPECT_EQ(Engine::get().faultCount(), 0);
}
