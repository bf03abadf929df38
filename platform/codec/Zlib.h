#pragma once

#include <cstddef>

#include "platform/codec/Bytes.h"
#include "platform/codec/CodecResult.h"

namespace platform {

// zlib streams (RFC 1950: header, deflate data, Adler-32), the form of the game
// data file.
class Zlib {
public:
    // Far above any game data file, far below what would hurt the device.
    static inline constexpr std::size_t MAX_INFLATED = 64 * 1024 * 1024;

    // The whole stream must be present, end properly and be followed by
    // nothing; more than `maxSize` inflated bytes is an error, found before
    // more memory than that is taken.
    static CodecResult<Bytes> inflate(ByteView compressed, std::size_t maxSize = MAX_INFLATED);

    // `level` as zlib's: 0..9, or -1 for its default (the stream then starts 78 9c).
    static CodecResult<Bytes> deflate(ByteView data, int level = -1);

    // Whether the bytes start with a zlib header (deflate method, valid check bits).
    static bool looksCompressed(ByteView data);
};

}  // namespace platform
