/*
 * Keeps one charge counter per cube colour and turns full counters into bombs that the colour's
 * penguin throws onto the board. init makes the counters before createCharacters reads them for
 * the first counts. A removal pass calls rememberCounters and setCheckObjectColorCounter first,
 * then charges and checks its objects; those checks compare the charged counter with the
 * remembered one. A bomb passes from makeBomb through the penguin's pool to throwBomb, flyBomb and
 * landBomb, and stays blocked for the player until it lands. Delayed throws depend on the
 * manager's lifetime, delayed counts on the penguin.
 */
#include "single/board/managers/CharacterManager.h"

#include <algorithm>
#include <cmath>

#include "core/managers/LangManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/ToolTip.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Curve.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameConsts.h"
#include "single/events/ScoreEvent.h"
#include "single/model/LevelsModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/UserModel.h"

namespace dromly {

namespace {

using Id = GameObjectId;

// The podium's margin, the slot shift of a shrunk podium, and how far the
// figures stand into it.
constexpr double PODIUM_MARGIN = 20;
constexpr double SHRUNK_SLOT_SHIFT = 50;
constexpr double STAND_DEPTH = 20;
// Tooltips above a penguin and above a locked place.
const platform::Point CHARACTER_TOOLTIP_OFFSET(0, -180);
const platform::Point PLAQUE_TOOLTIP_OFFSET(0, -150);
// Taken off the stage width to give the penguins' tooltips their fixed width.
constexpr int32_t TOOLTIP_MARGIN = 20;
// The thrown bomb leaves from this far into the penguin, swings out this far
// past the cell and grows on the way.
constexpr double THROW_HAND = 50;
constexpr double THROW_SWING = 40;
constexpr double THROW_START_SCALE = 0.6;
constexpr double THROW_GROWTH = 1.2;
constexpr double THROW_PEAK = 1.2;
constexpr double THROW_SETTLE = 0.2;
// The score event of a new bomb is placed half a cell below the bomb.
constexpr double SCORE_OFFSET_Y = 40;

// What init needs for one counter: the colour becomes the key in the map, the size is the charge
// that fills it, and the bomb is the object type created when it is full.
struct CounterRecipe {
    int32_t color;
    int32_t size;
    int32_t bomb;
    const char* label;
};
// All five counters are made whatever colours the level uses. The colours must match those of the
// slots, since a penguin finds its counter by colour alone.
const std::array<CounterRecipe, 5> COUNTERS = {{
    {GameConsts::OBJECT_COLOR_RED, GameConsts::COLUMN_BOMB_BLOCKS, Id::OBJECT_BOMB_COLUMN_BOMB, "RED"},
    {GameConsts::OBJECT_COLOR_YELLOW, GameConsts::CROSS_BOMB_BLOCKS, Id::OBJECT_BOMB_CROSS_BOMB, "YELLOW"},
    {GameConsts::OBJECT_COLOR_GREEN, GameConsts::AREA_BOMB_BLOCKS, Id::OBJECT_BOMB_AREA_BOMB, "GREEN"},
    {GameConsts::OBJECT_COLOR_BLUE, GameConsts::ROW_BOMB_BLOCKS, Id::OBJECT_BOMB_ROW_BOMB, "BLUE"},
    {GameConsts::OBJECT_COLOR_PURPLE, GameConsts::COLOR_BOMB_BLOCKS, Id::OBJECT_BOMB_COLOR_BOMB, "PURPLE"},
}};

// Changes the first occurrence only and leaves a text without the placeholder as it is, so a
// translation may put the placeholders in any order or leave one out.
void replaceFirst(std::string& text, const std::string& what, const std::string& with) {
    if (auto at = text.find(what); at != std::string::npos)
        text.replace(at, what.size(), with);
}

}  // namespace

// Each row holds type, colour, offset and first level. At level 7 the first two penguins stand on
// the podium and the other three places are locked. The row order also fixes the order of the
// placeholders, which are matched to slots by index.
const std::array<CharacterManager::Slot, 5>& CharacterManager::slots() {
    static const std::array<Slot, 5> SLOTS = {{
        {GameConsts::CHARACTERS[0], GameConsts::CHARACTERS_COLOR[0], 0, 3},
        {GameConsts::CHARACTERS[1], GameConsts::CHARACTERS_COLOR[1], 128, 7},
        {GameConsts::CHARACTERS[2], GameConsts::CHARACTERS_COLOR[2], 262, 13},
        {GameConsts::CHARACTERS[3], GameConsts::CHARACTERS_COLOR[3], 377, 22},
        {GameConsts::CHARACTERS[4], GameConsts::CHARACTERS_COLOR[4], 485, 29},
    }};
    return SLOTS;
}

CharacterManager::CharacterManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {
    // The flag is static and outlives a manager, so each new one clears what an earlier one may
    // have left.
    _busy = 0;
}

CharacterManager::~CharacterManager() {
    // dispose returns at once when it has already run, so an owner may call it earlier by hand.
    dispose();
}

// --- The level's colours --------------------------------------------------------------

void CharacterManager::init() {
    _levelColors.clear();
    const int32_t level = Context::userModel().currentLevel();
    // Without a record the colour list stays empty and no colour counts as active, but the
    // counters below are still made.
    if (std::shared_ptr<const LevelVO> record = Context::levelsModel().getLevel(level)) {
        // Colour t is the t-th plain cube, whose type id is the colour id.
        for (int32_t color : record->objectTypes()) {
            // Colour ids start at 1 and the array at 0: id 3 takes element 2. An id of 0 would
            // give index -1, so both ends are checked and a bad id is skipped without losing the
            // level's other colours.
            if (color < 1 || static_cast<size_t>(color) > GameConsts::REGULAR_BLOCKS.size()) {
                LogUtil::log("CharacterManager", "level", level, "has no cube colour", color);
                continue;
            }
            _levelColors.push_back(GameConsts::REGULAR_BLOCKS[static_cast<size_t>(color - 1)]);
        }
    }
    // emplace keeps an entry that already exists, so without this clear a second init would leave
    // the old charges in place.
    _counters.clear();
    for (const CounterRecipe& recipe : COUNTERS)
        _counters.emplace(recipe.color, ObjectColorCounter(recipe.size, recipe.bomb, recipe.label));
    _checkCount = 0;
    _checkTotal = 0;
}

bool CharacterManager::isActiveLevelColor(int32_t color) const {
    return std::find(_levelColors.begin(), _levelColors.end(), color) != _levelColors.end();
}

// Finds only penguins that stand on the podium. Callers must expect null for a locked colour,
// whose counter charges all the same.
CharacterPtr CharacterManager::getCharacterByColor(int32_t color) const {
    for (const CharacterPtr& character : _characters) {
        if (character->objectColor() == color)
            return character;
    }
    return nullptr;
}

bool CharacterManager::isCharacterByColorVisible(int32_t color) const {
    CharacterPtr character = getCharacterByColor(color);
    if (!character)
        return false;
    const platform::Sprite* node = character->displayObject();
    return !node || node->visible();
}

// --- Layout ---------------------------------------------------------------------------

void CharacterManager::createCharacters() {
    // The podium doubles as the mark that the layout is done, so a second call adds nothing.
    if (!_gameFieldView || _podium)
        return;
    const double scale = CHARACTER_SCALE_FACTOR;
    _podium = BoardRuntime::createClip(PODIUM, BUNDLE);
    const double podiumX = AlignUtil::STAGE_WIDTH / 2.0 - _podium->width() / 2;
    // Standing on the stage's bottom edge, however large the board is drawn.
    const double stageBottom = GameConsts::toBoard({0, static_cast<float>(AlignUtil::STAGE_HEIGHT)}).y;
    // The top edge of the podium: with the stage bottom at 700, a height of 100 and no offset it
    // is 600. Penguins and placeholders are placed from this value too.
    const double podiumY = stageBottom - _podium->height() + BOARD_HOLDER_OFFSET_Y;
    const platform::DisplayObjectContainerPtr& layer = _gameFieldView->charactersLayer();
    if (platform::DisplayObjectPtr picture = _podium->display()) {
        picture->setX(static_cast<float>(podiumX));
        picture->setY(static_cast<float>(podiumY));
        if (layer)
            layer->addChild(picture);
    }
    // One placeholder for every slot, also where a penguin will stand, so that index i means the
    // same place in both lists.
    for (const Slot& slot : slots())
        _placeholders.push_back(
            BoardRuntime::createClip("dy_" + GameConsts::colorWord(slot.color) + PLAQUE_SUFFIX, BUNDLE));
    const int32_t level = Context::userModel().currentLevel();
    for (size_t i = 0; i < slots().size(); ++i) {
        const Slot& slot = slots()[i];
        // With the podium at 100 and an offset of 128, the slot is at 248. At a scale of 0.8 it
        // moves left by 40 to 208, before standingPlace adds half the scaled width.
        const auto slotX = static_cast<int32_t>(podiumX + PODIUM_MARGIN + slot.offset -
                                                (scale < 1 ? SHRUNK_SLOT_SHIFT * scale : 0));
        const bool onPodium = level >= slot.firstLevel;
        if (onPodium)
            placeCharacter(slot, slotX, podiumY);
        placePlaceholder(slot, _placeholders[i], slotX, podiumY, !onPodium);
    }
    // Must follow the loop: the penguins' tooltips were assigned with empty text, and this gives
    // them their first count and wording.
    updateCharacters();
}

// Standing on the podium in its slot. A shrunk figure moves right by half its
// scaled width and down by the height it lost, so its feet stay on the podium.
platform::Point CharacterManager::standingPlace(int32_t slotX, double podiumY, double width, double height) {
    const double scale = CHARACTER_SCALE_FACTOR;
    double x = slotX;
    double y = podiumY + STAND_DEPTH - height;
    // With podiumY 600, width 100, height 150 and scale 0.8, y goes from 470 to 500 and x moves
    // right by 40. The scaled height is 120, so the lower edge is at 620, just where the full-size
    // figure has it.
    if (scale < 1) {
        x += width * scale / 2;
        y += height * (1 - scale);
    }
    return platform::Point(static_cast<float>(x), static_cast<float>(y));
}

void CharacterManager::placeCharacter(const Slot& slot, int32_t slotX, double podiumY) {
    AbstractGameObject::ObjectData record;
    record.objectType = slot.characterType;
    record.layer = _gameFieldView->charactersLayer();
    // The cast gives null both for a failed creation and for an object that is no penguin, so one
    // test covers both.
    auto character = std::dynamic_pointer_cast<AbstractCharacter>(GameObjectFactory::createObject(record));
    if (!character) {
        LogUtil::log("CharacterManager", "no character of type", slot.characterType);
        return;
    }
    const platform::Point place =
        standingPlace(slotX, podiumY, character->characterFixedWidth(), character->characterFixedHeight());
    character->setPosition(place.x, place.y);
    if (platform::Sprite* node = character->displayObject()) {
        // A factor above 1 does not enlarge the figure. This agrees with standingPlace, which
        // corrects the position only below 1.
        node->setScale(static_cast<float>(std::min(CHARACTER_SCALE_FACTOR, 1.0)));
        // Its text says what the penguin still needs; the count sets it.
        Context::popUpManager().assignToolTip(
            std::string(), node->sharedFromThis(), ToolTipPlacement{.offset = CHARACTER_TOOLTIP_OFFSET},
            ToolTipLook{.fixedWidth = AlignUtil::STAGE_WIDTH - TOOLTIP_MARGIN});
    }
    _characters.push_back(std::move(character));
}

// The placeholder of an unlocked slot is placed like the others but hidden.
void CharacterManager::placePlaceholder(const Slot& slot, const ClipPortPtr& placeholder, int32_t slotX,
                                        double podiumY, bool locked) {
    placeholder->setVisible(locked);
    platform::DisplayObjectPtr picture = placeholder->display();
    if (!picture)
        return;
    // Measured before the scale is set below, because standingPlace applies the scale itself and
    // expects the full size.
    const platform::Point place = standingPlace(slotX, podiumY, placeholder->width(), placeholder->height());
    picture->setX(place.x);
    picture->setY(place.y);
    picture->setScale(static_cast<float>(std::min(CHARACTER_SCALE_FACTOR, 1.0)));
    if (const platform::DisplayObjectContainerPtr& layer = _gameFieldView->charactersLayer())
        layer->addChild(picture);
    Context::popUpManager().assignToolTip(Context::langManager().getLang(UNLOCK_TOOLTIP, slot.firstLevel),
                                          picture, ToolTipPlacement{.offset = PLAQUE_TOOLTIP_OFFSET});
}

// --- Charging ---------------------------------------------------------------------------

void CharacterManager::setCheckObjectColorCounter(int32_t objects) {
    // The first number is counted down by the checks and tells how far the pass has come; the
    // second stays fixed as the size of the pass.
    _checkCount = objects;
    _checkTotal = objects;
}

// Has to run before the pass adds its charges. Taken later, the snapshot would already hold part
// of them, and makesBomb would count them twice.
void CharacterManager::rememberCounters() {
    for (auto& [color, counter] : _counters)
        counter.setPrevCounter(counter.counter());
}

void CharacterManager::updateObjectColorCounter(const AbstractGameObject& object) {
    // The amount comes from the difficulty system, not from a fixed 1, which is why makesBomb also
    // works out what plain charges would have given. A colour without a counter is ignored.
    if (ObjectColorCounter* charged = counter(object.objectColor()))
        charged->setCounter(charged->counter() + RigSystemManager::rigAnimalChargeValue());
}

void CharacterManager::checkObjectColorCounters(const std::optional<platform::Point>& tappedCell,
                                                int32_t color) {
    if (!tappedCell)
        return;
    ObjectColorCounter* checked = counter(color);
    if (!checked)
        return;
    CharacterPtr character = getCharacterByColor(color);
    // Full: a bomb, once the tapped cell is free (the tapped cube leaves it
    // with its own charge, so only one bomb can come of a pass).
    if (checked->counter() >= checked->maxCounter() &&
        !GameFieldView::getObjectFromCell(static_cast<int32_t>(tappedCell->x),
                                          static_cast<int32_t>(tappedCell->y))) {
        // When the bomb is withheld, the counter is set one short of full. A counter of size 9
        // goes to 8, so the colour stays close to its bomb without making one now.
        if (makesBomb(*checked))
            makeBomb(*checked, *tappedCell, color, character);
        else
            checked->setCounter(checked->maxCounter() - 1);
    }
    // Worked out after any bomb has been paid for, and passed on as a plain number, so later
    // checks of the pass can't change what this one shows.
    if (character)
        scheduleCount(character, countToShow(*checked));
    // Lowered last, because scheduleCount reads it to find this check's place in the pass: the
    // first check must still see the full total and get no extra delay.
    --_checkCount;
}

// While the difficulty system sets the charges, a bomb comes only when one
// charge per object of the pass would have filled the counter too.
bool CharacterManager::makesBomb(const ObjectColorCounter& counter) const {
    if (!RigSystemManager::isRigAnimalChargesActive())
        return true;
    // With size 9 and 5 charges before the pass, a pass of 4 gives 9 > 8 and a bomb, while a pass
    // of 3 gives 8 > 8 and none.
    return counter.prevCounter() + _checkTotal > counter.maxCounter() - 1;
}

// Pays for the bomb, creates it in the cell and hands it to the penguin. With size 9, a counter at
// 11 keeps 2 and one at 20 keeps 8. The charges are taken before the creation, so they are spent
// even when it gives null.
void CharacterManager::makeBomb(ObjectColorCounter& counter, const platform::Point& cell, int32_t color,
                                const CharacterPtr& character) {
    // A counter at twice its size or more keeps one cube short of the next
    // bomb rather than all its excess.
    if (counter.counter() >= 2 * counter.maxCounter())
        counter.setCounter(counter.maxCounter() - 1);
    else
        counter.setCounter(counter.counter() - counter.maxCounter());
    GameObjectPtr bomb = _gameFieldView->createObject(
        counter.createObjectType(), static_cast<int32_t>(cell.x), static_cast<int32_t>(cell.y), true);
    if (!bomb)
        return;
    if (character) {
        character->addBombToPool(bomb);
        // The bomb is in its cell from now on, but the player must not tap it before it has been
        // seen to arrive; landBomb lifts the block.
        bomb->setIsBlockedForInteraction(true);
        // The target image marks the cell while the bomb's own picture is still hidden. It plays
        // until landBomb hides it.
        if (AbstractBomb* thrown = bomb->asBomb(); thrown && thrown->bombTargetImage()) {
            thrown->bombTargetImage()->setVisible(true);
            thrown->bombTargetImage()->gotoAndPlay(1);
        }
        if (ClipPort* picture = bomb->animation())
            picture->setVisible(false);
        character->playDropBombAnimation();
        // The callback uses this, so it carries the lifetime reference that dispose ends. It names
        // no bomb: throwBomb takes one from the penguin's pool when the time comes.
        BoardRuntime::tweener().delayedCall(
            THROW_DELAY, [this, character] { throwBomb(character); }, nullptr, _lifetime.ref());
    } else {
        // Nobody would throw it: it stays where it was made, free to tap.
        LogUtil::log("CharacterManager", "bomb without its penguin", color);
    }
    // Sent when the bomb is made, not when it lands, and with or without a penguin. A colour
    // without a word sends no event.
    if (std::optional<std::string> word = ScoreEvent::createBombWord(color)) {
        ScoreEvent made(*word,
                        platform::Value{{"pos", {{"x", bomb->x()}, {"y", bomb->y() + SCORE_OFFSET_Y}}}});
        if (platform::EventDispatcher* bus = Context::dispatcher())
            bus->dispatchEvent(made);
    }
}

// Between 1 and the size: an over-full counter that made no bomb shows its
// excess wrapped around the size.
int32_t CharacterManager::countToShow(const ObjectColorCounter& counter) const {
    const double limit = counter.maxCounter() - 1;
    // The charges filled the counter, but one per object would not have, so no bomb is due and the
    // penguin asks for one more cube. With size 9, 5 charges before, a pass of 3 and a counter of
    // 9.5, the count shown is 1.
    if (RigSystemManager::isRigAnimalChargesActive() && counter.counter() > limit &&
        counter.prevCounter() + _checkTotal <= limit)
        return 1;
    const auto size = static_cast<int32_t>(counter.maxCounter());
    auto shown = static_cast<int32_t>(counter.remaining());
    // Leaves before the remainder below, which would divide by zero for a size of 0.
    if (size <= 0)
        return shown;
    // With size 9, a remaining of -2 shows 7 and one of -9 shows 9. A remaining of exactly 0 also
    // shows 9, the start of the next round.
    if (shown < 0)
        shown = size - (-shown % size);
    return shown == 0 ? size : shown;
}

// The k-th check of a pass of n shows its count 0.5 k / n seconds after the
// first, so the last one scheduled shows the pass's final count.
void CharacterManager::scheduleCount(const CharacterPtr& character, int32_t count) {
    // In a pass of 4 the checks get 0, 0.125, 0.25 and 0.375 seconds on top of the common delay. A
    // total of 0 would divide by zero, so it gets no extra delay.
    const double step = _checkTotal > 0 ? DISPLAY_SPREAD * (_checkTotal - _checkCount) / _checkTotal : 0;
    // The call is placed on the penguin itself, so the callback holds it only weakly and does
    // nothing once it is gone.
    std::weak_ptr<AbstractCharacter> held = character;
    character->delayedCall(DISPLAY_DELAY + step, [this, held, count] {
        if (CharacterPtr shown = held.lock())
            updateCharacterCounter(shown, count);
    });
}

// --- The throw -----------------------------------------------------------------------------

void CharacterManager::throwBomb(const CharacterPtr& character) {
    if (!character || _disposed)
        return;
    GameObjectPtr bomb = character->getBombFromPool();
    // Half a second has passed since the bomb was made, so it may have been disposed of meanwhile,
    // or the pool may be empty.
    if (!bomb || bomb->isDisposed())
        return;
    bomb->setIsContainerLocked(true);
    if (ClipPort* picture = bomb->animation())
        picture->setVisible(true);
    flyBomb(character, bomb);
    // Fetched now and held by the callback, so that the landing needs nothing from the manager,
    // which may be disposed of during the flight.
    platform::DisplayObjectContainerPtr objectsLayer =
        _gameFieldView ? _gameFieldView->objectsLayer() : nullptr;
    // Owned by the bomb: the board is unstable until it lands, with or
    // without a picture.
    bomb->delayedCall(THROW_FLIGHT_TIME, [bomb, objectsLayer] { landBomb(bomb, objectsLayer); });
}

// The picture leaves the penguin's hand on the overlay layer, swings out past
// the cell and drops in, growing, then settling to its size.
void CharacterManager::flyBomb(const CharacterPtr& character, const GameObjectPtr& bomb) {
    // Two nodes share the work: the outer one keeps its place at the bomb's cell, and the
    // container inside it moves relative to that. If either is missing there is no flight to see,
    // but throwBomb still schedules the landing.
    platform::Sprite* node = bomb->displayObject();
    platform::Sprite* box = bomb->container();
    if (!node || !box)
        return;
    if (platform::Sprite* overlay = Context::layersManager().getLayer(LayersManager::GAME_OVERLAY_LAYER))
        overlay->addChild(node->sharedFromThis());
    const platform::Sprite* figure = character->displayObject();
    const double scaleX = figure ? figure->scaleX() : 1;
    const double scaleY = figure ? figure->scaleY() : 1;
    // Measured from the bomb, so 0 is the cell itself. A full-size penguin at x 200 and a bomb at
    // x 100 give a start of 200 + 50 - 100 = 150.
    const double startX = character->x() + THROW_HAND * scaleX - bomb->x();
    const double startY = character->y() + THROW_HAND * scaleY - bomb->y();
    box->setX(static_cast<float>(startX));
    box->setY(static_cast<float>(startY));
    box->setScale(static_cast<float>(THROW_START_SCALE));
    // The swing goes to the side opposite the start: a start at 150 swings to -40 before it
    // returns to 0. A start straight below the cell has sign 0 and no sideways swing.
    const double swingX = -THROW_SWING * MathUtil::signum(startX);
    // Shared by the tween, which drives it from 0 to 1, and by the update callback, which reads
    // it, so it must outlive this method.
    auto progress = std::make_shared<double>(0);
    platform::TweenVars vars;
    vars.ease = &platform::Easing::linear;
    vars.onUpdate = [box, progress, startX, startY, swingX] {
        const double p = *progress;
        box->setX(static_cast<float>(platform::Curve::through({startX, swingX, 0}, p)));
        box->setY(static_cast<float>(platform::Curve::through({startY, 0, 0}, p)));
        // Progress 0.25 gives a scale of 0.9, 0.75 gives 1.05, and 1 gives exactly 1, the size
        // landBomb sets.
        box->setScale(static_cast<float>(p < 0.5 ? THROW_START_SCALE + THROW_GROWTH * p
                                                 : THROW_PEAK - THROW_SETTLE * p));
    };
    BoardRuntime::tweener().to(static_cast<platform::DisplayObject&>(*box), THROW_FLIGHT_TIME,
                               {platform::TweenProperty::shared("progress", progress, 1)}, std::move(vars));
}

// Undoes what makeBomb and throwBomb set up. It is static and works only on what it is given, so
// it does not depend on the manager.
void CharacterManager::landBomb(const GameObjectPtr& bomb,
                                const platform::DisplayObjectContainerPtr& objectsLayer) {
    bomb->setIsContainerLocked(false);
    bomb->setIsBlockedForInteraction(false);
    if (AbstractBomb* landed = bomb->asBomb(); landed && landed->bombTargetImage())
        landed->bombTargetImage()->setVisible(false);
    // Set outright instead of relying on the tween's last step, so the picture ends exactly in its
    // cell whichever of the two finishes first.
    if (platform::Sprite* box = bomb->container()) {
        box->setX(0);
        box->setY(0);
        box->setScale(1);
    }
    // Brings the node back from the overlay to the layer of the other board objects.
    if (platform::Sprite* node = bomb->displayObject(); node && objectsLayer)
        objectsLayer->addChild(node->sharedFromThis());
}

// --- Counts --------------------------------------------------------------------------------

int32_t CharacterManager::getObjectRemainingColorCounter(int32_t color) const {
    const ObjectColorCounter* found = counter(color);
    return found ? static_cast<int32_t>(found->remaining()) : -1;
}

int32_t CharacterManager::getObjectMaxCounter(int32_t color) const {
    const ObjectColorCounter* found = counter(color);
    return found ? static_cast<int32_t>(found->maxCounter()) : -1;
}

void CharacterManager::roundCounters() {
    // With size 9 and a remaining of 2.4, the cut gives 2 and the counter becomes 7. A remaining
    // that is already whole leads to the same count as before.
    for (auto& [color, rounded] : _counters)
        rounded.setCounter(rounded.maxCounter() - std::trunc(rounded.remaining()));
}

// Shows the plain remaining count at once, without the delay or the wrapping that a check applies.
// A penguin whose colour has no counter gets -1.
void CharacterManager::updateCharacters() {
    for (const CharacterPtr& character : _characters)
        updateCharacterCounter(character, getObjectRemainingColorCounter(character->objectColor()));
}

void CharacterManager::updateCharacterCounter(const CharacterPtr& character, int32_t count) {
    if (!character || character->isDisposed())
        return;
    // The penguin takes its count as its time to live, so the value has to be set before update.
    character->setTimeToLive(count);
    character->update();
    platform::Sprite* node = character->displayObject();
    if (!node)
        return;
    // A penguin without a tooltip, or with a pop-up of another kind, still gets its count; only
    // the text is skipped.
    if (auto tip = std::dynamic_pointer_cast<ToolTip>(Context::popUpManager().getToolTip(node)))
        tip->setText(toolTipText(character->objectColor(), count));
}

std::string CharacterManager::toolTipText(int32_t color, int32_t count) {
    const LangManager& lang = Context::langManager();
    // A count of 1 takes the singular text, and so does anything below it.
    std::string text = lang.getLang(count > 1 ? "tooltip_need_cubes_for_bomb" : "tooltip_need_cube_for_bomb");
    replaceFirst(text, "{x}", std::to_string(count));
    replaceFirst(text, "{cube}", lang.getLang("cube" + std::to_string(color)));
    replaceFirst(text, "{bomb}", lang.getLang("bomb" + std::to_string(color)));
    return text;
}

const ObjectColorCounter* CharacterManager::counter(int32_t color) const {
    // Uses find and not the index operator, so asking about an unknown colour adds no entry. The
    // pointer stays valid while other entries change, until the map is cleared.
    auto found = _counters.find(color);
    return found == _counters.end() ? nullptr : &found->second;
}

ObjectColorCounter* CharacterManager::counter(int32_t color) {
    auto found = _counters.find(color);
    return found == _counters.end() ? nullptr : &found->second;
}

// --- Disposal ------------------------------------------------------------------------------

void CharacterManager::clearToolTip(platform::DisplayObject* target) const {
    // The manager may be destroyed after the context, so the context is asked for before its
    // pop-up manager is used.
    if (target && Context::hasInstance())
        Context::popUpManager().clearToolTip(target);
}

void CharacterManager::dispose() {
    if (_disposed)
        return;
    _disposed = true;
    // Ended before the penguins go, so that no pending throw can run on a manager being taken
    // apart.
    _lifetime.end();
    for (const CharacterPtr& character : _characters) {
        // The tooltip is registered under the display object, so it is cleared while that object
        // still exists.
        clearToolTip(character->displayObject());
        character->dispose();
    }
    _characters.clear();
    for (const ClipPortPtr& placeholder : _placeholders) {
        clearToolTip(placeholder->display().get());
        placeholder->dispose();
    }
    _placeholders.clear();
    if (_podium)
        _podium->dispose();
    _podium.reset();
    _levelColors.clear();
    // Without counters a late check returns before it reaches the field view, which is dropped
    // next.
    _counters.clear();
    _gameFieldView = nullptr;
}

}  // namespace dromly
