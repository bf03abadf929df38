/*
 * Stores and finds the locator's instances once the header's templates have turned their type into
 * a number. Each instance is held twice, in its type's entries for lookup and in the creation
 * order for release.
 */
#include "single/ServiceRegistry.h"

#include <atomic>
#include <stdexcept>

namespace dromly {

std::size_t ServiceRegistry::nextTypeNumber() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void ServiceRegistry::insert(std::size_t type, const std::string& name, std::shared_ptr<void> instance,
                             const std::string& label) {
    if (!instance)
        throw std::invalid_argument("ServiceRegistry: no instance given for " + label);
    if (lookup(type, name))
        throw std::logic_error("ServiceRegistry: " + label + " is registered already");
    if (_entries.size() <= type)
        _entries.resize(type + 1);
    _entries[type].push_back({name, instance});
    _creationOrder.push_back(std::move(instance));
    _order.push_back(label);
}

const ServiceRegistry::Entry* ServiceRegistry::lookup(std::size_t type, const std::string& name) const {
    if (type >= _entries.size())
        return nullptr;
    for (const Entry& entry : _entries[type]) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

void ServiceRegistry::clear() {
    _entries.clear();
    // The entries are already gone, so each pop drops the registry's last reference: registered A,
    // B, C, the instances are let go as C, B, A.
    while (!_creationOrder.empty())
        _creationOrder.pop_back();
    _order.clear();
}

}  // namespace dromly
