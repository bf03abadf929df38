/*
 * Packs and unpacks whole zlib streams held in memory, reporting failure as a CodecResult.
 * Inflating does not know the final size, so it grows its buffer round by round up to a limit;
 * deflating can bound its output beforehand and needs a single call. The header test reads two
 * bytes and unpacks nothing.
 */
#include "platform/codec/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace platform {

namespace {

constexpr std::size_t CHUNK = 64 * 1024;
// zlib counts bytes in a uInt, so longer input is refused before the cast, and output room is
// offered in pieces of at most this size.
constexpr std::size_t MAX_ZLIB_PIECE = std::numeric_limits<uInt>::max();

std::string inflateError(int code, const z_stream& stream) {
    switch (code) {
        case Z_BUF_ERROR:
            return "zlib: stream is truncated";
        case Z_NEED_DICT:
            return "zlib: stream needs a preset dictionary";
        case Z_MEM_ERROR:
            return "zlib: out of memory";
        default:
            return std::string("zlib: ") + (stream.msg != nullptr ? stream.msg : "corrupt stream");
    }
}

}  // namespace

CodecResult<Bytes> Zlib::inflate(ByteView compressed, std::size_t maxSize) {
    using Result = CodecResult<Bytes>;
    if (compressed.size() > MAX_ZLIB_PIECE) {
        return Result::failure("zlib: input too large");
    }
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return Result::failure("zlib: cannot start inflating");
    }
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());

    // One byte of room past the limit tells "exactly maxSize" from "more".
    const std::size_t capacity = maxSize < SIZE_MAX ? maxSize + 1 : maxSize;
    Bytes out;
    int code = Z_OK;
    std::size_t produced = 0;
    while (true) {
        // Grows only when the buffer is full, at least doubling unless the limit cuts it short.
        // With 100 compressed bytes and the default limit the sizes run 65536, 131072, 262144;
        // with a limit of 1000 the only size is 1001.
        if (produced == out.size()) {
            if (out.size() >= capacity) {
                break;
            }
            out.resize(std::min(capacity, std::max({out.size() * 2, CHUNK, compressed.size() * 4})));
        }
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<uInt>(std::min(out.size() - produced, MAX_ZLIB_PIECE));
        uInt before = stream.avail_out;
        code = ::inflate(&stream, Z_NO_FLUSH);
        produced += before - stream.avail_out;
        // Z_BUF_ERROR with the output full only means that more room is needed, so the loop goes
        // on. With room left over it means the input ran out, and the stream is reported as
        // truncated.
        bool roomWasShort = stream.avail_out == 0;
        if (code == Z_STREAM_END || !(code == Z_OK || (code == Z_BUF_ERROR && roomWasShort))) {
            break;
        }
    }
    std::size_t leftOver = stream.avail_in;
    inflateEnd(&stream);

    // Tested before the code, because stopping at the capacity leaves no Z_STREAM_END and would
    // otherwise be reported as a damaged stream.
    if (produced > maxSize) {
        return Result::failure("zlib: inflated data larger than " + std::to_string(maxSize) + " bytes");
    }
    if (code != Z_STREAM_END) {
        return Result::failure(inflateError(code, stream));
    }
    if (leftOver != 0) {
        return Result::failure("zlib: " + std::to_string(leftOver) + " bytes after the end of the stream");
    }
    out.resize(produced);
    return Result::success(std::move(out));
}

CodecResult<Bytes> Zlib::deflate(ByteView data, int level) {
    using Result = CodecResult<Bytes>;
    if (data.size() > MAX_ZLIB_PIECE) {
        return Result::failure("zlib: input too large");
    }
    // compressBound covers the worst case, so the buffer cannot be too small. `length` goes in as
    // the room and comes back as the bytes written.
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    Bytes out(length);
    int code = compress2(out.data(), &length, data.data(), static_cast<uLong>(data.size()), level);
    if (code != Z_OK) {
        return Result::failure(code == Z_STREAM_ERROR ? "zlib: bad compression level"
                                                      : "zlib: out of memory");
    }
    out.resize(length);
    return Result::success(std::move(out));
}

bool Zlib::looksCompressed(ByteView data) {
    if (data.size() < 2) {
        return false;
    }
    unsigned method = data[0] & 0x0F;
    unsigned window = data[0] >> 4;
    // For 78 9c the method is 8, the window 7, and 0x789C is 30876, which is 31 times 996, so it
    // passes.
    unsigned check = (static_cast<unsigned>(data[0]) << 8) | data[1];
    return method == 8 && window <= 7 && check % 31 == 0;
}

}  // namespace platform
