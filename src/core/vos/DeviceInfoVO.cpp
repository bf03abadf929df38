/*
 * Copies a device description into four texts and lists them in a field table, which stores and
 * reads them by key.
 */
#include "core/vos/DeviceInfoVO.h"

namespace dromly {

void DeviceInfoVO::fillByCM(const platform::DeviceFacts& facts) {
    // Leaves earlier texts as they were; nothing is cleared on a second fill.
    if (!facts.deviceDescriptionAvailable)
        return;
    _os = facts.systemName;
    _manufacturer = facts.manufacturer;
    _model = facts.model;
    _name = facts.deviceName;
}

const GenericVO::Fields& DeviceInfoVO::fieldTable() const {
    // Built on the first call and shared by every record, since entries hold member pointers, not
    // values.
    static const Fields table = Fields()
                                    .add("os", &DeviceInfoVO::_os)
                                    .add("manufacturer", &DeviceInfoVO::_manufacturer)
                                    .add("model", &DeviceInfoVO::_model)
                                    .add("name", &DeviceInfoVO::_name);
    return table;
}

}  // namespace dromly
