#pragma once

#include "platform/codec/Amf3Limits.h"
#include "platform/codec/Bytes.h"
#include "platform/codec/CodecResult.h"
#include "platform/value/Value.h"

namespace platform {

// One value in AMF3, the runtime's object serialisation (game data file,
// device files). Amf3Kind.h tells how each AMF3 kind lives in a Value.
//
// Decoding takes untrusted bytes. The input must hold exactly one value; every
// length, count, reference and the nesting are checked against the input and
// against the limits. A reference decodes to a copy of what it refers to; a
// reference from inside an object back to that object (a cycle) cannot be a
// copy and is an error. Text is made well-formed UTF-8 (ill-formed bytes become
// U+FFFD). Externalizable objects carry no length, so only the class whose
// payload is known (Amf3Kind::ARRAY_COLLECTION) can be read; any other is an
// error naming the class.
//
// Encoding writes as the Flash runtime does: repeated non-empty strings
// (values, keys, class and member names) as string references, repeated object
// shapes as trait references; a whole number in -2^28..2^28-1 (but not -0) as an
// integer, every other number as a double. A Value has no identity, so equal
// values are written again, never as object references. An anonymous object
// with an empty key cannot be written (the empty name ends the member list).
class Amf3 {
public:
    static CodecResult<Value> decode(ByteView bytes, const Amf3Limits& limits = {});
    static CodecResult<Bytes> encode(const Value& value, const Amf3Limits& limits = {});
};

}  // namespace platform
