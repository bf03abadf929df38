#pragma once

#include <cstdint>

#include "core/vos/GenericVO.h"
#include "platform/display/Point.h"

namespace dromly {

// A lock on the map: every level from `levelNo` on waits until the player's
// lock value reaches `value`.
class LockVO : public GenericVO {
public:
    int32_t lockNo() const { return _lockNo; }
    int32_t levelNo() const { return _levelNo; }
    int32_t value() const { return _value; }
    const platform::Point& pos() const { return _pos; }
    int32_t map() const { return _map; }

    const Fields& fieldTable() const override;

private:
    int32_t _lockNo = 0;
    int32_t _levelNo = 0;
    int32_t _value = 0;
    platform::Point _pos;
    int32_t _map = 0;
};

}  // namespace dromly
