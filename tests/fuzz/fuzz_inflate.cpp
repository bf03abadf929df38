// Feeds arbitrary bytes down the game data file's path: inflate, then decode
// one AMF3 value. The inflated size must respect its bound, and whatever
// inflates must deflate and inflate back to the same bytes.
#include <cstdint>
#include <cstdlib>

#include "platform/codec/Amf3.h"
#include "platform/codec/Zlib.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t LIMIT = 1 << 20;
    auto inflated = Zlib::inflate(ByteView(data, size), LIMIT);
    if (!inflated) {
        if (inflated.error().empty()) {
            std::abort();
        }
        return 0;
    }
    if (inflated.value().size() > LIMIT) {
        std::abort();
    }
    auto decoded = Amf3::decode(inflated.value(), Amf3Limits{.maxDepth = 64, .maxSize = 1 << 20});
    if (!decoded && decoded.error().empty()) {
        std::abort();
    }
    auto deflated = Zlib::deflate(inflated.value());
    if (!deflated) {
        std::abort();
    }
    auto back = Zlib::inflate(deflated.value(), LIMIT);
    if (!back || back.value() != inflated.value()) {
        std::abort();
    }
    return 0;
}
