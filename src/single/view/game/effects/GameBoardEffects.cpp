/*
 * Draws the short-lived effects over the board and the flight of collected objects. Most of them
 * take one path: a clip is placed on a layer, given its starting state, and sent through a
 * timeline whose steps run in the order they are queued, the last one disposing the clip. The
 * timeline is owned by the picture it moves. Where no clip can be placed the method simply draws
 * nothing. Effects that the game's course depends on also call their headless counterpart, which
 * keeps the timing independent of the drawing.
 */
#include "single/view/game/effects/GameBoardEffects.h"

#include <cmath>
#include <optional>
#include <vector>

#include "core/managers/LayersManager.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/MathUtil.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Timeline.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/CharacterManager.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameConsts.h"
#include "single/view/screens/GameScreen.h"

namespace dromly {

namespace {

using platform::DisplayObject;
using platform::DisplayProperty;
using platform::Point;
using platform::TweenProperty;
using platform::TweenVars;

constexpr double PI = 3.141592653589793;
constexpr double COMBO_TIME = 0.5;
constexpr double SHRINK_TIME = 0.3;
constexpr double SHRINK_OFFSET = 40;
constexpr double CRATE_SPARKLE_HOLD = 0.5;
constexpr double BOSS_ICE_HOLD = 1;
constexpr double RAY_LIFE = 2;
constexpr double SNOWBLOWER_SCALE = 1.5;
constexpr double SNOWBLOWER_RAISE = 40;
constexpr double SNOWBLOWER_END_X = -300;
constexpr double SNOWBLOWER_TIME = 4;
constexpr double TRACE_THICK = 1.5;
constexpr double TRACE_THIN = 0.5;
// Souls: they grow in, bend up to this far to one side, fly, and settle.
constexpr double SOUL_GROW_TIME = 0.2;
constexpr double SOUL_BEND = 90;
constexpr double SOUL_MIN_FLIGHT = 0.5;
constexpr double SOUL_FLIGHT_SPREAD = 0.5;
constexpr double SOUL_END_SCALE = 0.6;
constexpr double SOUL_SETTLE_SCALE = 0.7;
constexpr double SOUL_SETTLE_TIME = 0.4;
// Debris: where a piece starts around the cube and how it falls.
constexpr int32_t DEBRIS_SPREAD = 40;
constexpr double DEBRIS_RAISE = 40;
constexpr double DEBRIS_SCALE = 0.7;
constexpr double DEBRIS_SIDE_STEP = 80;
constexpr double DEBRIS_HOP = 80;
constexpr double DEBRIS_MIN_FLIGHT = 0.5;
constexpr double DEBRIS_FADE_DELAY = 0.5;
constexpr double DEBRIS_FADE_TIME = 0.3;
// Pieces 1 to 4 are the big ones and 5 to 9 the small ones. The number becomes the end of the
// clip's name, so these ranges have to match the clips in the bundle.
constexpr int32_t BIG_DEBRIS_FIRST = 1;
constexpr int32_t BIG_DEBRIS_LAST = 4;
constexpr int32_t SMALL_DEBRIS_FIRST = 5;
constexpr int32_t SMALL_DEBRIS_LAST = 9;
// In radians, which makes three full turns, so the soul ends at the angle it started with.
constexpr double TIME_BOMB_SOUL_TURNS = 6 * PI;
constexpr double TIME_BOMB_SOUL_SCALE = 1.2;
constexpr double ROCKET_LAUNCH_TIME = 0.3;
constexpr double ROCKET_TOP = -300;
constexpr double ROCKET_RISE_TIME = 0.5;
constexpr double CONFETTI_DELAY = 2;
constexpr double CONFETTI_HOLD = 3.2;
constexpr double BULLET_START_SCALE_Y = 0.5;
constexpr double BULLET_TRANSFORM_TIME = 0.5;
constexpr double BAG_SCALE = 1.33;
constexpr double BAG_FADE_IN = 0.4;
constexpr double BAG_WAIT = 1.3;
constexpr double BAG_PLAY = 0.9;
constexpr double BAG_REST = 1;
constexpr double BAG_FADE_OUT = 0.3;
// Collect flights: the drop below the object, and how the picture fades in
// the last tenth of the flight.
constexpr double MATCH_DROP_MIN = 0.5;
constexpr double MATCH_DROP_SPREAD = 1.5;
constexpr int32_t OBSTACLE_DROP = 40;
constexpr double COLLECT_END_SCALE = 0.6;
constexpr double FADE_FROM_PROGRESS = 0.9;
constexpr double FADE_START_ALPHA = 0.9;
constexpr double FADE_RATE = 6;

// The names must match the clips in the bundles. A name that its bundle lacks makes place return
// nothing, so the effect is missing from the screen and the game goes on.
const std::string COLLECT_EFFECT = "dy_collect_effect";
const std::string COMBO_CIRCLE = "dy_combo_circle_effect";
const std::string COMBO_SHOCK_WAVE = "dy_combo_shock_wave_effect";
const std::string CRATE_SPARKLE = "dy_crate_collect";
const std::string BOSS_ICE = "dy_boss_ice_breaking";
const std::string HAMMER = "dy_hammer_effect";
const std::string JEWEL_OIL = "dy_jewel_oil_breaking";
const std::string TIME_BOMB_EXPLOSION = "dy_block500_explosion";
const std::string TIME_BOMB_SOUL = "dy_block500_soul";
const std::string COLOR_BOMB_RAY = "dy_color_bomb_ray";
const std::string COLOR_BOMB_BULLET = "dy_color_bomb_bullet";
const std::string HINT_SPARKLES = "cube_sparkles";
const std::string OIL_DROP = "dy_oil_drop";
const std::string ICE_CUBE = "dy_ice_cube";
const std::string ANCHOR_CUBE = "dy_anchor_cube";
const std::string SNOWBLOWER = "dy_snowblower";
const std::string ROCKET = "dy_rocket_flight_all";
const std::string CONFETTI = "dy_firework_confetti";
const std::string RESHUFFLE_BAG = "dy_reshuffle_bag";
const std::string SOUL_PREFIX = "dy_soul_";
const std::string DEBRIS_PREFIX = "dy_debris_";
const std::string FLY = "fly";
const std::string TRANSFORM = "transform";
const std::string LAUNCH = "launch";
const std::string FIRE = "fire";

// For steps that need constant speed. A step queued without vars takes the default ease of
// TweenVars instead.
TweenVars linear(double delay = 0) {
    TweenVars vars;
    vars.ease = &platform::Easing::linear;
    vars.delay = delay;
    return vars;
}

// The clip of one effect on its layer, and its steps, run one after another
// and owned by the picture: the last step takes the clip off and releases it.
class Effect {
public:
    // None without a layer or when the bundles lack the clip (logged once by
    // the runtime).
    static std::optional<Effect> place(const std::string& name, const std::string& bundle,
                                       BoardEffects::Layer layer, double x, double y) {
        // Checked before the clip is created, so that no clip is left over with nowhere to go.
        if (!layer)
            return std::nullopt;
        ClipPortPtr clip = BoardRuntime::createClip(name, bundle);
        // No timeline exists yet that could release the clip later, so it is disposed here.
        if (!clip->display()) {
            clip->dispose();
            return std::nullopt;
        }
        clip->display()->setX(static_cast<float>(x));
        clip->display()->setY(static_cast<float>(y));
        layer->addChild(clip->display());
        return Effect(std::move(clip));
    }

    ClipPort& clip() const { return *_clip; }
    const ClipPortPtr& clipPtr() const { return _clip; }
    DisplayObject& picture() const { return *_clip->display(); }
    platform::Timeline& steps() const { return *_steps; }

    // Its pivot at the middle of the size it is laid out by.
    void centrePivot() const {
        // Moving the pivot to the middle shifts the drawn picture up and left by half its size. A
        // caller that wants the top left corner to stay where it was has to add that half to the
        // position.
        picture().setPivotX(_clip->width() / 2);
        picture().setPivotY(_clip->height() / 2);
    }
    void to(double time, std::vector<TweenProperty> properties, TweenVars vars = {}) const {
        _steps->to(&picture(), time, std::move(properties), std::move(vars));
    }
    void scaleTo(double time, double scaleX, double scaleY, TweenVars vars = {}) const {
        to(time, {DisplayProperty::scaleX(picture(), scaleX), DisplayProperty::scaleY(picture(), scaleY)},
           std::move(vars));
    }
    void hold(double time) const { _steps->appendDelay(time); }
    void call(std::function<void()> step) const { _steps->call(std::move(step)); }
    void removeAtEnd() const {
        // The step holds its own copy of the clip pointer, because the Effect is a local that is
        // gone long before the sequence ends. Queue nothing on the sequence after this: a later
        // step would work on a disposed clip.
        _steps->call([clip = _clip] { clip->dispose(); });
    }
    // A step of its own beside the sequence, also owned by the picture.
    void alongside(double time, std::vector<TweenProperty> properties, TweenVars vars) const {
        // Its delay counts from now and not from the end of the queued steps, so it can overlap
        // them.
        BoardRuntime::tweener().to(picture(), time, std::move(properties), std::move(vars));
    }

private:
    explicit Effect(ClipPortPtr clip) : _clip(std::move(clip)) {
        TweenVars vars;
        // The steps hold plain pointers and references to the picture, so the timeline must not
        // outlive it. Making the picture's lifetime the owner ties the two together.
        vars.owner = _clip->display()->lifetime();
        _steps = BoardRuntime::tweener().timeline(std::move(vars));
    }

    ClipPortPtr _clip;
    std::shared_ptr<platform::Timeline> _steps;
};

// A smooth path through the points to the end, for x and y together.
std::vector<TweenProperty> pathTo(DisplayObject& picture, const std::vector<Point>& via, const Point& end) {
    // A tween property animates one number, so the points are split into a list for x and one for
    // y. Both run in the same step with the same ease, which keeps them paired. Without points on
    // the way only the end is given.
    std::vector<double> viaX;
    std::vector<double> viaY;
    for (const Point& point : via) {
        viaX.push_back(point.x);
        viaY.push_back(point.y);
    }
    return {DisplayProperty::x(picture, end.x).through(viaX),
            DisplayProperty::y(picture, end.y).through(viaY)};
}

// Turns the picture along the way it moves, frame by frame.
std::function<void()> turnAlongPath(DisplayObject& picture) {
    // Holds the position of the previous call, beginning with the place the picture has when this
    // function is made. It is shared so that copies of the returned function work on the same
    // point.
    auto last = std::make_shared<Point>(picture.x(), picture.y());
    return [&picture, last] {
        const double dx = picture.x() - last->x;
        const double dy = picture.y() - last->y;
        // A frame without movement keeps the last angle; atan2(0, 0) would give 0 and snap the
        // picture to the right. A move straight down, with dx 0 and dy 5, gives a quarter turn.
        if (dx != 0 || dy != 0)
            picture.setRotation(static_cast<float>(std::atan2(dy, dx)));
        *last = Point(picture.x(), picture.y());
    };
}

double pictureDraw() {
    return BoardRuntime::pictureNumber(0, 1);
}

int32_t pictureInt(int32_t min, int32_t max) {
    // Draws from the stream kept for pictures, so the number of effects shown does not shift the
    // results of the other streams.
    return MathUtil::randomInt(min, max, RandomSource::Stream::Pictures);
}

// -1 or +1, evenly.
double pictureSide() {
    return pictureDraw() < 0.5 ? -1 : 1;
}

BoardEffects::Layer displayLayer(int32_t index) {
    return Context::layersManager().getLayer(index);
}

// Plays once, scales to the given scales over the time, then goes.
void explodeInPlace(const std::string& name, double x, double y, BoardEffects::Layer layer, double time,
                    double scaleX, double scaleY) {
    auto effect = Effect::place(name, GameBoardEffects::OBJECTS_BUNDLE, layer, x, y);
    if (!effect)
        return;
    effect->clip().setLoop(false);
    effect->clip().gotoAndPlay(1);
    effect->scaleTo(time, scaleX, scaleY);
    // The removal follows the scaling time and not the length of the clip, so a clip that runs
    // longer than the time is cut off.
    effect->removeAtEnd();
}

// Plays from its first frame, grows to the final scale in half a second on
// the game points layer, then goes.
void comboRing(const std::string& name, double x, double y, double finalScale) {
    auto effect = Effect::place(name, GameBoardEffects::OBJECTS_BUNDLE,
                                displayLayer(LayersManager::GAME_POINTS_LAYER), x, y);
    if (!effect)
        return;
    effect->clip().gotoAndPlay(1);
    effect->scaleTo(COMBO_TIME, finalScale, finalScale);
    effect->removeAtEnd();
}

// Stopped on its first frame, it slides to the target in a straight line.
void fireBullet(const std::string& name, double x, double y, const Point& target, BoardEffects::Layer layer,
                double time, double scaleX, double scaleY, double rotation) {
    auto effect = Effect::place(name, GameBoardEffects::OBJECTS_BUNDLE, layer, x, y);
    if (!effect)
        return;
    DisplayObject& picture = effect->picture();
    // The angle only turns the picture. The way is set by the target alone, so the caller has to
    // pass an angle that fits it.
    picture.setRotation(static_cast<float>(rotation));
    picture.setScaleX(static_cast<float>(scaleX));
    picture.setScaleY(static_cast<float>(scaleY));
    effect->clip().gotoAndStop(1);
    effect->to(time, {DisplayProperty::x(picture, target.x), DisplayProperty::y(picture, target.y)},
               linear());
    effect->removeAtEnd();
}

// A line that thickens across itself in the first half and thins while it
// fades in the second: across its width when `acrossX`, else its height.
void trace(const std::string& name, double x, double y, BoardEffects::Layer layer, double time, double scaleX,
           double scaleY, double rotation, bool acrossX) {
    auto effect = Effect::place(name, GameBoardEffects::OBJECTS_BUNDLE, layer, x, y);
    if (!effect)
        return;
    effect->picture().setRotation(static_cast<float>(rotation));
    effect->picture().setAlpha(1);
    effect->clip().setLoop(false);
    effect->clip().gotoAndPlay(1);
    // With a time of 0.4, scales 2 and 1 and acrossX false, the picture reaches 2 by 1.5 after 0.2
    // seconds, then goes to 2 by 0.5 while its alpha falls to 0 in the other 0.2. The scale along
    // the line is the same in both halves, so after the first one its length stands still.
    const double half = time / 2;
    const double thickX = acrossX ? TRACE_THICK * scaleX : scaleX;
    const double thickY = acrossX ? scaleY : TRACE_THICK * scaleY;
    const double thinX = acrossX ? TRACE_THIN * scaleX : scaleX;
    const double thinY = acrossX ? scaleY : TRACE_THIN * scaleY;
    effect->scaleTo(half, thickX, thickY, linear());
    DisplayObject& picture = effect->picture();
    effect->to(half,
               {DisplayProperty::scaleX(picture, thinX), DisplayProperty::scaleY(picture, thinY),
                DisplayProperty::alpha(picture, 0)},
               linear());
    effect->removeAtEnd();
}

}  // namespace

// --- Clips that stay in place ----------------------------------------------------------

void GameBoardEffects::playBombActivateAnimation(const std::string& clip, double x, double y, Layer layer,
                                                 double time, double scaleX, double scaleY, bool looped,
                                                 bool shrinkAtEnd) {
    auto effect = Effect::place(clip, OBJECTS_BUNDLE, layer, x, y);
    if (!effect)
        return;
    // The loop flag has no part in when the effect ends: a looped clip repeats until the queued
    // steps are through and the last one disposes it.
    effect->clip().setLoop(looped);
    effect->clip().gotoAndPlay(1);
    effect->scaleTo(time, scaleX, scaleY);
    if (shrinkAtEnd) {
        // Toward its lower right, to nothing.
        DisplayObject& picture = effect->picture();
        // Moves and shrinks in one step: a picture at (100, 100) ends at (140, 140) with scale 0.
        // This adds 0.3 seconds to the time the caller gave.
        effect->to(SHRINK_TIME, {DisplayProperty::x(picture, x + SHRINK_OFFSET),
                                 DisplayProperty::y(picture, y + SHRINK_OFFSET),
                                 DisplayProperty::scaleX(picture, 0), DisplayProperty::scaleY(picture, 0)});
    }
    effect->removeAtEnd();
}

void GameBoardEffects::playBombExplodeAnimation(const std::string& clip, double x, double y, Layer layer,
                                                double time, double scaleX, double scaleY) {
    explodeInPlace(clip, x, y, layer, time, scaleX, scaleY);
}

void GameBoardEffects::playCollectEffectAnimation(double x, double y, Layer layer, double time, double scaleX,
                                                  double scaleY) {
    explodeInPlace(COLLECT_EFFECT, x, y, layer, time, scaleX, scaleY);
}

void GameBoardEffects::playComboCircleEffect(double x, double y, double finalScale) {
    comboRing(COMBO_CIRCLE, x, y, finalScale);
}

void GameBoardEffects::playComboShockWaveEffect(double x, double y, double finalScale) {
    comboRing(COMBO_SHOCK_WAVE, x, y, finalScale);
}

void GameBoardEffects::playBombGrowEffect(const std::string& clip, double x, double y, double startScale,
                                          double finalScale, double time, double endHold) {
    auto effect = Effect::place(clip, OBJECTS_BUNDLE, displayLayer(LayersManager::GAME_OVERLAY_LAYER), x, y);
    if (!effect)
        return;
    effect->picture().setScale(static_cast<float>(startScale));
    effect->scaleTo(time, finalScale, finalScale);
    // Without a hold the clip goes as soon as it reaches its final scale.
    if (endHold != 0)
        effect->hold(endHold);
    effect->removeAtEnd();
}

void GameBoardEffects::playMysteryCrateCollectSparkle(double x, double y, Layer layer) {
    auto effect = Effect::place(CRATE_SPARKLE, OBJECTS_BUNDLE, layer, x, y);
    if (!effect)
        return;
    effect->clip().gotoAndPlay(1);
    effect->hold(CRATE_SPARKLE_HOLD);
    effect->removeAtEnd();
}

void GameBoardEffects::playBossIceBreakingAnimation(double x, double y) {
    GameFieldView* board = GameController::getGameFieldView();
    // Null while no board runs. The conditional makes a temporary pointer, which the reference
    // keeps alive until the method returns.
    const platform::DisplayObjectContainerPtr& objects = board ? board->objectsLayer() : nullptr;
    if (!objects)
        return;
    // This puts the clip on top of the layer, and the move to index 0 follows in the same call, so
    // it is not seen in front of the objects.
    auto effect = Effect::place(BOSS_ICE, OBJECTS_BUNDLE, objects.get(), x, y);
    if (!effect)
        return;
    // Below every object of the board.
    objects->addChildAt(effect->clipPtr()->display(), 0);
    effect->clip().gotoAndPlay(1);
    effect->hold(BOSS_ICE_HOLD);
    effect->removeAtEnd();
}

void GameBoardEffects::playBoosterHammer(double x, double y, Layer layer, double time, double delay) {
    auto effect = Effect::place(HAMMER, COMMON_BUNDLE, layer, x, y);
    if (!effect)
        return;
    effect->clip().gotoAndPlay(1);
    // The clip is already playing, so the delay lengthens its stay here and does not postpone its
    // start, unlike in the two effects that follow.
    effect->hold(delay + time);
    effect->removeAtEnd();
}

void GameBoardEffects::playJewelOilBreakingAnimation(double x, double y, Layer layer, double time,
                                                     double delay) {
    auto effect = Effect::place(JEWEL_OIL, OBJECTS_BUNDLE, layer, x, y);
    if (!effect)
        return;
    // The clip is on the layer from the start, because its picture has to own the steps. Hiding it
    // keeps the first frame off the screen during the delay.
    effect->clip().setVisible(false);
    effect->clip().gotoAndStop(1);
    effect->hold(delay);
    effect->call([clip = effect->clipPtr()] {
        clip->setVisible(true);
        clip->gotoAndPlay(1);
    });
    effect->hold(time);
    effect->removeAtEnd();
}

void GameBoardEffects::playTimeBombExplodeAnimation(double x, double y, Layer layer, double time,
                                                    double delay) {
    auto effect = Effect::place(TIME_BOMB_EXPLOSION, OBJECTS_BUNDLE, layer, x, y);
    if (!effect)
        return;
    effect->clip().gotoAndStop(1);
    effect->clip().setVisible(false);
    effect->hold(delay);
    effect->call([clip = effect->clipPtr()] {
        clip->setVisible(true);
        // Set before playing, so the explosion runs once even when the time is longer than the
        // clip.
        clip->setLoop(false);
        clip->gotoAndPlay(1);
    });
    effect->hold(time);
    effect->removeAtEnd();
}

void GameBoardEffects::playColorBombRay(double x, double y, Layer layer, double delay, bool randomMirror) {
    auto effect = Effect::place(COLOR_BOMB_RAY, OBJECTS_BUNDLE, layer, x, y);
    if (!effect)
        return;
    // The random number is drawn only when mirroring is asked for. A scale of -1 flips the picture
    // about its pivot, for about half of such rays.
    if (randomMirror && pictureDraw() < 0.5)
        effect->picture().setScaleX(-1);
    // Stopped but not hidden here, so the ray's first frame stands on the layer during the delay.
    effect->clip().gotoAndStop(1);
    effect->hold(delay);
    effect->call([clip = effect->clipPtr()] {
        clip->setLoop(false);
        clip->gotoAndPlay(1);
    });
    effect->hold(RAY_LIFE);
    effect->removeAtEnd();
}

ClipPortPtr GameBoardEffects::playHintObject(double x, double y, Layer layer) {
    // Goes without Effect because the hint has no set end: there is no timeline and no removal
    // step, so the caller must keep the returned clip and dispose it. The clip is returned even
    // when it has no picture or there is no layer to put it on, so check neither by the result.
    ClipPortPtr sparkles = BoardRuntime::createClip(HINT_SPARKLES, OBJECTS_BUNDLE);
    if (platform::DisplayObjectPtr picture = sparkles->display()) {
        picture->setX(static_cast<float>(x));
        picture->setY(static_cast<float>(y));
        if (layer)
            layer->addChild(picture);
    }
    sparkles->setLoop(true);
    sparkles->gotoAndPlay(1);
    return sparkles;
}

// --- Clips that move ----------------------------------------------------------------------

void GameBoardEffects::playRowBombBullet(const std::string& clip, double x, double y, double targetX,
                                         Layer layer, double time, double scaleX, double scaleY) {
    // The target keeps the start's y, so the bullet stays in its row. The column version below
    // keeps x in the same way.
    fireBullet(clip, x, y, Point(static_cast<float>(targetX), static_cast<float>(y)), layer, time, scaleX,
               scaleY, 0);
}

void GameBoardEffects::playColumnBombBullet(const std::string& clip, double x, double y, double targetY,
                                            Layer layer, double time, double scaleX, double scaleY) {
    fireBullet(clip, x, y, Point(static_cast<float>(x), static_cast<float>(targetY)), layer, time, scaleX,
               scaleY, 0);
}

void GameBoardEffects::playCrossBombBullet(const std::string& clip, double x, double y, double targetX,
                                           double targetY, Layer layer, double time, double scaleX,
                                           double scaleY, double rotation) {
    fireBullet(clip, x, y, Point(static_cast<float>(targetX), static_cast<float>(targetY)), layer, time,
               scaleX, scaleY, rotation);
}

void GameBoardEffects::playOilDropAnimation(double x, double y, double targetX, double targetY, Layer layer,
                                            double time, double delay) {
    auto effect = Effect::place(OIL_DROP, OBJECTS_BUNDLE, layer, x, y);
    if (!effect)
        return;
    effect->clip().setVisible(false);
    // The drop waits hidden at its start; the step after this shows it and the move begins at that
    // moment, so it arrives delay + time after the call.
    effect->hold(delay);
    effect->call([clip = effect->clipPtr()] {
        clip->setVisible(true);
        clip->gotoAndPlay(1);
    });
    DisplayObject& picture = effect->picture();
    effect->to(time, {DisplayProperty::x(picture, targetX), DisplayProperty::y(picture, targetY)});
    effect->removeAtEnd();
}

void GameBoardEffects::playIceBreakingAnimation(double x, double y, double targetX, double targetY,
                                                Layer layer, double time, double delay) {
    playBreakingFlight(ICE_CUBE, x, y, targetX, targetY, layer, time, delay);
}

void GameBoardEffects::playAnchorBreakingAnimation(double x, double y, double targetX, double targetY,
                                                   Layer layer, double time, double delay) {
    playBreakingFlight(ANCHOR_CUBE, x, y, targetX, targetY, layer, time, delay);
}

// Plays at once, and after the delay moves to the target.
void GameBoardEffects::playBreakingFlight(const std::string& clip, double x, double y, double targetX,
                                          double targetY, Layer layer, double time, double delay) {
    auto effect = Effect::place(clip, OBJECTS_BUNDLE, layer, x, y);
    if (!effect)
        return;
    effect->clip().gotoAndPlay(1);
    DisplayObject& picture = effect->picture();
    TweenVars vars;
    // The delay sits on the move and not in a hold before it, and the clip plays on the spot
    // meanwhile. It is removed delay + time after the call.
    vars.delay = delay;
    effect->to(time, {DisplayProperty::x(picture, targetX), DisplayProperty::y(picture, targetY)}, vars);
    effect->removeAtEnd();
}

void GameBoardEffects::playBoosterSnowblower(double y, Layer layer) {
    // Enters at the x of the stage's width and runs left to -300 in 4 seconds at constant speed.
    // The given y is the line it works on; the picture is placed 40 above it.
    auto effect =
        Effect::place(SNOWBLOWER, COMMON_BUNDLE, layer, AlignUtil::STAGE_WIDTH, y - SNOWBLOWER_RAISE);
    if (!effect)
        return;
    effect->picture().setScale(static_cast<float>(SNOWBLOWER_SCALE));
    effect->clip().setLoop(true);
    effect->clip().gotoAndPlay(1);
    effect->to(SNOWBLOWER_TIME, {DisplayProperty::x(effect->picture(), SNOWBLOWER_END_X)}, linear());
    effect->removeAtEnd();
}

// --- Traces ---------------------------------------------------------------------------------

void GameBoardEffects::playRowBombTraceAnimation(const std::string& clip, double x, double y, Layer layer,
                                                 double time, double scaleX, double scaleY) {
    trace(clip, x, y, layer, time, scaleX, scaleY, 0, false);
}

void GameBoardEffects::playColumnBombTraceAnimation(const std::string& clip, double x, double y, Layer layer,
                                                    double time, double scaleX, double scaleY) {
    // A column's trace stands upright, so its thickness is its width and acrossX is true. A row's
    // trace lies flat and thickens in height.
    trace(clip, x, y, layer, time, scaleX, scaleY, 0, true);
}

void GameBoardEffects::playCrossBombTraceAnimation(const std::string& clip, double x, double y, Layer layer,
                                                   double time, double scaleX, double scaleY,
                                                   double rotation) {
    // Scaling works on the picture's own axes before it is turned, so the trace thickens across
    // its line at whatever angle it is drawn, and acrossX stays false.
    trace(clip, x, y, layer, time, scaleX, scaleY, rotation, false);
}

// --- Effects with their own course -----------------------------------------------------------

void GameBoardEffects::moveSoulAndDispose(int32_t color, const Point& start) {
    const CharacterManager* characters = GameController::getCharacterManager();
    if (GameConsts::DEBUG_SOULS_OFF || !characters || !GameScreen::gameDebrisLayer)
        return;
    // None for a penguin the player has not met yet.
    CharacterPtr character = characters->getCharacterByColor(color);
    if (!character)
        return;
    // The end point is read once, here. A character that moves during the flight is not followed.
    moveAndDisposeBezier(SOUL_PREFIX + GameConsts::colorWord(color), start, character->positionForSoul(),
                         GameScreen::gameDebrisLayer.get());
}

void GameBoardEffects::moveAndDisposeBezier(const std::string& clip, const Point& start, const Point& end,
                                            Layer layer) {
    auto effect = Effect::place(clip, OBJECTS_BUNDLE, layer, start.x, start.y);
    if (!effect)
        return;
    effect->centrePivot();
    DisplayObject& picture = effect->picture();
    // With the pivot in the middle, adding half the size keeps the top left corner at the start. A
    // clip of 80 by 60 starting at (100, 200) gets the pivot (40, 30) and the position (140, 230).
    picture.setX(start.x + effect->clip().width() / 2);
    picture.setY(start.y + effect->clip().height() / 2);
    // The bend lies at the start's height, to one side of the way.
    const double way = std::atan2(end.y - start.y, end.x - start.x);
    // A quarter turn to the left or right of the way. For a target straight below, the side is 0
    // or half a turn and the bend lies 90 to the right or left. For a target at the same height
    // the cosine is 0, and the soul flies without a bend.
    const double side = way + pictureSide() * PI / 2;
    const Point bend(static_cast<float>(picture.x() + SOUL_BEND * std::cos(side)), picture.y());
    // Between 0.5 and 1 second. With 0.2 for growing and 0.4 for settling, a soul lives 1.1 to 1.6
    // seconds, so souls freed together arrive spread out.
    const double flight = SOUL_MIN_FLIGHT + SOUL_FLIGHT_SPREAD * pictureDraw();

    picture.setScale(0);
    effect->scaleTo(SOUL_GROW_TIME, 1, 1);
    std::vector<TweenProperty> path = pathTo(picture, {bend}, end);
    path.push_back(DisplayProperty::scaleX(picture, SOUL_END_SCALE));
    path.push_back(DisplayProperty::scaleY(picture, SOUL_END_SCALE));
    TweenVars vars = linear();
    // Made after the picture has been put at its start, since the function takes the position of
    // this moment as its first point.
    vars.onUpdate = turnAlongPath(picture);
    effect->to(flight, std::move(path), std::move(vars));
    // The flight leaves the picture at the angle of its last move, and this sets it upright before
    // it settles. The turning belongs to the flight's step, so it does not interfere afterwards.
    effect->call([&picture] { picture.setRotation(0); });
    effect->scaleTo(SOUL_SETTLE_TIME, SOUL_SETTLE_SCALE, SOUL_SETTLE_SCALE);
    effect->removeAtEnd();
}

void GameBoardEffects::throwDebris(int32_t color, const Point& position, bool big) {
    // Checked before the first random number, so a call that ends here leaves the picture stream
    // as it was.
    if (GameConsts::DEBUG_DEBRIS_OFF || !GameScreen::gameDebrisLayer || !GameConsts::isRegularColor(color))
        return;
    const int32_t piece = big ? pictureInt(BIG_DEBRIS_FIRST, BIG_DEBRIS_LAST)
                              : pictureInt(SMALL_DEBRIS_FIRST, SMALL_DEBRIS_LAST);
    const std::string name = DEBRIS_PREFIX + GameConsts::colorWord(color) + std::to_string(piece);
    const double x = position.x + pictureInt(-DEBRIS_SPREAD, DEBRIS_SPREAD);
    const double y = position.y - DEBRIS_RAISE;
    auto effect = Effect::place(name, OBJECTS_BUNDLE, GameScreen::gameDebrisLayer.get(), x, y);
    if (!effect)
        return;
    // The position is not shifted as it is for souls: here x and y mean the middle of the piece.
    effect->centrePivot();
    DisplayObject& picture = effect->picture();
    picture.setScale(static_cast<float>(DEBRIS_SCALE));
    const Point end(static_cast<float>(x + pictureSide() * DEBRIS_SIDE_STEP),
                    static_cast<float>(AlignUtil::STAGE_HEIGHT));
    // Two points shape the arc: up on the spot, then halfway across on the way down. From (200,
    // 300) to the right, the piece passes (200, 220) and (240, 260) and ends at x 280 at the foot
    // of the stage.
    const Point hop(static_cast<float>(x), static_cast<float>(y - DEBRIS_HOP));
    const Point over(static_cast<float>((x + end.x) / 2), static_cast<float>(y - DEBRIS_RAISE));
    // Between 0.5 and 1.5 seconds.
    const double flight = DEBRIS_MIN_FLIGHT + pictureDraw();

    // From where it lies, over its hop, to the end.
    std::vector<TweenProperty> path = pathTo(picture, {hop, over}, end);
    path.push_back(DisplayProperty::scaleX(picture, 1));
    path.push_back(DisplayProperty::scaleY(picture, 1));
    TweenVars vars = linear();
    vars.onUpdate = turnAlongPath(picture);
    effect->to(flight, std::move(path), std::move(vars));
    effect->removeAtEnd();
    // The fade overlaps the fall, so it is a tween beside the sequence. It runs from 0.5 to 0.8
    // seconds after the throw: a piece that falls for 0.6 is removed half faded, while one that
    // falls for 1.2 is invisible for its last 0.4.
    TweenVars fade;
    fade.delay = DEBRIS_FADE_DELAY;
    effect->alongside(DEBRIS_FADE_TIME, {DisplayProperty::alpha(picture, 0)}, std::move(fade));
}

void GameBoardEffects::playTimeBombSoulAnimation(double x, double y, double targetX, double targetY,
                                                 Layer layer, double time, double delay) {
    // The move it takes comes on time whether or not the soul is drawn.
    HeadlessBoardEffects::playTimeBombSoulAnimation(x, y, targetX, targetY, layer, time, delay);
    auto effect = Effect::place(TIME_BOMB_SOUL, OBJECTS_BUNDLE, layer, x, y);
    if (!effect)
        return;
    effect->centrePivot();
    effect->clip().gotoAndStop(1);
    effect->clip().setVisible(false);
    effect->hold(delay);
    effect->call([clip = effect->clipPtr()] { clip->setVisible(true); });
    DisplayObject& picture = effect->picture();
    // The soul takes half of the time it is given. With a time of 1 and a delay of 0.2 it arrives
    // and is removed after 0.7 seconds, while the headless call above works with the full values.
    effect->to(time / 2,
               {DisplayProperty::rotation(picture, picture.rotation() + TIME_BOMB_SOUL_TURNS),
                DisplayProperty::x(picture, targetX), DisplayProperty::y(picture, targetY),
                DisplayProperty::scaleX(picture, TIME_BOMB_SOUL_SCALE),
                DisplayProperty::scaleY(picture, TIME_BOMB_SOUL_SCALE)},
               linear());
    effect->removeAtEnd();
}

void GameBoardEffects::playBoosterFireWork(double x, double y, Layer layer) {
    // Rocket and confetti are separate sequences that start together, and either is shown without
    // the other. The rocket launches for 0.3 seconds, rises for 0.5 and is gone at 0.8. The
    // confetti waits hidden until 2 seconds and is removed at 5.2.
    if (auto rocket = Effect::place(ROCKET, COMMON_BUNDLE, layer, x, y)) {
        rocket->clip().setLoop(false);
        rocket->clip().playSequence(LAUNCH);
        rocket->hold(ROCKET_LAUNCH_TIME);
        rocket->call([clip = rocket->clipPtr()] {
            // Looping is turned on at the moment the rise begins, so the flame repeats until the
            // rocket is removed. The launch before it plays once.
            clip->setLoop(true);
            clip->playSequence(FIRE);
        });
        rocket->to(ROCKET_RISE_TIME, {DisplayProperty::y(rocket->picture(), ROCKET_TOP)}, linear());
        rocket->removeAtEnd();
    }
    // Over the whole stage: its left edge lies left of the board origin.
    if (auto confetti = Effect::place(CONFETTI, OBJECTS_BUNDLE, layer, GameConsts::toBoard({0, 0}).x, 0)) {
        confetti->clip().setVisible(false);
        confetti->clip().setLoop(false);
        confetti->clip().gotoAndStop(1);
        confetti->hold(CONFETTI_DELAY);
        confetti->call([clip = confetti->clipPtr()] {
            clip->setVisible(true);
            clip->gotoAndPlay(1);
        });
        confetti->hold(CONFETTI_HOLD);
        confetti->removeAtEnd();
    }
}

void GameBoardEffects::playColorBombBullet(double x, double y, double targetX, double targetY, Layer layer,
                                           double time, double scaleX, double scaleY, double rotation,
                                           double delay) {
    auto effect = Effect::place(COLOR_BOMB_BULLET, OBJECTS_BUNDLE, layer, x, y);
    if (!effect)
        return;
    DisplayObject& picture = effect->picture();
    picture.setScaleX(1);
    // Starts at half its height and reaches the caller's scales during the flight, so it takes its
    // full shape at the target.
    picture.setScaleY(static_cast<float>(BULLET_START_SCALE_Y));
    picture.setRotation(static_cast<float>(rotation));
    effect->clip().gotoAndStop(1);
    effect->clip().setVisible(false);
    effect->hold(delay);
    effect->call([clip = effect->clipPtr()] {
        clip->setVisible(true);
        clip->setLoop(true);
        clip->playSequence(FLY);
    });
    effect->to(time,
               {DisplayProperty::x(picture, targetX), DisplayProperty::y(picture, targetY),
                DisplayProperty::scaleX(picture, scaleX), DisplayProperty::scaleY(picture, scaleY)},
               linear());
    // Runs on arrival: the clip changes from its looped flight to a closing sequence that plays
    // once. The bullet therefore stays 0.5 seconds longer than delay + time, and callers should
    // count that in.
    effect->call([clip = effect->clipPtr()] {
        clip->setLoop(false);
        clip->playSequence(TRANSFORM);
    });
    effect->hold(BULLET_TRANSFORM_TIME);
    effect->removeAtEnd();
}

void GameBoardEffects::playReshuffleBag(double x, double y, Layer layer) {
    auto effect = Effect::place(RESHUFFLE_BAG, COMMON_BUNDLE, layer, x, y);
    if (!effect)
        return;
    DisplayObject& picture = effect->picture();
    picture.setScale(static_cast<float>(BAG_SCALE));
    picture.setAlpha(0);
    effect->clip().setLoop(false);
    effect->clip().gotoAndStop(1);
    // The bag fades in until 0.4 seconds, rests on its first frame until 1.7, plays until 2.6,
    // stays until 3.6 and has faded out at 3.9. A change to one of these times moves the steps
    // after it.
    effect->to(BAG_FADE_IN, {DisplayProperty::alpha(picture, 1)}, linear());
    effect->hold(BAG_WAIT);
    effect->call([clip = effect->clipPtr()] { clip->gotoAndPlay(1); });
    effect->hold(BAG_PLAY);
    effect->hold(BAG_REST);
    effect->to(BAG_FADE_OUT, {DisplayProperty::alpha(picture, 0)});
    effect->removeAtEnd();
}

// --- Collect flights --------------------------------------------------------------------------

void GameBoardEffects::runCollectMatchTween(const std::shared_ptr<AbstractGameObject>& object,
                                            int32_t targetX, int32_t targetY, const Point& referenceCell,
                                            Callback callback, const platform::Ease& ease, double time,
                                            double delay) {
    // Half a block to two blocks, cut to a whole number: a draw of 0.5 gives 1.25 blocks. The
    // spread keeps the cubes of one match from flying in a single bundle.
    const auto drop =
        static_cast<int32_t>((MATCH_DROP_MIN + MATCH_DROP_SPREAD * pictureDraw()) * GameConsts::BLOCK_SIZE);
    // Moves the picture only. The callback goes to the headless version with the same time and
    // delay, so it does not depend on the object having a picture. The reference cell and the ease
    // are passed on there too and have no effect on the drawn flight.
    flyCollected(object, targetX, targetY, drop, time, delay);
    HeadlessBoardEffects::runCollectMatchTween(object, targetX, targetY, referenceCell, std::move(callback),
                                               ease, time, delay);
}

void GameBoardEffects::runCollectObstaclesTween(const std::shared_ptr<AbstractGameObject>& object,
                                                int32_t targetX, int32_t targetY, const Point& referenceCell,
                                                Callback callback, const platform::Ease& ease, double time,
                                                double delay) {
    // Obstacles drop by the same 40 each time, without a random draw.
    flyCollected(object, targetX, targetY, OBSTACLE_DROP, time, delay);
    HeadlessBoardEffects::runCollectObstaclesTween(object, targetX, targetY, referenceCell,
                                                   std::move(callback), ease, time, delay);
}

void GameBoardEffects::flyCollected(const std::shared_ptr<AbstractGameObject>& object, int32_t targetX,
                                    int32_t targetY, int32_t drop, double time, double delay) {
    DisplayObject* node = object ? object->displayObject() : nullptr;
    if (!node)
        return;
    const auto halfway = static_cast<int32_t>((targetX - node->x()) / 2);
    // The step aside goes toward the target, as far as the drop is deep but not past the middle of
    // the way. With a drop of 60, from x 100 to 300 the half is 100 and the step 60. To 140 the
    // half is 20 and the step 20. To -100 the step is -60.
    const int32_t sideStep = drop > std::abs(halfway) ? halfway : (halfway < 0 ? -drop : drop);
    const Point first(static_cast<float>(static_cast<int32_t>(node->x() + sideStep)), node->y() + drop);
    const Point target(static_cast<float>(targetX), static_cast<float>(targetY));

    TweenVars vars;
    // The object itself is not kept alive by the steps, which hold its node as a plain pointer, so
    // the node's lifetime has to own them.
    vars.owner = node->lifetime();
    auto steps = BoardRuntime::tweener().timeline(std::move(vars));
    steps->appendDelay(delay);
    // Also brings the picture to scale 1, whatever scale it had, so the shrinking of the flight
    // starts from the same size for all objects.
    steps->to(node, COLLECT_DROP_TIME,
              {DisplayProperty::x(*node, first.x), DisplayProperty::y(*node, first.y),
               DisplayProperty::scaleX(*node, 1), DisplayProperty::scaleY(*node, 1)},
              linear());
    std::vector<TweenProperty> flight = pathTo(*node, {}, target);
    flight.push_back(DisplayProperty::scaleX(*node, COLLECT_END_SCALE));
    flight.push_back(DisplayProperty::scaleY(*node, COLLECT_END_SCALE));
    // Runs from 0 to 1 beside the position, to tell the update function how far the flight is. It
    // is shared so that the tween and the function see the same number.
    auto progress = std::make_shared<double>(0);
    flight.push_back(TweenProperty::shared("progress", progress, 1));
    TweenVars flightVars = linear();
    flightVars.onUpdate = [node, progress] {
        // Up to 0.9 the alpha is left alone. At 0.95 it is 0.9 - 6 * 0.05 = 0.6, and at the end
        // 0.3, so the picture is still faintly there when it reaches the target.
        if (*progress > FADE_FROM_PROGRESS)
            node->setAlpha(
                static_cast<float>(FADE_START_ALPHA - FADE_RATE * (*progress - FADE_FROM_PROGRESS)));
    };
    // No removal step follows, because the node belongs to the game object. It is left at the
    // target, small and pale, for the object's owner to deal with.
    steps->to(node, collectFlightTime(time), std::move(flight), std::move(flightVars));
}

}  // namespace dromly
