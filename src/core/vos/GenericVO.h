#pragma once

#include <memory>
#include <utility>

#include "core/vos/FieldTable.h"
#include "platform/value/Value.h"

namespace dromly {

// A value record filled from, and turned back into, a plain object: server
// replies, game data rows, device records. A concrete record declares its
// fields with their defaults and lists them once in its field table.
class GenericVO {
public:
    using Fields = FieldTable<GenericVO>;

    virtual ~GenericVO() = default;

    // Defaults first, then the fill through the record's own `fromObject`,
    // then the record's own steps (`onFilled`), which see the filled values.
    template <class Record>
    static Record make(const platform::Value& source = nullptr) {
        Record record;
        static_cast<GenericVO&>(record).build(source);
        return record;
    }
    template <class Record>
    static std::shared_ptr<Record> makeShared(const platform::Value& source = nullptr) {
        auto record = std::make_shared<Record>();
        static_cast<GenericVO&>(*record).build(source);
        return record;
    }

    // Copies the keys of `source` that name fields; the others are dropped and
    // fields the source does not name keep their values.
    virtual void fromObject(const platform::Value& source) { fieldTable().fill(*this, source); }
    // A new map with one key per declared field.
    virtual platform::Value toObject() const { return fieldTable().toObject(*this); }

    // The declared fields, inherited ones included.
    virtual const Fields& fieldTable() const;

protected:
    // A record's own construction steps, such as wrapping nested lists into
    // records.
    virtual void onFilled() {}

private:
    void build(const platform::Value& source) {
        fromObject(source);
        onFilled();
    }
};

}  // namespace dromly
