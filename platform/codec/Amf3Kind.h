#pragma once

#include <string>
#include <string_view>

#include "platform/codec/Bytes.h"
#include "platform/value/Value.h"

namespace platform {

// How the AMF3 kinds that JSON lacks live in a Value.
//
// Null, booleans, numbers, strings, dense arrays and anonymous dynamic objects
// map onto the JSON kinds directly (integers as integers, doubles as floats,
// NaN and infinities kept as floats). A byte array is a binary Value; its bytes
// round-trip unchanged. Every other kind is an object whose first key is KEY
// ("@amf3"), naming the kind:
//
//   {"@amf3":"undefined"}
//   {"@amf3":"date","time":<milliseconds since 1970 UTC>}
//   {"@amf3":"xml","text":"..."}            XML (marker 0b)
//   {"@amf3":"xmldoc","text":"..."}         legacy XMLDocument (marker 07)
//   {"@amf3":"array","dense":[...],"assoc":{...}}
//                                           an array with named members; an array
//                                           without them is a plain JSON array
//   {"@amf3":"object","class":"a.B","sealed":{...},"dynamic":{...}}
//                                           a typed object (or an anonymous one
//                                           with sealed members): "sealed" in
//                                           trait order, "dynamic" present only
//                                           when the traits are dynamic
//   {"@amf3":"object","class":"flex.messaging.io.ArrayCollection","external":<value>}
//                                           the one externalizable class read
//   {"@amf3":"vector-int"|"vector-uint"|"vector-double","fixed":false,"items":[...]}
//   {"@amf3":"vector-object","fixed":false,"type":"a.B","items":[...]}
//   {"@amf3":"dictionary","weak":false,"entries":[[key,value],...]}
//   {"@amf3":"bytes","base64":"..."}        a byte array in JSON text; the encoder
//                                           takes it as well as the binary Value
//
// So an anonymous object can never have a member named "@amf3": the decoder
// refuses such input and the encoder reads such an object as one of the above.
class Amf3Kind {
public:
    static inline const std::string KEY = "@amf3";

    static inline const std::string UNDEFINED = "undefined";
    static inline const std::string DATE = "date";
    static inline const std::string XML = "xml";
    static inline const std::string XML_DOCUMENT = "xmldoc";
    static inline const std::string ARRAY = "array";
    static inline const std::string OBJECT = "object";
    static inline const std::string VECTOR_INT = "vector-int";
    static inline const std::string VECTOR_UINT = "vector-uint";
    static inline const std::string VECTOR_DOUBLE = "vector-double";
    static inline const std::string VECTOR_OBJECT = "vector-object";
    static inline const std::string DICTIONARY = "dictionary";
    static inline const std::string BYTES = "bytes";

    // The externalizable class whose payload is known: one AMF3 value.
    static inline const std::string ARRAY_COLLECTION = "flex.messaging.io.ArrayCollection";

    static Value undefined();
    static Value date(double millis);
    static Value xml(std::string text);
    static Value xmlDocument(std::string text);
    static Value bytes(Bytes data);
    // A byte array as JSON text shows it.
    static Value bytesAsText(ByteView data);

    // The kind named by KEY, or "" for a plain JSON value and a binary value.
    static std::string_view of(const Value& value);

    // The value as a runtime that registers no class reads it back: every
    // typed object, and every anonymous one with sealed members, becomes a
    // plain object of its members (sealed first, then dynamic; the class
    // name is dropped), the list collection becomes its list; all the way
    // down lists and objects. Every other kind stays as it is.
    static Value untyped(Value value);
    static bool isUndefined(const Value& value) { return of(value) == UNDEFINED; }

private:
    static Value tagged(const std::string& kind);
};

}  // namespace platform
