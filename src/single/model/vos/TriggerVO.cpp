/*
 * Replaces unusable trigger values with defaults after filling, and decides whether a trigger
 * responds to a given parameter.
 */
#include "single/model/vos/TriggerVO.h"

#include <algorithm>
#include <cmath>

namespace dromly {

void TriggerVO::onFilled() {
    if (_type.empty())
        _type = DEFAULT_TYPE;
    // NaN would make every comparison with the probability false, so it becomes a plain 0.
    if (std::isnan(_probability))
        _probability = 0;
}

bool TriggerVO::answers(const platform::Value& param) const {
    // A null parameter matches even a trigger without a list; any other must equal an entry of the
    // list.
    if (param.is_null())
        return true;
    return _params.is_array() && std::find(_params.begin(), _params.end(), param) != _params.end();
}

const GenericVO::Fields& TriggerVO::fieldTable() const {
    static const Fields table = Fields()
                                    .add("name", &TriggerVO::_name)
                                    .add("type", &TriggerVO::_type)
                                    .add("probability", &TriggerVO::_probability)
                                    .add("networks", &TriggerVO::_networks)
                                    .add("params", &TriggerVO::_params);
    return table;
}

}  // namespace dromly
