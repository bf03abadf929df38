#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace dromly {

// The single instances of the locator, keyed by the type they are registered
// as and an optional name. Each key holds exactly one instance; a lookup
// answers that instance itself and never makes one. Instances are released
// in the reverse order of their registration, so a service may rely on the
// ones registered before it for its whole life.
class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;
    ~ServiceRegistry() { clear(); }

    // Registering a key twice is a programming error.
    template <class T>
    void add(std::shared_ptr<T> instance, const std::string& label, const std::string& name = {}) {
        insert(std::type_index(typeid(T)), name, std::static_pointer_cast<void>(std::move(instance)), label);
    }
    // None when nothing is registered under the key.
    template <class T>
    std::shared_ptr<T> find(const std::string& name = {}) const {
        return std::static_pointer_cast<T>(lookup(std::type_index(typeid(T)), name));
    }
    // The labels in the order of registration.
    const std::vector<std::string>& order() const { return _order; }
    void clear();

private:
    using Key = std::pair<std::type_index, std::string>;

    void insert(std::type_index type, const std::string& name, std::shared_ptr<void> instance,
                const std::string& label);
    std::shared_ptr<void> lookup(std::type_index type, const std::string& name) const;

    std::map<Key, std::shared_ptr<void>> _entries;
    std::vector<std::shared_ptr<void>> _creationOrder;
    std::vector<std::string> _order;
};

}  // namespace dromly
