#pragma once

#include <cstdint>

#include "core/vos/GenericVO.h"
#include "platform/display/Point.h"

namespace dromly {

// A chest on the map: opened with `stars` stars, it gives `coins` and `cash`.
class ChestVO : public GenericVO {
public:
    int32_t chestNo() const { return _chestNo; }
    int32_t stars() const { return _stars; }
    int32_t coins() const { return _coins; }
    int32_t cash() const { return _cash; }
    const platform::Point& pos() const { return _pos; }
    int32_t map() const { return _map; }

    const Fields& fieldTable() const override;

private:
    int32_t _chestNo = 0;
    int32_t _stars = 0;
    int32_t _coins = 0;
    int32_t _cash = 0;
    platform::Point _pos;
    int32_t _map = 0;
};

}  // namespace dromly
