// Feeds arbitrary bytes to the AMF3 decoder. Besides the sanitizers' findings
// it checks what the codec promises: a refusal says why; whatever decodes can
// be written; what is written reads back and writes the very same bytes; the
// value prints as JSON text that parses.
#include <cstdint>
#include <cstdlib>

#include "platform/codec/Amf3.h"
#include "platform/codec/JsonText.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Amf3Limits limits{.maxDepth = 64, .maxSize = 1 << 20};
    auto decoded = Amf3::decode(ByteView(data, size), limits);
    if (!decoded) {
        if (decoded.error().empty()) {
            std::abort();
        }
        return 0;
    }
    auto written = Amf3::encode(decoded.value(), limits);
    if (!written) {
        std::abort();
    }
    auto reread = Amf3::decode(written.value(), limits);
    if (!reread) {
        std::abort();
    }
    auto rewritten = Amf3::encode(reread.value(), limits);
    if (!rewritten || rewritten.value() != written.value()) {
        std::abort();
    }
    if (!JsonText::parse(JsonText::write(decoded.value()))) {
        std::abort();
    }
    return 0;
}
