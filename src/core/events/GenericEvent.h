#pragma once

#include <string>

#include "core/vos/FieldTable.h"
#include "platform/display/Event.h"
#include "platform/value/Value.h"

namespace dromly {

// An event whose payload fields are filled from a plain object by name. The
// data object itself is not kept (the display event's data slot stays empty):
// a key the concrete class does not declare is lost, and listeners read only
// the declared fields. Type, bubbling and targets are the display event's and
// are never filled from data.
class GenericEvent : public platform::Event {
public:
    using Fields = FieldTable<GenericEvent>;

    explicit GenericEvent(std::string type, const platform::Value& data = nullptr, bool bubbles = false);

    // The payload as a plain object, one key per declared field.
    platform::Value toObject() const { return fieldTable().toObject(*this); }

protected:
    // Each concrete class calls this from its constructor body, once its
    // declared defaults are in place.
    void fill(const platform::Value& data) { fieldTable().fill(*this, data); }
    virtual const Fields& fieldTable() const;
};

}  // namespace dromly
