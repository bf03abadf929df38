#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace dromly {

// The single instances of the locator, keyed by the type they are registered
// as and an optional name. Each key holds exactly one instance; a lookup
// answers that instance itself and never makes one. Instances are released
// in the reverse order of their registration, so a service may rely on the
// ones registered before it for its whole life.
//
// The locator's getters are called many times in every frame: each type has
// a number of its own, the index of its entries, so a lookup reads one short
// list instead of comparing type names.
class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;
    ~ServiceRegistry() { clear(); }

    // Registering a key twice is a programming error.
    template <class T>
    void add(std::shared_ptr<T> instance, const std::string& label, const std::string& name = {}) {
        insert(typeNumber<T>(), name, std::static_pointer_cast<void>(std::move(instance)), label);
    }
    // None when nothing is registered under the key.
    template <class T>
    std::shared_ptr<T> find(const std::string& name = {}) const {
        const Entry* entry = lookup(typeNumber<T>(), name);
        return entry ? std::static_pointer_cast<T>(entry->instance) : nullptr;
    }
    // The same instance, borrowed: the registry keeps it alive.
    template <class T>
    T* get(const std::string& name = {}) const {
        const Entry* entry = lookup(typeNumber<T>(), name);
        return entry ? static_cast<T*>(entry->instance.get()) : nullptr;
    }
    // The labels in the order of registration.
    const std::vector<std::string>& order() const { return _order; }
    void clear();

private:
    struct Entry {
        std::string name;
        std::shared_ptr<void> instance;
    };

    template <class T>
    static std::size_t typeNumber() {
        static const std::size_t number = nextTypeNumber();
        return number;
    }
    static std::size_t nextTypeNumber();

    void insert(std::size_t type, const std::string& name, std::shared_ptr<void> instance,
                const std::string& label);
    const Entry* lookup(std::size_t type, const std::string& name) const;

    // By type number, each type's entries by name.
    std::vector<std::vector<Entry>> _entries;
    std::vector<std::shared_ptr<void>> _creationOrder;
    std::vector<std::string> _order;
};

}  // namespace dromly
