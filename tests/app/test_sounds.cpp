// The shipped sounds: each WAV is exactly what its effect file in tools/sfx/effects/ makes (so a
// changed effect file cannot ship with a stale WAV, nor a WAV edited by hand), and every sound
// the shipped scenes and templates name is there and decodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../../tools/sfx/sfx.h"
#include "platform/Engine.h"
#include "platform/audio/AudioClip.h"

using namespace pw;
namespace fs = std::filesystem;

namespace {

const fs::path kAssets = PW_ASSETS_DIR;
const fs::path kEffects = kAssets.parent_path() / "tools" / "sfx" / "effects";

std::vector<fs::path> filesIn(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ext) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<uint8_t> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Validates every shipped scene and template with the sounds read from `soundsDir`; returns the
// warnings it gave about sounds.
std::vector<std::string> soundWarnings(const fs::path& soundsDir) {
    AudioLibrary::setRoot(soundsDir.string());
    Log::clear();
    for (const char* sub : {"scenes", "templates"})
        for (const fs::path& f : filesIn(kAssets / sub, ".json")) {
            LoadResult r = Engine::get().scenes().validateFile(f.string(), std::string(sub) == "templates");
            EXPECT_TRUE(r.ok) << r.error;
        }
    std::vector<std::string> out;
    for (const LogEntry& e : Log::entries())
        if (e.level == LogLevel::Warning && e.text.rfind("sound", 0) == 0) out.push_back(e.text);
    return out;
}

class ShippedSounds : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        Engine::get().scenes().setAssetsRoot(kAssets.string());
    }
    void TearDown() override {
        AudioLibrary::setRoot("");
        Engine::get().reset();
    }
};

TEST_F(ShippedSounds, EachWavIsWhatItsEffectFileMakes) {
    for (const fs::path& effect : filesIn(kEffects, ".sfx")) {
        SCOPED_TRACE(effect.string());
        const fs::path wav = kAssets / "sounds" / (effect.stem().string() + ".wav");
        ASSERT_TRUE(fs::is_regular_file(wav)) << "run tools/sfx/make_sounds.sh";
        EXPECT_TRUE(sfx::make(effect.string()) == bytesOf(wav)) << wav << " is stale: run tools/sfx/make_sounds.sh";
    }
    for (const fs::path& wav : filesIn(kAssets / "sounds", ".wav"))
        EXPECT_TRUE(fs::is_regular_file(kEffects / (wav.stem().string() + ".sfx"))) << wav << " has no effect file to remake it from";
}

TEST_F(ShippedSounds, EverySoundTheScenesNameIsThereAndDecodes) {
    // With no sound files, the data's every sound name shows up as missing.
    const fs::path none = fs::temp_directory_path() /
                          ("pw_no_sounds_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(none);
    std::set<std::string> named;
    const std::string lead = "sound '";
    for (const std::string& w : soundWarnings(none))
        if (w.rfind(lead, 0) == 0) named.insert(w.substr(lead.size(), w.find('\'', lead.size()) - lead.size()));
    fs::remove_all(none);
    ASSERT_FALSE(named.empty()) << "the scenes name no sound, or the missing-sound warning changed";

    for (const std::string& w : soundWarnings(kAssets / "sounds")) ADD_FAILURE() << w;
    for (const std::string& n : named) {
        SCOPED_TRACE(n);
        AudioClipRef c = AudioLibrary::get(n);
        ASSERT_TRUE(c.get());
        EXPECT_FALSE(c->isPlaceholder());
        EXPECT_EQ(c->channels(), 1);
        EXPECT_FALSE(c->rawData().empty()) << "not decoded";
    }
}

}  // namespace
