/*
 * Builds and recognises the tagged objects that stand for AMF3 kinds without a JSON counterpart.
 * The constructors start from tagged(), which puts the key in first, and of() reads it back for
 * untyped() to choose by.
 */
#include "platform/codec/Amf3Kind.h"

#include "platform/codec/Base64.h"

namespace platform {

Value Amf3Kind::undefined() {
    return tagged(UNDEFINED);
}

Value Amf3Kind::date(double millis) {
    Value value = tagged(DATE);
    value["time"] = millis;
    return value;
}

Value Amf3Kind::xml(std::string text) {
    Value value = tagged(XML);
    value["text"] = std::move(text);
    return value;
}

Value Amf3Kind::xmlDocument(std::string text) {
    Value value = tagged(XML_DOCUMENT);
    value["text"] = std::move(text);
    return value;
}

Value Amf3Kind::bytes(Bytes data) {
    return Value::binary(std::move(data));
}

Value Amf3Kind::bytesAsText(ByteView data) {
    Value value = tagged(BYTES);
    value["base64"] = Base64::encode(data);
    return value;
}

std::string_view Amf3Kind::of(const Value& value) {
    if (!value.is_object()) {
        return {};
    }
    auto found = value.find(KEY);
    if (found == value.end() || !found->is_string()) {
        return {};
    }
    // The view points into the value's own string, so it lasts only as long as that value stays
    // unchanged.
    return found->get_ref<const std::string&>();
}

Value Amf3Kind::untyped(Value value) {
    if (of(value) == OBJECT) {
        if (auto external = value.find("external"); external != value.end())
            return untyped(std::move(*external));
        Value members = Value::object();
        for (const char* part : {"sealed", "dynamic"}) {
            auto found = value.find(part);
            if (found == value.end() || !found->is_object())
                continue;
            for (auto& [name, member] : found->items()) {
                // The first part wins: sealed {"a":1} with dynamic {"a":2,"b":3} gives
                // {"a":1,"b":3}.
                if (!members.contains(name))
                    members[name] = untyped(std::move(member));
            }
        }
        return members;
    }
    if (value.is_object() || value.is_array()) {
        // Tagged kinds pass through here too: a dictionary keeps its wrapper, but typed objects
        // among its entries are converted.
        for (auto& member : value)
            member = untyped(std::move(member));
    }
    return value;
}

Value Amf3Kind::tagged(const std::string& kind) {
    Value value = Value::object();
    value[KEY] = kind;
    return value;
}

}  // namespace platform
