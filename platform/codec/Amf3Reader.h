#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/codec/Amf3Limits.h"
#include "platform/codec/Amf3Marker.h"
#include "platform/codec/Bytes.h"
#include "platform/value/Value.h"

namespace platform {

// Reads one AMF3 value from untrusted bytes (see Amf3.h); throws CodecError.
//
// Copying a referenced value at each reference would let a few bytes ask for
// exponential work, so a value with object references is read in two steps.
// While reading, each entry of the object table is held once, its parent holds
// a placeholder (an unsigned number, a kind the reader never makes otherwise),
// and every entry knows how large and deep it is with its references copied
// out: the limits are checked on those figures before anything is copied.
// Then, in the order the entries were finished, placeholders are replaced by
// their entries, each entry moved into its last user and copied into the
// others.
//
// Most values (the game data among them) hold no object reference at all: they
// are first read straight into their parents, and only the first reference met
// sends the reader back to the start to read the whole value in two steps.
class Amf3Reader {
public:
    // An object's members while they are read: keys that can still be moved.
    using Members = std::vector<std::pair<std::string, Value>>;

    Amf3Reader(ByteView input, const Amf3Limits& limits);

    Value read();

private:
    // Thrown by a straight reading at its first object reference.
    struct ReferenceMet {};

    Amf3Reader(ByteView input, const Amf3Limits& limits, bool tabled);
    Value readWhole();

    // A value read, with its size and depth once expanded.
    struct Piece {
        Value value;
        std::uint64_t size = 1;
        std::size_t height = 0;
    };
    // The size and depth of a complex value while its parts come in.
    struct Tally {
        std::uint64_t size = 1;
        std::size_t height = 0;
    };
    struct Entry {
        Value value;
        std::uint64_t size = 0;
        std::size_t height = 0;
        std::size_t uses = 0;
        bool finished = false;
    };
    struct Traits {
        std::string className;
        std::vector<std::string> sealed;
        bool dynamic = false;
        bool externalizable = false;
    };

    Piece readValue(std::size_t depth);
    // A value of the object table: a reference to one read before, or a new
    // one whose reader takes the rest of the header.
    Piece readTableValue(Amf3Marker marker, std::size_t depth);
    Piece readXml(std::uint32_t header, bool document);
    Piece readDate();
    Piece readArray(std::uint32_t header, std::size_t depth);
    Piece readObject(std::uint32_t header, std::size_t depth);
    Piece readByteArray(std::uint32_t header);
    Piece readVector(std::uint32_t header, std::uint8_t marker, std::size_t depth);
    Piece readDictionary(std::uint32_t header, std::size_t depth);

    const Traits& readTraits(std::uint32_t header);
    // Strings are views of the input (or of a repaired copy) until a value
    // is made of them: a referenced string costs no copy of its own.
    std::string_view readString();
    std::string_view readText(std::size_t length);

    // Reads the reference-or-inline header of an object-table value. Returns
    // true and sets `piece` when it is a reference; else `header` is the rest.
    bool readReference(Piece& piece, std::uint32_t& header);
    std::size_t beginEntry(std::size_t depth);
    Piece finishEntry(std::size_t index, Value value, const Tally& tally);
    Value add(Tally& tally, Piece piece);
    void addText(Tally& tally, std::string_view text);
    void checkSize(std::uint64_t size) const;

    void resolve(Value& value);
    Value take(std::size_t index);

    std::uint8_t readByte();
    std::uint32_t readU29();
    double readDouble();
    std::uint32_t readUint32();
    // Every byte read passes here: the check stays inline, the message does not.
    const std::uint8_t* need(std::size_t count) {
        if (count > _input.size() - _position) [[unlikely]] {
            failShort(count);
        }
        const std::uint8_t* start = _input.data() + _position;
        _position += count;
        return start;
    }
    [[noreturn]] void failShort(std::size_t count) const;
    void needItems(std::uint64_t count, std::size_t bytesEach) const;
    [[noreturn]] void fail(const std::string& what) const;
    [[noreturn]] void failAt(std::size_t offset, const std::string& what) const;

    ByteView _input;
    Amf3Limits _limits;
    // Whether complex values are held in the object table (the two-step
    // reading) or read straight into their parents.
    bool _tabled = false;
    std::size_t _position = 0;
    std::vector<std::string_view> _strings;
    // Texts that were not valid UTF-8, repaired; a deque keeps the views of
    // earlier ones valid.
    std::deque<std::string> _repaired;
    std::deque<Traits> _traits;
    std::vector<Entry> _objects;
    std::vector<std::size_t> _finishOrder;
    // Member lists of finished objects, emptied, kept for their room.
    std::vector<Members> _spareMembers;
};

}  // namespace platform
