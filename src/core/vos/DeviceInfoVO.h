#pragma once

#include <string>

#include "core/vos/GenericVO.h"
#include "platform/device/DeviceFacts.h"

namespace dromly {

// The device as the start-up call, the error reports and the support mail name
// it. Every text is empty when the device could not describe itself.
class DeviceInfoVO : public GenericVO {
public:
    const std::string& os() const { return _os; }
    const std::string& manufacturer() const { return _manufacturer; }
    const std::string& model() const { return _model; }
    const std::string& name() const { return _name; }

    // Takes the native extension's device description; leaves the texts
    // empty where there is none.
    void fillByCM(const platform::DeviceFacts& facts);

    const Fields& fieldTable() const override;

private:
    std::string _os;
    std::string _manufacturer;
    std::string _model;
    std::string _name;
};

}  // namespace dromly
