#pragma once

#include <string>

#include "core/vos/FieldTable.h"
#include "platform/value/Value.h"

namespace dromly {

// An event whose payload fields are filled from a plain object by name. The
// data object itself is not kept: a key the concrete class does not declare is
// lost, and listeners read only the declared fields.
class GenericEvent {
public:
    using Fields = FieldTable<GenericEvent>;

    explicit GenericEvent(std::string type, const platform::Value& data = nullptr, bool bubbles = false);
    virtual ~GenericEvent() = default;

    const std::string& type() const { return _type; }
    bool bubbles() const { return _bubbles; }

    // The payload as a plain object, one key per declared field.
    platform::Value toObject() const { return fieldTable().toObject(*this); }

protected:
    // Each concrete class hands its table here from its constructor body, once
    // its declared defaults are in place.
    void fill(const platform::Value& data) { fieldTable().fill(*this, data); }
    virtual const Fields& fieldTable() const;

private:
    std::string _type;
    bool _bubbles = false;
};

}  // namespace dromly
