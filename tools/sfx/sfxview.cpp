// sfxview: a look at a sound without hearing it. Prints its length, peak, loudness, offset and
// how smoothly its end runs into its start (for loops), and draws a PNG: the waveform on top
// (the red line is -3 dBFS) and a spectrogram below, 40 Hz at the bottom to the top of the band
// on a log scale, with dotted lines at 100, 1000 and 10000 Hz.
//   sfxview SOUND.wav OUT.png [FROM_S TO_S]
// Build: g++ -O2 -std=c++20 tools/sfx/sfxview.cpp -o sfxview   (16-bit mono WAV, as sfx writes)
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Bitwise CRC-32 with the reflected polynomial. The from argument lets chunk leave the length
// field at the front out of the sum.
uint32_t crc32(const Bytes& b, size_t from) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < b.size(); ++i) {
        c ^= b[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// Most significant byte first, as PNG wants for its lengths, sizes and checksums.
void be32(Bytes& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

// The length counts the data alone, while the CRC covers type and data, so from is taken after the
// length is written.
void chunk(Bytes& out, const char* type, const Bytes& data) {
    be32(out, uint32_t(data.size()));
    const size_t from = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    be32(out, crc32(out, from));
}

// An RGB PNG with stored (uncompressed) deflate blocks: no zlib needed.
bool writePng(const std::string& path, int w, int h, const Bytes& rgb) {
    Bytes raw;
    for (int y = 0; y < h; ++y) {
        // Each row starts with filter type 0, meaning the pixels follow unfiltered.
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + size_t(y) * w * 3, rgb.begin() + size_t(y + 1) * w * 3);
    }
    // The zlib header: 0x7801 is a multiple of 31, which decoders check.
    Bytes z = {0x78, 0x01};
    // Adler-32 runs over the raw bytes, not over the block headers added below.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block has a 16-bit length, so the data is cut at 65535 bytes. A 1000 x 500 image
    // makes 1500500 raw bytes, hence 23 blocks, and just the last carries the final flag.
    for (size_t pos = 0; pos < raw.size();) {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        z.push_back(pos + n == raw.size() ? 1 : 0);
        z.push_back(uint8_t(n & 0xFF));
        z.push_back(uint8_t(n >> 8));
        // The length goes low byte first, then again inverted as a check.
        z.push_back(uint8_t(~n & 0xFF));
        z.push_back(uint8_t((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
    }
    be32(z, (b << 16) | a);
    Bytes out = {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, ihdr;
    be32(ihdr, uint32_t(w));
    be32(ihdr, uint32_t(h));
    // 8 bits per channel, colour type 2 (RGB), then default compression, default filtering and no
    // interlacing.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return bool(f);
}

// In-place radix-2 transform without scaling. The size must be a power of two.
void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Bit-reversal order: j counts with its carry running from the top bit down. For n = 8, i = 1
    // pairs with j = 4. Testing i < j swaps each pair once instead of undoing it.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t j = 0; j < len / 2; ++j, w *= step) {
                const auto u = a[i + j], v = a[i + j + len / 2] * w;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: sfxview SOUND.wav OUT.png [FROM_S TO_S]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Header fields are read at fixed offsets and samples from byte 44, so 46 bytes means at least
    // one sample.
    if (b.size() < 46 || std::string(b.begin(), b.begin() + 4) != "RIFF" || b[22] != 1 || b[34] != 16) {
        std::fprintf(stderr, "sfxview: %s is not a 16-bit mono WAV\n", argv[1]);
        return 1;
    }
    const int rate = int(b[24] | b[25] << 8 | b[26] << 16 | uint32_t(b[27]) << 24);
    std::vector<double> x((b.size() - 44) / 2);
    // The int16_t cast restores the sign: bytes 00 80 become -32768, thus -1.0.
    for (size_t i = 0; i < x.size(); ++i) x[i] = int16_t(b[44 + 2 * i] | b[45 + 2 * i] << 8) / 32768.0;
    if (argc == 5) {
        const size_t from = std::min(x.size(), size_t(std::atof(argv[3]) * rate));
        // from is capped first because clamp needs its low bound no higher than its high one.
        const size_t to = std::clamp(size_t(std::atof(argv[4]) * rate), from, x.size());
        x = std::vector<double>(x.begin() + long(from), x.begin() + long(to));
    }
    const size_t n = x.size();
    // The bend needs three samples; this also keeps steps from being empty when it is indexed
    // below.
    if (n < 3) return 1;

    double peak = 0, sum2 = 0, dc = 0;
    std::vector<double> steps;
    for (size_t i = 0; i < n; ++i) {
        peak = std::max(peak, std::fabs(x[i]));
        sum2 += x[i] * x[i];
        dc += x[i];
        // Second difference: zero on a straight ramp, large at a kink.
        if (i >= 2) steps.push_back(std::fabs(x[i] - 2 * x[i - 1] + x[i - 2]));
    }
    std::sort(steps.begin(), steps.end());
    // Seam: how far the first sample is from where the last two point (a loop's click), beside the
    // same bend between neighbours inside the sound.
    const double seam = std::fabs(x[0] - 2 * x[n - 1] + x[n - 2]);
    std::printf("%s: %.3f s at %d Hz, peak %.1f dBFS, rms %.1f dB, offset %.4f, seam %.4f (inside: median %.4f, 99%% %.4f)\n",
                argv[1], double(n) / rate, rate, 20 * std::log10(peak + 1e-12), 10 * std::log10(sum2 / double(n) + 1e-20),
                dc / double(n), seam, steps[steps.size() / 2], steps[steps.size() * 99 / 100]);

    const int W = 1000, HW = 140, HS = 360, H = HW + HS;
    Bytes img(size_t(W) * H * 3, 0);
    auto px = [&](int X, int Y, int r, int g, int bl) {
        if (X < 0 || Y < 0 || X >= W || Y >= H) return;
        uint8_t* p = &img[(size_t(Y) * W + size_t(X)) * 3];
        p[0] = uint8_t(r), p[1] = uint8_t(g), p[2] = uint8_t(bl);
    };
    for (int X = 0; X < W; ++X) {
        // At least one sample per column, even when the sound has fewer samples than the image has
        // columns.
        const size_t a = size_t(X) * n / W, e = std::max(a + 1, size_t(X + 1) * n / W);
        double lo = 0, hi = 0;
        for (size_t i = a; i < e && i < n; ++i) lo = std::min(lo, x[i]), hi = std::max(hi, x[i]);
        for (int Y = HW / 2 - int(hi * HW / 2); Y <= HW / 2 - int(lo * HW / 2); ++Y) px(X, Y, 80, 220, 120);
        px(X, HW / 2, 60, 60, 60);
        // 0.7079 is 10^(-3/20), which lands on row 21.
        px(X, HW / 2 - int(0.7079 * HW / 2), 110, 40, 40);
    }
    const double dur = double(n) / rate, tick = dur > 4 ? 1.0 : 0.1;
    for (double t = tick; t < dur; t += tick)
        for (int Y = 0; Y < H; Y += 3) px(int(t / dur * W), Y, 70, 70, 110);

    // At 44100 Hz, 256 samples span about 6 ms with bins 172 Hz apart; 1024 span 23 ms with bins
    // 43 Hz apart.
    const int N = dur < 0.3 ? 256 : dur < 1.2 ? 512 : 1024;  // short sounds need short windows
    const double fmin = 40, fmax = rate / 2.0;
    std::vector<std::complex<double>> buf(static_cast<size_t>(N));
    for (int X = 0; X < W; ++X) {
        const long c = long((X + 0.5) * double(n) / W);
        for (int i = 0; i < N; ++i) {
            const long k = c - N / 2 + i;
            // Samples beyond either end count as zero, and the Hann window tapers the slice to
            // limit leakage between bins.
            buf[size_t(i)] = (k >= 0 && k < long(n) ? x[size_t(k)] : 0.0) * (0.5 - 0.5 * std::cos(2 * M_PI * i / (N - 1)));
        }
        fft(buf);
        for (int Y = 0; Y < HS; ++Y) {
            const double f = fmin * std::pow(fmax / fmin, double(HS - 1 - Y) / (HS - 1));
            // The top row is at half the rate, which would give bin N/2, so it is capped one
            // below.
            const int k = std::min(N / 2 - 1, int(f * N / rate));
            // The window halves the amplitude and a real sine splits between two mirrored bins, so
            // a full-scale one peaks near N/4. Multiplying by 4/N puts it at about 0 dB.
            const double db = 20 * std::log10(std::abs(buf[size_t(k)]) / N * 4 + 1e-9);
            const double v = std::clamp((db + 90) / 90, 0.0, 1.0);  // -90..0 dB, dark to white
            // Red is full at v = 0.625, green rises from 0.375, and blue tints the dark end, then
            // returns above 0.8 to reach white.
            const int r = int(255 * std::min(1.0, v * 1.6)), g = int(255 * std::clamp(v * 1.6 - 0.6, 0.0, 1.0));
            const int bl = v < 0.35 ? int(v / 0.35 * 120) : int(255 * std::clamp((v - 0.8) * 5, 0.0, 1.0));
            px(X, HW + Y, v < 0.35 ? r / 2 : r, g, bl);
        }
    }
    for (double f : {100.0, 1000.0, 10000.0}) {
        // Inverse of the row formula above: at 44100 Hz, 1000 Hz falls on row 176 of the
        // spectrogram.
        const int Y = HS - 1 - int(std::log(f / fmin) / std::log(fmax / fmin) * (HS - 1));
        for (int X = 0; X < W; X += 2) px(X, HW + Y, 200, 200, 200);
    }
    return writePng(argv[2], W, H, img) ? 0 : 1;
}
