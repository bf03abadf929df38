#pragma once

#include <string>

#include "platform/value/Value.h"

namespace dromly {

// What a layout operation reads: a dotted layout key, looked up in the layout
// tree, or a record given directly. A record that is a text is a key.
class LayoutSource {
public:
    LayoutSource(const char* key) : _key(key) {}
    LayoutSource(std::string key) : _key(std::move(key)) {}
    LayoutSource(const platform::Value& record) : _record(&record) {}

    // The record, or none; it lives as long as the tree or the given value.
    const platform::Value* record() const;

private:
    std::string _key;
    const platform::Value* _record = nullptr;
};

}  // namespace dromly
