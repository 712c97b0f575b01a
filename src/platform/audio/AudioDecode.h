#pragma once
// Reading sound files without an audio device: WAV is decoded whole (through SDL),
// Ogg (Vorbis or Opus) and MP3 only far enough to know their format and length.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pw::audio {

struct SoundFileInfo {
    bool ok = false;
    std::string error;       // why the file could not be used
    int channels = 0;
    int frequency = 0;
    int64_t frames = 0;      // samples per channel
    bool decoded = false;    // `pcm` holds every sample (interleaved floats)
    std::vector<float> pcm;
};

// By the file's leading bytes, not its extension.
SoundFileInfo probeSound(const uint8_t* bytes, size_t size);

SoundFileInfo decodeWav(const uint8_t* bytes, size_t size);
SoundFileInfo probeOgg(const uint8_t* bytes, size_t size);
SoundFileInfo probeMp3(const uint8_t* bytes, size_t size);

}  // namespace pw::audio
