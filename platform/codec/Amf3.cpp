/*
 * Runs the AMF3 reader or writer and turns what they throw into a failed result with a text. The
 * two directions have the same order of handlers, from the specific to the general.
 */
#include "platform/codec/Amf3.h"

#include <exception>
#include <new>
#include <string>

#include "platform/codec/Amf3Reader.h"
#include "platform/codec/Amf3Writer.h"
#include "platform/codec/CodecError.h"

namespace platform {

CodecResult<Value> Amf3::decode(ByteView bytes, const Amf3Limits& limits) {
    try {
        return CodecResult<Value>::success(Amf3Reader(bytes, limits).read());
    } catch (const CodecError& error) {
        // The text goes out unchanged, since the reader has already put the prefix and the offset
        // into it.
        return CodecResult<Value>::failure(error.what());
    } catch (const std::bad_alloc&) {
        // Must stand before std::exception, its base class, which would otherwise take it.
        return CodecResult<Value>::failure("AMF3: out of memory");
    } catch (const std::exception& error) {
        return CodecResult<Value>::failure(std::string("AMF3: ") + error.what());
    }
}

CodecResult<Bytes> Amf3::encode(const Value& value, const Amf3Limits& limits) {
    try {
        return CodecResult<Bytes>::success(Amf3Writer(limits).write(value));
    } catch (const CodecError& error) {
        return CodecResult<Bytes>::failure(error.what());
    } catch (const std::bad_alloc&) {
        return CodecResult<Bytes>::failure("AMF3: out of memory");
    } catch (const std::exception& error) {
        return CodecResult<Bytes>::failure(std::string("AMF3: ") + error.what());
    }
}

}  // namespace platform
