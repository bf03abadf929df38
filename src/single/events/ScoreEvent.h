/*
 * Defines the words by which scoring events are known, together with the details such an event may
 * carry. An instance is filled from a data object at construction and then only read. The static
 * helpers need no instance: they translate a constant's name, a group size or a colour id into the
 * matching word, and return an empty optional when there is none. A new constant must also be
 * entered in the name table beside the helpers' code, or typeNamed will not know it.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

// The score vocabulary between the board and the level model. Besides the types
// that report to views, every type is a score word: a key of the game data's
// SCORING table.
class ScoreEvent : public GenericEvent {
public:
    static inline const std::string SCORE_UPDATE = "scoreUpdate";
    static inline const std::string TASKS_UPDATE = "tasksUpdate";
    // From here the texts mix two styles, camel case as in "killBoss" and underscores as in
    // "fish_in_oil", so a text cannot be derived from its constant's name.
    static inline const std::string SCORE_KILL_BOSS = "killBoss";
    static inline const std::string SCORE_REMOVE_JELLY = "removeJelly";
    static inline const std::string SCORE_REMOVE_COLLECTABLE = "removeCollectable";
    // The match constants run from 2 to 11 without gaps, and matchWord relies on that when it
    // builds their names from a number.
    static inline const std::string SCORE_MATCH_2 = "match2";
    static inline const std::string SCORE_MATCH_3 = "match3";
    static inline const std::string SCORE_MATCH_4 = "match4";
    static inline const std::string SCORE_MATCH_5 = "match5";
    static inline const std::string SCORE_MATCH_6 = "match6";
    static inline const std::string SCORE_MATCH_7 = "match7";
    static inline const std::string SCORE_MATCH_8 = "match8";
    static inline const std::string SCORE_MATCH_9 = "match9";
    static inline const std::string SCORE_MATCH_10 = "match10";
    // The top entry also stands for larger groups, since matchWord caps the size at 11.
    static inline const std::string SCORE_MATCH_11 = "match11";
    // Not produced by matchWord, whose names always end in a number; use the constant or
    // typeNamed.
    static inline const std::string SCORE_COMMON_MATCH = "common_match";
    // The colour at the end of the constant's name has to be one of colorWord's words in capitals,
    // or createBombWord cannot find it.
    static inline const std::string CREATE_BOMB_RED = "create_bomb_red";
    static inline const std::string CREATE_BOMB_YELLOW = "create_bomb_yellow";
    static inline const std::string CREATE_BOMB_GREEN = "create_bomb_green";
    static inline const std::string CREATE_BOMB_BLUE = "create_bomb_blue";
    static inline const std::string CREATE_BOMB_PURPLE = "create_bomb_purple";
    // The same naming rule applies here for explodeBombWord.
    static inline const std::string EXPLODE_BOMB_RED = "explode_bomb_red";
    static inline const std::string EXPLODE_BOMB_YELLOW = "explode_bomb_yellow";
    static inline const std::string EXPLODE_BOMB_GREEN = "explode_bomb_green";
    static inline const std::string EXPLODE_BOMB_BLUE = "explode_bomb_blue";
    static inline const std::string EXPLODE_BOMB_PURPLE = "explode_bomb_purple";
    // No colour id leads here, because COMBO is not one of colorWord's words.
    static inline const std::string EXPLODE_BOMB_COMBO = "explode_bomb_combo";
    static inline const std::string EXTRA_MOVE_BOMB = "extra_move_bomb";
    static inline const std::string USED_BOOSTER1 = "used_booster1";
    static inline const std::string USED_BOOSTER2 = "used_booster2";
    static inline const std::string USED_BOOSTER3 = "used_booster3";
    static inline const std::string USED_BOOSTER4 = "used_booster4";
    static inline const std::string CUBE = "cube";
    // The text differs from the name: typeNamed("BASKET") gives "toxic_barrel", and that is the
    // key to look for.
    static inline const std::string BASKET = "toxic_barrel";
    static inline const std::string STONE = "stone";
    static inline const std::string ANCHOR = "anchor";
    static inline const std::string ICE = "ice";
    static inline const std::string OIL = "oil";
    static inline const std::string FISH_IN_OIL = "fish_in_oil";
    static inline const std::string CHAMELEON = "chameleon";
    // A type text, not to be confused with the boss() flag, which is a detail any score event can
    // carry.
    static inline const std::string BOSS = "boss";
    static inline const std::string BABY_PENGUIN = "baby_penguin";
    static inline const std::string JELLY = "jelly";
    static inline const std::string IGLOO = "igloo";
    static inline const std::string IGLOO2 = "igloo2";
    static inline const std::string ICE_CREAM = "ice_cream";
    static inline const std::string MYSTERY_CRATE = "mystery_crate";
    static inline const std::string TIME_BOMB = "time_bomb";
    static inline const std::string BEAR_MINION = "bear_minion";
    static inline const std::string BIRD_IN_CAGE = "bird_in_cage";
    static inline const std::string CONE = "cone";
    static inline const std::string SHIP = "ship";
    static inline const std::string OIL_RIG = "oil_rig";
    static inline const std::string FISH = "fish";
    static inline const std::string HALF_SNOWMAN = "half_snowman";
    static inline const std::string SNOWMAN = "snowman";
    // Listed in the name table like the others, so typeNamed("NONE") returns an optional that
    // holds a value, not an empty one.
    static inline const std::string NONE = "";

    // Explicit, so that a score word passed as a plain string does not turn into an event
    // unnoticed.
    explicit ScoreEvent(std::string type, const platform::Value& data = nullptr);

    // A reference into the event, as is taskUpdate(); copy it to keep it beyond the event's life.
    const platform::Value& pos() const { return _pos; }
    int32_t gemsNo() const { return _gemsNo; }
    int32_t score() const { return _score; }
    // An integer rather than a flag, unlike boss().
    int32_t collectable() const { return _collectable; }
    bool boss() const { return _boss; }
    int32_t row() const { return _row; }
    int32_t column() const { return _column; }
    int32_t color() const { return _color; }
    const platform::Value& taskUpdate() const { return _taskUpdate; }

    // The type text of the constant of that name ("SCORE_MATCH_5" gives "match5");
    // none when the class has no such constant.
    static std::optional<std::string> typeNamed(std::string_view constantName);
    // The word of a matched group: "match" and the size, capped at 11; none
    // below 2.
    static std::optional<std::string> matchWord(int groupSize);
    // The words of a colour's bomb, found by the colour's word (1 "red" to
    // 5 "purple"); none for any other colour id.
    static std::optional<std::string> createBombWord(int colorId);
    // Differs from createBombWord only in the name prefix, so both accept exactly the same colour
    // ids.
    static std::optional<std::string> explodeBombWord(int colorId);
    // The shared first step of both bomb helpers: it checks the id's range for them and returns
    // the lower-case word.
    static std::optional<std::string> colorWord(int colorId);

protected:
    const Fields& fieldTable() const override;

private:
    platform::Value _pos;
    // The numeric details start at 0, so a reader cannot distinguish a 0 that was sent from a
    // value that was left out.
    int32_t _gemsNo = 0;
    int32_t _score = 0;
    int32_t _collectable = 0;
    bool _boss = false;
    int32_t _row = 0;
    int32_t _column = 0;
    // The initial 0 lies outside the ids 1 to 5, so colorWord and the bomb helpers give an empty
    // result for an event without a colour.
    int32_t _color = 0;
    platform::Value _taskUpdate;
};

}  // namespace dromly
