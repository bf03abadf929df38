#include "single/model/vos/ProductVO.h"

namespace dromly {

const GenericVO::Fields& ProductVO::fieldTable() const {
    static const Fields table = Fields().add("id", &ProductVO::_id).add("currency", &ProductVO::_currency);
    return table;
}

}  // namespace dromly
