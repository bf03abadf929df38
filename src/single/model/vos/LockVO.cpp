/*
 * Ties the keys of a lock record to the members of LockVO, through one table built on first use
 * and shared by all locks.
 */
#include "single/model/vos/LockVO.h"

namespace dromly {

const GenericVO::Fields& LockVO::fieldTable() const {
    static const Fields table = Fields()
                                    .add("lockNo", &LockVO::_lockNo)
                                    .add("levelNo", &LockVO::_levelNo)
                                    .add("value", &LockVO::_value)
                                    .add("pos", &LockVO::_pos)
                                    .add("map", &LockVO::_map);
    return table;
}

}  // namespace dromly
