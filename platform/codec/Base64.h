#pragma once

#include <string>
#include <string_view>

#include "platform/codec/Bytes.h"
#include "platform/codec/CodecResult.h"

namespace platform {

// Base64 with the standard alphabet and '=' padding, no line breaks.
class Base64 {
public:
    static std::string encode(ByteView data);
    static std::string encode(std::string_view text);

    // Accepts the padded form and the same text with its padding left off;
    // any other character, or padding in the middle, is an error.
    static CodecResult<Bytes> decode(std::string_view text);
};

}  // namespace platform
