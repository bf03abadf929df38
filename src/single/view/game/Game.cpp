/*
 * Runs the playing field from events on the shared bus. Starting a game builds the frame and the
 * board on it, a second event fills the board, and the end event takes both down. Placement flows
 * one way: layout() finds the space, placeFrameAndBoard() fits the frame into it and copies its
 * place to the board, and publishOrigin() hands that place to the model, the constants and the
 * layers drawn over the board. Booster events steer the active helper, the hammer cursor and the
 * help panel, and score events send texts floating up on the points layer.
 */
#include "single/view/game/Game.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/ui/CustomCursor.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/StringUtil.h"
#include "core/utils/ViewUtil.h"
#include "core/vos/TextStyle.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/managers/CharacterManager.h"
#include "single/board/types/GameConsts.h"
#include "single/events/GameEvent.h"
#include "single/events/HelperEvent.h"
#include "single/events/ScoreEvent.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/model/vos/TutorialVO.h"
#include "single/view/GameApp.h"
#include "single/view/bars/HelpersBar.h"
#include "single/view/bars/LongBar.h"
#include "single/view/game/Board.h"
#include "single/view/game/Frame.h"
#include "single/view/panels/TutorialPanel.h"
#include "single/view/screens/GameScreen.h"

namespace dromly {

namespace {

using Handler = void (Game::*)(platform::Event&);

// Refers to the event's type string without copying it; the table lives only as long as one
// listen() call.
struct Subscription {
    const std::string& type;
    Handler handler;
};

const platform::Point HAMMER_OFFSET(-10, -50);
constexpr float HALF_CELL = float(GameConsts::BLOCK_SIZE_2);

}  // namespace

Game::Game() {
    listen(true);
}

Game::~Game() {
    listen(false);
}

// One table serves both adding and removing, so the two can't drift apart: a new event needs only
// a new row. Without a context there is no bus to join or leave, which can be so when the
// destructor runs.
void Game::listen(bool add) {
    if (!Context::hasInstance())
        return;
    const Subscription subscriptions[] = {{GameEvent::START_GAME, &Game::onStartGame},
                                          {GameEvent::GAME_STARTED, &Game::onGameStarted},
                                          {GameEvent::END_GAME, &Game::onEndGame},
                                          {GameEvent::PAUSE_GAME, &Game::onPauseGame},
                                          {GameEvent::RESUME_GAME, &Game::onResumeGame},
                                          {HelperEvent::ACTIVATE_HELPER, &Game::onActivateHelper},
                                          {HelperEvent::USE_HELPER, &Game::onUseHelper},
                                          {HelperEvent::HELPER_USED, &Game::onHelperUsed},
                                          {ScoreEvent::SCORE_UPDATE, &Game::onScoreUpdate},
                                          {ScreenEvent::RESIZE, &Game::onResize}};
    platform::EventDispatcher& bus = *Context::dispatcher();
    for (const Subscription& subscription : subscriptions) {
        if (add)
            bus.addEventListener(subscription.type, this, subscription.handler);
        else
            bus.removeEventListener(subscription.type, this, subscription.handler);
    }
}

// --- A level's board -------------------------------------------------------------------

void Game::onStartGame(platform::Event&) {
    std::shared_ptr<const LevelVO> level =
        Context::levelsModel().getLevel(Context::userModel().currentLevel());
    // Checked before anything is taken down, so an unknown level leaves the current board
    // standing.
    if (!level) {
        LogUtil::log("Game", "startGame", "no such level", Context::userModel().currentLevel());
        return;
    }
    disposeLevel();
    // The frame is added first so that the board is drawn over it. layout() comes last because it
    // measures the new frame and places both.
    _frame = std::make_shared<Frame>(*level);
    addChild(_frame);
    CustomCursor::removeCustomCursor(this);
    _board = std::make_shared<Board>(level, _frame);
    addChild(_board);
    layout();
}

void Game::onGameStarted(platform::Event&) {
    // The board comes from the start event; if that found no level and no board stood before,
    // there is nothing to fill.
    if (!_board)
        return;
    _board->createCubes();
    RigSystemManager::init();
}

void Game::startPreLevelBoosters() {
    if (_board)
        _board->startPreLevelBoosters();
}

void Game::onEndGame(platform::Event&) {
    disposeLevel();
}

// Also runs before a new level is built, so it has to work when there is no board or frame. The
// panel closes first, since its openings were cut for this board's cells, and the board goes
// before the frame it was built on.
void Game::disposeLevel() {
    closeHelperPanel();
    if (_board) {
        _board->removeFromParent(true);
        _board.reset();
    }
    if (_frame) {
        _frame->removeFromParent(true);
        _frame.reset();
    }
}

void Game::onPauseGame(platform::Event& event) {
    auto* gameEvent = dynamic_cast<GameEvent*>(&event);
    // A pause event whose lockBoard is 0 leaves the board running. Resuming has no such condition,
    // so the board's resume() can be called without a pause before it.
    if (_board && gameEvent && gameEvent->lockBoard() != 0)
        _board->pause();
}

void Game::onResumeGame(platform::Event&) {
    if (_board)
        _board->resume();
}

// --- Layout ----------------------------------------------------------------------------

void Game::onResize(platform::Event&) {
    layout();
}

void Game::layout() {
    const float stageWidth = float(AlignUtil::STAGE_WIDTH);
    const float stageHeight = float(AlignUtil::STAGE_HEIGHT);
    platform::Rectangle space = LayoutManager::askRectangle(BOARD_SPACE);
    // Only the size of the layout rectangle counts; its place is overwritten to centre it. A space
    // 600 wide on a stage 1000 wide starts at 200.
    space.x = stageWidth / 2 - space.width / 2;
    space.y = stageHeight / 2 - space.height / 2;
    if (AlignUtil::STAGE_HEIGHT <= SHORT_STAGE_HEIGHT) {
        space.y -= SHORT_STAGE_LIFT;
        // These two values are static and outlive the level, so both branches have to set them.
        CharacterManager::CHARACTER_SCALE_FACTOR = SHORT_STAGE_CHARACTER_SCALE;
        CharacterManager::BOARD_HOLDER_OFFSET_Y = SHORT_STAGE_HOLDER_OFFSET;
    } else {
        // A taller stage after a short one gives the next level's penguins
        // their full size again.
        CharacterManager::CHARACTER_SCALE_FACTOR = 1;
        CharacterManager::BOARD_HOLDER_OFFSET_Y = 0;
    }
    _boardSpace = space;
    placeFrameAndBoard();
}

// The stage's height from the top bar's foot down to the stage's foot, where
// the frame and, below it, the penguins' podium are drawn.
Game::FreeBand Game::freeBand() {
    FreeBand band{0, float(AlignUtil::STAGE_HEIGHT)};
    GameScreen* screen = Context::hasInstance() ? Context::root().gameScreen() : nullptr;
    // The bar counts only while it is on the stage; otherwise the band starts at the stage's top,
    // 0.
    if (screen && screen->getLongBar() && screen->getLongBar()->stage())
        band.top = screen->getLongBar()->getBounds(nullptr).bottom();
    return band;
}

// Drawn whole where it fits (every phone), else as large as the free band
// and the stage's width let it be. The podium is drawn at the board's scale,
// so it shrinks with the frame and both share the band.
float Game::frameScale(const platform::Rectangle& drawn, const FreeBand& band) {
    // A frame that draws nothing needs no fitting, and its width would be a zero divisor below.
    if (drawn.width <= 0 || drawn.height <= 0)
        return 1;
    // One unit spare for the whole-unit placement.
    const float byHeight = (band.bottom - band.top - 1) / (drawn.height + PODIUM_BAND);
    const float byWidth = float(AlignUtil::STAGE_WIDTH) / drawn.width;
    // The tighter limit wins. With a band of 801 and a frame of 1000 including the podium, the
    // height allows 800 / 1000 = 0.8; if the width allows 0.9, the result is 0.8. The frame is
    // never enlarged past 1, and the lower bound holds even where the frame then no longer fits.
    return std::clamp(std::min(byHeight, byWidth), MIN_BOARD_SCALE, 1.0f);
}

void Game::placeFrameAndBoard() {
    if (_frame) {
        // Centred by what it draws, rims included, on whole units, and kept
        // between the bars.
        const platform::Rectangle drawn = _frame->getBounds(_frame.get());
        const FreeBand band = freeBand();
        const float scale = frameScale(drawn, band);
        // The bounds were taken in the frame's own coordinates, so the scale from an earlier
        // layout does not enter them and repeated resizes do not add up.
        _frame->setScale(scale);
        const float x = _boardSpace.x + (_boardSpace.width - drawn.width * scale) / 2;
        float y = _boardSpace.y + (_boardSpace.height - drawn.height * scale) / 2;
        // First lifted until the podium fits above the band's foot, then pushed down to the band's
        // top. The top comes last, so it wins when both can't be met.
        y = std::max(std::min(y, band.bottom - (drawn.height + PODIUM_BAND) * scale), band.top);
        // x is where the drawn picture should begin, not the frame's origin. With a rim reaching
        // to -12, a scale of 0.5 and x at 100, the origin goes to 106.
        _frame->setX(std::round(x - drawn.x * scale));
        // On whole units, and never up into the top bar.
        float frameY = std::round(y - drawn.y * scale);
        // Rounding can lift the picture by up to half a unit. With the band's top and y at 60.4,
        // drawn.y at -10 and scale 1, the origin rounds to 70, the picture starts at 60, and one
        // unit more brings it to 61.
        if (frameY + drawn.y * scale < band.top)
            frameY += 1;
        _frame->setY(frameY);
    }
    if (!_board)
        return;
    if (_frame) {
        // The board takes the frame's final place and scale, so its cells lie on the tiles.
        // publishOrigin() reads them back from the board and so has to follow.
        _board->setX(_frame->x());
        _board->setY(_frame->y());
        _board->setScaleX(_frame->scaleX());
        _board->setScaleY(_frame->scaleY());
    }
    publishOrigin();
}

// Needs a board. The model gets the position as it is, while the constant and the layers get it
// multiplied by MOBILE_SCALE: a board at 40 with a factor of 2 is published as 80.
void Game::publishOrigin() {
    GameModel& model = Context::gameModel();
    const platform::Point position(_board->x(), _board->y());
    model.setBoardPos(position);
    model.setBoardScale(_board->scaleX());
    const float screenScale = float(GameConsts::MOBILE_SCALE);
    GameConsts::GAME_FIELD_INIT_POINT = platform::Point(position.x * screenScale, position.y * screenScale);
    // Whatever draws over the board in board units is drawn as large as the
    // board, so it lands on the cells the player sees.
    const float boardScale = _board->scaleX();
    GameConsts::GAME_FIELD_SCALE = boardScale;
    const platform::Point& origin = GameConsts::GAME_FIELD_INIT_POINT;
    for (const platform::SpritePtr& layer : {GameScreen::gameDebrisLayer, GameScreen::gameOverlayLayer}) {
        // Either of the game screen's layers may be unset.
        if (layer) {
            layer->setX(origin.x);
            layer->setY(origin.y);
            layer->setScale(boardScale);
        }
    }
    LayersManager& layers = Context::layersManager();
    for (int32_t number : {LayersManager::GAME_OVERLAY_LAYER, LayersManager::GAME_POINTS_LAYER}) {
        platform::Sprite* layer = layers.getLayer(number);
        layer->setX(origin.x);
        layer->setY(origin.y);
        // Unlike the game screen's layers above, these carry the screen factor in their scale too:
        // with 2 and a board scale of 0.5 they end up at 1.
        layer->setScale(screenScale * boardScale);
    }
}

// --- Boosters --------------------------------------------------------------------------

void Game::onActivateHelper(platform::Event& event) {
    auto* helperEvent = dynamic_cast<HelperEvent*>(&event);
    if (!helperEvent || !helperEvent->helper())
        return;
    const std::string& name = *helperEvent->helper();
    // Removed whatever the new booster is, so switching from the hammer to another one does not
    // leave the hammer on the pointer.
    CustomCursor::removeCustomCursor(this);
    if (_board && Context::isMobile())
        openHelperPanel(name);
    if (name == HAMMER) {
        // Without the texture only the cursor is left out; the booster is still set active below.
        if (platform::TexturePtr texture = Context::assetsManager().getTexture(HAMMER_TEXTURE)) {
            // sharedFromThis() requires that this object is already owned by a shared pointer.
            auto self = std::static_pointer_cast<platform::DisplayObjectContainer>(sharedFromThis());
            CustomCursor::setCustomCursor(self, std::make_shared<platform::Image>(texture), HAMMER_OFFSET);
        }
    }
    Context::gameModel().setActiveHelper(name);
}

// The help panel leaves only the board and the booster's own button open
// (a second touch there shows what it does), names the booster and says
// what it does, at the foot of the stage.
void Game::openHelperPanel(const std::string& helper) {
    HelpersModel::HelperPtr record = Context::helpersModel().getHelper(helper);
    // The panel opens only for an in-game booster whose cost is not zero, and only over a board,
    // whose cells it needs.
    if (!record || record->type() != HelpersModel::IN_GAME_TYPE || record->cost() == 0 || !_board)
        return;
    closeHelperPanel();
    // Each area becomes an array of x, y, width and height: the board's cells first, then the
    // booster's button if there is one. The same list is passed under both keys below.
    platform::Value bubbles = platform::Value::array();
    for (const platform::Rectangle& cell : _board->getBoardBubbles())
        bubbles.push_back(platform::Value::array({cell.x, cell.y, cell.width, cell.height}));
    if (const std::optional<platform::Rectangle> button = helperButtonArea(helper))
        bubbles.push_back(platform::Value::array({button->x, button->y, button->width, button->height}));
    const LangManager& lang = Context::langManager();
    PanelOptions options;
    options.transition = PopUpManager::PANEL_FADE;
    options.initObj = {
        {"type", TutorialVO::FORCED_CLICK_TUTORIAL},
        {"text", lang.getLang("helper_" + helper) + "\n" + lang.getLang("helper_" + helper + "_descr")},
        {"bubbles", bubbles},
        {"touchBubbles", bubbles},
        {"boardBubble", true},
        {"boosterHelperPanel", true}};
    options.offsets = std::nullopt;
    options.centerOnScreen = false;
    options.fitToScreen = false;
    options.lockBackground = false;
    _helperPanel = Context::popUpManager().createPanel<TutorialPanel>(std::move(options));
}

// The screen, the bar or the button may each be absent; the panel then opens with the board's
// cells alone.
std::optional<platform::Rectangle> Game::helperButtonArea(const std::string& helper) {
    GameScreen* screen = Context::root().gameScreen();
    HelpersBar* bar = screen ? screen->helpersBar() : nullptr;
    Button* button = bar ? bar->button(helper) : nullptr;
    if (!button)
        return std::nullopt;
    return button->getBounds(nullptr);
}

// Dropping the pointer makes a second call do nothing, so callers need not know whether a panel is
// open.
void Game::closeHelperPanel() {
    if (!_helperPanel)
        return;
    _helperPanel->close();
    _helperPanel.reset();
}

// Only the cursor goes at this point. The active helper and the panel stay until onHelperUsed().
void Game::onUseHelper(platform::Event&) {
    CustomCursor::removeCustomCursor(this);
}

void Game::onHelperUsed(platform::Event&) {
    closeHelperPanel();
    Context::gameModel().setActiveHelper(std::nullopt);
    Context::helpersModel().setIsAnyHelperUsed(true);
}

// --- Floating score --------------------------------------------------------------------

std::string Game::scoreFont(int32_t color) {
    std::string word = color >= GameConsts::OBJECT_COLOR_RED && color <= GameConsts::OBJECT_COLOR_PURPLE
                           ? GameConsts::colorWord(color)
                           : GameConsts::colorWord(GameConsts::OBJECT_COLOR_BLUE);
    // The font's name ends in the colour's word with its first letter raised, so "blue" gives
    // "Blue". The cast is needed because toupper is undefined for negative char values.
    word[0] = char(std::toupper(static_cast<unsigned char>(word[0])));
    return SCORE_FONT + word;
}

void Game::onScoreUpdate(platform::Event& event) {
    auto* score = dynamic_cast<ScoreEvent*>(&event);
    // The position is a loosely typed value, so anything but an object is ignored; in an object, a
    // missing x or y counts as 0.
    if (!score || !score->pos().is_object())
        return;
    const platform::Value& pos = score->pos();
    // Half a cell is added both ways, which turns a cell's top-left corner into its centre.
    const float x = pos.value("x", 0.0f) + HALF_CELL;
    const float y = pos.value("y", 0.0f) + HALF_CELL;
    TextStyle style = LayoutManager::askStyle(TXT_SCORE);
    style.font = scoreFont(score->color());
    std::shared_ptr<platform::TextField> text = ViewUtil::createTextFieldFromStyle(style);
    text->setText(StringUtil::addDigitSeparators(score->score()));
    text->alignPivot();
    text->setX(x);
    text->setY(y);
    text->setTouchable(false);
    Context::layersManager().getLayer(LayersManager::GAME_POINTS_LAYER)->addChild(text);
    // The text has to be on its layer by now, because the check measures in its parent's
    // coordinates. startY is read afterwards, so the rise begins from the shifted place.
    keepClearOfFloatingScores(*text);
    _floatingScores.push_back(text);
    const float startY = text->y();
    auto linear = [](std::function<void()> onComplete) {
        platform::TweenVars vars;
        vars.ease = platform::Easing::linear;
        vars.onComplete = std::move(onComplete);
        return vars;
    };
    auto fade = [text, linear] {
        // The closure keeps the text alive, but it may have been disposed during the first step,
        // and then there is nothing left to fade.
        if (text->disposed())
            return;
        Context::tweener().to(*text, SCORE_STEP_TIME,
                              {platform::DisplayProperty::y(*text, text->y() - SCORE_RISE),
                               platform::DisplayProperty::alpha(*text, 0)},
                              linear([text] { text->removeFromParent(true); }));
    };
    // The text rises by SCORE_RISE twice, each time over SCORE_STEP_TIME: first fully visible,
    // then fading out, after which it is removed. Both steps are linear, so the speed does not
    // change between them.
    Context::tweener().to(*text, SCORE_STEP_TIME, {platform::DisplayProperty::y(*text, startY - SCORE_RISE)},
                          linear(fade));
}

// Scores that come together (the bonus phase sets off many bombs at once)
// would float up over each other: a new one stands above every one it meets.
void Game::keepClearOfFloatingScores(platform::TextField& text) {
    // The list holds weak pointers and does not keep texts alive; entries that are gone, disposed
    // or off their layer are dropped before the comparison.
    std::erase_if(_floatingScores, [](const std::weak_ptr<platform::TextField>& kept) {
        auto floating = kept.lock();
        return !floating || floating->disposed() || !floating->parent();
    });
    // Moving clear of one text can bring this one onto another, so it is measured again after each
    // move. The number of passes is limited to one more than the texts kept, so the loop ends in
    // any case.
    for (std::size_t moved = 0; moved <= _floatingScores.size(); ++moved) {
        const platform::Rectangle mine = text.getBounds(text.parent());
        auto met = std::find_if(_floatingScores.begin(), _floatingScores.end(), [&](const auto& kept) {
            auto floating = kept.lock();
            return floating && floating.get() != &text && floating->getBounds(text.parent()).intersects(mine);
        });
        if (met == _floatingScores.end())
            return;
        const platform::Rectangle other = met->lock()->getBounds(text.parent());
        // A text from 100 to 130 that meets one starting at 110 goes up by 20 and the gap, so its
        // foot ends SCORE_GAP above the other's top.
        text.setY(text.y() - (mine.bottom() - other.top()) - SCORE_GAP);
    }
}

void Game::dispose() {
    if (disposed())
        return;
    // Leaves the bus first, so no event can build a new level while this one is being taken down.
    listen(false);
    CustomCursor::removeCustomCursor(this);
    disposeLevel();
    platform::Sprite::dispose();
}

}  // namespace dromly
