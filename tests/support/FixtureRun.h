#pragma once
// A test that runs the game on a fixture assets folder with its own temporary data folder:
// a fresh engine and preferences store before and after, the data folder removed at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw::testkit {

class FixtureRun : public ::testing::Test {
protected:
    std::filesystem::path dir;

    // `name` keeps parallel test processes apart; `assets` is a folder under tests/fixtures.
    void beginRun(const std::string& name) {
        Engine::get().reset();
        PrefsStore::global().close();
        Log::clear();
        dir = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
    }
    void startPlatform(const std::string& assets) {
        PlatformOptions o;
        o.assetsDir = std::string(PW_TEST_FIXTURES) + "/" + assets;
        o.dataDir = dir.string();
        initPlatform(o);
    }
    void TearDown() override {
        Engine::get().reset();
        PrefsStore::global().close();
        std::filesystem::remove_all(dir);
    }
    static GameObject* find(const std::string& n) {
        GameObject* g = GameObject::Find(n);
        EXPECT_TRUE(g) << n;
        return g;
    }
};

}  // namespace pw::testkit
