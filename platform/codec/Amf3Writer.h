#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/codec/Amf3Limits.h"
#include "platform/codec/Amf3Marker.h"
#include "platform/codec/Bytes.h"
#include "platform/value/Value.h"

namespace platform {

// Writes one Value as AMF3 (see Amf3.h); throws CodecError for a value that has
// no AMF3 form.
class Amf3Writer {
public:
    explicit Amf3Writer(const Amf3Limits& limits);

    Bytes write(const Value& value);

private:
    void writeValue(const Value& value, std::size_t depth);
    void writeNumber(const Value& value);
    void writeArray(const Value& dense, const Value* assoc, std::size_t depth);
    void writeAnonymous(const Value& members, std::size_t depth);
    void writeTagged(const Value& value, std::string_view kind, std::size_t depth);
    void writeTyped(const Value& value, std::size_t depth);
    void writeVector(const Value& value, Amf3Marker marker, std::size_t depth);
    void writeDictionary(const Value& value, std::size_t depth);
    void writeDynamicMembers(const Value& members, std::size_t depth);

    // Writes a trait reference if these traits were written before, else the
    // header and returns true so the caller writes the names.
    bool writeTraits(const std::string& signature, std::uint32_t header);
    void writeString(std::string_view text);
    void writeText(Amf3Marker marker, const std::string& text);
    void writeBytes(ByteView bytes);
    void writeInlineLength(std::size_t length);
    void writeMarker(Amf3Marker marker);
    void writeU29(std::uint32_t value);
    void writeDouble(double value);
    void writeUint32(std::uint32_t value);

    static const Value& member(const Value& value, const char* name, Value::value_t type);
    static const Value* optionalMember(const Value& value, const char* name, Value::value_t type);
    [[noreturn]] static void fail(const std::string& what);

    Amf3Limits _limits;
    Bytes _out;
    std::unordered_map<std::string, std::uint32_t> _strings;
    std::unordered_map<std::string, std::uint32_t> _traits;
};

}  // namespace platform
