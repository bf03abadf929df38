#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/vos/GenericVO.h"

namespace dromly {

// A creature of the level map: which skeletal animation it plays, where it
// stands or walks, and how it pauses. A record names only what differs from
// the defaults below.
class MapAnimationVO2 : public GenericVO {
public:
    // A coordinate that places nothing: the creature has no fixed place.
    static constexpr int32_t NO_PLACE = -10000;

    const std::optional<std::string>& id() const { return _id; }
    const std::optional<std::string>& type() const { return _type; }
    int32_t x() const { return _x; }
    int32_t y() const { return _y; }
    int32_t x0() const { return _x0; }
    int32_t y0() const { return _y0; }
    int32_t x1() const { return _x1; }
    int32_t y1() const { return _y1; }
    int32_t speed() const { return _speed; }
    bool irregular() const { return _irregular; }
    bool irregularDynamic() const { return _irregularDynamic; }
    bool reverted() const { return _reverted; }
    bool allowRevert() const { return _allowRevert; }
    double scale() const { return _scale; }
    // [low, high] ranges; empty when the record gives none.
    const std::vector<double>& delay() const { return _delay; }
    const std::vector<double>& idleCount() const { return _idleCount; }
    const std::vector<double>& deltaX() const { return _deltaX; }
    const std::vector<double>& deltaY() const { return _deltaY; }

    const Fields& fieldTable() const override;

private:
    std::optional<std::string> _id;
    std::optional<std::string> _type;
    int32_t _x = NO_PLACE;
    int32_t _y = NO_PLACE;
    int32_t _x0 = 0;
    int32_t _y0 = 0;
    int32_t _x1 = 0;
    int32_t _y1 = 0;
    int32_t _speed = 0;
    bool _irregular = false;
    bool _irregularDynamic = false;
    bool _reverted = false;
    bool _allowRevert = false;
    double _scale = 1;
    std::vector<double> _delay;
    std::vector<double> _idleCount;
    std::vector<double> _deltaX;
    std::vector<double> _deltaY;
};

}  // namespace dromly
