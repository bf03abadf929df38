#include "single/ServiceRegistry.h"

#include <stdexcept>

namespace dromly {

void ServiceRegistry::insert(std::type_index type, const std::string& name, std::shared_ptr<void> instance,
                             const std::string& label) {
    if (!instance)
        throw std::invalid_argument("ServiceRegistry: no instance given for " + label);
    Key key(type, name);
    if (_entries.count(key))
        throw std::logic_error("ServiceRegistry: " + label + " is registered already");
    _entries.emplace(key, instance);
    _creationOrder.push_back(std::move(instance));
    _order.push_back(label);
}

std::shared_ptr<void> ServiceRegistry::lookup(std::type_index type, const std::string& name) const {
    auto it = _entries.find(Key(type, name));
    return it == _entries.end() ? nullptr : it->second;
}

void ServiceRegistry::clear() {
    _entries.clear();
    while (!_creationOrder.empty())
        _creationOrder.pop_back();
    _order.clear();
}

}  // namespace dromly
