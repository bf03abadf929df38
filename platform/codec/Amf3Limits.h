#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Bounds on what one decoded AMF3 value may grow to. References let a few bytes
// stand for a large value, so both bounds apply to the value with every
// reference copied out, not to the input.
struct Amf3Limits {
    // Arrays, objects, vectors and dictionaries inside one another.
    std::size_t maxDepth = 128;
    // Values plus the bytes of their texts and byte arrays.
    std::uint64_t maxSize = 64ull * 1024 * 1024;
};

}  // namespace platform
