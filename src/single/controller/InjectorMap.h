#pragma once

#include <memory>
#include <string>

namespace dromly {

class GameBase;
class ServiceRegistry;

// Creates every single instance of the locator, in a fixed order: each is
// created and registered before the next, so a constructor may use the
// services above it and the bus. Each registration is written to the console
// ("InjectorMap,registered,<name>"), which is how a run shows its order.
class InjectorMap {
public:
    InjectorMap(ServiceRegistry& registry, GameBase& nativeRoot);
    virtual ~InjectorMap() = default;

    // mapCore, mapVOs, mapModel and mapGUI, in this order.
    void fill();

protected:
    // The framework services and controllers.
    virtual void mapCore();
    void mapVOs() {}
    void mapModel();
    void mapGUI() {}

    template <class T>
    void map(std::shared_ptr<T> instance, const std::string& label, const std::string& name = {});

    ServiceRegistry& _registry;
    GameBase& _nativeRoot;
};

}  // namespace dromly
