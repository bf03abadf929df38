#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Point.h"
#include "platform/signal/Lifetime.h"
#include "platform/tween/Easing.h"
#include "single/board/objects/Capabilities.h"
#include "single/board/objects/GameObjectView.h"
#include "single/board/runtime/ClipPort.h"

namespace platform {
class Tween;
}

namespace dromly {

class AbstractBlock;
class AbstractBomb;
class AbstractTaskItem;
class AbstractToy;

// The record the board keeps for the occupant of a cell, and the base of
// every board object: cubes, bombs, obstacles, bosses, toys, jelly, holes,
// and the penguins and goal pictures drawn like them.
//
// The record (type, colour, flags, board pixels, fall state, removal
// parameters, difficulty values and the hooks of a move) is all the rules
// read. Its pictures live in a GameObjectView that exists only when the board
// has a view (BoardRuntime::HAS_VIEW); without one every display call does
// nothing and the rules run the same. Clips are played through a ClipPort,
// drawn or headless.
//
// Objects are shared-owned (make them with std::make_shared). `dispose`
// detaches the object, releases its pictures and ends the calls it owns; it
// frees nothing that others still hold, a second call does nothing, and a
// disposed object stays readable.
//
// What an object can do beyond this is told by its capabilities (`is`),
// declared by its class. The members grouped under "Capability members"
// belong to those capabilities: their answers here are neutral and count only
// for a class that declares the capability (and overrides what it needs).
class AbstractGameObject : public std::enable_shared_from_this<AbstractGameObject> {
public:
    // The creation record: the type asked of the factory and the display
    // layer the object joins (none: outside the display tree until a caller
    // adds it).
    struct ObjectData {
        int32_t objectType = 0;
        platform::DisplayObjectContainerPtr layer;
    };

    // The removal parameters an object hands to the objects it creates.
    struct DirtyPassParams {
        double timeForDirty = -1;
        double delayForDirty = 0;
        int32_t dirtyTween = DIRTY_TWEEN_MATCH;
        bool forceZeroDelayForDirtyIfNoGoal = false;
        bool blinkOnGoalsBar = true;
    };

    // How an object moves when it is removed (`dirtyTween`).
    static constexpr int32_t DIRTY_TWEEN_MATCH = 1;
    static constexpr int32_t DIRTY_TWEEN_OBSTACLE = 2;
    static constexpr int32_t DIRTY_TWEEN_SHRINK = 3;
    static constexpr int32_t DIRTY_TWEEN_SUCK_IN = 4;
    static constexpr int32_t DIRTY_TWEEN_SUCK_IN_BOUNCE = 5;
    static constexpr int32_t DIRTY_TWEEN_SUCK_IN_OUT = 6;

    // Seconds of the container movements.
    static constexpr double SHAKE_TIME = 0.3;
    static constexpr double BOUNCE_TIME = 0.2;
    static constexpr double SUCK_IN_TIME = 0.5;
    static constexpr double GROW_TIME = 0.1;
    static constexpr double DEFAULT_FRAME_RATE = 24;

    AbstractGameObject();
    AbstractGameObject(const AbstractGameObject&) = delete;
    AbstractGameObject& operator=(const AbstractGameObject&) = delete;
    virtual ~AbstractGameObject();

    // --- Identity -----------------------------------------------------------
    virtual int32_t objectType() const { return _objectType; }
    virtual int32_t objectColor() const { return _objectColor; }
    const ObjectData& objectData() const { return _objectData; }
    int32_t markObjectType() const { return _markObjectType; }

    // --- Capabilities -------------------------------------------------------
    bool is(Capability capability) const { return _capabilities.has(capability); }
    const Capabilities& capabilities() const { return _capabilities; }
    // The bases the rules still ask by class; none when the object is not one.
    virtual AbstractBlock* asBlock() { return nullptr; }
    virtual AbstractTaskItem* asTaskItem() { return nullptr; }
    virtual AbstractBomb* asBomb() { return nullptr; }
    virtual AbstractToy* asToy() { return nullptr; }

    // --- Position and cell (board pixels of the cell's top-left corner) ------
    double x() const { return _x; }
    void setX(double x);
    double y() const { return _y; }
    void setY(double y);
    // Sets both and forgets the fall history.
    void setPosition(double x, double y);
    int32_t getCellX() const;
    // The nearest row: a falling object belongs to the row its top edge is
    // closest to. Every step asks every object its row many times, so it is
    // worked out once per move.
    int32_t getCellY() const { return _cellY; }
    platform::Point cellPosition() const;
    // The row whose line is nearest a top edge at `y`.
    static int32_t nearestRow(double y);
    platform::Point position() const;
    int32_t hashX() const { return _hashX; }
    // The registry that lists the object is told, so that its lookups follow.
    void setHashX(int32_t column);

    // What the registry listing an object hears of it: its column changed,
    // or the cell it occupies may have (its nearest row, whether it is on
    // the board).
    class ColumnListener {
    public:
        virtual void columnChanged(const AbstractGameObject& object, int32_t previousColumn) = 0;
        virtual void cellChanged(const AbstractGameObject& object) = 0;
        // A field a fall step reads or writes changed: a column at rest
        // must be stepped again.
        virtual void motionChanged(const AbstractGameObject& object) = 0;

    protected:
        ~ColumnListener() = default;
    };
    void setColumnListener(ColumnListener* listener) { _columnListener = listener; }

    // --- Fall state, kept by falling and refill ------------------------------
    double velocityY() const { return _velocityY; }
    virtual void setVelocityY(double velocity) { setMotion(_velocityY, velocity); }
    double accelerationY() const { return _accelerationY; }
    void setAccelerationY(double acceleration) { setMotion(_accelerationY, acceleration); }
    double accelerationIndex() const { return _accelerationIndex; }
    void setAccelerationIndex(double index) { setMotion(_accelerationIndex, index); }
    int32_t impulse() const { return _impulse; }
    // Also remembered as `prevImpulse`.
    void setImpulse(int32_t impulse);
    int32_t prevImpulse() const { return _prevImpulse; }
    void setPrevImpulse(int32_t impulse) { setMotion(_prevImpulse, impulse); }
    double prevY() const { return _prevY; }
    void setPrevY(double y) { setMotion(_prevY, y); }
    double prev2Y() const { return _prev2Y; }
    void setPrev2Y(double y) { setMotion(_prev2Y, y); }
    bool refillMark() const { return _refillMark; }
    void setRefillMark(bool mark) { setMotion(_refillMark, mark); }

    // --- State flags ----------------------------------------------------------
    bool isOnBoard() const { return _isOnBoard; }
    // A multi-cell object takes its body parts along.
    virtual void setIsOnBoard(bool onBoard);
    bool isStable() const { return _isStable; }
    void setIsStable(bool stable) { setMotion(_isStable, stable); }
    bool isFixed() const { return _isFixed; }
    // A fixed object never falls, so it is stable too (and a loosed one not).
    void setIsFixed(bool fixed);
    bool isDirty() const { return _isDirty; }
    void setIsDirty(bool dirty) { _isDirty = dirty; }
    bool isExploded() const { return _isExploded; }
    void setIsExploded(bool exploded) { _isExploded = exploded; }
    // Engine milliseconds of a scheduled blast; 0 for none.
    double explodeTick() const { return _explodeTick; }
    void setExplodeTick(double tick) { _explodeTick = tick; }
    bool isBeforeExplode() const { return _explodeTick > 0; }
    bool isBlockedForInteraction() const { return _isBlockedForInteraction; }
    void setIsBlockedForInteraction(bool blocked) { _isBlockedForInteraction = blocked; }
    bool inAction() const { return _inAction; }
    void setInAction(bool inAction) { _inAction = inAction; }
    bool isChecked() const { return _isChecked; }
    void setIsChecked(bool checked) { _isChecked = checked; }
    bool isMatched() const { return _isMatched; }
    void setIsMatched(bool matched) { _isMatched = matched; }
    bool isHighlight() const { return _isHighlight; }
    // Cubes and bombs show it.
    virtual void setIsHighlight(bool highlight) { _isHighlight = highlight; }
    bool isContainerLocked() const { return _isContainerLocked; }
    void setIsContainerLocked(bool locked) { setMotion(_isContainerLocked, locked); }
    bool isTopZ() const { return _isTopZ; }
    void setIsTopZ(bool top) { _isTopZ = top; }
    bool isBottomZ() const { return _isBottomZ; }
    void setIsBottomZ(bool bottom) { _isBottomZ = bottom; }
    bool isMirrored() const { return _isMirrored; }
    void setIsMirrored(bool mirrored) { _isMirrored = mirrored; }
    bool isFirstTurn() const { return _isFirstTurn; }
    void setIsFirstTurn(bool first) { _isFirstTurn = first; }
    bool isTurnFinished() const { return _isTurnFinished; }
    void setIsTurnFinished(bool finished) { _isTurnFinished = finished; }
    // The move counter `finishTurn` counts down.
    int32_t timeToLive() const { return _timeToLive; }
    void setTimeToLive(int32_t moves) { _timeToLive = moves; }
    // The multi-cell object a body part belongs to; none for the others.
    std::shared_ptr<AbstractGameObject> masterObject() const { return _masterObject.lock(); }
    void setMasterObject(const std::shared_ptr<AbstractGameObject>& master) { _masterObject = master; }
    bool isGenerated() const { return _isGenerated; }
    void setIsGenerated(bool generated) { _isGenerated = generated; }
    // Whether the blast that hit the object removes it.
    virtual bool disposeAfterExplode() const { return _disposeAfterExplode; }
    bool isShaking() const { return _isShaking; }
    bool isBouncing() const { return _isBouncing; }
    bool isDisposed() const { return _disposed; }

    // --- Removal parameters ---------------------------------------------------
    // Seconds of the removal flight; -1 lets the removal choose by the row.
    double timeForDirty() const { return _timeForDirty; }
    void setTimeForDirty(double seconds) { _timeForDirty = seconds; }
    double delayForDirty() const { return _delayForDirty; }
    void setDelayForDirty(double seconds) { _delayForDirty = seconds; }
    bool forceZeroDelayForDirtyIfNoGoal() const { return _forceZeroDelayForDirtyIfNoGoal; }
    void setForceZeroDelayForDirtyIfNoGoal(bool force) { _forceZeroDelayForDirtyIfNoGoal = force; }
    bool blinkOnGoalsBar() const { return _blinkOnGoalsBar; }
    void setBlinkOnGoalsBar(bool blink) { _blinkOnGoalsBar = blink; }
    int32_t dirtyPointX() const { return _dirtyPointX; }
    void setDirtyPointX(int32_t x) { _dirtyPointX = x; }
    int32_t dirtyPointY() const { return _dirtyPointY; }
    void setDirtyPointY(int32_t y) { _dirtyPointY = y; }
    int32_t dirtyTween() const { return _dirtyTween; }
    void setDirtyTween(int32_t kind) { _dirtyTween = kind; }
    double dirtyTweenEndDelay() const { return _dirtyTweenEndDelay; }
    void setDirtyTweenEndDelay(double seconds) { _dirtyTweenEndDelay = seconds; }
    const std::optional<DirtyPassParams>& dirtyPassParams() const { return _dirtyPassParams; }
    void setDirtyPassParams(std::optional<DirtyPassParams> params) { _dirtyPassParams = params; }
    int32_t dirtyCreateObjectId() const { return _dirtyCreateObjectId; }
    void setDirtyCreateObjectId(int32_t type) { _dirtyCreateObjectId = type; }
    double dirtyCreateObjectExplodeDelay() const { return _dirtyCreateObjectExplodeDelay; }
    void setDirtyCreateObjectExplodeDelay(double seconds) { _dirtyCreateObjectExplodeDelay = seconds; }
    // The score event sent when the object is removed; empty sends none.
    const std::string& scoreEventName() const { return _scoreEventName; }
    void setScoreEventName(std::string name) { _scoreEventName = std::move(name); }
    // 0 lets the level's scoring table decide.
    int32_t scoreCount() const { return _scoreCount; }
    void setScoreCount(int32_t points) { _scoreCount = points; }

    // --- Difficulty values ----------------------------------------------------
    double rigValue1() const { return _rigValue1; }
    void setRigValue1(double value) { _rigValue1 = value; }
    double rigValue2() const { return _rigValue2; }
    void setRigValue2(double value) { _rigValue2 = value; }
    double rigValue() const { return _rigValue1 + _rigValue2; }
    double rigMultiplier() const { return _rigMultiplier; }
    void setRigMultiplier(double multiplier) { _rigMultiplier = multiplier; }
    bool rigMark1() const { return _rigMark1; }
    void setRigMark1(bool mark) { _rigMark1 = mark; }
    bool rigMark2() const { return _rigMark2; }
    void setRigMark2(bool mark) { _rigMark2 = mark; }
    bool rigMark() const { return _rigMark1 || _rigMark2; }
    bool rigIgnoreAsObstacle1() const { return _rigIgnoreAsObstacle1; }
    void setRigIgnoreAsObstacle1(bool ignore) { _rigIgnoreAsObstacle1 = ignore; }
    bool rigIgnoreAsObstacle2() const { return _rigIgnoreAsObstacle2; }
    void setRigIgnoreAsObstacle2(bool ignore) { _rigIgnoreAsObstacle2 = ignore; }
    bool rigDisplayValue() const { return _rigDisplayValue; }
    void setRigDisplayValue(bool display) { _rigDisplayValue = display; }
    bool rigEnabled() const { return _rigEnabled; }
    void setRigEnabled(bool enabled) { _rigEnabled = enabled; }

    // --- Display parts: none without a view (or when the bundles lack them) -
    GameObjectView* view() const { return _view.get(); }
    platform::Sprite* displayObject() const { return _view ? _view->node().get() : nullptr; }
    platform::Sprite* container() const { return _view ? _view->container().get() : nullptr; }
    // The main clip: drawn with a view, headless without one.
    ClipPort* animation() const { return _animation.get(); }
    ClipPort* image() const { return _view ? _view->image().get() : nullptr; }
    platform::MovieClip* imageIcon() const { return _view ? _view->imageIcon().get() : nullptr; }
    ClipPort* markAnimation() const { return _markAnimation.get(); }
    platform::TextField* txtRig() const { return _view ? _view->txtRig().get() : nullptr; }

    // --- Names of the pictures ------------------------------------------------
    virtual std::string assetName() const { return {}; }
    virtual std::string animationName() const { return {}; }
    virtual std::string idleAnimationName() const { return {}; }
    virtual std::string finalAnimationName() const { return {}; }
    virtual std::string animationAtlasName() const { return {}; }
    virtual std::string iconAssetName() const;

    // --- Life cycle and hooks of a move ---------------------------------------
    // Keeps the record, builds the parts and joins the record's layer.
    virtual void init(ObjectData data);
    virtual void createChildren();
    virtual void createImage();
    virtual void updateBeforeStart() { doUpdateBeforeStart(); }
    virtual void doUpdateBeforeStart() {}
    // The refresh point: counters, labels, appearance.
    virtual void update() {}
    virtual void prepareTurn() { doPrepareTurn(); }
    virtual void prepareForDirty() {}
    // Once per move: counts `timeToLive` down, then `doFinishTurn`.
    virtual void finishTurn();
    virtual void doPrepareTurn() { _isMatchedNear = false; }
    virtual void doFinishTurn() {}
    virtual void onMatchNear() { _isMatchedNear = true; }
    virtual void onMatchOn() {}
    virtual void onBeforeExplode() {}
    virtual void onExplode() { _disposeAfterExplode = true; }
    virtual void onMasterObjectChildMoveDirtyComplete() {}
    virtual void dispose();

    // --- Animation ------------------------------------------------------------
    void playAnimationFromFrame(int frame, bool looped = false);
    void playAnimationFromFrame(const std::string& label, bool looped = false);
    void stopAnimation();
    void stopAnimationAtFrame(int frame);
    void stopAnimationAtFrame(const std::string& label);
    void playIdleAnimation(bool looped = false, bool reverse = false, std::function<void()> callback = {});
    void playFinalAnimation(bool looped = false, bool reverse = false);
    // Plays the idle sequence now (unless told to skip it) and again after a
    // random wait from [min, max) seconds, for as long as the main clip lives.
    void setIdleAnimationByTimer(double minSeconds, double maxSeconds, bool skipNow = false);
    // The callback runs once, when this sequence ends; a newer one replaces it.
    void playAnimationSequence(const std::string& sequence, bool looped = false, bool reverse = false,
                               std::function<void()> callback = {},
                               double framesPerSecond = DEFAULT_FRAME_RATE);
    // The main clip's sequence ended: marks it and runs the one-shot callback.
    virtual void onAnimationComplete();
    void addMarkAnimation(const std::string& clip, const std::string& bundle, int32_t markType,
                          const std::string& label);

    // --- Container movements --------------------------------------------------
    // The removal movements toward a cell (board pixels). The picture moves
    // with a view; the callback comes after `time` plus `endDelay` either way,
    // owned by the board, so it comes even when the object is disposed first.
    void suckInTween(int32_t targetX, int32_t targetY, std::function<void()> callback = {},
                     platform::Ease ease = {}, double time = SUCK_IN_TIME, double endDelay = 0);
    void suckInTweenBounce(int32_t targetX, int32_t targetY, std::function<void()> callback = {},
                           platform::Ease ease = {}, double time = SUCK_IN_TIME, double endDelay = 0);
    void suckInOutTween(int32_t targetX, int32_t targetY, std::function<void()> callback = {},
                        platform::Ease ease = {}, double time = SUCK_IN_TIME, double endDelay = 0);
    void completeMoveTween(const std::function<void()>& callback);
    void shakeTween();
    // +1 falling down, -1 falling up.
    void bounceTween(int direction);
    void growTween(double time = GROW_TIME);

    // --- Difficulty debug text ------------------------------------------------
    void updateRigText();
    void updateRigMultiplierText();
    // The difficulty system may raise the multiplier of this object in a hard
    // spot: its goal is still open, the level does not drop its kind, it is
    // no ice-cream machine and no spreading made it.
    bool hasMultiplierAdjustmentCondition();
    // The debug text of a value: one decimal, without a trailing ".0".
    static std::string rigNumberText(double value);

    // --- Calls owned by the object --------------------------------------------
    // Lapses when the object is disposed.
    std::shared_ptr<platform::Tween> delayedCall(double seconds, std::function<void()> call);
    platform::LifetimeRef lifetime() const { return _lifetime.ref(); }

    // --- Capability members ---------------------------------------------------
    // IImmunity, IVulnerability: the colour whose matches never (only) hurt.
    virtual int32_t immunityColor() const { return 0; }
    virtual void setImmunityColor(int32_t) {}
    virtual int32_t vulnerabilityColor() const { return 0; }
    virtual void setVulnerabilityColor(int32_t) {}
    // ILivesObject.
    virtual void setMaxLives(int32_t) {}
    virtual int32_t getRestLives() const { return 0; }
    // ITaskItemBossThrowObjects.
    virtual const std::vector<int32_t>& throwObjects() const;
    virtual void setThrowObjects(std::vector<int32_t>) {}
    virtual int32_t throwInterval() const { return 0; }
    virtual void setThrowInterval(int32_t) {}
    virtual bool wantThrow() const { return false; }
    // Reading it moves the list on.
    virtual int32_t thrownObjectType() { return 0; }
    // The boss's throw, as it hurls what it throws.
    virtual void playDropAnimation() {}
    // IComplexBodyObject.
    virtual void addBodyPartRef(const std::shared_ptr<AbstractGameObject>&) {}
    virtual std::vector<std::shared_ptr<AbstractGameObject>> bodyParts() const { return {}; }
    // ITaskItemObjectCreator.
    virtual bool wantCreateObject() const { return false; }
    virtual int32_t createObjectType() { return 0; }
    virtual bool disposeCreatedObject() const { return true; }
    // ITaskItemObjectReincarnator.
    virtual bool wantReincarnate() const { return false; }
    virtual int32_t reincarnateObjectType() const { return 0; }
    // ITaskItemDisposableObject.
    virtual bool wantBeDisposed() const { return false; }
    virtual bool addToDirtyOnDispose() const { return false; }
    // IRegeneratingObject.
    virtual void doRegenerate() {}
    // ISpreadObject.
    virtual int32_t createdSpreadObjectType() const { return 0; }
    virtual bool spreadItself() const { return false; }
    virtual bool isRandomSpread() const { return false; }
    virtual bool isSpreadGenerator() const { return false; }
    virtual bool canSpread() const { return false; }
    virtual bool canSpreadOnBombs() const { return false; }
    virtual bool canSpreadOnEmptyBlocks() const { return false; }
    // IObjectTypeImitatorOnDispose.
    virtual int32_t newObjectTypeOnDispose() const { return 0; }

    // The colour rule of a near hit from a group of `groupColor`: a body part
    // is judged by its master; an immune object ignores its immunity colour,
    // a vulnerable one every colour but its own; a colour of 0 ignores nothing.
    bool ignoresNearHitOfColor(int32_t groupColor) const;

protected:
    // The class says what it can do, in its constructor.
    void declare(std::initializer_list<Capability> capabilities) { _capabilities.add(capabilities); }
    // The difficulty value the debug text shows.
    virtual double getRigValue() const { return rigValue(); }
    void disposeImage();
    bool isMatchedNear() const { return _isMatchedNear; }
    bool animationCompleted() const { return _animationCompleted; }
    bool ignoreIdleAnimationByTimer() const { return _ignoreIdleAnimationByTimer; }
    void setIgnoreIdleAnimationByTimer(bool ignore) { _ignoreIdleAnimationByTimer = ignore; }
    // Adds a part to the node itself, below the container (the debug text,
    // a bomb's target marker).
    void addToNode(const platform::DisplayObjectPtr& part, bool belowContainer);

    int32_t _objectType = 0;
    int32_t _objectColor = 0;
    int32_t _markObjectType = 0;
    int32_t _timeToLive = 0;
    bool _isMatchedNear = false;
    bool _animationCompleted = false;
    bool _ignoreIdleAnimationByTimer = false;

private:
    // Every write of a field the fall step reads or writes goes through here:
    // a change (to the bit, so a step that writes what was there changes
    // nothing) is told to the registry.
    template <class T>
    void setMotion(T& field, T value) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0)
            return;
        field = value;
        motionChanged();
    }
    void motionChanged() {
        if (_columnListener)
            _columnListener->motionChanged(*this);
    }
    // The view, made the first time a part needs it when the board has one.
    GameObjectView* ensureView();
    // Stops the container's tweens and puts it back at rest. The logic steps
    // that go with a movement are delayed calls of their own and still come.
    void resetContainer(bool resetScale);
    const void* containerTarget() const;
    // Makes a headless stand-in when a clip is asked of an object without one.
    ClipPort* mainClip(const std::string& request);
    void createAnimation();
    void createImageIcon();
    void createRigText();
    // The three removal movements differ only in their steps.
    struct Step {
        double time;
        double scale;
        double x;
        double y;
    };
    // The whole pixels from the target to the object, cut toward zero.
    struct Distance {
        double dx;
        double dy;
    };
    Distance distanceFrom(int32_t targetX, int32_t targetY) const;
    // Half a cell away from the target, a little grown.
    static Step halfwayStep(double time, const Distance& distance);
    // On the target cell, shrunk toward its centre.
    static Step arrivalStep(double time, double scale, const Distance& distance);
    void suckIn(const std::vector<Step>& steps, std::function<void()> callback, const platform::Ease& ease,
                double endDelay);

    Capabilities _capabilities;
    ObjectData _objectData;
    double _x = 0;
    double _y = 0;
    int32_t _cellY = nearestRow(0);
    int32_t _hashX = 0;
    ColumnListener* _columnListener = nullptr;

    double _velocityY = 0;
    double _accelerationY = 0;
    double _accelerationIndex = 0;
    int32_t _impulse = 0;
    int32_t _prevImpulse = 0;
    double _prevY = 0;
    double _prev2Y = 0;
    bool _refillMark = false;

    bool _isOnBoard = false;
    bool _isStable = false;
    bool _isFixed = false;
    bool _isDirty = false;
    bool _isExploded = false;
    double _explodeTick = 0;
    bool _isBlockedForInteraction = false;
    bool _inAction = false;
    bool _isChecked = false;
    bool _isMatched = false;
    bool _isHighlight = false;
    bool _isContainerLocked = false;
    bool _isTopZ = false;
    bool _isBottomZ = false;
    bool _isMirrored = false;
    bool _isFirstTurn = true;
    bool _isTurnFinished = false;
    std::weak_ptr<AbstractGameObject> _masterObject;
    bool _isGenerated = false;
    bool _disposeAfterExplode = false;
    bool _isShaking = false;
    bool _isBouncing = false;
    bool _disposed = false;

    double _timeForDirty = -1;
    double _delayForDirty = 0;
    bool _forceZeroDelayForDirtyIfNoGoal = false;
    bool _blinkOnGoalsBar = true;
    int32_t _dirtyPointX = -1;
    int32_t _dirtyPointY = -1;
    int32_t _dirtyTween = DIRTY_TWEEN_MATCH;
    double _dirtyTweenEndDelay = 0;
    std::optional<DirtyPassParams> _dirtyPassParams;
    int32_t _dirtyCreateObjectId = 0;
    double _dirtyCreateObjectExplodeDelay = 0;
    std::string _scoreEventName;
    int32_t _scoreCount = 0;

    double _rigValue1 = 0;
    double _rigValue2 = 0;
    double _rigMultiplier = 1;
    bool _rigMark1 = false;
    bool _rigMark2 = false;
    bool _rigIgnoreAsObstacle1 = false;
    bool _rigIgnoreAsObstacle2 = false;
    bool _rigDisplayValue = false;
    bool _rigEnabled = false;

    std::unique_ptr<GameObjectView> _view;
    ClipPortPtr _animation;
    ClipPortPtr _markAnimation;
    std::function<void()> _animationCallback;
    platform::Lifetime _lifetime;
};

using GameObjectPtr = std::shared_ptr<AbstractGameObject>;

}  // namespace dromly
