// Feeds arbitrary bytes to the reading of a taps file (`--taps FILE`), the
// scripted player of a headless run. Besides the sanitizers' findings it
// checks what the reader promises: a file it refuses says why, and every tap
// it takes lies on the stage's plane at a frame from 1 on.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Options.h"

using dromly::Options;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const std::string path = "/tmp/dromly-fuzz-taps-" + std::to_string(::getpid());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    std::vector<Options::Tap> taps;
    std::string error;
    if (!Options::readTaps(path, taps, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    for (const Options::Tap& tap : taps) {
        if (!std::isfinite(tap.x) || !std::isfinite(tap.y) || tap.frame < 1)
            std::abort();
    }
    return 0;
}
