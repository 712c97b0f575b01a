/*
 * Works out a sound's format and length from its bytes in memory. probeSound picks a reader by the
 * leading bytes: WAV goes through SDL and comes back as float samples, Ogg takes its length from
 * the position on its last page, and MP3 is walked from frame header to frame header. The readers
 * fill a SoundFileInfo and pass it to finishInfo, which sets ok when channels, rate and frame
 * count are in range. Failures come back as ok false with the reason in error, not as exceptions.
 */
#include "platform/audio/AudioDecode.h"

#include <SDL.h>

#include <cstring>

namespace pw::audio {

namespace {

SoundFileInfo fail(const std::string& why) {
    SoundFileInfo i;
    i.error = why;
    return i;
}

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
int64_t le64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
    return int64_t(v);
}

// The upper frame limit lets callers store the count in an int.
bool finishInfo(SoundFileInfo& i) {
    if (i.channels < 1 || i.channels > 8) {
        i.error = "unsupported channel count " + std::to_string(i.channels);
        return false;
    }
    if (i.frequency < 1 || i.frequency > 384000) {
        i.error = "unsupported sample rate " + std::to_string(i.frequency);
        return false;
    }
    if (i.frames <= 0) {
        i.error = "no samples";
        return false;
    }
    if (i.frames > int64_t(INT32_MAX)) {
        i.error = "too long";
        return false;
    }
    i.ok = true;
    return true;
}

// ---- Ogg ----
struct OggPage {
    size_t at = 0, headerSize = 0, bodySize = 0;
    int64_t granule = 0;
    uint32_t serial = 0;
};

// Reads the page header at `at` if one is there. The fixed part is 27 bytes, its last byte tells
// how many length bytes follow, and their sum is the body: lengths 255 and 10 make a 29-byte
// header and a 265-byte body. The body may run past the end of the data.
bool readOggPage(const uint8_t* b, size_t size, size_t at, OggPage& p) {
    if (at + 27 > size || std::memcmp(b + at, "OggS", 4) != 0 || b[at + 4] != 0) return false;
    size_t segs = b[at + 26];
    if (at + 27 + segs > size) return false;
    size_t body = 0;
    for (size_t i = 0; i < segs; ++i) body += b[at + 27 + i];
    p.at = at;
    p.headerSize = 27 + segs;
    p.bodySize = body;
    p.granule = le64(b + at + 6);
    p.serial = le32(b + at + 14);
    return true;
}

}  // namespace

SoundFileInfo probeOgg(const uint8_t* b, size_t size) {
    OggPage first;
    if (!readOggPage(b, size, 0, first)) return fail("not an Ogg stream");
    const uint8_t* pkt = b + first.headerSize;
    // A cut file can hold less of the first page than its header promises, so the packet checks
    // below count just the bytes really there.
    size_t avail = std::min(first.bodySize, size - first.headerSize);
    SoundFileInfo info;
    int64_t preSkip = 0;
    bool opus = false;
    if (avail >= 16 && pkt[0] == 1 && std::memcmp(pkt + 1, "vorbis", 6) == 0) {
        info.channels = pkt[11];
        info.frequency = int(le32(pkt + 12));
    } else if (avail >= 19 && std::memcmp(pkt, "OpusHead", 8) == 0) {
        opus = true;
        info.channels = pkt[9];
        preSkip = le16(pkt + 10);
        info.frequency = 48000;  // Opus positions always count at 48 kHz
    } else {
        return fail("Ogg stream is neither Vorbis nor Opus");
    }
    // The last page of the stream carries the position of its last sample.
    int64_t last = -1;
    // Searches backwards from the last place where a page header fits. A page with another serial
    // belongs to a different stream, and a negative position marks a page on which no packet ends,
    // so both are passed over.
    for (size_t at = size >= 27 ? size - 27 : 0;; --at) {
        OggPage p;
        if (b[at] == 'O' && readOggPage(b, size, at, p) && p.serial == first.serial && p.granule >= 0) {
            last = p.granule;
            break;
        }
        if (at == 0 || size - at > (1u << 20)) break;  // pages are at most 64 KiB; give up well past that
    }
    if (last < 0) return fail("Ogg stream has no end position");
    // Opus positions include the samples a decoder must drop at the start: a last position of
    // 96312 with a pre-skip of 312 leaves 96000 frames, 2 s at 48 kHz.
    info.frames = opus ? last - preSkip : last;
    if (!finishInfo(info)) return info;
    return info;
}

// ---- MP3 ----
namespace {

struct Mp3Frame {
    int version = 0;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    int layer = 0;    // 1..3
    int frequency = 0;
    int channels = 0;
    size_t bytes = 0;
    int samples = 0;
};

// Decodes a frame header; the caller makes sure that four bytes are readable. FF FB 90 00 is
// MPEG-1 layer III at 128 kbit/s and 44100 Hz, so the frame takes 144 * 128000 / 44100 = 417
// bytes, 418 with padding, and holds 1152 samples.
bool readMp3Header(const uint8_t* h, Mp3Frame& f) {
    static const int kBitrate[2][3][16] = {
        {// MPEG-1: layer I, II, III
         {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
        {// MPEG-2 and 2.5
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};
    static const int kRate[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return false;
    int version = (h[1] >> 3) & 3;
    int layerBits = (h[1] >> 1) & 3;
    int brIndex = h[2] >> 4;
    int srIndex = (h[2] >> 2) & 3;
    // Reserved values are refused, and so is bit rate index 0, the free format, because the header
    // then gives no frame size.
    if (version == 1 || layerBits == 0 || brIndex == 0 || brIndex == 15 || srIndex == 3) return false;
    int layer = 4 - layerBits;
    int bitrate = kBitrate[version == 3 ? 0 : 1][layer - 1][brIndex] * 1000;
    int rate = kRate[version][srIndex];
    int pad = (h[2] >> 1) & 1;
    f.version = version;
    f.layer = layer;
    f.frequency = rate;
    f.channels = (h[3] >> 6) == 3 ? 1 : 2;
    if (layer == 1) {
        f.bytes = size_t((12 * bitrate / rate + pad) * 4);
        f.samples = 384;
    } else if (layer == 2 || version == 3) {
        f.bytes = size_t(144 * bitrate / rate + pad);
        f.samples = 1152;
    } else {
        f.bytes = size_t(72 * bitrate / rate + pad);
        f.samples = 576;
    }
    return f.bytes >= 4;
}

// Bit rate and channel mode are left out because they may change between frames of one stream.
bool sameStream(const Mp3Frame& a, const Mp3Frame& b) {
    return a.version == b.version && a.layer == b.layer && a.frequency == b.frequency;
}

}  // namespace

SoundFileInfo probeMp3(const uint8_t* b, size_t size) {
    size_t at = 0;
    if (size >= 10 && std::memcmp(b, "ID3", 3) == 0) {
        // The tag size is stored with 7 bits per byte: 0, 0, 2, 1 means 2 * 128 + 1 = 257. Audio
        // is then looked for from byte 267, or 277 when the footer flag is set.
        size_t tag = size_t(b[6] & 0x7F) << 21 | size_t(b[7] & 0x7F) << 14 | size_t(b[8] & 0x7F) << 7 | (b[9] & 0x7F);
        at = 10 + tag + ((b[5] & 0x10) ? 10 : 0);
    }
    // The first frame must be followed by another of the same stream (or end the file),
    // so stray sync bits in leftover tag bytes are not taken for audio.
    Mp3Frame first;
    bool found = false;
    for (size_t limit = std::min(size, at + 65536); at + 4 <= limit; ++at) {
        if (b[at] != 0xFF || !readMp3Header(b + at, first)) continue;
        size_t next = at + first.bytes;
        Mp3Frame f2;
        if (next == size || (next + 4 <= size && readMp3Header(b + next, f2) && sameStream(first, f2))) {
            found = true;
            break;
        }
    }
    if (!found) return fail("no MPEG audio frames");
    SoundFileInfo info;
    info.frequency = first.frequency;
    info.channels = first.channels;
    int64_t frames = 0;
    while (at + 4 <= size) {
        Mp3Frame f;
        // Stops at the first thing that is not a whole frame of this stream, such as a trailing
        // tag or a cut frame, and keeps the count so far. Accepted headers have a size of at least
        // 4, so the loop cannot stand still.
        if (!readMp3Header(b + at, f) || !sameStream(first, f) || at + f.bytes > size) break;
        frames += f.samples;
        at += f.bytes;
    }
    info.frames = frames;
    finishInfo(info);
    return info;
}

// ---- WAV ----
SoundFileInfo decodeWav(const uint8_t* bytes, size_t size) {
    if (size > size_t(INT32_MAX)) return fail("file too large");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(size));
    if (!rw) return fail(SDL_GetError());
    SDL_AudioSpec format{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close rw, also when loading fails.
    if (!SDL_LoadWAV_RW(rw, 1, &format, &buf, &len)) return fail(std::string("not a readable WAV file: ") + SDL_GetError());
    SoundFileInfo info;
    info.channels = format.channels;
    info.frequency = format.freq;
    SDL_AudioCVT cvt;
    // Channels and rate stay the same, so just the sample type is converted. The result is
    // negative on failure, 0 when the data already is native float and positive when a conversion
    // must run.
    int built = SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, format.channels, format.freq);
    if (built < 0) {
        SDL_FreeWAV(buf);
        return fail(std::string("unsupported WAV format: ") + SDL_GetError());
    }
    int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
    if (frameBytes <= 0) {
        SDL_FreeWAV(buf);
        return fail("unsupported WAV format");
    }
    size_t frames = len / size_t(frameBytes);
    info.frames = int64_t(frames);
    if (!finishInfo(info)) {
        SDL_FreeWAV(buf);
        return info;
    }
    size_t inBytes = frames * size_t(frameBytes);
    // SDL converts in place, so the buffer needs room for the larger result: 1000 frames of 16-bit
    // stereo are 4000 bytes going in and 8000 bytes of floats coming out.
    std::vector<Uint8> work(inBytes * size_t(std::max(cvt.len_mult, 1)) + 16);
    std::memcpy(work.data(), buf, inBytes);
    SDL_FreeWAV(buf);
    size_t outBytes = inBytes;
    if (built > 0) {
        cvt.buf = work.data();
        cvt.len = int(inBytes);
        if (SDL_ConvertAudio(&cvt) != 0) return fail(std::string("cannot convert WAV samples: ") + SDL_GetError());
        outBytes = size_t(cvt.len_cvt);
    }
    info.pcm.resize(frames * size_t(info.channels));
    std::memcpy(info.pcm.data(), work.data(), std::min(outBytes, info.pcm.size() * sizeof(float)));
    info.decoded = true;
    return info;
}

// Sizes are checked before the bytes are touched, so a null pointer with size 0 just yields an
// error.
SoundFileInfo probeSound(const uint8_t* bytes, size_t size) {
    if (size >= 12 && (std::memcmp(bytes, "RIFF", 4) == 0 || std::memcmp(bytes, "RIFX", 4) == 0) &&
        std::memcmp(bytes + 8, "WAVE", 4) == 0)
        return decodeWav(bytes, size);
    if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) return probeOgg(bytes, size);
    if (size >= 3 && (std::memcmp(bytes, "ID3", 3) == 0 || (bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0)))
        return probeMp3(bytes, size);
    return fail(size == 0 ? "empty file" : "not a WAV, Ogg or MP3 file");
}

}  // namespace pw::audio
