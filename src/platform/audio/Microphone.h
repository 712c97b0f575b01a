#pragma once
// Recording into a clip. In window mode the samples come from SDL audio capture; tests
// (and headless runs) script a fake device instead. The recording runs on the real clock:
// each frame the clip receives the samples of the time that passed, into a ring that
// wraps when looping, or until the clip is full otherwise.
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace pw {

class Microphone {
public:
    // Names of the recording devices; empty (with a warning, once) when there are none.
    static std::vector<std::string> devices();
    // A mono clip of lengthSec × frequency samples that fills as time passes. `device` "" is the
    // default device. Null, with a warning, when there is no such device or the length or rate is
    // unusable (1..3600 s, 1..192000 Hz). Starting again on a recording device restarts it.
    static AudioClipRef Start(const std::string& device, bool loop, int lengthSec, int frequency);
    static void End(const std::string& device);
    static bool IsRecording(const std::string& device);
    // The sample the next value will be written to; 0 when not recording.
    static int GetPosition(const std::string& device);

    // A scripted device for tests: sample i of the recording (counted from Start, not wrapped).
    static void setFakeSource(std::function<float(int sampleIndex)> source);
    // The same from a list; silence after its end.
    static void setFakeSamples(std::vector<float> samples);
    static void clearFake();
    static constexpr const char* kFakeDeviceName = "Fake Microphone";

    // ----- engine side -----
    static void tick();
    static void reset();
};

}  // namespace pw
