// Clips: sample data made at run time, sound files read by name (and what a missing or
// broken one gives), and clip fields in scene data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"

using namespace pw;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low 16 bits, low byte first: 0x1234 becomes 34 12. The wider writers build on this
// one, so the byte order holds for them too.
void put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void put64(Bytes& b, uint64_t v) {
    put32(b, uint32_t(v));
    put32(b, uint32_t(v >> 32));
}
// Writes the characters without the closing zero, as the tags in these formats need.
void putText(Bytes& b, const char* s) {
    while (*s) b.push_back(uint8_t(*s++));
}

// 16-bit PCM, every sample the same value.
Bytes wav(int channels, int rate, int frames, int16_t value) {
    Bytes b;
    // Size of the samples in bytes: two for each channel of each frame.
    uint32_t data = uint32_t(frames * channels * 2);
    putText(b, "RIFF");
    // This size counts what follows it: 8 bytes of tags, 4 for the format size, 16 of format
    // fields and 8 for the data tag and size, which makes 36 plus the samples.
    put32(b, 36 + data);
    putText(b, "WAVEfmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, uint32_t(channels));
    put32(b, uint32_t(rate));
    put32(b, uint32_t(rate * channels * 2));
    put16(b, uint32_t(channels * 2));
    put16(b, 16);
    putText(b, "data");
    put32(b, data);
    // The cast keeps the bit pattern of negative values, so -8192 is stored unchanged and reads
    // back as -8192 / 32768 = -0.25.
    for (int i = 0; i < frames * channels; ++i) put16(b, uint16_t(value));
    return b;
}

// Builds a page with a single segment. Its length is stored in one byte, and 255 would mean that
// the packet goes on, so body must stay below 255 bytes. The bodies used here have 30 or 40.
Bytes oggPage(uint64_t granule, uint32_t serial, uint32_t seq, const Bytes& body) {
    Bytes b;
    putText(b, "OggS");
    b.push_back(0);
    // Page 0 carries the flag that marks the start of a stream.
    b.push_back(seq == 0 ? 2 : 0);
    put64(b, granule);
    put32(b, serial);
    put32(b, seq);
    put32(b, 0);  // checksum: not checked when only the length is read
    b.push_back(1);
    b.push_back(uint8_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// A stream with the Vorbis identification header and a last page at `frames`.
Bytes oggVorbis(int channels, int rate, uint64_t frames) {
    Bytes id{1};
    putText(id, "vorbis");
    put32(id, 0);
    id.push_back(uint8_t(channels));
    put32(id, uint32_t(rate));
    put32(id, 0);
    put32(id, 128000);
    put32(id, 0);
    id.push_back(0xB8);
    id.push_back(1);
    Bytes b = oggPage(0, 7, 0, id);
    // The same serial, 7, ties the pages into one stream. This page gives half the frame count, so
    // a reader that stops before the last page gets the wrong length.
    Bytes mid = oggPage(frames / 2, 7, 1, Bytes(40, 0x55));
    Bytes last = oggPage(frames, 7, 2, Bytes(40, 0x55));
    b.insert(b.end(), mid.begin(), mid.end());
    b.insert(b.end(), last.begin(), last.end());
    return b;
}

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz: 417-byte frames of 1152 samples, after an ID3 tag.
Bytes mp3(int frames, bool mono) {
    Bytes b;
    putText(b, "ID3");
    // The last byte is the size of the tag's body and must match the 20 zero bytes added next, or
    // the first frame would not be where the tag says.
    b.insert(b.end(), {3, 0, 0, 0, 0, 0, 20});
    b.insert(b.end(), 20, 0);
    for (int f = 0; f < frames; ++f) {
        Bytes frame(417, 0);
        frame[0] = 0xFF;
        frame[1] = 0xFB;
        frame[2] = 0x90;
        // The top two bits of this byte hold the channel mode: 0xC0 is mono and 0x00 is stereo.
        frame[3] = mono ? 0xC0 : 0x00;
        b.insert(b.end(), frame.begin(), frame.end());
    }
    return b;
}

class AudioClips : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        Log::clear();
        // The test's name is part of the folder name, so the tests do not write into each other's
        // files.
        dir_ = fs::temp_directory_path() / ("pw_sounds_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left, since an old file could be found
        // by name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        AudioLibrary::setRoot(dir_.string());
    }
    void TearDown() override {
        // The root outlives the fixture, so it is changed before the folder it names is deleted.
        AudioLibrary::setRoot("");
        fs::remove_all(dir_);
    }
    void write(const std::string& file, const Bytes& b) {
        // Binary mode keeps the bytes as they are on platforms that convert line ends, and the
        // unnamed stream is closed when the statement ends, so the file is complete for the next
        // read.
        std::ofstream(dir_ / file, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    fs::path dir_;
};

}  // namespace

TEST_F(AudioClips, SampleDataRoundTripsAndWraps) {
    // The length is given in frames: 4 frames of 2 channels hold 8 values and last 4 / 8000 =
    // 0.0005 s.
    AudioClipRef c = AudioClip::Create("voice", 4, 2, 8000);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->samples(), 4);
    EXPECT_EQ(c->channels(), 2);
    EXPECT_EQ(c->frequency(), 8000);
    EXPECT_FLOAT_EQ(c->length(), 0.0005f);

    // Filled with 9 so that the zeros below must come from GetData and not from the vector itself.
    std::vector<float> out(8, 9.0f);
    ASSERT_TRUE(c->GetData(out, 0));
    EXPECT_EQ(out, std::vector<float>(8, 0.0f)) << "a new clip is silent";

    // Frames 3, 0: written from the last frame, wrapping to the first.
    ASSERT_TRUE(c->SetData(std::vector<float>{0.3f, -0.3f, 0.5f, -0.5f}, 3));
    std::vector<float> all(8);
    c->GetData(all, 0);
    EXPECT_EQ(all, (std::vector<float>{0.5f, -0.5f, 0, 0, 0, 0, 0.3f, -0.3f}));
    std::vector<float> tail(6);
    c->GetData(tail, 3);
    // Six values are three frames: 3, then 0 and 1 after the wrap.
    EXPECT_EQ(tail, (std::vector<float>{0.3f, -0.3f, 0.5f, -0.5f, 0, 0}));
    std::vector<float> far(2);
    // Frame 7 of a 4-frame clip is frame 3.
    c->GetData(far, 7);  // offsets past the end wrap too
    EXPECT_EQ(far, (std::vector<float>{0.3f, -0.3f}));

    // Taken after the wrapping calls. Four calls below must warn: the non-numbers, the overlong
    // data and the two negative offsets. The first two still return true because they write what
    // they can.
    int warnings = Log::count(LogLevel::Warning);
    EXPECT_TRUE(c->SetData(std::vector<float>{NAN, INFINITY}, 1));
    c->GetData(far, 1);
    EXPECT_EQ(far, (std::vector<float>{0, 0})) << "values that are not numbers are written as 0";
    EXPECT_TRUE(c->SetData(std::vector<float>(20, 0.25f), 0));
    c->GetData(all, 0);
    EXPECT_EQ(all, std::vector<float>(8, 0.25f)) << "values beyond the clip are dropped";
    EXPECT_FALSE(c->SetData(all, -1));
    EXPECT_FALSE(c->GetData(all, -1));
    EXPECT_EQ(Log::count(LogLevel::Warning), warnings + 4);
}

TEST_F(AudioClips, CreateRefusesUnusableShapes) {
    struct Case {
        int samples, channels, frequency;
    };
    // The last row has 2^30 frames of 8 channels, or 2^33 values, which is more than a 32-bit
    // count can hold.
    const Case bad[] = {{0, 1, 44100}, {-5, 1, 44100}, {100, 0, 44100}, {100, 9, 44100},
                        {100, 1, 0},   {100, 1, -8000}, {100, 1, 500000}, {1 << 30, 8, 44100}};
    for (const Case& c : bad) {
        int warnings = Log::count(LogLevel::Warning);
        EXPECT_FALSE(AudioClip::Create("x", c.samples, c.channels, c.frequency));
        EXPECT_EQ(Log::count(LogLevel::Warning), warnings + 1) << c.samples << " " << c.channels << " " << c.frequency;
    }
    AudioClipRef none;
    EXPECT_THROW(none->length(), NullRef) << "an empty clip reference faults instead of crashing";
}

TEST_F(AudioClips, SoundFilesByName) {
    write("beep.wav", wav(1, 8000, 4000, 16384));
    write("duet.wav", wav(2, 22050, 11025, -8192));
    write("wind.ogg", oggVorbis(2, 22050, 44100));
    write("drum.mp3", mp3(10, true));
    write("both.wav", wav(1, 8000, 800, 0));
    // Lasts 1 s against 0.1 s for the WAV of the same name, so the length shows which file was
    // chosen.
    write("both.ogg", oggVorbis(1, 8000, 8000));
    write("noise.wav", Bytes{'n', 'o', 'i', 's', 'e'});
    write("cut.wav", [] {
        Bytes b = wav(1, 8000, 100, 1);
        // The header alone takes 44 bytes, so 30 end in the middle of the format fields.
        b.resize(30);
        return b;
    }());
    write("empty.ogg", {});
    // A well-formed page whose body lacks the Vorbis header.
    write("hollow.ogg", oggPage(0, 1, 0, Bytes(30, 0)));
    write("static.mp3", Bytes(3000, 0xFF));
    struct Case {
        const char* name;
        bool placeholder;
        float length;
        int channels, frequency;
        float firstSample;
    };
    // First samples are the stored value over 32768, so 16384 gives 0.5. The MP3 lasts 10 frames
    // of 1152 samples, which is 11520 / 44100 s. Failed loads expect the placeholder: silent, 1 s,
    // mono, 44100 Hz.
    const Case cases[] = {
        {"beep", false, 0.5f, 1, 8000, 0.5f},
        {"duet", false, 0.5f, 2, 22050, -0.25f},
        {"wind", false, 2.0f, 2, 22050, 0},     // only the header is read
        {"drum", false, 11520.0f / 44100, 1, 44100, 0},
        {"drum.mp3", false, 11520.0f / 44100, 1, 44100, 0},
        {"both", false, 0.1f, 1, 8000, 0},      // WAV comes first
        {"missing", true, 1.0f, 1, 44100, 0},
        {"noise", true, 1.0f, 1, 44100, 0},
        {"cut", true, 1.0f, 1, 44100, 0},
        {"empty", true, 1.0f, 1, 44100, 0},
        {"hollow", true, 1.0f, 1, 44100, 0},
        {"static", true, 1.0f, 1, 44100, 0},
        {"../secret", true, 1.0f, 1, 44100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int warnings = Log::count(LogLevel::Warning);
        AudioClipRef clip = AudioLibrary::get(c.name);
        // Even a missing or broken file gives a clip, so callers can play the result without a
        // test for null.
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->isPlaceholder(), c.placeholder);
        EXPECT_NEAR(clip->length(), c.length, 1e-5f);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        std::vector<float> first(1);
        clip->GetData(first, 0);
        EXPECT_NEAR(first[0], c.firstSample, 1e-4f);
        EXPECT_EQ(Log::count(LogLevel::Warning), warnings + (c.placeholder ? 1 : 0));
        // Placeholders are kept as well, so a second request for a missing sound returns the same
        // clip and does not warn again.
        EXPECT_EQ(AudioLibrary::get(c.name), clip) << "loaded once";
        EXPECT_EQ(Log::count(LogLevel::Warning), warnings + (c.placeholder ? 1 : 0)) << "one warning per sound";
    }
    EXPECT_FALSE(AudioLibrary::get(""));
}

TEST_F(AudioClips, PlaceholderPlaysForItsSecond) {
    GameObject* go = GameObject::Create("radio");
    auto* s = go->AddComponent<AudioSource>();
    s->setClip(AudioLibrary::get("not_there"));
    s->Play();
    // 49 frames are 0.98 s, just short of the placeholder's 1 s; the next frame reaches it.
    Engine::get().runFrames(49, 0.02);
    EXPECT_TRUE(s->isPlaying());
    Engine::get().runFrames(1, 0.02);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioClips, SceneDataNamesSounds) {
    // 1600 frames at 8000 Hz last 0.2 s, which is why the source has stopped after ten frames
    // further down.
    write("chime.wav", wav(1, 8000, 1600, 1000));
    fs::path scene = dir_ / "hall.json";
    std::ofstream(scene) << R"({"objects": [
        {"name": "Chime", "components": [{"type": "AudioSource",
            "fields": {"clip": "chime", "volume": 0.5, "pitch": 1, "loop": false, "playOnAwake": true, "mute": false}}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "fields": {"clip": null, "playOnAwake": true}}]},
        {"name": "Listener", "components": [{"type": "AudioListener"}]}
    ]})";
    LoadResult r = Engine::get().scenes().loadNow(scene.string());
    ASSERT_TRUE(r.ok) << r.error;
    auto* chime = GameObject::Find("Chime")->GetComponent<AudioSource>();
    ASSERT_TRUE(chime->clip());
    EXPECT_EQ(chime->clip()->name(), "chime");
    EXPECT_EQ(chime->volume, 0.5f);
    EXPECT_TRUE(chime->isPlaying()) << "play on awake at load";
    // Play on awake is set here too, but without a clip nothing starts.
    EXPECT_FALSE(GameObject::Find("Quiet")->GetComponent<AudioSource>()->isPlaying());
    Engine::get().runFrames(10, 0.02);
    EXPECT_FALSE(chime->isPlaying());

    // Copies share the clip; the dump writes the sound's name.
    GameObject* copy = Instantiate(GameObject::Find("Chime"));
    EXPECT_EQ(copy->GetComponent<AudioSource>()->clip(), chime->clip());
    const auto* f = Registry::get<AudioSource>().field("clip");
    ASSERT_TRUE(f);
    // Writes the name that scene data uses, so the written field can be loaded again.
    EXPECT_EQ(f->write(*chime, WriteCtx{}), "chime");

    std::ofstream(dir_ / "bad.json") << R"({"objects": [{"name": "B", "components": [
        {"type": "AudioSource", "fields": {"clip": 12}}]}]})";
    LoadResult bad = Engine::get().scenes().validateFile((dir_ / "bad.json").string(), false);
    // A number where a sound name belongs must fail validation, and the error must give the path
    // of the field so it can be found in the file.
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("fields/clip"), std::string::npos) << bad.error;
}
