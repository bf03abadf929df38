/*
 * Binds a goal's record keys to its members, so both the amount and the achieved count can come
 * from a record.
 */
#include "single/model/vos/TaskVO.h"

namespace dromly {

const GenericVO::Fields& TaskVO::fieldTable() const {
    static const Fields table = Fields()
                                    .add("taskType", &TaskVO::_taskType)
                                    .add("target", &TaskVO::_target)
                                    .add("amount", &TaskVO::_amount)
                                    .add("achieved", &TaskVO::_achieved);
    return table;
}

}  // namespace dromly
