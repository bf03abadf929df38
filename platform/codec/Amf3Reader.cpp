/*
 * Decodes one AMF3 value in one or two passes over the input. The first pass builds values
 * directly and gives up with ReferenceMet at the first object reference. The second then starts
 * over with a table: each value that can be referred to is stored in _objects, and its parent
 * holds just its index as a placeholder. readWhole() finally swaps the placeholders for the
 * values. Sizes and heights are added up with references counted in full, so the limits act before
 * anything is copied out.
 */
#include "platform/codec/Amf3Reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "platform/codec/Amf3Kind.h"
#include "platform/codec/Amf3Marker.h"
#include "platform/codec/CodecError.h"
#include "platform/codec/Utf8.h"

namespace platform {

namespace {

// Members of an object in arrival order; a repeated name keeps its first place
// and takes the last value, as assigning it again would. Long member lists get
// an index, so that hostile input cannot make building them quadratic. The
// members gather in a list borrowed from the reader's spares, so the object
// is made with room for all of them at once rather than grown member by
// member.
class MemberList {
public:
    using Members = Amf3Reader::Members;

    // A borrowed list arrives empty but with its old capacity, as the destructor clears each list
    // before handing it back. With no spare left, as when objects nest, it starts with a new one.
    explicit MemberList(std::vector<Members>& spares) : _spares(spares) {
        if (!_spares.empty()) {
            _members = std::move(_spares.back());
            _spares.pop_back();
        }
    }
    MemberList(const MemberList&) = delete;
    MemberList& operator=(const MemberList&) = delete;
    ~MemberList() {
        _members.clear();
        _spares.push_back(std::move(_members));
    }

    void put(std::string_view key, Value value) {
        if (_members.size() < LINEAR_LIMIT) {
            auto found = std::find_if(_members.begin(), _members.end(),
                                      [&](const auto& member) { return member.first == key; });
            if (found != _members.end()) {
                found->second = std::move(value);
            } else {
                _members.emplace_back(std::string(key), std::move(value));
            }
            return;
        }
        // Built once, when a name arrives after the first 16 members; from then on each new member
        // is entered in both places.
        if (_index.empty()) {
            for (std::size_t i = 0; i < _members.size(); ++i) {
                _index.emplace(_members[i].first, i);
            }
        }
        // The current size is the slot a new name would get. For a repeated name try_emplace
        // changes nothing and returns the slot of its first appearance.
        auto [found, added] = _index.try_emplace(std::string(key), _members.size());
        if (added) {
            _members.emplace_back(std::string(key), std::move(value));
        } else {
            _members[found->second].second = std::move(value);
        }
    }
    Value release() {
        Value object = Value::object();
        // put() has already made the names unique, so the members are appended to the underlying
        // container without a search for duplicates.
        auto& members = static_cast<Value::object_t::Container&>(object.get_ref<Value::object_t&>());
        members.reserve(_members.size());
        for (auto& member : _members) {
            members.emplace_back(std::move(member.first), std::move(member.second));
        }
        _members.clear();
        return object;
    }

private:
    static constexpr std::size_t LINEAR_LIMIT = 16;
    std::vector<Members>& _spares;
    Members _members;
    std::unordered_map<std::string, std::size_t> _index;
};

// Keeps the leading zero, so 10 gives "0a".
std::string hexByte(std::uint8_t byte) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    return {DIGITS[byte >> 4], DIGITS[byte & 0x0F]};
}

}  // namespace

Amf3Reader::Amf3Reader(ByteView input, const Amf3Limits& limits) : Amf3Reader(input, limits, false) {}

Amf3Reader::Amf3Reader(ByteView input, const Amf3Limits& limits, bool tabled)
    : _input(input), _limits(limits), _tabled(tabled) {}

Value Amf3Reader::read() {
    if (_tabled)
        return readWhole();
    try {
        return readWhole();
    } catch (const ReferenceMet&) {
    }
    // A fresh reader is needed, because this one stopped midway with its position and its string
    // and trait tables partly used.
    return Amf3Reader(_input, _limits, true).readWhole();
}

Value Amf3Reader::readWhole() {
    Piece root = readValue(0);
    if (_position != _input.size()) {
        fail(std::to_string(_input.size() - _position) + " bytes after the value");
    }
    // An entry finishes after everything inside it, so in this order the values it points at are
    // already complete. For an array with index 0 holding an array with index 1, the order is 1,
    // then 0.
    for (std::size_t index : _finishOrder) {
        resolve(_objects[index].value);
    }
    // Numbers from the input are stored as signed integers or doubles, so an unsigned number can
    // only be a placeholder index. Any new number kind added to the reader must keep to that.
    if (root.value.is_number_unsigned()) {
        return take(root.value.get<std::size_t>());
    }
    return std::move(root.value);
}

Amf3Reader::Piece Amf3Reader::readValue(std::size_t depth) {
    std::size_t at = _position;
    auto marker = static_cast<Amf3Marker>(readByte());
    switch (marker) {
        case Amf3Marker::UNDEFINED:
            return {Amf3Kind::undefined()};
        case Amf3Marker::NULL_VALUE:
            return {nullptr};
        case Amf3Marker::FALSE_VALUE:
            return {false};
        case Amf3Marker::TRUE_VALUE:
            return {true};
        case Amf3Marker::INTEGER: {
            std::uint32_t bits = readU29();
            // The shifts spread the top bit of the 29: 0x1FFFFFFF becomes 0xFFFFFFF8 and then -1,
            // while 0x0FFFFFFF stays 268435455.
            auto number = static_cast<std::int32_t>(bits << 3) >> 3;  // sign of bit 28
            return {static_cast<std::int64_t>(number)};
        }
        case Amf3Marker::DOUBLE:
            return {readDouble()};
        case Amf3Marker::STRING: {
            const std::string_view text = readString();
            // One for the value itself plus its bytes, so "abc" counts as 4.
            return {Value(text), 1 + text.size()};
        }
        case Amf3Marker::XML_DOCUMENT:
        case Amf3Marker::XML:
        case Amf3Marker::DATE:
        case Amf3Marker::ARRAY:
        case Amf3Marker::OBJECT:
        case Amf3Marker::BYTE_ARRAY:
        case Amf3Marker::VECTOR_INT:
        case Amf3Marker::VECTOR_UINT:
        case Amf3Marker::VECTOR_DOUBLE:
        case Amf3Marker::VECTOR_OBJECT:
        case Amf3Marker::DICTIONARY:
            return readTableValue(marker, depth);
    }
    // The switch has no default, so a byte that matches no marker, such as 0x12, ends up here and
    // is reported at its own offset.
    failAt(at, "unknown type marker 0x" + hexByte(static_cast<std::uint8_t>(marker)));
}

// These kinds share one header form: a clear low bit makes the rest an object index, a set one
// means the content follows. The header is passed on because its upper bits mean something
// different for each kind.
Amf3Reader::Piece Amf3Reader::readTableValue(Amf3Marker marker, std::size_t depth) {
    Piece piece;
    std::uint32_t header = 0;
    if (readReference(piece, header)) {
        return piece;
    }
    switch (marker) {
        case Amf3Marker::XML_DOCUMENT:
            return readXml(header, true);
        case Amf3Marker::XML:
            return readXml(header, false);
        case Amf3Marker::DATE:
            return readDate();
        case Amf3Marker::ARRAY:
            return readArray(header, depth);
        case Amf3Marker::OBJECT:
            return readObject(header, depth);
        case Amf3Marker::BYTE_ARRAY:
            return readByteArray(header);
        case Amf3Marker::DICTIONARY:
            return readDictionary(header, depth);
        default:
            return readVector(header, static_cast<std::uint8_t>(marker), depth);
    }
}

Amf3Reader::Piece Amf3Reader::readXml(std::uint32_t header, bool document) {
    // Text opens no further level, so the check on the way down gets 0; finishEntry() still counts
    // the entry in the height.
    std::size_t index = beginEntry(0);
    std::string text(readText(header >> 1));
    Tally tally;
    addText(tally, text);
    return finishEntry(
        index, document ? Amf3Kind::xmlDocument(std::move(text)) : Amf3Kind::xml(std::move(text)), tally);
}

Amf3Reader::Piece Amf3Reader::readDate() {
    std::size_t index = beginEntry(0);
    return finishEntry(index, Amf3Kind::date(readDouble()), Tally{});
}

Amf3Reader::Piece Amf3Reader::readArray(std::uint32_t header, std::size_t depth) {
    std::size_t index = beginEntry(depth);
    std::size_t denseCount = header >> 1;
    Tally tally;
    MemberList assoc(_spareMembers);
    bool hasAssoc = false;
    // Named members come before the dense items, and an empty key ends them. An array without any
    // has just that empty key here.
    for (std::string_view key = readString(); !key.empty(); key = readString()) {
        addText(tally, key);
        Value member = add(tally, readValue(depth + 1));
        assoc.put(key, std::move(member));
        hasAssoc = true;
    }
    // An item takes at least its marker byte, so an impossible count is refused before reserve()
    // allocates for it. A header of four bytes can claim up to 268435455 items.
    needItems(denseCount, 1);
    Value dense = Value::array();
    dense.get_ref<Value::array_t&>().reserve(denseCount);
    for (std::size_t i = 0; i < denseCount; ++i) {
        dense.push_back(add(tally, readValue(depth + 1)));
    }
    if (!hasAssoc) {
        return finishEntry(index, std::move(dense), tally);
    }
    Value mixed = Value::object();
    mixed[Amf3Kind::KEY] = Amf3Kind::ARRAY;
    mixed["dense"] = std::move(dense);
    mixed["assoc"] = assoc.release();
    return finishEntry(index, std::move(mixed), tally);
}

Amf3Reader::Piece Amf3Reader::readObject(std::uint32_t header, std::size_t depth) {
    std::size_t index = beginEntry(depth);
    // The table is a deque: reading the members may grow it, and this stays valid.
    const Traits& traits = readTraits(header);
    Tally tally;
    // Names are charged for every object, even when its traits came by reference, because each
    // tagged result holds its own copy of them.
    addText(tally, traits.className);

    if (traits.externalizable) {
        if (traits.className != Amf3Kind::ARRAY_COLLECTION) {
            fail("cannot read externalizable object of class '" + traits.className + "'");
        }
        Value object = Value::object();
        object[Amf3Kind::KEY] = Amf3Kind::OBJECT;
        object["class"] = traits.className;
        object["external"] = add(tally, readValue(depth + 1));
        return finishEntry(index, std::move(object), tally);
    }

    MemberList sealed(_spareMembers);
    // The input gives only the values of sealed members, in the order of the traits, so the names
    // come from there.
    for (const std::string& name : traits.sealed) {
        addText(tally, name);
        Value member = add(tally, readValue(depth + 1));
        sealed.put(name, std::move(member));
    }
    MemberList dynamic(_spareMembers);
    if (traits.dynamic) {
        for (std::string_view key = readString(); !key.empty(); key = readString()) {
            addText(tally, key);
            Value member = add(tally, readValue(depth + 1));
            dynamic.put(key, std::move(member));
        }
    }

    // An anonymous object without members but also without the dynamic flag is not plain: it takes
    // the tagged form, where the missing "dynamic" part shows the difference.
    bool plain = traits.dynamic && traits.sealed.empty() && traits.className.empty();
    if (plain) {
        Value object = dynamic.release();
        // Such an object would be taken for a tagged kind by Amf3Kind::of().
        if (object.contains(Amf3Kind::KEY)) {
            fail("object has a member named '" + Amf3Kind::KEY + "', which is reserved");
        }
        return finishEntry(index, std::move(object), tally);
    }
    Value object = Value::object();
    object[Amf3Kind::KEY] = Amf3Kind::OBJECT;
    object["class"] = traits.className;
    object["sealed"] = sealed.release();
    if (traits.dynamic) {
        object["dynamic"] = dynamic.release();
    }
    return finishEntry(index, std::move(object), tally);
}

Amf3Reader::Piece Amf3Reader::readByteArray(std::uint32_t header) {
    std::size_t index = beginEntry(0);
    std::size_t length = header >> 1;
    const std::uint8_t* bytes = need(length);
    Tally tally;
    tally.size += length;
    // Checked before the bytes are copied, so an array over the limit fails without that
    // allocation.
    checkSize(tally.size);
    return finishEntry(index, Amf3Kind::bytes(Bytes(bytes, bytes + length)), tally);
}

Amf3Reader::Piece Amf3Reader::readVector(std::uint32_t header, std::uint8_t marker, std::size_t depth) {
    std::size_t index = beginEntry(depth);
    std::size_t count = header >> 1;
    bool fixed = readByte() != 0;
    auto kind = static_cast<Amf3Marker>(marker);
    Tally tally;
    Value vector = Value::object();
    vector[Amf3Kind::KEY] = kind == Amf3Marker::VECTOR_INT      ? Amf3Kind::VECTOR_INT
                            : kind == Amf3Marker::VECTOR_UINT   ? Amf3Kind::VECTOR_UINT
                            : kind == Amf3Marker::VECTOR_DOUBLE ? Amf3Kind::VECTOR_DOUBLE
                                                                : Amf3Kind::VECTOR_OBJECT;
    vector["fixed"] = fixed;
    if (kind == Amf3Marker::VECTOR_OBJECT) {
        const std::string_view type = readString();
        addText(tally, type);
        vector["type"] = type;
    }
    // The least an item can take: 8 bytes for a double, a marker byte for an object item, 4 bytes
    // for an integer.
    needItems(count, kind == Amf3Marker::VECTOR_DOUBLE ? 8 : kind == Amf3Marker::VECTOR_OBJECT ? 1 : 4);
    Value items = Value::array();
    items.get_ref<Value::array_t&>().reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        switch (kind) {
            case Amf3Marker::VECTOR_INT:
                // Goes through the signed 32-bit type first, so 0xFFFFFFFF becomes -1 and not
                // 4294967295.
                items.push_back(static_cast<std::int64_t>(static_cast<std::int32_t>(readUint32())));
                break;
            case Amf3Marker::VECTOR_UINT:
                // Stored as signed 64-bit, which holds the whole range and cannot be mistaken for
                // a placeholder index.
                items.push_back(static_cast<std::int64_t>(readUint32()));
                break;
            case Amf3Marker::VECTOR_DOUBLE:
                items.push_back(readDouble());
                break;
            default:
                items.push_back(add(tally, readValue(depth + 1)));
                // The item has been counted with its own size and height, so it must skip the
                // count below.
                continue;
        }
        // Raw numbers have no piece of their own; a default one charges them like a scalar from
        // readValue().
        add(tally, Piece{});
    }
    vector["items"] = std::move(items);
    return finishEntry(index, std::move(vector), tally);
}

Amf3Reader::Piece Amf3Reader::readDictionary(std::uint32_t header, std::size_t depth) {
    std::size_t index = beginEntry(depth);
    std::size_t count = header >> 1;
    bool weak = readByte() != 0;
    // An entry is a key and a value, each with at least a marker byte.
    needItems(count, 2);
    Tally tally;
    Value entries = Value::array();
    entries.get_ref<Value::array_t&>().reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Value key = add(tally, readValue(depth + 1));
        Value value = add(tally, readValue(depth + 1));
        // The pair is wrapping only: it adds nothing to size or height, and resolve() goes through
        // it to reach placeholders in the key or the value.
        Value entry = Value::array();
        entry.push_back(std::move(key));
        entry.push_back(std::move(value));
        entries.push_back(std::move(entry));
    }
    Value dictionary = Value::object();
    dictionary[Amf3Kind::KEY] = Amf3Kind::DICTIONARY;
    dictionary["weak"] = weak;
    dictionary["entries"] = std::move(entries);
    return finishEntry(index, std::move(dictionary), tally);
}

// Above the object bit, bit 1 tells inline traits from a reference, bit 2 is externalizable, bit 3
// dynamic, and the rest counts sealed members. Header 0x2B is thus a dynamic class with 2 sealed
// members, while 0x05 refers to trait 1.
const Amf3Reader::Traits& Amf3Reader::readTraits(std::uint32_t header) {
    if ((header & 0x02) == 0) {
        std::size_t index = header >> 2;
        if (index >= _traits.size()) {
            fail("trait reference " + std::to_string(index) + " past the " + std::to_string(_traits.size()) +
                 " traits read");
        }
        return _traits[index];
    }
    Traits traits;
    traits.externalizable = (header & 0x04) != 0;
    traits.dynamic = (header & 0x08) != 0;
    std::size_t sealedCount = traits.externalizable ? 0 : header >> 4;
    traits.className = std::string(readString());
    needItems(sealedCount, 1);
    traits.sealed.reserve(sealedCount);
    for (std::size_t i = 0; i < sealedCount; ++i) {
        traits.sealed.emplace_back(readString());
    }
    _traits.push_back(std::move(traits));
    return _traits.back();
}

std::string_view Amf3Reader::readString() {
    std::uint32_t header = readU29();
    if ((header & 1) == 0) {
        std::size_t index = header >> 1;
        if (index >= _strings.size()) {
            fail("string reference " + std::to_string(index) + " past the " +
                 std::to_string(_strings.size()) + " strings read");
        }
        return _strings[index];
    }
    const std::string_view text = readText(header >> 1);
    // Empty strings take no place in the table; entering one would shift the index of every string
    // after it.
    if (!text.empty()) {
        _strings.push_back(text);
    }
    return text;
}

// The view points into the input, or into _repaired when the text had to be mended. _repaired must
// therefore keep its strings in place as it grows, since _strings holds such views too. A mended
// text may differ in length from the input, and callers charge the mended length.
std::string_view Amf3Reader::readText(std::size_t length) {
    const char* bytes = reinterpret_cast<const char*>(need(length));
    std::string_view text(bytes, length);
    if (Utf8::valid(text)) {
        return text;
    }
    _repaired.push_back(Utf8::repaired(text));
    return _repaired.back();
}

bool Amf3Reader::readReference(Piece& piece, std::uint32_t& header) {
    std::size_t at = _position;
    header = readU29();
    if ((header & 1) != 0) {
        return false;
    }
    // Thrown before the index is looked at, so a bad reference is reported by the second pass.
    if (!_tabled) {
        throw ReferenceMet{};
    }
    std::size_t index = header >> 1;
    if (index >= _objects.size()) {
        failAt(at, "object reference " + std::to_string(index) + " past the " +
                       std::to_string(_objects.size()) + " objects read");
    }
    Entry& entry = _objects[index];
    // An unfinished entry is one whose content is being read right now, so the reference sits
    // somewhere inside it.
    if (!entry.finished) {
        failAt(at, "object reference " + std::to_string(index) + " to an object that contains it");
    }
    ++entry.uses;
    // The parent is charged for the whole value again: an array of size 1000 and nine references
    // to it add 10000, though only indices are stored so far.
    piece = Piece{Value(static_cast<std::uint64_t>(index)), entry.size, entry.height};
    return true;
}

// Must be called before any content is read, so that an outer object gets a lower index than those
// inside it, as references count them. The depth check also bounds the recursion: with a limit of
// 128, depths 0 to 127 pass.
std::size_t Amf3Reader::beginEntry(std::size_t depth) {
    if (depth >= _limits.maxDepth) {
        fail("values nested deeper than " + std::to_string(_limits.maxDepth));
    }
    if (!_tabled) {
        return 0;
    }
    _objects.emplace_back();
    return _objects.size() - 1;
}

Amf3Reader::Piece Amf3Reader::finishEntry(std::size_t index, Value value, const Tally& tally) {
    std::size_t height = tally.height + 1;
    // The check on the way down cannot see the levels a reference brings along. A value 100 levels
    // high, referred to from inside 50 containers, makes 150 and fails here against a limit of
    // 128.
    if (height > _limits.maxDepth) {
        fail("values nested deeper than " + std::to_string(_limits.maxDepth));
    }
    if (!_tabled) {
        return Piece{std::move(value), tally.size, height};
    }
    Entry& entry = _objects[index];
    entry.value = std::move(value);
    entry.size = tally.size;
    entry.height = height;
    // The first use is the place where the value itself stands; each reference adds one.
    entry.uses = 1;
    entry.finished = true;
    _finishOrder.push_back(index);
    return Piece{Value(static_cast<std::uint64_t>(index)), tally.size, height};
}

Value Amf3Reader::add(Tally& tally, Piece piece) {
    tally.size += piece.size;
    checkSize(tally.size);
    // Siblings lie side by side, so the tallest counts and not their sum.
    tally.height = std::max(tally.height, piece.height);
    return std::move(piece.value);
}

void Amf3Reader::addText(Tally& tally, std::string_view text) {
    tally.size += text.size();
    checkSize(tally.size);
}

void Amf3Reader::checkSize(std::uint64_t size) const {
    if (size > _limits.maxSize) {
        fail("value larger than the limit of " + std::to_string(_limits.maxSize));
    }
}

void Amf3Reader::resolve(Value& value) {
    if (value.is_number_unsigned()) {
        value = take(value.get<std::size_t>());
    } else if (value.is_array() || value.is_object()) {
        // Only the entry's own wrapping is walked: its complex parts are still
        // placeholders, and each is replaced without being entered.
        for (Value& part : value) {
            resolve(part);
        }
    }
}

Value Amf3Reader::take(std::size_t index) {
    Entry& entry = _objects[index];
    // Each placeholder takes its value once, so the count reaches 0 at the last of them. With 3
    // uses, two get copies and the third gets the original by move.
    if (--entry.uses == 0) {
        return std::move(entry.value);
    }
    return entry.value;
}

std::uint8_t Amf3Reader::readByte() {
    return *need(1);
}

// Seven bits from each byte while its top bit is set, most significant first: 0x81 0x00 gives 128.
std::uint32_t Amf3Reader::readU29() {
    std::uint32_t value = 0;
    for (int i = 0; i < 3; ++i) {
        std::uint8_t byte = readByte();
        if ((byte & 0x80) == 0) {
            return (value << 7) | byte;
        }
        value = (value << 7) | (byte & 0x7F);
    }
    // A fourth byte has no continuation bit and gives all 8 bits, which makes 21 + 8 = 29.
    return (value << 8) | readByte();
}

double Amf3Reader::readDouble() {
    const std::uint8_t* bytes = need(8);
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        // Shifting in the most significant byte first gives the same bits whatever the byte order
        // of the machine.
        bits = (bits << 8) | bytes[i];
    }
    return std::bit_cast<double>(bits);
}

std::uint32_t Amf3Reader::readUint32() {
    const std::uint8_t* bytes = need(4);
    // Each byte is widened to unsigned first; as a plain int, 0x80 shifted by 24 would run into
    // the sign bit.
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

void Amf3Reader::failShort(std::size_t count) const {
    failAt(_position, "input ends: " + std::to_string(count) + " bytes needed, " +
                          std::to_string(_input.size() - _position) + " left");
}

void Amf3Reader::needItems(std::uint64_t count, std::size_t bytesEach) const {
    // Dividing what is left avoids a product that could overflow. With 20 bytes left and 8 for
    // each item, 20 / 8 gives 2, so a count of 3 is refused.
    if (count > (_input.size() - _position) / bytesEach) {
        failAt(_position, "count of " + std::to_string(count) + " cannot fit in the " +
                              std::to_string(_input.size() - _position) + " bytes left");
    }
}

void Amf3Reader::fail(const std::string& what) const {
    failAt(_position, what);
}

// Never returns, and callers rely on it: readValue() ends in this call without a value to give
// back.
void Amf3Reader::failAt(std::size_t offset, const std::string& what) const {
    throw CodecError("AMF3: " + what + " (at offset " + std::to_string(offset) + ")");
}

}  // namespace platform
