/*
 * Shows one zone of the level map at a time and runs its houses, rigs, creatures and building
 * scenes. An update picks the target level, rebuilds the zone if needed, then moves the marker,
 * opens houses, starts rigs and centres the sheet, in that order, as later steps read what earlier
 * ones set. Dragging past the zone's bounds switches zones under a loading cover. A won house is
 * built by a chain of bus events: prepare, rig collapse, build, complete. Rebuilding releases the
 * zone's houses, clips and layers first, so pointers to them must not be kept across it.
 */
#include "single/view/components/map/Map3.h"

#include <algorithm>

#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/SoundsManager.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "core/utils/StringUtil.h"
#include "core/utils/ValueConvert.h"
#include "core/utils/ViewUtil.h"
#include "platform/display/ConcreteTexture.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/controller/FunnelController.h"
#include "single/controller/SetupMap.h"
#include "single/events/MapEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/GameModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/TutorialsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/LevelVO.h"
#include "single/view/GameApp.h"

namespace dromly {

namespace {

// The levels whose start requests the map reports to the funnel.
constexpr int32_t FUNNEL_FIRST_LEVEL = 2;
constexpr int32_t FUNNEL_LAST_LEVEL = 21;
const std::string SUMMER_BOSS = "summer";
const std::string WINTER_BOSS_PICTURE = "levelPlaceholderBoss";
const std::string SUMMER_BOSS_PICTURE = "levelPlaceholderBoss2";

// Reads a whole number from a table record or a request. A record that is not an object, or lacks
// the field, counts as 0, so callers need no checks of their own.
int32_t intField(const platform::Value& record, const char* name) {
    if (!record.is_object())
        return 0;
    auto found = record.find(name);
    return found == record.end() ? 0 : ValueConvert::toInt32(*found);
}

// Splits a comma-separated list, trims each id and drops empty ones: "a, b,,c" gives a, b and c.
// No list gives no ids.
std::vector<std::string> creatureIds(const std::optional<std::string>& list) {
    std::vector<std::string> ids;
    if (!list)
        return ids;
    std::size_t start = 0;
    // After the last id, start lands one past the end and the loop stops. The equal case covers an
    // empty list or a trailing comma, where the piece is empty and is dropped.
    while (start <= list->size()) {
        std::size_t comma = list->find(',', start);
        if (comma == std::string::npos)
            comma = list->size();
        std::string id = StringUtil::trim(list->substr(start, comma - start));
        if (!id.empty())
            ids.push_back(std::move(id));
        start = comma + 1;
    }
    return ids;
}

}  // namespace

// Tables ---------------------------------------------------------------------

std::string Map3::getBossPlaceHolderNameByLevel(int32_t levelNo) {
    // Each record names the last level it covers, and the record before it sets the lower bound.
    // With bounds 0, 20 and 40, level 20 belongs to the record of 20 and level 21 to that of 40.
    // The first record serves just as a bound, and a level outside all ranges gets the winter
    // picture.
    if (!BOSSPLACEHOLDERS.is_array())
        return WINTER_BOSS_PICTURE;
    for (std::size_t i = 1; i < BOSSPLACEHOLDERS.size(); ++i) {
        const int32_t above = intField(BOSSPLACEHOLDERS[i - 1], "level");
        const int32_t upTo = intField(BOSSPLACEHOLDERS[i], "level");
        if (levelNo > above && levelNo <= upTo) {
            const platform::Value& record = BOSSPLACEHOLDERS[i];
            // A record without a type compares as null and so counts as winter.
            const bool summer = record.is_object() && record.value("type", platform::Value()) == SUMMER_BOSS;
            return summer ? SUMMER_BOSS_PICTURE : WINTER_BOSS_PICTURE;
        }
    }
    return WINTER_BOSS_PICTURE;
}

int32_t Map3::zoneIndexOf(int32_t levelNo) {
    // Levels count from 1, so one is taken off before dividing. With 20 levels to a screen, level
    // 20 would give index 0 and level 21 index 1; level 0 also gives 0, since the division
    // truncates.
    return (levelNo - 1) / LEVELS_PER_SCREEN;
}

int32_t Map3::getZoneNoByLevelNo(int32_t levelNo) {
    return zoneIndexOf(levelNo) + 1;
}

int32_t Map3::getPlaceHolderIndexByLevel(int32_t levelNo) {
    if (!LEVELPH2ZONEMAP.is_array())
        return 0;
    // Entry 0 is never read.
    for (std::size_t i = 1; i < LEVELPH2ZONEMAP.size(); ++i) {
        // Both ends belong to the range, and the first range that fits wins. A level in no range
        // gets 0.
        const platform::Value& range = LEVELPH2ZONEMAP[i];
        if (intField(range, "min") <= levelNo && levelNo <= intField(range, "max"))
            return intField(range, "PL");
    }
    return 0;
}

// Life cycle -----------------------------------------------------------------

Map3::Map3() = default;

// The old sheet loses its listener before the new one gets it, so two sheets cannot both switch
// zones. Null just detaches, which dispose relies on.
void Map3::setMapSheet(TouchSheetPtr sheet) {
    if (_mapSheet)
        _mapSheet->removeEventListener(ScreenEvent::CONTENT_BOUNDS_ADJUSTED, this,
                                       &Map3::onContentBoundsAdjusted);
    _mapSheet = std::move(sheet);
    if (_mapSheet)
        _mapSheet->addEventListener(ScreenEvent::CONTENT_BOUNDS_ADJUSTED, this,
                                    &Map3::onContentBoundsAdjusted);
}

void Map3::listen(bool add) {
    platform::EventDispatcher* bus = Context::dispatcher();
    if (!bus)
        return;
    // Adding and removing run through the same list, so a handler added below is also removed. A
    // new event needs just one line here.
    auto each = [&](const std::string& type, auto method) {
        if (add)
            bus->addEventListener(type, this, method);
        else
            bus->removeEventListener(type, this, method);
    };
    each(OpenPanelEvent::LEVEL_START_PANEL, &Map3::onLevel);
    each(MapEvent::BUILD_HOUSE_PREPARE_EVENT, &Map3::onBuildHousePrepare);
    each(MapEvent::PLAY_RIG_COLLAPSE_EVENT, &Map3::onPlayRigCollapse);
    each(MapEvent::BUILD_HOUSE_EVENT, &Map3::onBuildHouse);
    each(MapEvent::BUILD_HOUSE_COMPLETE, &Map3::onBuildHouseComplete);
    each(MapEvent::PAUSE_MAP, &Map3::onPauseMap);
    each(MapEvent::UPDATE_FLATTEN, &Map3::onUpdateFlatten);
}

void Map3::dispose() {
    // A second call does nothing.
    if (disposed())
        return;
    // The sources of further calls go first: bus, sheet and pending culling. After that the zone
    // can be taken apart without a handler reaching into it.
    listen(false);
    setMapSheet(nullptr);
    if (_pendingCulling)
        _pendingCulling->kill();
    _pendingCulling.reset();
    releaseZone();
    platform::Sprite::dispose();
}

// Releases every child of the zone; the zone's index and limits stay.
void Map3::releaseZone() {
    // Tooltips are reached through the houses, so they close while the houses still exist.
    closeAllLevelTooltips();
    if (_mapLevelLockImage) {
        _mapLevelLockImage->removeFromParent();
        _mapLevelLockImage->dispose();
    }
    _mapLevelLockImage.reset();
    for (auto& clip : _rigs) {
        if (!clip)
            continue;
        clip->stop();
        clip->removeFromParent();
        clip->dispose();
        clip.reset();
    }
    for (const auto& [number, house] : _mapLevels)
        house->dispose();
    _mapLevels.clear();
    for (const auto& creature : _mapAnimations)
        creature->dispose();
    _mapAnimations.clear();
    for (const auto& view : {std::static_pointer_cast<platform::DisplayObject>(_buildingHouseView),
                             std::static_pointer_cast<platform::DisplayObject>(_bossEscapeView)}) {
        if (view)
            view->dispose();
    }
    _buildingHouseView.reset();
    _bossEscapeView.reset();
    // The layers go after the houses, clips and creatures that stood in them.
    for (const auto& part : {_groundLayer, _levels, _friendsLayer, _moreLevelsSign}) {
        if (part)
            part->removeFromParent(true);
    }
    _groundLayer.reset();
    _levels.reset();
    _friendsLayer.reset();
    _moreLevelsSign.reset();
    _ground.clear();
    _foot.clear();
    _currentLevel.reset();
    _lastActiveLevel.reset();
    _rows.reset();
    // The handlers stay off until createChildren has built new houses for them to look up.
    listen(false);
}

// Zones ----------------------------------------------------------------------

int32_t Map3::highestLevel() const {
    // Entry 0 of the list is not counted as a level: 21 entries make 20 the highest level. An
    // empty list gives 0.
    const auto& levels = Context::levelsModel().levels();
    return levels.empty() ? 0 : static_cast<int32_t>(levels.size()) - 1;
}

int32_t Map3::targetLevel(bool forceShowCurrentLevel) const {
    const UserModel& user = Context::userModel();
    // The current level counts only if asked for and set; otherwise the next new level is the
    // target. It is capped at once, because a player who has won everything has a next level that
    // does not exist.
    int32_t target =
        forceShowCurrentLevel && user.currentLevel() > 0 ? user.currentLevel() : user.nextNewLevel();
    target = std::min(target, highestLevel());
    // Past a zone's last level the player sees the next zone.
    if (target > 0 && target % LEVELS_PER_SCREEN == 0 && user.nextNewLevel() > target)
        ++target;
    // The step above can pass the last level, so the cap is applied again. With 20 levels in all,
    // 20 to a screen and all won, 21 is capped to 20, stepped to 21, and returned as 20.
    return std::min({target, highestLevel(), Context::levelsModel().maxBatchedLevel()});
}

void Map3::computeLimits() {
    // The low limit is the last level of the zone before: with 20 to a screen, index 1 gives 20
    // and 40. zoneLevels starts at that number, so the earlier zone's last house is built here
    // too.
    _lowLimit = LEVELS_PER_SCREEN * _levelsLimitIndex;
    _highLimit =
        std::min(LEVELS_PER_SCREEN * (_levelsLimitIndex + 1), Context::levelsModel().maxBatchedLevel());
}

// True when the zone on show reaches the one that holds the last released level.
bool Map3::isMaxZone() const {
    return getZoneNoByLevelNo(_highLimit) >= getZoneNoByLevelNo(Context::levelsModel().maxBatchedLevel());
}

// Null for a level outside the zone on show, so callers must check.
MapLevel3Ptr Map3::getMapLevel(int32_t levelNo) const {
    auto found = _mapLevels.find(levelNo);
    return found == _mapLevels.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<const LevelVO>> Map3::zoneLevels() const {
    std::vector<std::shared_ptr<const LevelVO>> levels;
    const LevelsModel& catalogue = Context::levelsModel();
    // For the first zone the low limit is 0, which is not a level, so counting starts at 1.
    // Numbers without a level are skipped.
    for (int32_t number = std::max(_lowLimit, 1); number <= _highLimit; ++number) {
        if (auto level = catalogue.getLevel(number))
            levels.push_back(std::move(level));
    }
    return levels;
}

// Building a zone ------------------------------------------------------------

void Map3::createChildren() {
    // The order matters: the rows are computed from the levels before ground, houses and creatures
    // are placed by them, and stackLayer needs the clips and houses to exist already.
    releaseZone();
    const auto levels = zoneLevels();
    makeClips();
    _levels = std::make_shared<platform::Sprite>();
    makeHouses(levels);
    // A first-run session fixes the number of rows; otherwise no number is passed.
    _rows.emplace(levels,
                  SetupMap::FIRST_RUN_SESSION ? std::optional<int32_t>(FIRST_RUN_ROWS) : std::nullopt);
    makeGround();
    _friendsLayer = std::make_shared<platform::Sprite>();
    for (const auto& [number, house] : _mapLevels) {
        const platform::Point at = _rows->housePosition(*house->levelVO());
        const platform::SpritePtr& stand = house->friendsStand();
        house->setX(at.x);
        house->setY(at.y);
        // The friends' stand is no child of its house but lies in a layer of its own, so it needs
        // the same position set separately.
        stand->setX(at.x);
        stand->setY(at.y);
        _friendsLayer->addChild(stand);
        house->initialize(number);
    }
    if (ENABLE_ANIMATIONS)
        makeCreatures(levels);
    stackLayer();
    makeMoreLevelsSign();
    listen(true);
    _tutorialOrigin = std::make_shared<platform::Sprite>();
    _tutorialOrigin->setTouchable(false);
    // The lower edge of row 0, the bottom row, is the point the tutorials take as the map's
    // origin.
    _tutorialOrigin->setY(_rows->rowTop(0) + MapRows::ROW_HEIGHT);
    addChild(_tutorialOrigin);
    Context::tutorialsModel().registerOrigin("map", _tutorialOrigin);
}

void Map3::makeClips() {
    AssetsManager& assets = Context::assetsManager();
    for (std::size_t i = 0; i < RIGS_NO; ++i) {
        _rigs[i] = assets.createGAFAnimation(RIG_PLACES[i].clip, MAP_BUNDLE);
        // A missing clip leaves its slot null, so code that uses a rig has to check it.
        if (!_rigs[i]) {
            LogUtil::log("Map3", "missingClip", RIG_PLACES[i].clip);
            continue;
        }
        _rigs[i]->stop();
        _rigs[i]->setVisible(false);
        // Sets the rigs to one common frame rate: a clip made for 60 frames a second, shown at 30,
        // would get speed 0.5. The collapse keeps its own pace.
        if (i != RIG_COLLAPSE)
            _rigs[i]->setSpeed(RIG_FRAME_RATE / _rigs[i]->frameRate());
    }
    _mapLevelLockImage = std::make_shared<BearsWorking>();
}

void Map3::makeHouses(const std::vector<std::shared_ptr<const LevelVO>>& levels) {
    const UserModel& user = Context::userModel();
    for (const auto& level : levels) {
        auto house = std::make_shared<MapLevel3>(level);
        const int32_t number = level->number();
        // A house just won has stars but still waits for its building scene, so it is left
        // undecided like an unwon one.
        const bool unbuilt = user.getLevelStars(number) == 0 || number == user.justWonLevel();
        house->setBuildingMark(unbuilt ? MapLevel3::UNDECIDED : MapLevel3::FINISHED);
        _levels->addChild(house);
        _mapLevels[number] = house;
    }
}

void Map3::makeGround() {
    // The player drags the map by its ground.
    _groundLayer = std::make_shared<platform::Sprite>();
    addChild(_groundLayer);
    // Rows count upward from the bottom while y grows downward. With 5 rows, row 0 ends at 5 tile
    // heights and row 4 at 1.
    const int32_t rows = _rows->rowsNo();
    for (int32_t row = 0; row < rows; ++row) {
        if (auto slice = makeSlice(_rows->sliceOf(row), (rows - row) * MAP_TILE_HEIGHT))
            _ground.push_back(slice);
    }
    // Foot strips continue below row 0: with 5 rows, the first one ends at 6 tile heights.
    for (int32_t below = 1; below <= FOOT_ROWS; ++below) {
        if (auto slice = makeSlice(FOOT_SLICES[below - 1], (rows + below) * MAP_TILE_HEIGHT))
            _foot.push_back(slice);
    }
    // The strips lie edge to edge and never overlap: drawn atlas by atlas,
    // the ground takes one draw call per atlas instead of one per strip.
    std::vector<platform::ImagePtr> byAtlas = _ground;
    byAtlas.insert(byAtlas.end(), _foot.begin(), _foot.end());
    // The stable sort keeps strips of the same atlas in their row order.
    std::stable_sort(byAtlas.begin(), byAtlas.end(), [](const auto& a, const auto& b) {
        return a->texture()->root()->id() < b->texture()->root()->id();
    });
    for (const auto& slice : byAtlas)
        _groundLayer->addChild(slice);
}

// Makes one ground strip whose lower edge lies at the given y. Without its texture the result is
// null and that place on the map stays bare.
platform::ImagePtr Map3::makeSlice(int32_t number, int32_t bottom) {
    const std::string name = "map_slice" + std::to_string(number);
    platform::TexturePtr texture = Context::assetsManager().getTexture(name);
    if (!texture) {
        LogUtil::log("Map3", "missingTexture", name);
        return nullptr;
    }
    auto slice = std::make_shared<platform::Image>(texture);
    // The pivot is the texture's lower edge, so forcing the tile height stretches the strip upward
    // and neighbours meet whatever height the texture has.
    slice->setPivotY(texture->height());
    slice->setY(static_cast<float>(bottom));
    slice->setHeight(static_cast<float>(MAP_TILE_HEIGHT));
    return slice;
}

void Map3::makeCreatures(const std::vector<std::shared_ptr<const LevelVO>>& levels) {
    const auto& catalogue = Context::levelsModel().animations();
    for (const auto& level : levels) {
        // A creature's offset is the top of its level's row.
        const float sliceY = _rows->rowTop(_rows->rowOf(level->number()));
        for (const std::string& id : creatureIds(level->sliceAnim())) {
            auto found = catalogue.find(id);
            std::optional<MapAnimationVO2> vo;
            if (found != catalogue.end())
                vo = found->second;
            else
                LogUtil::log("Map3", "unknownCreature", id);
            // An unknown id still makes a creature, just without data. The culling copes with one
            // that has no picture.
            _mapAnimations.push_back(std::make_shared<MapAnimation2>(vo, 0, static_cast<int32_t>(sliceY)));
        }
    }
    // Creatures lower on the map are drawn over higher ones; one without a
    // picture yet compares equal to every other, which a plain sort cannot
    // take, so each moves down only past pictures that stand lower.
    auto lower = [](const MapAnimation2& a, const MapAnimation2& b) {
        return a.anim() && b.anim() &&
               a.anim()->y() + a.anim()->height() < b.anim()->y() + b.anim()->height();
    };
    for (std::size_t i = 1; i < _mapAnimations.size(); ++i) {
        for (std::size_t j = i; j > 0 && lower(*_mapAnimations[j], *_mapAnimations[j - 1]); --j)
            std::swap(_mapAnimations[j], _mapAnimations[j - 1]);
    }
    for (const auto& creature : _mapAnimations)
        _levels->addChild(creature);
}

// Bottom to top: ground, barricade, the worker rigs from the fifth column to
// the first, the boss rigs, the collapse, the houses by number, the
// creatures; the sign and a boss on the run above the layer.
void Map3::stackLayer() {
    addChild(_levels);
    // Friends' pictures stand at a house's right side, where the next house
    // would otherwise cover them and their send-life buttons.
    addChild(_friendsLayer);
    // Each insertion at index 0 pushes the earlier ones up, so this list runs from top to bottom.
    // The barricade, inserted last, ends up lowest.
    for (Rig rig : {RIG_COLLAPSE, RIG_BOSS2, RIG_BOSS, RIG1, RIG2, RIG3, RIG4, RIG5}) {
        if (_rigs[rig])
            _levels->addChildAt(_rigs[rig], 0);
    }
    BearsWorking& barricade = *_mapLevelLockImage;
    const platform::Rectangle bounds = barricade.getBounds(&barricade);
    // The pivot is the lower left corner, measured before scaling, so the barricade grows up and
    // right from the point where updateMap puts it.
    barricade.setPivotX(bounds.left());
    barricade.setPivotY(bounds.bottom());
    barricade.setScale(BARRICADE_SCALE);
    barricade.setVisible(false);
    _levels->addChildAt(_mapLevelLockImage, 0);
}

void Map3::makeMoreLevelsSign() {
    _moreLevelsSign = std::make_shared<platform::Sprite>();
    _moreLevelsSign->setX(MORE_LEVELS_SIGN_AT.x);
    _moreLevelsSign->setY(MORE_LEVELS_SIGN_AT.y);
    _moreLevelsSign->setTouchable(false);
    // Stays hidden until updateMap finds all levels passed and the last zone on show.
    _moreLevelsSign->setVisible(false);
    if (auto texture = Context::assetsManager().getTexture("moreLevelsSoon")) {
        auto board = std::make_shared<platform::Image>(texture);
        LayoutManager::apply(board.get(), "MoreLevelsSoon.support");
        _moreLevelsSign->addChild(board);
    } else {
        LogUtil::log("Map3", "missingTexture", "moreLevelsSoon");
    }
    auto label = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle("MoreLevelsSoon.label"));
    label->setText(Context::langManager().getLang("label_more_levels_soon"));
    _moreLevelsSign->addChild(label);
    auto date = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle("MoreLevelsSoon.labelDate"));
    date->setText(Context::levelsModel().batchedLevelsReleaseDate());
    _moreLevelsSign->addChild(date);
    addChild(_moreLevelsSign);
}

// Updating -------------------------------------------------------------------

void Map3::updateMap(bool showZone, bool forceShowCurrentLevel) {
    if (disposed()) {
        LogUtil::log("Map3", "updateAfterDispose");
        return;
    }
    // Where the player should look. It does not decide the zone when a rebuild is asked for, as
    // then the zone already chosen stays.
    const int32_t target = targetLevel(forceShowCurrentLevel);
    // A zone switch comes through here: it has set the index and limits itself and needs just the
    // rebuild. A negative index means no zone is chosen yet, so the target picks one.
    if (showZone && _levelsLimitIndex >= 0) {
        createChildren();
    } else if (zoneIndexOf(target) != _levelsLimitIndex) {
        _levelsLimitIndex = zoneIndexOf(target);
        // The limits must be new before the rebuild, which reads them to collect the levels.
        computeLimits();
        createChildren();
    }
    showTarget(target);
    // Visibility goes before the rigs, because updateRigs skips houses that are not visible.
    updateVisibility();
    updateRigs();
    _moreLevelsSign->setVisible(Context::gameModel().isAllLevelsPassed() && isMaxZone());
    centreOnCurrentLevel();
    if (_lastActiveLevel) {
        if (_mapSheet) {
            // The house's position is in the map's own units, so it is multiplied by the map's
            // scale for the sheet.
            _mapSheet->setBoundingPoint(
                {_lastActiveLevel->x() * scaleX(), (_lastActiveLevel->y() - LOOK_ABOVE_OPEN_ROW) * scaleY()});
        }
        _mapLevelLockImage->setX(BARRICADE_X);
        // The barricade stands one tile above the last open house. placeRigs measures from it and
        // so has to come later.
        _mapLevelLockImage->setY(_lastActiveLevel->y() - MAP_TILE_HEIGHT);
        _mapLevelLockImage->setVisible(true);
        // Centring is repeated now that the sheet has its bounding point.
        centreOnCurrentLevel();
        placeRigs();
        showArrowHints();
    }
    updateMapAnimations();
}

void Map3::showTarget(int32_t target) {
    // A target outside the zone has no house, and the marker then stays where it is. After a
    // rebuild there is no marker, so the search below looks for one.
    if (MapLevel3Ptr house = getMapLevel(target))
        carryMarkerTo(house);
    if (_currentLevel)
        return;
    const int32_t released = std::min(highestLevel(), Context::levelsModel().maxBatchedLevel());
    // Goes down past numbers without a level and stops at the first that exists, whether or not
    // its house is in this zone. With 60 released and levels 1 to 20 on show, it stops at 60 and
    // no marker appears.
    for (int32_t number = released; number >= 1; --number) {
        if (!Context::levelsModel().getLevel(number))
            continue;
        if (MapLevel3Ptr house = getMapLevel(number)) {
            _currentLevel = house;
            house->showCurrentLevel();
        }
        return;
    }
}

// Houses up to the first one without stars are open; later houses show only
// in that one's row, so the open row may be played in any order while the
// rows above stay empty.
void Map3::updateVisibility() {
    const UserModel& user = Context::userModel();
    _lastActiveLevel.reset();
    int32_t openRow = -1;
    // Relies on the houses coming in number order. With 1 to 3 won and 4, 5 and 6 in one row, 4 is
    // the last active house, 5 and 6 are shown, and 7 in the row above is hidden. If all have
    // stars, the zone's last house is the active one.
    for (const auto& [number, house] : _mapLevels) {
        if (openRow < 0) {
            house->setIsActiveLevel(true);
            house->setVisible(true);
            _lastActiveLevel = house;
            if (user.getLevelStars(number) == 0)
                openRow = _rows->rowOf(number);
        } else {
            house->setVisible(_rows->rowOf(number) == openRow);
        }
    }
    // A second pass, since the friends' stands copy the visibility settled above.
    for (const auto& [number, house] : _mapLevels) {
        house->updateLevelStars();
        house->friendsStand()->setVisible(house->visible());
        house->updateMapFriends();
    }
}

void Map3::updateRigs() {
    // RIG_COLLAPSE serves as the upper bound, so the worker and boss rigs are reset while the
    // collapse is left to the building scene.
    for (std::size_t i = 0; i < RIG_COLLAPSE; ++i) {
        if (_rigs[i]) {
            _rigs[i]->setVisible(false);
            _rigs[i]->stop();
        }
    }
    for (const auto& [number, house] : _mapLevels) {
        const int32_t column = house->levelVO()->mapPos();
        if (!house->visible() || house->buildingMark() != MapLevel3::UNDER_CONSTRUCTION || column < 0 ||
            column > 4)
            continue;
        // Columns 0 to 4 map onto the worker rigs in order: column 2 gives RIG3. This needs the
        // five enumerators to follow one another.
        Rig which = static_cast<Rig>(RIG1 + column);
        if (house->isBoss())
            which = getBossPlaceHolderNameByLevel(number) == WINTER_BOSS_PICTURE ? RIG_BOSS : RIG_BOSS2;
        const platform::GAFClipPtr& clip = _rigs[which];
        // Without its rig the broken house stays in view.
        if (!clip)
            continue;
        clip->setVisible(true);
        clip->setLoop(true);
        // Each rig starts at a random frame, so several do not move in step. The draw comes from
        // the pictures' stream and leaves the game's draws alone.
        clip->gotoAndPlay(MathUtil::randomInt(0, clip->numFrames() - 1, RandomSource::Stream::Pictures));
        // The rig now stands in for the broken house, whose own picture would otherwise show along
        // with it.
        house->setHolderAlpha(0);
    }
}

void Map3::placeRigs() {
    const float barricadeY = _mapLevelLockImage->y();
    for (std::size_t i = 0; i < RIG_COLLAPSE; ++i) {
        if (!_rigs[i])
            continue;
        _rigs[i]->setX(RIG_PLACES[i].x);
        // Heights are measured up from the barricade, so the rigs move along when the open row
        // changes.
        _rigs[i]->setY(barricadeY - RIG_PLACES[i].rise);
    }
}

// A player who played the open row out of order is pointed to the houses left.
void Map3::showArrowHints() {
    const UserModel& user = Context::userModel();
    int32_t openRow = -1;
    for (const auto& [number, house] : _mapLevels) {
        // The first house without stars sets the row to look at.
        if (user.getLevelStars(number) == 0) {
            openRow = _rows->rowOf(number);
            break;
        }
    }
    if (openRow < 0)
        return;
    std::vector<MapLevel3Ptr> row;
    for (const auto& [number, house] : _mapLevels) {
        if (_rows->rowOf(number) == openRow)
            row.push_back(house);
    }
    // The row counts as played out of order when its last house has stars and an earlier one has
    // none. In a row of 4, 5 and 6, winning 6 before 4 qualifies; winning just 4 does not. A row
    // with a single house needs no hint.
    if (row.size() < 2 || user.getLevelStars(row.back()->levelNo()) == 0)
        return;
    // Called for the whole row, houses with stars included.
    for (const auto& house : row)
        house->showArrowHint();
}

void Map3::centreOnCurrentLevel() {
    if (_currentLevel && _mapSheet)
        _mapSheet->autoZoom(currentLevelPos());
}

// The middle of the marked house's picture in the map's space, or the house's origin while it has
// no picture. Without a marker it is the zero point.
platform::Point Map3::currentLevelPos() const {
    if (!_currentLevel)
        return {};
    const ButtonPtr& picture = _currentLevel->level();
    if (!picture)
        return {_currentLevel->x(), _currentLevel->y()};
    const platform::Rectangle drawn = picture->getBounds(this);
    return {drawn.x + drawn.width / 2, drawn.y + drawn.height / 2};
}

void Map3::moveMarkerTo(int32_t levelNo) {
    // A house outside this zone, or one that already has the marker, changes nothing.
    MapLevel3Ptr house = getMapLevel(levelNo);
    if (!house || house == _currentLevel)
        return;
    carryMarkerTo(house);
    if (!_mapSheet)
        return;
    // The sheet glides to the house: its zoom stays, so it only scrolls.
    const platform::Point at = localToGlobal(currentLevelPos());
    const platform::Rectangle& view = _mapSheet->viewport();
    // The distance the content has to move: with the view's middle at 400 and the house at 1000,
    // it scrolls by -600.
    _mapSheet->scroll({view.x + view.width / 2 - at.x, view.y + view.height / 2 - at.y}, true, false);
}

void Map3::carryMarkerTo(const MapLevel3Ptr& house) {
    // Read before the old house hides the marker, so the new house can be told where it comes
    // from. Without an earlier place, no starting point is passed.
    std::optional<platform::Point> from = _currentLevel ? _currentLevel->myselfGlobalPos() : std::nullopt;
    if (_currentLevel)
        _currentLevel->hideCurrentLevel();
    _currentLevel = house;
    house->showCurrentLevel(from);
}

// Just the ground counts, so a creature, sign or escaping boss reaching beyond it does not widen
// the map. Without ground strips the ordinary bounds apply.
platform::Rectangle Map3::getBounds(const platform::DisplayObject* targetSpace) const {
    if (_groundLayer && _groundLayer->numChildren() > 0)
        return _groundLayer->getBounds(targetSpace);
    return platform::Sprite::getBounds(targetSpace);
}

void Map3::closeAllLevelTooltips() {
    for (const auto& [number, house] : _mapLevels)
        house->closeTooltip();
}

// Creatures ------------------------------------------------------------------

void Map3::updateMapAnimations() {
    // A new request replaces the waiting one, so several updates in a row lead to one culling. The
    // call is tied to the map's lifetime.
    if (_pendingCulling)
        _pendingCulling->kill();
    _pendingCulling = Context::tweener().delayedCall(
        CULLING_DELAY, [this] { cullingOfMapAnimations(); }, nullptr, lifetime());
}

void Map3::cullingOfMapAnimations() {
    for (const auto& creature : _mapAnimations) {
        // Pictures are made here, at the first culling, rather than during the rebuild. A creature
        // that gets none is skipped now and tried again next time.
        if (!creature->anim()) {
            creature->createChildren();
            if (!creature->anim())
                continue;
            creature->disabled();
            creature->enabled();
        }
        const bool hidden = creatureHidden(*creature);
        // A hidden creature is switched off as well as made invisible.
        if (hidden)
            creature->disabled();
        else
            creature->enabled();
        creature->setVisible(!hidden);
    }
}

bool Map3::creatureHidden(const MapAnimation2& creature) const {
    // The creature must have its picture; the culling checks that before calling.
    const platform::DisplayObject& anim = *creature.anim();
    const platform::Point global = creature.localToGlobal({anim.x(), anim.y()});
    const auto stageHeight = static_cast<float>(AlignUtil::STAGE_HEIGHT);
    // Only the height is tested. The margin keeps creatures running a little beyond the stage's
    // edges.
    if (global.y > stageHeight + CULLING_MARGIN || global.y < -CULLING_MARGIN)
        return true;
    // A creature above the barricade, give or take the constant, is hidden while the barricade
    // shows. Both are children of the same layer, so their heights compare directly.
    return _mapLevelLockImage && _mapLevelLockImage->visible() &&
           creature.y() + anim.y() < _mapLevelLockImage->y() + BEHIND_BARRICADE;
}

// Zone switch ----------------------------------------------------------------

void Map3::onContentBoundsAdjusted(ScreenEvent& event) {
    // The flag stays set until the delayed rebuild has run, so further bounds events during a
    // switch are ignored.
    if (_contentBoundsAdjusting)
        return;
    _contentBoundsAdjusting = true;
    const int32_t before = _levelsLimitIndex;
    const int32_t direction = event.vBoundsCode();
    if (direction < 0) {
        _levelsLimitIndex = std::max(0, _levelsLimitIndex - 1);
    } else if (direction > 0) {
        // Going up stops at the zone of the highest level the player can reach. With 20 to a
        // screen and next level 35, index 1 is the last one open.
        const int32_t reachable = std::min(
            {Context::userModel().nextNewLevel(), highestLevel(), Context::levelsModel().maxBatchedLevel()});
        _levelsLimitIndex = std::min(_levelsLimitIndex + 1, zoneIndexOf(reachable));
    }
    computeLimits();
    // At either end of the map there is nothing to switch, so the sheet is enabled and the guard
    // released here, as the rebuild would do otherwise.
    if (_levelsLimitIndex == before) {
        if (_mapSheet)
            _mapSheet->setEnabled(true);
        _contentBoundsAdjusting = false;
        return;
    }
    switchZone(direction);
}

// The cover hides the rebuild. Its hiding does not belong to the map: a map
// released during the switch lapses its rebuild, and the cover still goes.
void Map3::switchZone(int32_t direction) {
    GameApp& root = Context::root();
    root.showLoading();
    platform::Tweener& tweener = Context::tweener();
    tweener.delayedCall(
        ZONE_SWITCH_DELAY,
        [this, direction] {
            closeAllLevelTooltips();
            // Rebuilds the zone whose index and limits are already set, even if the player's
            // target lies in another.
            updateMap(true);
            if (_mapSheet) {
                // The player enters where the last zone was left: going down shows the lower
                // zone's top, going up the higher zone's bottom.
                if (direction < 0)
                    _mapSheet->moveToTop();
                else
                    _mapSheet->moveToBottom();
                _mapSheet->setEnabled(true);
            }
            _contentBoundsAdjusting = false;
        },
        nullptr, lifetime());
    tweener.delayedCall(COVER_SECONDS, [] {
        // This call can outlast the map, and even the context, so it checks that there still is
        // one.
        if (Context::hasInstance())
            Context::root().hideLoading();
    });
}

// Requests -------------------------------------------------------------------

void Map3::onLevel(OpenPanelEvent& event) {
    const platform::Value& request = event.initObj();
    // A request without a level number gives 0, which has no house, so the marker is taken off and
    // not shown again.
    _currentLevelNo = intField(request, "levelNo");
    if (_currentLevelNo >= FUNNEL_FIRST_LEVEL && _currentLevelNo <= FUNNEL_LAST_LEVEL)
        FunnelController::funnel("clickLevel" + std::to_string(_currentLevelNo));
    if (_currentLevel)
        _currentLevel->hideCurrentLevel();
    _currentLevel = getMapLevel(_currentLevelNo);
    if (_currentLevel)
        _currentLevel->showCurrentLevel();
}

// Hides and stops the moving parts except the collapse. A later updateMap starts the rigs again,
// shows the barricade and lets the culling bring the creatures back.
void Map3::onPauseMap(MapEvent&) {
    for (const auto& creature : _mapAnimations) {
        creature->disabled();
        creature->setVisible(false);
    }
    if (_mapLevelLockImage)
        _mapLevelLockImage->setVisible(false);
    for (std::size_t i = 0; i < RIG_COLLAPSE; ++i) {
        if (_rigs[i]) {
            _rigs[i]->setVisible(false);
            _rigs[i]->stop();
        }
    }
}

void Map3::onUpdateFlatten(MapEvent&) {}

// House building -------------------------------------------------------------

void Map3::onBuildHousePrepare(MapEvent& event) {
    // Whatever an earlier scene left is forgotten, so after this at most one of the two views is
    // set, and the later events can tell from it which scene to play.
    _buildingHouseView.reset();
    _bossEscapeView.reset();
    MapLevel3Ptr house = getMapLevel(event.levelNo());
    // Only a first win whose house is not built yet.
    if (!house || Context::userModel().getLevelStars(house->levelNo()) == 0 ||
        house->buildingMark() == MapLevel3::FINISHED)
        return;
    house->clearArrowHint();
    if (house->isBoss())
        prepareBossEscape(*house);
    else
        prepareRepair(*house);
}

void Map3::prepareBossEscape(MapLevel3& house) {
    // The mark comes first: updateRigs gives rigs just to houses under construction, so the boss's
    // rig is gone when the escape begins.
    house.setBuildingMark(MapLevel3::FINISHED);
    updateRigs();
    house.updateLevelStars();
    _bossEscapeView = std::make_shared<BossEscapingView>();
    _bossEscapeView->setX(house.x());
    _bossEscapeView->setY(house.y());
    addChild(_bossEscapeView);
}

// The collapse clip stands in for the house's rig until the repair shows the
// finished picture.
void Map3::prepareRepair(MapLevel3& house) {
    const platform::GAFClipPtr& collapse = _rigs[RIG_COLLAPSE];
    if (collapse) {
        collapse->setX(house.x() + COLLAPSE_OFFSET.x);
        collapse->setY(house.y() + COLLAPSE_OFFSET.y);
        // Holds the clip on its first frame until the collapse is asked for.
        collapse->gotoAndStop(0);
        collapse->setVisible(true);
    }
    // Marked finished for a moment, the house is passed over by updateRigs, which takes its rig
    // away while the others keep theirs. The true mark then comes back and stays until the repair
    // is complete.
    house.setBuildingMark(MapLevel3::FINISHED);
    updateRigs();
    house.setBuildingMark(MapLevel3::UNDER_CONSTRUCTION);
    // Without the collapse nothing would stand in the picture's place.
    if (collapse)
        house.setHolderAlpha(0);
    _buildingHouseView = std::make_shared<BuildingHouse>(house.levelVO(), house.placeHolderIndex());
    // Over the house's picture, which the button places around the house's origin.
    const platform::Point picture =
        house.level() ? platform::Point{house.level()->x(), house.level()->y()} : platform::Point{};
    _buildingHouseView->setX(house.x() + picture.x);
    _buildingHouseView->setY(house.y() + picture.y);
    // Shown when the build event comes.
    _buildingHouseView->setVisible(false);
    // Taking the house's own index puts the view just beneath the house and above what lay below
    // it.
    _levels->addChildAt(_buildingHouseView, _levels->getChildIndex(&house));
}

void Map3::onPlayRigCollapse(MapEvent&) {
    const platform::GAFClipPtr& collapse = _rigs[RIG_COLLAPSE];
    // Without a repair in preparation or without the clip, the event does nothing.
    if (!_buildingHouseView || !collapse)
        return;
    collapse->setVisible(true);
    collapse->setLoop(false);
    collapse->gotoAndPlay(0);
    // Hides the clip after its time. The slot is read again then, as a rebuild may have emptied it
    // meanwhile.
    Context::tweener().delayedCall(
        COLLAPSE_SECONDS,
        [this] {
            if (_rigs[RIG_COLLAPSE])
                _rigs[RIG_COLLAPSE]->setVisible(false);
        },
        nullptr, lifetime());
}

void Map3::onBuildHouse(MapEvent&) {
    // The local pointer keeps the view alive during the call even if the member is reset.
    if (BuildingHousePtr view = _buildingHouseView) {
        view->setVisible(true);
        view->playAnimation();
        Context::soundsManager().playSound(REPAIR_SOUND);
    }
    if (BossEscapingViewPtr boss = _bossEscapeView)
        boss->playAnimation();
}

void Map3::onBuildHouseComplete(MapEvent&) {
    BuildingHousePtr view = _buildingHouseView;
    if (!view)
        return;
    // Cleared at once, so a second completion event finds no view and returns.
    _buildingHouseView.reset();
    if (MapLevel3Ptr house = getMapLevel(view->levelVO()->number())) {
        house->setBuildingMark(MapLevel3::FINISHED);
        house->updateLevelStars();
    }
    view->removeFromParent();
    // The view leaves the map now and is disposed a little later. The call holds the pointer
    // itself and is not tied to the map, so the disposal does not depend on the map still being
    // there.
    Context::tweener().delayedCall(VIEW_RELEASE_DELAY, [view] { view->dispose(); });
}

}  // namespace dromly
