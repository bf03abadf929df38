/*
 * Gives a record that declares no fields one shared, empty field table.
 */
#include "core/vos/GenericVO.h"

namespace dromly {

const GenericVO::Fields& GenericVO::fieldTable() const {
    static const Fields none;
    return none;
}

}  // namespace dromly
