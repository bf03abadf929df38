#pragma once

#include <memory>

#include "core/ui/Alert.h"

namespace dromly {

class PrelevelGoals;

// Shown as a level starts: the level's goals on a sign that drops in from
// the top while a little penguin peeks in from the left. It leaves by itself
// after two seconds, or at the first touch, and then hands the level start
// back to its opener (`onClose` of its input).
class LevelGoalAlert : public Alert {
public:
    static inline double DELAY = 2;
    // From the start of the close to the opener's callback.
    static inline double CALLBACK_DELAY = 0.1;

    LevelGoalAlert();

    // The close of the alert: once, however often asked.
    void doClose();
    bool isClosed() const { return _isClosed; }
    PrelevelGoals* prelevelGoals() const { return _prelevelGoals.get(); }
    platform::Image* puff() const { return _puff.get(); }

    void dispose() override;

protected:
    void createChildren() override;

private:
    static platform::DisplayObject* panelsLayer();

    std::shared_ptr<PrelevelGoals> _prelevelGoals;
    std::shared_ptr<platform::Image> _puff;
    bool _isClosed = false;
    bool _touchAttached = false;
};

}  // namespace dromly
