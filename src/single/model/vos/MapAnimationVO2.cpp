/*
 * Binds the keys of a map creature's record to the private members that hold them, which is all
 * the code the class needs beyond its getters. A key missing from the table has no link to its
 * member, so a new member needs an entry here as well as a default in the class.
 */
#include "single/model/vos/MapAnimationVO2.h"

namespace dromly {

const GenericVO::Fields& MapAnimationVO2::fieldTable() const {
    // Built on the first call and then shared by all creatures. This works because the entries are
    // pointers to members, not values of one object, and the static lifetime keeps the returned
    // reference valid.
    static const Fields table = Fields()
                                    .add("id", &MapAnimationVO2::_id)
                                    .add("type", &MapAnimationVO2::_type)
                                    .add("x", &MapAnimationVO2::_x)
                                    .add("y", &MapAnimationVO2::_y)
                                    .add("x0", &MapAnimationVO2::_x0)
                                    .add("y0", &MapAnimationVO2::_y0)
                                    .add("x1", &MapAnimationVO2::_x1)
                                    .add("y1", &MapAnimationVO2::_y1)
                                    .add("speed", &MapAnimationVO2::_speed)
                                    .add("irregular", &MapAnimationVO2::_irregular)
                                    .add("irregularDynamic", &MapAnimationVO2::_irregularDynamic)
                                    .add("reverted", &MapAnimationVO2::_reverted)
                                    .add("allowRevert", &MapAnimationVO2::_allowRevert)
                                    .add("scale", &MapAnimationVO2::_scale)
                                    .add("delay", &MapAnimationVO2::_delay)
                                    .add("idleCount", &MapAnimationVO2::_idleCount)
                                    .add("deltaX", &MapAnimationVO2::_deltaX)
                                    .add("deltaY", &MapAnimationVO2::_deltaY);
    return table;
}

}  // namespace dromly
