#pragma once
// What every fuzz target shares: a scratch folder of its own, the input written to a file there (the
// readers take paths), and a quiet headless engine on the shipped assets that is reset between
// inputs so no run depends on the one before it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace pwfuzz {

// This process's folder (under $TMPDIR, else /dev/shm), removed when the process exits normally.
const std::string& scratch();
// Writes the input to scratch()/name and returns its path.
std::string writeInput(const std::string& name, const uint8_t* data, size_t size);

// Once per process: no log echo, saves under scratch(), no preferences file (the store stays in
// memory), and an assets folder in scratch() that is the shipped one except that its templates/
// and anim/ folders are copies, so a target can put its input among them.
void startEngine();
std::string assetsDir();
// Between inputs: every object, cache, clock, preference and log line from the last run gone.
void resetEngine();

// Writes a fixed scene used to play an input (a clip, a controller, a template, a script) and
// returns its path. Aborts if the shipped game no longer loads it, as every run would then only
// test the error path.
std::string hostScene(const std::string& name, const char* json);
// Loads a scene file and runs `frames` frames of 20 ms; false when the scene was refused.
bool loadAndRun(const std::string& path, int frames);

}  // namespace pwfuzz
