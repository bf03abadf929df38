#pragma once

#include <cstdint>

#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

// The base of every obstacle that takes hits: it counts them against its
// lives, asks the goals whether the hit that finishes it wins the level, and
// hands itself to the task-item hand-off after every hit that counted. Its
// getters are the defaults of the hand-off capabilities, which count once a
// class declares them.
class AbstractTaskItem : public AbstractGameObject {
public:
    AbstractTaskItem* asTaskItem() override { return this; }

    // Objects that hand themselves off at their own moment turn this off in
    // their constructor and on only around their own call.
    bool canProcess() const { return _canProcess; }
    void setCanProcess(bool canProcess) { _canProcess = canProcess; }

    void setMaxLives(int32_t lives) override { _maxLives = lives; }
    int32_t getMaxLives() const { return _maxLives; }
    int32_t getRestLives() const override;
    // Whole percent of the lives used; 0 without lives.
    int32_t damagePercent() const;
    bool isLastLife() const { return _matchCount >= _maxLives - 1; }
    int32_t getPreWinObjectType() const { return preWinObjectType(); }

    int32_t immunityColor() const override { return _immunityColor; }
    void setImmunityColor(int32_t color) override { _immunityColor = color; }
    int32_t vulnerabilityColor() const override { return _vulnerabilityColor; }
    void setVulnerabilityColor(int32_t color) override { _vulnerabilityColor = color; }

    // A group hit (matched, or next to the match).
    void onMatchOn() override;
    void onMatchNear() override;
    // A blast hit: it leaves the obstacle in place; the obstacle leaves
    // through its hand-off.
    void onExplode() override;
    void onBeforeExplode() override;
    void update() override;
    // n blast hits in a row, each with its own hand-off (the hammer).
    virtual void doExtraHits(int32_t hits);

    bool wantCreateObject() const override { return checkMaxMatchCount(); }
    int32_t createObjectType() override { return 0; }
    bool disposeCreatedObject() const override { return true; }
    bool wantReincarnate() const override { return false; }
    int32_t reincarnateObjectType() const override { return 0; }
    bool wantBeDisposed() const override { return false; }
    bool addToDirtyOnDispose() const override { return false; }
    bool disposeAfterExplode() const override { return false; }

protected:
    // The type the goals count the finished obstacle as.
    virtual int32_t preWinObjectType() const { return objectType(); }
    virtual void incMatchCount();
    void decMatchCount();
    bool checkMaxMatchCount() const { return _matchCount >= _maxLives; }
    double getRigValue() const override;
    // The hand-off of an obstacle that hands itself off at its own moment
    // (`canProcess` false): let through for this one call. What it created,
    // if anything.
    GameObjectPtr handOffNow();

    int32_t _matchCount = 0;
    int32_t _maxLives = 0;
    int32_t _wasMatchCount = 0;
    // Seconds between the hit that uses up the last life and its hand-off.
    double _delayProcessTaskItemLastLife = 0;

private:
    // Counts the hit and hands the obstacle off when the count rose.
    void takeHit();
    void checkHandOff();
    void handOffLater(double seconds);

    bool _canProcess = true;
    int32_t _vulnerabilityColor = 0;
    int32_t _immunityColor = 0;
};

}  // namespace dromly
