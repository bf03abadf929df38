/*
 * Ties the keys of a chest record to the members of ChestVO, so that the generic record code can
 * fill and read a chest by key.
 */
#include "single/model/vos/ChestVO.h"

namespace dromly {

const GenericVO::Fields& ChestVO::fieldTable() const {
    static const Fields table = Fields()
                                    .add("chestNo", &ChestVO::_chestNo)
                                    .add("stars", &ChestVO::_stars)
                                    .add("coins", &ChestVO::_coins)
                                    .add("cash", &ChestVO::_cash)
                                    .add("pos", &ChestVO::_pos)
                                    .add("map", &ChestVO::_map);
    return table;
}

}  // namespace dromly
