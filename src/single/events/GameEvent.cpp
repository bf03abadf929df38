/*
 * Turns the generic data of a game event into typed members by way of a name table.
 */
#include "single/events/GameEvent.h"

#include <utility>

namespace dromly {

GameEvent::GameEvent(std::string type, const platform::Value& data) : GenericEvent(std::move(type), data) {
    // Called here and not left to the base constructor, during which this class's override is out
    // of reach and its members are not yet initialised.
    fill(data);
}

const GenericEvent::Fields& GameEvent::fieldTable() const {
    // Built on the first call and shared by all instances, which works because it holds member
    // pointers, not values.
    static const Fields table = Fields()
                                    .add("level", &GameEvent::_level)
                                    .add("boosters", &GameEvent::_boosters)
                                    .add("lockBoard", &GameEvent::_lockBoard)
                                    .add("endType", &GameEvent::_endType)
                                    .add("score", &GameEvent::_score)
                                    .add("stars", &GameEvent::_stars)
                                    .add("coins", &GameEvent::_coins)
                                    .add("pos", &GameEvent::_pos)
                                    .add("extraTime", &GameEvent::_extraTime)
                                    .add("movesLeftIncrease", &GameEvent::_movesLeftIncrease)
                                    .add("toMovesLeftCount", &GameEvent::_toMovesLeftCount);
    return table;
}

}  // namespace dromly
