/*
 * Turns a value tree into AMF3 bytes by recursive descent, appending to one output buffer. The
 * kind of each value picks its form: plain scalars, arrays and objects go out directly, while an
 * object with a kind tag is first unpacked into the AMF3 type it stands for. Two tables are shared
 * by the whole run, one of strings and one of object shapes, and a repeat of either goes out as an
 * index. Those indexes count first appearances in output order, so the order of writes is part of
 * the format. Complex values are written inline at each occurrence, and whatever has no AMF3 form
 * ends the run with a CodecError.
 */
#include "platform/codec/Amf3Writer.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/codec/Amf3Kind.h"
#include "platform/codec/Base64.h"
#include "platform/codec/CodecError.h"

namespace platform {

namespace {

// The range of a signed 29-bit integer, -268435456 to 268435455. A whole number beyond it has to
// travel as a double.
constexpr std::int64_t INTEGER_MIN = -(std::int64_t{1} << 28);
constexpr std::int64_t INTEGER_MAX = (std::int64_t{1} << 28) - 1;
constexpr std::uint32_t U29_MAX = (std::uint32_t{1} << 29) - 1;
// One bit less than a U29 holds, because a length shares its U29 with the inline flag in bit 0.
constexpr std::size_t INLINE_MAX = (std::size_t{1} << 28) - 1;

// A whole number in [low, high], as the value holds it; nullopt for any other.
std::optional<std::int64_t> wholeNumber(const Value& value, std::int64_t low, std::int64_t high) {
    // is_number_integer() is true for unsigned numbers too, so they are excluded here and get
    // their own branch, where a value above INT64_MAX is compared without wrapping.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        auto number = value.get<std::int64_t>();
        return number >= low && number <= high ? std::optional(number) : std::nullopt;
    }
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        // The sign of `high` is tested before the cast, which would turn a negative bound into a
        // huge one.
        return high >= 0 && number <= static_cast<std::uint64_t>(high) ? std::optional<std::int64_t>(number)
                                                                       : std::nullopt;
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        bool negativeZero = number == 0 && std::signbit(number);
        // The range test comes before the cast because converting a double that int64 cannot hold
        // is undefined. NaN fails the comparisons, and -0.0 is refused since an integer would lose
        // its sign.
        if (number >= static_cast<double>(low) && number <= static_cast<double>(high) &&
            number == std::floor(number) && !negativeZero) {
            return static_cast<std::int64_t>(number);
        }
    }
    return std::nullopt;
}

// One key per object shape; every name is length-prefixed so that no two
// shapes can spell the same key.
std::string traitSignature(const std::string& className, const char* flags, const Value* sealed) {
    std::string signature = flags;
    auto append = [&signature](const std::string& name) {
        signature += std::to_string(name.size());
        signature += ':';
        signature += name;
    };
    append(className);
    if (sealed != nullptr) {
        for (const auto& [name, unused] : sealed->items()) {
            append(name);
        }
    }
    return signature;
}

}  // namespace

Amf3Writer::Amf3Writer(const Amf3Limits& limits) : _limits(limits) {}

// Moves the buffer out but leaves both tables filled. Their indexes refer to strings and shapes
// inside this output, so each value needs a fresh writer.
Bytes Amf3Writer::write(const Value& value) {
    writeValue(value, 0);
    return std::move(_out);
}

void Amf3Writer::writeValue(const Value& value, std::size_t depth) {
    // The check is made on entering a container, with the root at depth 0: a maxDepth of 2 allows
    // an array in an array but no third level. Scalars are not counted, whereas a tagged object
    // is, even one that stands for a date or XML.
    if ((value.is_array() || value.is_object()) && depth >= _limits.maxDepth) {
        fail("values nested deeper than " + std::to_string(_limits.maxDepth));
    }
    switch (value.type()) {
        case Value::value_t::null:
            writeMarker(Amf3Marker::NULL_VALUE);
            return;
        case Value::value_t::boolean:
            writeMarker(value.get<bool>() ? Amf3Marker::TRUE_VALUE : Amf3Marker::FALSE_VALUE);
            return;
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned:
        case Value::value_t::number_float:
            writeNumber(value);
            return;
        case Value::value_t::string:
            writeMarker(Amf3Marker::STRING);
            writeString(value.get_ref<const std::string&>());
            return;
        case Value::value_t::array:
            writeArray(value, nullptr, depth);
            return;
        case Value::value_t::object: {
            std::string_view kind = Amf3Kind::of(value);
            if (kind.empty()) {
                writeAnonymous(value, depth);
            } else {
                writeTagged(value, kind, depth);
            }
            return;
        }
        case Value::value_t::binary:
            writeBytes(value.get_binary());
            return;
        case Value::value_t::discarded:
            break;
    }
    fail("a discarded value has no AMF3 form");
}

void Amf3Writer::writeNumber(const Value& value) {
    // A float such as 5.0 also takes the integer form. Whole numbers outside the 29 bits fall
    // through to the double, which rounds those it cannot represent exactly.
    if (auto integer = wholeNumber(value, INTEGER_MIN, INTEGER_MAX)) {
        writeMarker(Amf3Marker::INTEGER);
        // The mask keeps the low 29 bits of the two's complement: -1 becomes 0x1FFFFFFF and is
        // written as FF FF FF FF.
        writeU29(static_cast<std::uint32_t>(*integer) & U29_MAX);
        return;
    }
    writeMarker(Amf3Marker::DOUBLE);
    writeDouble(value.get<double>());
}

// The header counts the dense items alone. The named part comes between it and those items, closed
// by an empty string that is needed even when there are no names.
void Amf3Writer::writeArray(const Value& dense, const Value* assoc, std::size_t depth) {
    writeMarker(Amf3Marker::ARRAY);
    writeInlineLength(dense.size());
    if (assoc != nullptr) {
        writeDynamicMembers(*assoc, depth);
    } else {
        writeString("");
    }
    for (const Value& item : dense) {
        writeValue(item, depth + 1);
    }
}

void Amf3Writer::writeAnonymous(const Value& members, std::size_t depth) {
    writeMarker(Amf3Marker::OBJECT);
    // 0x0B means inline object, inline traits, dynamic, no sealed members. All anonymous objects
    // share one signature, so after the first one the header is a short reference and the empty
    // class name is not repeated.
    if (writeTraits(traitSignature("", "d", nullptr), 0x0B)) {
        writeString("");
    }
    writeDynamicMembers(members, depth);
}

void Amf3Writer::writeDynamicMembers(const Value& members, std::size_t depth) {
    for (const auto& [key, member] : members.items()) {
        // An empty name is the end mark of the list, so a reader would stop at it and take the
        // member's value for whatever follows.
        if (key.empty()) {
            fail("a member with an empty name cannot be written");
        }
        writeString(key);
        writeValue(member, depth + 1);
    }
    writeString("");
}

void Amf3Writer::writeTagged(const Value& value, std::string_view kind, std::size_t depth) {
    using Type = Value::value_t;
    if (kind == Amf3Kind::UNDEFINED) {
        writeMarker(Amf3Marker::UNDEFINED);
    } else if (kind == Amf3Kind::DATE) {
        const Value& time = member(value, "time", Type::number_float);
        writeMarker(Amf3Marker::DATE);
        // The header is just the inline flag; its other bits carry nothing for a date.
        writeU29(1);
        writeDouble(time.get<double>());
    } else if (kind == Amf3Kind::XML || kind == Amf3Kind::XML_DOCUMENT) {
        writeText(kind == Amf3Kind::XML ? Amf3Marker::XML : Amf3Marker::XML_DOCUMENT,
                  member(value, "text", Type::string).get_ref<const std::string&>());
    } else if (kind == Amf3Kind::BYTES) {
        auto bytes = Base64::decode(member(value, "base64", Type::string).get_ref<const std::string&>());
        if (!bytes) {
            fail("byte array: " + bytes.error());
        }
        writeBytes(bytes.value());
    } else if (kind == Amf3Kind::ARRAY) {
        // Both parts may be missing: no dense part is written as length 0, no named part as the
        // bare end mark. The tag object adds no level of its own, since `depth` is passed on
        // unchanged.
        const Value* dense = optionalMember(value, "dense", Type::array);
        writeArray(dense != nullptr ? *dense : Value::array(), optionalMember(value, "assoc", Type::object),
                   depth);
    } else if (kind == Amf3Kind::OBJECT) {
        writeTyped(value, depth);
    } else if (kind == Amf3Kind::VECTOR_INT) {
        writeVector(value, Amf3Marker::VECTOR_INT, depth);
    } else if (kind == Amf3Kind::VECTOR_UINT) {
        writeVector(value, Amf3Marker::VECTOR_UINT, depth);
    } else if (kind == Amf3Kind::VECTOR_DOUBLE) {
        writeVector(value, Amf3Marker::VECTOR_DOUBLE, depth);
    } else if (kind == Amf3Kind::VECTOR_OBJECT) {
        writeVector(value, Amf3Marker::VECTOR_OBJECT, depth);
    } else if (kind == Amf3Kind::DICTIONARY) {
        writeDictionary(value, depth);
    } else {
        fail("unknown kind '" + std::string(kind) + "'");
    }
}

void Amf3Writer::writeTyped(const Value& value, std::size_t depth) {
    using Type = Value::value_t;
    const std::string& className = member(value, "class", Type::string).get_ref<const std::string&>();
    writeMarker(Amf3Marker::OBJECT);
    // With "external" present, "sealed" and "dynamic" are not looked at. The body of an
    // externalizable object is defined by its class, so only the one class whose body is known, a
    // single nested value, is accepted.
    auto external = value.find("external");
    if (external != value.end()) {
        if (className != Amf3Kind::ARRAY_COLLECTION) {
            fail("no externalizable form is known for class '" + className + "'");
        }
        if (writeTraits(traitSignature(className, "e", nullptr), 0x07)) {
            writeString(className);
        }
        writeValue(*external, depth + 1);
        return;
    }
    // A static empty object gives the reference below something that outlives the statement when
    // no sealed members are given.
    static const Value NONE = Value::object();
    const Value* sealedMembers = optionalMember(value, "sealed", Type::object);
    const Value& sealed = sealedMembers != nullptr ? *sealedMembers : NONE;
    const Value* dynamic = optionalMember(value, "dynamic", Type::object);
    // The count sits above four flag bits, leaving 25 of the 29 bits for it.
    if (sealed.size() > (U29_MAX >> 4)) {
        fail("too many sealed members");
    }
    // Two sealed members plus a dynamic part give 2 << 4 | 0x08 | 0x03 = 0x2B. An empty "dynamic"
    // object still sets the flag and later writes its end mark; a missing one does neither.
    auto header = static_cast<std::uint32_t>(sealed.size() << 4) | (dynamic != nullptr ? 0x08 : 0) | 0x03;
    if (writeTraits(traitSignature(className, dynamic != nullptr ? "d" : "s", &sealed), header)) {
        writeString(className);
        for (const auto& [name, unused] : sealed.items()) {
            writeString(name);
        }
    }
    // Sealed values carry no names, so they must follow the order in which the names were listed.
    // Both loops walk the same object, and the signature includes that order, so this also holds
    // when the traits were a reference.
    for (const Value& item : sealed) {
        writeValue(item, depth + 1);
    }
    if (dynamic != nullptr) {
        writeDynamicMembers(*dynamic, depth);
    }
}

// Items of the numeric vectors are written without markers, 4 bytes each for int and uint and 8
// for double, so an item of another kind cannot be expressed and is refused. Object vectors hold
// full values and name their item type first.
void Amf3Writer::writeVector(const Value& value, Amf3Marker marker, std::size_t depth) {
    using Type = Value::value_t;
    const Value& items = member(value, "items", Type::array);
    const Value* fixed = optionalMember(value, "fixed", Type::boolean);
    writeMarker(marker);
    writeInlineLength(items.size());
    _out.push_back(fixed != nullptr && fixed->get<bool>() ? 1 : 0);
    if (marker == Amf3Marker::VECTOR_OBJECT) {
        const Value* type = optionalMember(value, "type", Type::string);
        writeString(type != nullptr ? type->get_ref<const std::string&>() : "");
    }
    for (const Value& item : items) {
        if (marker == Amf3Marker::VECTOR_OBJECT) {
            writeValue(item, depth + 1);
        } else if (marker == Amf3Marker::VECTOR_DOUBLE) {
            if (!item.is_number()) {
                fail("a number vector holds only numbers");
            }
            writeDouble(item.get<double>());
        } else {
            bool isInt = marker == Amf3Marker::VECTOR_INT;
            auto number = isInt ? wholeNumber(item, INT32_MIN, INT32_MAX) : wholeNumber(item, 0, UINT32_MAX);
            if (!number) {
                fail(isInt ? "an int vector holds only whole numbers of 32 bits"
                           : "a uint vector holds only whole numbers from 0 to 2^32-1");
            }
            // The cast keeps the 32-bit pattern: -1 in an int vector becomes FF FF FF FF.
            writeUint32(static_cast<std::uint32_t>(*number));
        }
    }
}

void Amf3Writer::writeDictionary(const Value& value, std::size_t depth) {
    using Type = Value::value_t;
    const Value& entries = member(value, "entries", Type::array);
    const Value* weak = optionalMember(value, "weak", Type::boolean);
    writeMarker(Amf3Marker::DICTIONARY);
    writeInlineLength(entries.size());
    _out.push_back(weak != nullptr && weak->get<bool>() ? 1 : 0);
    // Entries are pairs in an array instead of object members, so a key can be a value of another
    // kind than string. Key and value both sit one level deeper than the dictionary.
    for (const Value& entry : entries) {
        if (!entry.is_array() || entry.size() != 2) {
            fail("a dictionary entry is a [key, value] pair");
        }
        writeValue(entry[0], depth + 1);
        writeValue(entry[1], depth + 1);
    }
}

// Returns true when the shape is new, and the caller must then write the class name and sealed
// names at once, before any member value. A known shape becomes its index above the bits 01: index
// 3 gives 3 << 2 | 1 = 13.
bool Amf3Writer::writeTraits(const std::string& signature, std::uint32_t header) {
    auto found = _traits.find(signature);
    if (found != _traits.end()) {
        writeU29((found->second << 2) | 0x01);
        return false;
    }
    auto index = static_cast<std::uint32_t>(_traits.size());
    // An index that would not fit in a reference is not stored. The table then stops growing, and
    // later new shapes are written in full.
    if (index <= (U29_MAX >> 2)) {
        _traits.emplace(signature, index);
    }
    writeU29(header);
    return true;
}

// Class names, member names and string values share this one table. The third distinct string has
// index 2, so its repeat is written as 2 << 1 = 4, with bit 0 clear to mark a reference.
void Amf3Writer::writeString(std::string_view text) {
    // The empty string is written as inline length 0 and kept out of the table. Readers do not
    // count it either, so an entry for it would shift the later indexes.
    if (text.empty()) {
        writeU29(0x01);
        return;
    }
    auto found = _strings.find(std::string(text));
    if (found != _strings.end()) {
        writeU29(found->second << 1);
        return;
    }
    auto index = static_cast<std::uint32_t>(_strings.size());
    if (index <= (U29_MAX >> 1)) {
        _strings.emplace(std::string(text), index);
    }
    writeInlineLength(text.size());
    _out.insert(_out.end(), text.begin(), text.end());
}

// XML text bypasses the string table, as AMF3 counts XML among objects; entering it would put the
// string indexes out of step with the reader.
void Amf3Writer::writeText(Amf3Marker marker, const std::string& text) {
    writeMarker(marker);
    writeInlineLength(text.size());
    _out.insert(_out.end(), text.begin(), text.end());
}

void Amf3Writer::writeBytes(ByteView bytes) {
    writeMarker(Amf3Marker::BYTE_ARRAY);
    writeInlineLength(bytes.size());
    _out.insert(_out.end(), bytes.begin(), bytes.end());
}

void Amf3Writer::writeInlineLength(std::size_t length) {
    // Tested at full width, before the narrowing cast below could drop high bits. A length of 5 is
    // then written as 5 << 1 | 1 = 11.
    if (length > INLINE_MAX) {
        fail("a length of " + std::to_string(length) + " does not fit in AMF3");
    }
    writeU29(static_cast<std::uint32_t>(length << 1) | 0x01);
}

void Amf3Writer::writeMarker(Amf3Marker marker) {
    _out.push_back(static_cast<std::uint8_t>(marker));
}

// Writes 7 bits per byte, highest first, with the top bit set while more follow: 300 becomes 82
// 2C. A fourth byte carries 8 full bits, which makes 29 in total. Higher bits would be dropped
// silently, so callers bound or mask the value first.
void Amf3Writer::writeU29(std::uint32_t value) {
    if (value < 0x80) {
        _out.push_back(static_cast<std::uint8_t>(value));
    } else if (value < 0x4000) {
        _out.push_back(static_cast<std::uint8_t>((value >> 7) | 0x80));
        _out.push_back(static_cast<std::uint8_t>(value & 0x7F));
    } else if (value < 0x200000) {
        _out.push_back(static_cast<std::uint8_t>((value >> 14) | 0x80));
        _out.push_back(static_cast<std::uint8_t>(((value >> 7) & 0x7F) | 0x80));
        _out.push_back(static_cast<std::uint8_t>(value & 0x7F));
    } else {
        _out.push_back(static_cast<std::uint8_t>(((value >> 22) & 0x7F) | 0x80));
        _out.push_back(static_cast<std::uint8_t>(((value >> 15) & 0x7F) | 0x80));
        _out.push_back(static_cast<std::uint8_t>(((value >> 8) & 0x7F) | 0x80));
        _out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    }
}

void Amf3Writer::writeDouble(double value) {
    auto bits = std::bit_cast<std::uint64_t>(value);
    // Shifting from the top byte down gives big-endian output whatever the byte order of the host.
    for (int shift = 56; shift >= 0; shift -= 8) {
        _out.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

void Amf3Writer::writeUint32(std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        _out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// The result refers into `value` and lives no longer than it does.
const Value& Amf3Writer::member(const Value& value, const char* name, Value::value_t type) {
    const Value* found = optionalMember(value, name, type);
    if (found == nullptr) {
        fail("'" + std::string(Amf3Kind::of(value)) + "' needs the member \"" + name + "\"");
    }
    return *found;
}

// Null means absent and nothing else: a member that is present with the wrong type, JSON null
// included, throws and does not fall back to the default.
const Value* Amf3Writer::optionalMember(const Value& value, const char* name, Value::value_t type) {
    auto found = value.find(name);
    if (found == value.end()) {
        return nullptr;
    }
    // Any number will do where a double is wanted.
    if (found->type() != type && !(type == Value::value_t::number_float && found->is_number())) {
        fail("'" + std::string(Amf3Kind::of(value)) + "' has a member \"" + name + "\" of the wrong kind");
    }
    return &*found;
}

void Amf3Writer::fail(const std::string& what) {
    throw CodecError("AMF3: " + what);
}

}  // namespace platform
