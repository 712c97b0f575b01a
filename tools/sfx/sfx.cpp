// sfx: effect files in, WAV files out.
//   sfx -o DIR FILE.sfx...       write DIR/NAME.wav for each effect file
//   sfx --check DIR FILE.sfx...  exit 1 when DIR/NAME.wav differs from what the file makes
// Build: g++ -O2 -std=c++20 tools/sfx/sfx.cpp -o sfx
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "sfx.h"

// Returns 2 for a bad command line, 1 when an effect failed or its WAV differed, and 0 otherwise.
int main(int argc, char** argv) {
    std::string dir, mode;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Each option consumes the next argument as DIR, so a trailing -o falls through to the
        // unknown-option branch. If options are repeated, the last one wins for all files.
        if ((a == "-o" || a == "--check") && i + 1 < argc) {
            mode = a;
            dir = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "sfx: unknown option " << a << "\n";
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (mode.empty() || files.empty()) {
        std::cerr << "usage: sfx -o DIR FILE.sfx... | sfx --check DIR FILE.sfx...\n";
        return 2;
    }
    int bad = 0;
    for (const auto& f : files) {
        // The try sits inside the loop, so a file that cannot be read, parsed or rendered is
        // counted and the remaining ones still run.
        try {
            const sfx::Effect e = sfx::load(f);
            const std::vector<uint8_t> bytes = sfx::wav(sfx::render(e), e.rate);
            const std::string out = dir + "/" + e.name + ".wav";
            if (mode == "-o") {
                std::ofstream o(out, std::ios::binary);
                o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
                // A stream that never opened fails this test too.
                if (!o) {
                    std::cerr << "sfx: cannot write " << out << "\n";
                    ++bad;
                }
            } else {
                std::ifstream in(out, std::ios::binary);
                // A missing WAV reads as an empty vector, which cannot equal bytes because wav()
                // puts out at least a header.
                std::vector<uint8_t> have((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                if (have != bytes) {
                    std::cerr << "sfx: " << out << " is not what " << f << " makes\n";
                    ++bad;
                }
            }
        } catch (const std::exception& ex) {
            std::cerr << "sfx: " << ex.what() << "\n";
            ++bad;
        }
    }
    return bad ? 1 : 0;
}
