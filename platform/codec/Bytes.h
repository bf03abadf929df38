#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// Raw bytes as files, the wire and the codecs hand them around. The same type
// as the binary kind of Value, so a byte array moves between them unchanged.
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

}  // namespace platform
